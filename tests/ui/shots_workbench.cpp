// trivane-workbench-shots DIR [--dark] [--players N]: the re-spread workbench
// as the user sees it: the Apply Curve chart after a fill and an Apply of the
// largest group (at its default size and enlarged), the chart of an empty
// result, the Save dialog, the Run recipe question, the Backups window and
// the message of a restore. Run with QT_QPA_PLATFORM=offscreen, with
// --players 65436 for the largest league, and QT_SCALE_FACTOR=2 for 200 %.

#include "testing/LeagueFixture.h"
#include "testing/TempDir.h"
#include "testing/TestLeagues.h"
#include "logic/DifferenceRows.h"
#include "tests/ui/ListClicks.h"
#include "tests/ui/ShotSupport.h"
#include "tests/ui/TestRun.h"
#include "ui/dialogs/BackupsForm.h"
#include "ui/chart/CurveChart.h"
#include "ui/dialogs/CurveForm.h"
#include "ui/dialogs/EditDialog.h"
#include "ui/main/Main.h"
#include "ui/widgets/RadioGroupBox.h"
#include "ui/dialogs/SaveCurve.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace trivane;
using namespace trivane::ui;

namespace {

struct Choice {
    int group;
    bool starters, freeAgents, college;
};

bool shoot(ShotRun& run)
{
    const QString& dir = run.dir;
    ScriptedPrompts& prompts = run.prompts;
    TfMain& main = *mainWindow();
    main.openLeagueFile(run.league);
    bool ok = saveShot(main, dir, "workbench_main");

    Choice choice{17, true, true, true}; // the largest group: every offensive lineman
    std::function<bool(TfBackups&)> onBackups;
    prompts.onModal = [&](QDialog& dialog) {
        dialog.show();
        if (auto* e = qobject_cast<TfEdit*>(&dialog)) {
            e->PosGrp->button(choice.group)->click();
            // The dialog opens with its last finished choice: a box is clicked where it differs.
            const auto tick = [](QCheckBox* box, bool on) {
                if (box->isEnabled() && box->isChecked() != on) box->click();
            };
            tick(e->cbStart, choice.starters);
            tick(e->cbFree, choice.freeAgents);
            tick(e->cbRook, choice.college);
            e->RatGrp->button(6)->click(); // Speed
            e->bNext->click();
        } else if (auto* s = qobject_cast<TfSave*>(&dialog)) {
            s->SaveGrp->button(1)->click();
            ok = saveShot(*s, dir, "workbench_save_dialog") && ok;
            s->bSave->click();
        } else if (auto* b = qobject_cast<TfBackups*>(&dialog)) {
            ok = onBackups(*b) && ok;
            b->bClose->click();
        }
        dialog.hide();
        return dialog.result();
    };

    TfCurve& curve = *main.curve();
    main.bEditClick(main.bEdit);
    ok = saveShot(curve, dir, "workbench_chart_filled") && ok;
    curve.eMin->setText(QStringLiteral("30"));
    curve.bApply->click();
    ok = saveShot(curve, dir, "workbench_chart_applied") && ok;
    QTest::mouseClick(curve.chartCurve, Qt::LeftButton, Qt::NoModifier,
                      curve.chartCurve->legendRect(trivane::logic::CurveKind::Bell).center());
    ok = saveShot(curve, dir, "workbench_chart_bell") && ok;
    const QSize designed = curve.size();
    curve.resize(designed * 17 / 10);
    ok = saveShot(curve, dir, "workbench_chart_enlarged") && ok;
    curve.resize(designed);

    // Two saves, each after opening the league, so that there are two
    // backups to list; and a copy that does not fit.
    curve.bSave->click();
    curve.bCancel->click();
    main.openLeagueFile(run.league);
    main.bEditClick(main.bEdit);
    curve.eMax->setText(QStringLiteral("80"));
    curve.bApply->click();
    curve.bSave->click();
    curve.bCancel->click();
    const QString pyr = QFileInfo(run.league).absolutePath() + QStringLiteral("/DEMO.PYR");
    QFile::copy(pyr, pyr + QStringLiteral(".20261101-120000.bak"));
    QFile::resize(pyr + QStringLiteral(".20261101-120000.bak"), 3900000);

    // Run recipe...: the question before anything is written.
    const QString recipe = QStringLiteral("%1/season.json").arg(QFileInfo(run.league).absolutePath());
    {
        QFile file(recipe);
        ok = file.open(QIODevice::WriteOnly) &&
             file.write(R"({"version": 1, "steps": [
  {"group": 17, "players": ["starters", "free-agents", "college"], "rating": "SP", "min": 30, "max": 90, "curve": "bell"},
  {"group": 19, "players": ["starters"], "rating": "AG", "potential": true, "min": 40, "max": 95, "curve": "log"}]})") > 0 &&
             ok;
    }
    prompts.nextFileName = recipe;
    prompts.onQuestion = [](const QString&) { return false; };
    main.bRunRecipe->click();
    if (!prompts.questions.isEmpty())
        ok = saveMessageShot(prompts.questions.back(), QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, dir,
                         "workbench_run_recipe_question") &&
             ok;

    prompts.questions.clear();
    prompts.onQuestion = [](const QString&) { return true; };
    onBackups = [&](TfBackups& b) {
        bool shot = saveShot(b, dir, "workbench_backups");
        // What the newest backup holds otherwise, by the size of the change; then one that does not fit.
        clickHeader(*b.lvChanges, trivane::logic::DifferenceColumn::Change);
        shot = saveShot(b, dir, "workbench_backups_by_change") && shot;
        b.chooseRow(2);
        QCoreApplication::processEvents(); // the notes' new heights, as the event loop lays them out
        shot = saveShot(b, dir, "workbench_backups_misfit") && shot;
        b.chooseRow(1);
        b.bRestore->click();
        if (!prompts.questions.isEmpty())
            shot = saveMessageShot(prompts.questions.back(), QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
                                   dir, "workbench_restore_question") &&
                   shot;
        QCoreApplication::processEvents();
        shot = saveShot(b, dir, "workbench_backups_after_restore") && shot;
        return shot;
    };
    main.bBackups->click();
    if (!prompts.messages.isEmpty())
        ok = saveMessageShot(prompts.messages.back(), QMessageBox::Information, QMessageBox::Ok, dir,
                         "workbench_restored") &&
             ok;

    // An empty result: no kicker is on a roster of the linemen league.
    testing::TempDir small;
    const auto lge = testing::linemenLeague().writeTo(small.path());
    main.openLeagueFile(QFile::decodeName(lge.string().c_str()));
    choice = {13, true, false, false};
    main.bEditClick(main.bEdit);
    curve.bApply->click();
    ok = saveShot(curve, dir, "workbench_chart_empty") && ok;
    curve.bCancel->click();
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    return runShots(argc, argv, "trivane-workbench-shots", shoot);
}
