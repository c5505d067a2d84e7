#include "ui/Prompts.h"

#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

namespace trivane::ui {

namespace {

Prompts* g_override = nullptr;

} // namespace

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

Prompts& prompts()
{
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
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front();
}

void QtPrompts::showMessage(QWidget* parent, const QString& text)
{
    QMessageBox::information(parent, QStringLiteral("Trivane"), text);
}

void QtPrompts::showError(QWidget* parent, const QString& text)
{
    QMessageBox::critical(parent, QStringLiteral("Trivane"), text);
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
    return QMessageBox::question(parent, QStringLiteral("Trivane"), text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

bool QtPrompts::askYesNoDefaultYes(QWidget* parent, const QString& text)
{
    return QMessageBox::question(parent, QStringLiteral("Trivane"), text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::Yes) == QMessageBox::Yes;
}

std::optional<QString> ScriptedPrompts::askOpenFileName(QWidget*, const QString&, const QString& folder,
                                                       const QString& filter)
{
    ++fileDialogs;
    lastFilter = filter;
    lastFolder = folder;
    auto answer = nextFileName;
    nextFileName.reset();
    return answer;
}

void ScriptedPrompts::showMessage(QWidget*, const QString& text)
{
    messages.append(text);
}

void ScriptedPrompts::showError(QWidget*, const QString& text)
{
    errors.append(text);
}

int ScriptedPrompts::execModal(QDialog& dialog)
{
    return onModal ? onModal(dialog) : QDialog::Rejected;
}

std::optional<QString> ScriptedPrompts::askSaveFileName(QWidget*, const QString&, const QString& suggested,
                                                       const QString&)
{
    lastSuggested = suggested;
    auto answer = nextSaveFileName;
    nextSaveFileName.reset();
    return answer;
}

bool ScriptedPrompts::askYesNo(QWidget*, const QString& text)
{
    questions.append(text);
    return onQuestion ? onQuestion(text) : false;
}

bool ScriptedPrompts::askYesNoDefaultYes(QWidget* parent, const QString& text)
{
    return askYesNo(parent, text);
}

} // namespace trivane::ui
