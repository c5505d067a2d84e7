/*
 * Runs the program's modal dialogs and turns their outcomes into plain values, so callers handle
 * no Qt button codes. Callers go through prompts(), which hands out the installed replacement or
 * else one shared QtPrompts. The QMessageBox objects built here get their text first, then pass
 * through fitMessageBox, which measures that text, and only then run. A cancelled file dialog or
 * choice becomes an empty optional.
 */
#include "ui/Prompts.h"

#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>

#include <algorithm>

namespace trivane::ui {

namespace {

// Null means the Qt dialogs. Whoever installs an object keeps it alive until it is replaced or
// reset, since prompts() hands out a reference to it.
Prompts* g_override = nullptr;

const QString kBoxTitle = QStringLiteral("Trivane");

int runBox(QWidget* parent, QMessageBox::Icon icon, const QString& text, QMessageBox::StandardButtons buttons,
           QMessageBox::StandardButton byDefault)
{
    QMessageBox box(icon, kBoxTitle, text, buttons, parent);
    box.setDefaultButton(byDefault);
    fitMessageBox(box);
    return box.exec();
}

} // namespace

void fitMessageBox(QMessageBox& box)
{
    // A box only as wide as "Cancelled" cuts its title short, and a narrow
    // one breaks a path in the middle of a name.
    const QFontMetrics metrics(box.font());
    // The title bar's buttons and margins take about this much besides the title.
    int width = metrics.horizontalAdvance(box.windowTitle()) + 20 * metrics.averageCharWidth();
    // The text stands to the right of the icon, so a line needs the icon's width and some spacing
    // on top of its own.
    const int beside = box.iconPixmap().width() + 4 * metrics.averageCharWidth();
    for (const QString& line : box.text().split(QLatin1Char('\n'))) {
        // A line without spaces is taken for a name, one with a slash or backslash for a path, and
        // both must fit whole. "in /home/my files" counts for its slash; "Save without a backup?"
        // does not and may wrap.
        const bool whole = !line.contains(QLatin1Char(' ')) || line.contains(QLatin1Char('/')) ||
                           line.contains(QLatin1Char('\\'));
        if (whole) width = std::max(width, metrics.horizontalAdvance(line) + beside);
    }
    // Applied last, so the screen wins over a long path: 1920 pixels available cap the width at
    // 1280.
    if (const QScreen* screen = box.screen()) width = std::min(width, screen->availableGeometry().width() * 2 / 3);
    // QMessageBox sets its own size when shown, so a resize from outside would not last. An empty
    // item of this width, spanning the columns in a new last row, makes the layout itself ask for
    // the room. With another kind of layout the box keeps its own width.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
}

void prepareOpenDialog(QFileDialog& dialog, const QString& folder, const QString& filter)
{
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (!folder.isEmpty()) dialog.setDirectory(folder);
#if !defined(_WIN32)
    // Only Qt's own dialog is sure to match the patterns without regard to
    // case here; the Windows dialog does so by itself.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
#endif
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    dialog.setNameFilter(filter);
}

QString nameAndFolder(const QString& label, const QString& path)
{
    const QFileInfo file(path);
    // The three-argument arg() fills the places in one pass, so a "%1" inside a file name stays as
    // it is. Label "File" and path "/a/b.txt" give "File: b.txt" and "in /a".
    return QStringLiteral("%1: %2\nin %3")
        .arg(label, file.fileName(), QDir::toNativeSeparators(file.absolutePath()));
}

Prompts& prompts()
{
    // Built on the first call and kept until the program ends, so the reference stays valid.
    static QtPrompts real;
    return g_override != nullptr ? *g_override : real;
}

void setPrompts(Prompts* replacement)
{
    g_override = replacement;
}

std::optional<QString> QtPrompts::askOpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                                                  const QString& filter)
{
    QFileDialog dialog(parent, caption);
    prepareOpenDialog(dialog, folder, filter);
    // The second test guards front() below, which must not be called on an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front();
}

void QtPrompts::showMessage(QWidget* parent, const QString& text)
{
    runBox(parent, QMessageBox::Information, text, QMessageBox::Ok, QMessageBox::Ok);
}

void QtPrompts::showError(QWidget* parent, const QString& text)
{
    runBox(parent, QMessageBox::Critical, text, QMessageBox::Ok, QMessageBox::Ok);
}

int QtPrompts::execModal(QDialog& dialog)
{
    return dialog.exec();
}

std::optional<QString> QtPrompts::askSaveFileName(QWidget* parent, const QString& caption, const QString& suggested,
                                                  const QString& filter)
{
    const QString name = QFileDialog::getSaveFileName(parent, caption, suggested, filter);
    if (name.isEmpty()) return std::nullopt;
    return name;
}

bool QtPrompts::askYesNo(QWidget* parent, const QString& text)
{
    // No is the only button with a rejecting role, so Qt also takes Escape for it; whatever is not
    // Yes counts as false.
    return runBox(parent, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}

SaveAnswer QtPrompts::askSaveChanges(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Warning, kBoxTitle, text, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                    parent);
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    fitMessageBox(box);
    switch (box.exec()) {
    case QMessageBox::Save: return SaveAnswer::Save;
    case QMessageBox::Discard: return SaveAnswer::Discard;
    // Covers Escape and closing the window too, as Cancel is the escape button: nothing is
    // discarded without an explicit press.
    default: return SaveAnswer::Cancel;
    }
}

std::optional<int> QtPrompts::askChoice(QWidget* parent, const QString& text, const QStringList& choices)
{
    QMessageBox box(QMessageBox::Question, kBoxTitle, text, QMessageBox::NoButton, parent);
    QList<QAbstractButton*> buttons;
    // The list keeps the order of `choices`, so a button's place in it is the answer, wherever the
    // platform's style puts the button on screen.
    for (const QString& choice : choices) buttons.append(box.addButton(choice, QMessageBox::AcceptRole));
    box.setEscapeButton(box.addButton(QMessageBox::Cancel));
    if (!buttons.isEmpty()) box.setDefaultButton(qobject_cast<QPushButton*>(buttons.front()));
    fitMessageBox(box);
    box.exec();
    // exec()'s result does not identify custom buttons, so the clicked one is looked up. Cancel
    // was never added to the list and gives -1; the second choice gives 1.
    const auto chosen = buttons.indexOf(box.clickedButton());
    if (chosen < 0) return std::nullopt;
    return static_cast<int>(chosen);
}

bool QtPrompts::showWarningWithAction(QWidget* parent, const QString& text, const QString& action)
{
    QMessageBox box(QMessageBox::Warning, kBoxTitle, text, QMessageBox::Ok, parent);
    QAbstractButton* act = box.addButton(action, QMessageBox::ActionRole);
    box.setDefaultButton(QMessageBox::Ok);
    // Neither button is a Cancel or has a rejecting role, so Qt would find no escape button by
    // itself and ignore Escape.
    box.setEscapeButton(QMessageBox::Ok);
    fitMessageBox(box);
    box.exec();
    return box.clickedButton() == act;
}

bool QtPrompts::askYesNoDefaultYes(QWidget* parent, const QString& text)
{
    return QMessageBox::question(parent, QStringLiteral("Trivane"), text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::Yes) == QMessageBox::Yes;
}

} // namespace trivane::ui
