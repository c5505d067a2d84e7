// trivane-overview-shots DIR [--dark] [--players N]: the ratings overview as
// the user sees it: as it opens, a group picked on the heat map, compared
// with the backup a re-spread left (and enlarged), compared with another
// league, and a group without players. Run with QT_QPA_PLATFORM=offscreen,
// with --players 65436 for the largest league, and QT_SCALE_FACTOR=2 for 200 %.

#include "testing/LeagueFixture.h"
#include "testing/TempDir.h"
#include "tests/ui/ShotSupport.h"
#include "tests/ui/TestRun.h"
#include "ui/chart/RatingHeatMap.h"
#include "ui/dialogs/CurveForm.h"
#include "ui/dialogs/EditDialog.h"
#include "ui/dialogs/Overview.h"
#include "ui/dialogs/SaveCurve.h"
#include "ui/main/Main.h"
#include "ui/widgets/RadioGroupBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace trivane;
using namespace trivane::ui;

namespace {

QAction* action(QMenu& menu, const QString& name)
{
    for (QAction* a : menu.actions())
        if (a->objectName() == name) return a;
    return nullptr;
}

bool shoot(ShotRun& run)
{
    TfMain& main = *mainWindow();
    main.openLeagueFile(run.league);
    main.bOverview->click();
    TfOverview& overview = *main.overview();
    QCoreApplication::processEvents();
    bool ok = saveShot(overview, run.dir, "overview_open");

    // The tackles' strength, picked on the heat map.
    QTest::mouseClick(overview.heatMap, Qt::LeftButton, Qt::NoModifier, overview.heatMap->cellRect(7, 3).center());
    ok = saveShot(overview, run.dir, "overview_heat_click") && ok;

    // A re-spread of every offensive lineman's speed (bell, 30..90) leaves a backup to compare with.
    run.prompts.onModal = [](QDialog& dialog) {
        dialog.show();
        if (auto* e = qobject_cast<TfEdit*>(&dialog)) {
            e->PosGrp->button(17)->click();
            e->cbStart->click();
            for (QCheckBox* kind : {e->cbFree, e->cbRook})
                if (kind->isEnabled()) kind->click();
            e->RatGrp->button(6)->click();
            e->bNext->click();
        } else if (auto* s = qobject_cast<TfSave*>(&dialog)) {
            s->SaveGrp->button(1)->click();
            s->bSave->click();
        }
        dialog.hide();
        return dialog.result();
    };
    main.bEditClick(main.bEdit);
    main.curve()->eMin->setText(QStringLiteral("30"));
    main.curve()->eMax->setText(QStringLiteral("90"));
    main.curve()->bApply->click();
    main.curve()->bSave->click();
    main.curve()->bCancel->click();
    overview.cbGroup->setCurrentIndex(17);
    overview.markRating(kSpeed);
    // Every kind of player: on the largest league nearly all its players.
    for (QCheckBox* kind : {overview.cbFree, overview.cbRook})
        if (kind->isEnabled()) kind->setChecked(true);
    overview.fillCompareMenu();
    if (QAction* backup = action(*overview.compareMenu(), QStringLiteral("CompareBackup0"))) backup->trigger();
    QCoreApplication::processEvents();
    ok = overview.comparing() && ok;
    ok = saveShotAndEnlarged(overview, run.dir, "overview_backup") && ok;

    // Another league: the demo league of another draw.
    testing::TempDir otherDir;
    const auto other = testing::makeDemoLeague(0, 7).writeTo(otherDir.path(), "OTHER");
    ok = overview.compareWith(QFile::decodeName(other.string().c_str())) && ok;
    overview.cbGroup->setCurrentIndex(19);
    ok = saveShot(overview, run.dir, "overview_other_league") && ok;

    // No kind of player chosen: no players, no box.
    overview.stopComparing();
    for (QCheckBox* kind : {overview.cbStart, overview.cbFree, overview.cbRook}) kind->setChecked(false);
    ok = saveShot(overview, run.dir, "overview_no_players") && ok;
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    return runShots(argc, argv, "trivane-overview-shots", shoot);
}
