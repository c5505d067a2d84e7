// trivane-curve-shots DIR: runs a re-spread on a freshly written demo league
// and saves what the user would see into DIR: the Options dialog as it opens
// and with a choice made, the Apply Curve dialog after the fill and after
// Apply, the Save dialog, and the message boxes of a save and of a failed
// one. Run with QT_QPA_PLATFORM=offscreen.

#include "league/RecordWriter.h"
#include "testing/LeagueFixture.h"
#include "testing/TempDir.h"
#include "ui/CurveForm.h"
#include "ui/EditDialog.h"
#include "ui/Forms.h"
#include "ui/Main.h"
#include "ui/Prompts.h"
#include "ui/RadioGroupBox.h"
#include "ui/SaveCurve.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

#include <cstdio>
#include <exception>
#include <memory>

using namespace trivane::ui;

namespace {

bool save(QWidget& window, const QString& dir, const char* name)
{
    const QString path = QDir(dir).filePath(QLatin1String(name) + QStringLiteral(".png"));
    const bool ok = window.grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

// The message box the program shows for `text`, grabbed instead of run.
bool saveMessage(const QString& text, QMessageBox::Icon icon, const QString& dir, const char* name)
{
    QMessageBox box(icon, QStringLiteral("Trivane"), text, QMessageBox::Ok);
    box.show();
    const bool ok = save(box, dir, name);
    box.hide();
    return ok;
}

class RefusingWriter final : public trivane::RecordWriter {
public:
    bool writeAt(const std::filesystem::path&, std::uint64_t, std::span<const std::uint8_t>) override
    {
        return false;
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: trivane-curve-shots DIR\n", stderr);
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(dir);

    try {
        trivane::testing::TempDir leagueDir;
        const auto league = trivane::testing::makeDemoLeague().writeTo(leagueDir.path(), "DEMO");

        ScopedPrompts prompts;
        createForms();
        fMain->show();
        fMain->openLeagueFile(QString::fromStdString(league.string()));

        bool ok = true;
        prompts.scripted.onModal = [&](QDialog& dialog) {
            dialog.show();
            if (auto* e = qobject_cast<TfEdit*>(&dialog)) {
                ok = save(*e, dir, "options_open") && ok;
                e->PosGrp->button(17)->click();
                e->ActGrp->button(1)->click();
                e->cbStart->click();
                e->cbFree->click();
                e->RatGrp->button(6)->click();
                ok = save(*e, dir, "options_chosen") && ok;
                e->bNext->click();
            } else if (auto* s = qobject_cast<TfSave*>(&dialog)) {
                s->SaveGrp->button(2)->click();
                ok = save(*s, dir, "save_choice") && ok;
                s->bSave->click();
            }
            dialog.hide();
            return dialog.result();
        };
        TfEdit::DoEdit();
        ok = save(*fCurve, dir, "curve_filled") && ok;
        fCurve->bApply->click();
        ok = save(*fCurve, dir, "curve_applied") && ok;
        fCurve->bSave->click();
        if (!prompts.scripted.messages.isEmpty())
            ok = saveMessage(prompts.scripted.messages.back(), QMessageBox::Information, dir, "message_saved") && ok;

        League->setRecordWriter(std::make_unique<RefusingWriter>());
        fCurve->bSave->click();
        if (!prompts.scripted.errors.isEmpty())
            ok = saveMessage(prompts.scripted.errors.back(), QMessageBox::Critical, dir, "message_failed") && ok;

        fCurve->eMin->clear();
        fCurve->bApply->click();
        if (prompts.scripted.errors.size() > 1)
            ok = saveMessage(prompts.scripted.errors.back(), QMessageBox::Critical, dir, "message_bad_min") && ok;

        destroyForms();
        return ok ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "trivane-curve-shots: %s\n", error.what());
        return 1;
    }
}
