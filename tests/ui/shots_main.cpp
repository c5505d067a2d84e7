// trivane-shots DIR: opens a freshly written demo league in the main window
// and saves what the user would see into DIR: the empty main window, a team,
// the all-teams view summed by two ratings, the potential ratings sorted by
// name (each also enlarged by half), the Working box and the About box. Run
// with QT_QPA_PLATFORM=offscreen; see ShotSupport.h for the options.

#include "tests/ui/ShotSupport.h"
#include "tests/ui/TestRun.h"
#include "ui/About.h"
#include "ui/Main.h"
#include "ui/Working.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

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
