// trivane-shots DIR: opens a freshly written demo league in the main window
// and saves what the user would see into DIR: the empty main window, a team,
// the all-teams view summed by two ratings, the potential ratings sorted by
// name, the Working box and the About box. Run with QT_QPA_PLATFORM=offscreen.

#include "testing/LeagueFixture.h"
#include "testing/TempDir.h"
#include "ui/About.h"
#include "ui/Forms.h"
#include "ui/Main.h"
#include "ui/Prompts.h"
#include "ui/Working.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <cstdio>
#include <exception>

using namespace trivane::ui;

namespace {

bool save(QWidget& window, const QString& dir, const char* name)
{
    // Let pending layouts (the list's scroll bars) happen, as the event loop would.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    const QString path = QDir(dir).filePath(QLatin1String(name) + QStringLiteral(".png"));
    const bool ok = window.grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

void click(int tag)
{
    fMain->findChild<QToolButton*>(QStringLiteral("SpeedButton%1").arg(tag))->click();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: trivane-shots DIR\n", stderr);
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
        bool ok = save(*fMain, dir, "main_empty");

        prompts.scripted.nextFileName = QString::fromStdString(league.string());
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

        destroyForms();
        return ok ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "trivane-shots: %s\n", error.what());
        return 1;
    }
}
