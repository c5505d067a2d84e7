// The program's entry: creates the main window (which creates the windows it
// owns), shows it and runs the message loop until the main window closes.
//
// Usage: trivane [LEAGUE.LGE]
// With a league file the program opens it at start, as if it had been
// chosen in the Open League dialog; without one it starts with no league.

#include "TrivaneVersion.h"
#include "ui/Appearance.h"
#include "ui/Application.h"
#include "ui/main/Main.h"
#include "ui/ReportFailure.h"

#include <QApplication>
#include <QIcon>
#include <QStringList>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <utility>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

namespace {

const char* const kUsage = "usage: trivane [LEAGUE.LGE]\n"
                           "       trivane --version\n"
                           "Opens LEAGUE.LGE at start when given; otherwise starts with no league.\n";

// A window program on Windows has no console of its own: its answers to
// --version and --help go to the console it was started from, if any, and
// with "\n" line ends as everywhere else.
void useParentConsole()
{
#if defined(_WIN32)
    if (GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) == FILE_TYPE_UNKNOWN && AttachConsole(ATTACH_PARENT_PROCESS)) {
        (void)std::freopen("CONOUT$", "w", stdout);
        (void)std::freopen("CONOUT$", "w", stderr);
    }
    (void)_setmode(_fileno(stdout), _O_BINARY);
    (void)_setmode(_fileno(stderr), _O_BINARY);
#endif
}

} // namespace

int main(int argc, char** argv)
{
#if defined(_WIN32)
    // File names reach the league core in the ANSI code page (as Qt encodes
    // them); the C library's locale is the one they are read back in.
    (void)std::setlocale(LC_CTYPE, "");
#endif
    if (argc > 1) useParentConsole();
    // Answered before the application object exists, so they need no display.
    if (argc == 2 && (std::strcmp(argv[1], "--version") == 0)) {
        std::fputs("trivane " TRIVANE_VERSION_TEXT "\n", stdout);
        return 0;
    }
    if (argc == 2 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }

    trivane::ui::Application app(argc, argv);
    // Where the settings live: the user's configuration under these names.
    QApplication::setOrganizationName(QStringLiteral("Trivane"));
    QApplication::setOrganizationDomain(QStringLiteral("trivane.invalid"));
    QApplication::setApplicationName(QStringLiteral("Trivane"));
    QApplication::setApplicationVersion(QStringLiteral(TRIVANE_VERSION_TEXT));
    // The installed desktop entry's name, so the window system matches the
    // window to its entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(TRIVANE_APP_ID));
    // PNGs, which need no image plugin.
    QIcon icon;
    for (const int size : {16, 32, 64, 256}) icon.addFile(QStringLiteral(":/trivane/trivane-%1.png").arg(size));
    QApplication::setWindowIcon(icon);
    // Dark where Windows apps are set to dark; the desktop's look elsewhere.
    trivane::ui::useDesktopAppearance();

    // QApplication has taken its own options out of the arguments already.
    const QStringList args = QApplication::arguments().mid(1);
    if (args.size() > 1 || (args.size() == 1 && args.front().startsWith(QLatin1Char('-')))) {
        std::fputs(kUsage, stderr);
        return 2;
    }

    // The league is read while the window is built.
    using trivane::ui::TfMain;
    TfMain::LeagueOpening opening = args.isEmpty() ? TfMain::LeagueOpening() : TfMain::openInBackground(args.front());
    TfMain mainWindow;
    mainWindow.show();
    if (!args.isEmpty())
        trivane::ui::reportFailure(&mainWindow, [&] { mainWindow.openLeagueFile(args.front(), std::move(opening)); });
    return QApplication::exec();
}
