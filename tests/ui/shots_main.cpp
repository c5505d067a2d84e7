// trivane-shots DIR: opens a freshly written demo league in the main window
// and saves what the user would see into DIR: the empty main window, a team,
// the all-teams view summed by two ratings, the potential ratings sorted by
// name (each also enlarged by half), the Working box and the About box. Run
// with QT_QPA_PLATFORM=offscreen; see ShotSupport.h for the options.

#include "tests/ui/ShotSupport.h"
#include "tests/ui/TestRun.h"
#include "ui/dialogs/About.h"
#include "ui/main/Main.h"
#include "ui/list/TEnhListView.h"
#include "ui/dialogs/Working.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QWindow>

#include <cstdio>

using namespace trivane::ui;

namespace {

bool save(QWidget& window, const QString& dir, const char* name)
{
    // Let pending layouts (the list's scroll bars) happen, as the event loop would.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return saveShotAndEnlarged(window, dir, name);
}

void click(int tag)
{
    mainWindow()->findChild<QToolButton*>(QStringLiteral("SpeedButton%1").arg(tag))->click();
}

bool shoot(ShotRun& run)
{
    const QString& dir = run.dir;
    bool ok = save(*mainWindow(), dir, "main_empty");

    run.prompts.nextFileName = run.league;
    mainWindow()->bOpen->click();
    ok = save(*mainWindow(), dir, "main_team") && ok;

    // Ratings edited and not saved: bold cells, the status line, an editor
    // open on a cell; the caption (not in a grab) is printed.
    TEnhListView& list = *mainWindow()->lvPlayers;
    QAbstractItemModel& model = *list.model();
    model.setData(model.index(1, 4), QStringLiteral("99"));
    model.setData(model.index(3, 7), QStringLiteral("12"));
    model.setData(model.index(3, 8), QStringLiteral("88"));
    model.setData(model.index(6, 11), QStringLiteral("5"));
    list.setFocus();
    list.setCurrentIndex(model.index(8, 5));
    list.edit(model.index(8, 5));
    ok = save(*mainWindow(), dir, "main_edited") && ok;
    std::printf("main_edited: caption \"%s\", status \"%s\"\n", qPrintable(mainWindow()->windowHandle()->title()),
                qPrintable(mainWindow()->lStatus->text()));
    ok = saveMessageShot(QStringLiteral("Save changes to DEMO.LGE?"), QMessageBox::Warning,
                         QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, dir, "save_changes_question") &&
         ok;
    {
        // Export's question, built as the prompts build it.
        QMessageBox box(QMessageBox::Question, QStringLiteral("Trivane"), QStringLiteral("Export which players?"),
                        QMessageBox::NoButton);
        box.addButton(QStringLiteral("The %1 listed").arg(list.rowCount()), QMessageBox::AcceptRole);
        box.addButton(QStringLiteral("All %1 players").arg(QLocale().toString(mainWindow()->league()->Players().size())),
                      QMessageBox::AcceptRole);
        box.addButton(QMessageBox::Cancel);
        fitMessageBox(box);
        box.show();
        ok = saveShot(box, dir, "export_question") && ok;
    }
    list.setCurrentIndex(model.index(0, 0));
    mainWindow()->bRevertChanges->click();

    mainWindow()->cbTeam->setCurrentIndex(mainWindow()->league()->TeamCount()); // "All"
    click(5);                                             // SP
    click(6);                                             // AC
    ok = save(*mainWindow(), dir, "main_all_sp_ac") && ok;

    mainWindow()->cbTeam->setCurrentIndex(3);
    mainWindow()->grpRatPotential->click();
    click(1); // Name
    ok = save(*mainWindow(), dir, "main_potential_by_name") && ok;

    // Maximised, as a user with a big screen keeps it.
    mainWindow()->showMaximized();
    ok = save(*mainWindow(), dir, "main_maximised") && ok;
    mainWindow()->showNormal();

    mainWindow()->working()->showNow();
    ok = saveShot(*mainWindow()->working(), dir, "working") && ok;
    mainWindow()->working()->hide();

    mainWindow()->about()->show();
    ok = saveShot(*mainWindow()->about(), dir, "about") && ok;
    mainWindow()->about()->hide();
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    return runShots(argc, argv, "trivane-shots", shoot);
}
