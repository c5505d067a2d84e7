/*
 * Runs a screenshot tool from command line to exit code and writes widgets to PNG files. runShots
 * checks the arguments, writes a demo league into a temporary folder, starts the run with scripted
 * prompts and hands both to the tool's shoot callback. The callback grabs windows through the save
 * functions, whose bool results decide the exit code.
 */
#include "tests/ui/ShotSupport.h"

#include "testing/LeagueFixture.h"
#include "testing/TempDir.h"
#include "tests/ui/TestRun.h"
#include "ui/Appearance.h"
#include "ui/main/Main.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>

#include <cstdio>
#include <exception>
#include <string>

namespace trivane::ui {

bool saveShot(QWidget& window, const QString& dir, const char* name)
{
    const QString path = QDir(dir).filePath(QLatin1String(name) + QStringLiteral(".png"));
    const bool ok = window.grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

bool saveShotAndEnlarged(QWidget& window, const QString& dir, const char* name)
{
    bool ok = saveShot(window, dir, name);
    const QSize size = window.size();
    // Multiplies before dividing, so 800x600 becomes 1200x900; 3 / 2 alone would be 1.
    window.resize(size * 3 / 2);
    // The new size's pending layout and paint events run before the grab.
    QCoreApplication::processEvents();
    // saveShot stands left of &&, so the enlarged shot is taken even when the first failed.
    ok = saveShot(window, dir, (std::string(name) + "_enlarged").c_str()) && ok;
    window.resize(size);
    QCoreApplication::processEvents();
    return ok;
}

bool saveMessageShot(const QString& text, QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                     const QString& dir, const char* name)
{
    QMessageBox box(icon, QStringLiteral("Trivane"), text, buttons);
    fitMessageBox(box);
    box.show();
    const bool ok = saveShot(box, dir, name);
    box.hide();
    return ok;
}

int runShots(int argc, char** argv, const char* tool, const std::function<bool(ShotRun&)>& shoot)
{
    QApplication app(argc, argv);
    // QApplication has already taken out Qt's own options, such as -platform; mid(1) drops the
    // program name.
    const QStringList args = QApplication::arguments().mid(1);
    bool dark = false;
    std::size_t players = 0;
    // The folder must come first: "--dark" alone ends in the usage message.
    bool good = !args.isEmpty() && !args.front().startsWith(QLatin1Char('-'));
    for (qsizetype i = 1; good && i < args.size(); ++i) {
        if (args[i] == QStringLiteral("--dark")) {
            dark = true;
        } else if (args[i] == QStringLiteral("--players") && i + 1 < args.size()) {
            // A value that is no number clears good, which ends the loop; "--players" without a
            // value lands in the else branch.
            players = args[++i].toULong(&good);
        } else {
            good = false;
        }
    }
    if (!good) {
        std::fprintf(stderr, "usage: %s DIR [--dark] [--players N]\n", tool);
        return 2;
    }
    const QString dir = args.front();
    QDir().mkpath(dir);
    if (dark) useDarkAppearance();

    try {
        testing::TempDir leagueDir;
        const auto league = testing::makeDemoLeague(players).writeTo(leagueDir.path(), "DEMO");

        ScopedPrompts prompts;
        startRun();
        mainWindow()->show();
        ShotRun run{dir, QString::fromStdString(league.string()), prompts.scripted};
        const bool ok = shoot(run);

        // The window lives in a static, so it is destroyed here, while the application, prompts
        // and league folder still exist.
        endRun();
        return ok ? 0 : 1;
    } catch (const std::exception& error) {
        // The windows go before the application does, whatever stopped the run.
        endRun();
        std::fprintf(stderr, "%s: %s\n", tool, error.what());
        return 1;
    }
}

} // namespace trivane::ui
