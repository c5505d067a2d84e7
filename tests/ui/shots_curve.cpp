// trivane-curve-shots DIR: runs a re-spread on a freshly written demo league
// and saves what the user would see into DIR: the Options dialog as it opens
// and with a choice made, the Apply Curve dialog after the fill, after Apply
// and after the save, the Save dialog, the message boxes of a save and of a
// failed one, and the Options dialog opened again with the choice it keeps.
// Run with QT_QPA_PLATFORM=offscreen; see ShotSupport.h for the options.

#include "league/RecordWriter.h"
#include "tests/ui/ShotSupport.h"
#include "tests/ui/TestRun.h"
#include "ui/dialogs/CurveForm.h"
#include "ui/dialogs/EditDialog.h"
#include "ui/main/Main.h"
#include "ui/widgets/RadioGroupBox.h"
#include "ui/dialogs/SaveCurve.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

using namespace trivane::ui;

namespace {

class RefusingWriter final : public trivane::RecordWriter {
public:
    bool writeAt(const std::filesystem::path&, std::uint64_t, std::span<const std::uint8_t>) override
    {
        return false;
    }
};

bool shoot(ShotRun& run)
{
    const QString& dir = run.dir;
    ScriptedPrompts& prompts = run.prompts;
    mainWindow()->openLeagueFile(run.league);

    bool ok = true;
    bool reopened = false;
    prompts.onModal = [&](QDialog& dialog) {
        dialog.show();
        if (auto* e = qobject_cast<TfEdit*>(&dialog); e != nullptr && reopened) {
            ok = saveShot(*e, dir, "options_remembered") && ok;
            e->bCancel->click();
        } else if (e != nullptr) {
            ok = saveShot(*e, dir, "options_open") && ok;
            e->PosGrp->button(17)->click();
            e->ActGrp->button(1)->click();
            e->cbStart->click();
            e->cbFree->click();
            e->RatGrp->button(6)->click();
            ok = saveShot(*e, dir, "options_chosen") && ok;
            e->bNext->click();
        } else if (auto* s = qobject_cast<TfSave*>(&dialog)) {
            s->SaveGrp->button(2)->click();
            ok = saveShot(*s, dir, "save_choice") && ok;
            s->bSave->click();
        }
        dialog.hide();
        return dialog.result();
    };
    mainWindow()->bEditClick(mainWindow()->bEdit);
    ok = saveShot(*mainWindow()->curve(), dir, "curve_filled") && ok;
    mainWindow()->curve()->bApply->click();
    ok = saveShotAndEnlarged(*mainWindow()->curve(), dir, "curve_applied") && ok;
    mainWindow()->curve()->bSave->click();
    ok = saveShot(*mainWindow()->curve(), dir, "curve_saved") && ok;
    if (!prompts.messages.isEmpty())
        ok = saveMessageShot(prompts.messages.back(), QMessageBox::Information, QMessageBox::Ok, dir, "message_saved") && ok;

    // The Save dialog left with Cancel.
    ok = saveMessageShot(QStringLiteral("Cancelled"), QMessageBox::Information, QMessageBox::Ok, dir,
                         "message_cancelled") &&
         ok;

    mainWindow()->curve()->eMin->clear();
    mainWindow()->curve()->bApply->click();
    if (!prompts.errors.isEmpty())
        ok = saveMessageShot(prompts.errors.back(), QMessageBox::Critical, QMessageBox::Ok, dir, "message_bad_min") && ok;
    mainWindow()->curve()->eMin->setText(QStringLiteral("35"));
    mainWindow()->curve()->bApply->click();

    const auto errors = prompts.errors.size();
    recordWriter().use(std::make_unique<RefusingWriter>());
    mainWindow()->curve()->bSave->click();
    if (prompts.errors.size() > errors)
        ok = saveMessageShot(prompts.errors.back(), QMessageBox::Critical, QMessageBox::Ok, dir, "message_failed") && ok;
    recordWriter().use(nullptr);

    // Back to the main window, and Edit again: the choice just finished.
    mainWindow()->curve()->bCancel->click();
    reopened = true;
    mainWindow()->bEditClick(mainWindow()->bEdit);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    return runShots(argc, argv, "trivane-curve-shots", shoot);
}
