// trivane-shots DIR: opens a freshly written demo league in the main window
// and saves what the user would see into DIR: the empty main window, a team,
// the all-teams view summed by two ratings, the potential ratings sorted by
// name, the Working box and the About box. Run with QT_QPA_PLATFORM=offscreen.

#include "tests/ui/ShotSupport.h"
#include "ui/Forms.h"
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
    return saveShot(window, dir, name);
}

void click(int tag)
{
    fMain->findChild<QToolButton*>(QStringLiteral("SpeedButton%1").arg(tag))->click();
}

bool shoot(ShotRun& run)
{
    const QString& dir = run.dir;
    bool ok = save(*fMain, dir, "main_empty");

    run.prompts.nextFileName = run.league;
    fMain->bOpen->click();
    ok = save(*fMain, dir, "main_team") && ok;

    fMain->cbTeam->setCurrentIndex(League->TeamCount()); // "All"
    click(5);                                             // SP
    click(6);                                             // AC
    ok = save(*fMain, dir, "main_all_sp_ac") && ok;

    fMain->cbTeam->setCurrentIndex(3);
    fMain->grpRatPotential->click();
    click(1); // Name
    ok = save(*fMain, dir, "main_potential_by_name") && ok;

    fWorking->showNow();
    ok = save(*fWorking, dir, "working") && ok;
    fWorking->hide();

    fAbout->show();
    ok = save(*fAbout, dir, "about") && ok;
    fAbout->hide();
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    return runShots(argc, argv, "trivane-shots", shoot);
}
