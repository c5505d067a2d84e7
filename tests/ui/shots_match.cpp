// trivane-match-shots DIR: the Match curve as a user meets it, on a freshly
// written demo league: a Straight re-spread of the offensive linemen saved
// (which makes the league's first backup), then Like that backup and Apply,
// the Save dialog with Match chosen, a reference refused, the Match save,
// Like over another league, and Run recipe's question for a saved Match
// recipe. Run with QT_QPA_PLATFORM=offscreen; see ShotSupport.h for the
// options (--players 65436 for the largest league, --dark, QT_SCALE_FACTOR).

#include "testing/LeagueFixture.h"
#include "tests/ui/ShotSupport.h"
#include "tests/ui/TestRun.h"
#include "ui/dialogs/CurveForm.h"
#include "ui/dialogs/EditDialog.h"
#include "ui/dialogs/SaveCurve.h"
#include "ui/main/Main.h"
#include "ui/widgets/RadioGroupBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

using namespace trivane::ui;

namespace {

// Chooses Like's item `index` as the user does, and lets the dialog lay itself out anew.
void like(TfCurve& curve, int index)
{
    curve.cbLike->setCurrentIndex(index);
    emit curve.cbLike->activated(index);
    QCoreApplication::processEvents();
}

bool shoot(ShotRun& run)
{
    const QString& dir = run.dir;
    ScriptedPrompts& prompts = run.prompts;
    mainWindow()->openLeagueFile(run.league);
    const QString folder = QFileInfo(run.league).absolutePath();

    bool ok = true;
    int item = 0; // the Save dialog's choice
    bool recipe = false;
    prompts.onModal = [&](QDialog& dialog) {
        dialog.show();
        if (auto* e = qobject_cast<TfEdit*>(&dialog)) {
            e->PosGrp->button(17)->click();
            if (!e->cbStart->isChecked()) e->cbStart->click();
            if (!e->cbFree->isChecked()) e->cbFree->click();
            e->RatGrp->button(6)->click();
            e->bNext->click();
        } else if (auto* s = qobject_cast<TfSave*>(&dialog)) {
            s->SaveGrp->button(item)->click();
            if (item == 4) ok = saveShot(*s, dir, recipe ? "match_save_recipe" : "match_save_choice") && ok;
            if (recipe) {
                s->bRecipe->click();
                s->bCancel->click();
            } else {
                s->bSave->click();
            }
        }
        dialog.hide();
        return dialog.result();
    };
    mainWindow()->bEditClick(mainWindow()->bEdit);
    TfCurve& curve = *mainWindow()->curve();
    // A re-spread first: its save leaves the backup to match.
    curve.eMin->setText(QStringLiteral("40"));
    curve.eMax->setText(QStringLiteral("95"));
    curve.bApply->click();
    curve.bSave->click();
    QCoreApplication::processEvents();
    ok = saveShot(curve, dir, "match_none") && ok;

    // Like the backup made before the re-spread: Apply gives the group its old spread back.
    like(curve, 1);
    ok = saveShot(curve, dir, "match_liked") && ok;
    curve.bApply->click();
    ok = saveShotAndEnlarged(curve, dir, "match_applied") && ok;
    item = 4;
    curve.bSave->click();
    if (!prompts.messages.isEmpty())
        ok = saveMessageShot(prompts.messages.back(), QMessageBox::Information, QMessageBox::Ok, dir,
                             "match_message_saved") && ok;

    // A file that is no backup of this league: refused, and Like is none again.
    prompts.nextFileName = QDir(folder).filePath(QStringLiteral("DEMO.PYF"));
    like(curve, curve.cbLike->count() - 1);
    if (!prompts.errors.isEmpty())
        ok = saveMessageShot(prompts.errors.back(), QMessageBox::Critical, QMessageBox::Ok, dir, "match_refused") && ok;

    // Another league, of other players.
    const QString other = QDir(folder).filePath(QStringLiteral("other"));
    QDir().mkpath(other);
    trivane::testing::makeDemoLeague(0, 5).writeTo(QFile::encodeName(other).toStdString(), "LAST");
    prompts.nextFileName = QDir(other).filePath(QStringLiteral("LAST.LGE"));
    like(curve, curve.cbLike->count() - 1);
    curve.bApply->click();
    ok = saveShot(curve, dir, "match_other_league") && ok;

    // Its recipe, and the question Run recipe asks of it.
    const QString recipePath = QDir(folder).filePath(QStringLiteral("match.json"));
    prompts.nextSaveFileName = recipePath;
    recipe = true;
    curve.bSave->click();
    curve.bCancel->click();
    prompts.nextFileName = recipePath;
    prompts.onQuestion = [](const QString&) { return false; };
    mainWindow()->bRunRecipe->click();
    if (!prompts.questions.isEmpty())
        ok = saveMessageShot(prompts.questions.back(), QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, dir,
                             "match_recipe_question") && ok;
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    return runShots(argc, argv, "trivane-match-shots", shoot);
}
