#include "tests/ui/ShotSupport.h"

#include "testing/LeagueFixture.h"
#include "testing/TempDir.h"
#include "tests/ui/TestRun.h"
#include "ui/Main.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>

#include <cstdio>
#include <exception>

namespace trivane::ui {

bool saveShot(QWidget& window, const QString& dir, const char* name)
{
    const QString path = QDir(dir).filePath(QLatin1String(name) + QStringLiteral(".png"));
    const bool ok = window.grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

int runShots(int argc, char** argv, const char* tool, const std::function<bool(ShotRun&)>& shoot, std::size_t players)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", tool);
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(dir);

    try {
        testing::TempDir leagueDir;
        const auto league = testing::makeDemoLeague(players).writeTo(leagueDir.path(), "DEMO");

        ScopedPrompts prompts;
        startRun();
        mainWindow()->show();
        ShotRun run{dir, QString::fromStdString(league.string()), prompts.scripted};
        const bool ok = shoot(run);

        endRun();
        return ok ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", tool, error.what());
        return 1;
    }
}

} // namespace trivane::ui
