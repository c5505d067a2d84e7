// The program's entry: creates the windows, shows the main window and runs
// the message loop until the main window closes.
//
// Usage: trivane [LEAGUE.LGE]
// With a league file the program opens it at start, as if it had been
// chosen in the Open League dialog; without one it starts with no league.

#include "ui/Forms.h"
#include "ui/Main.h"

#include <QApplication>
#include <QStringList>

#include <cstdio>

namespace {

const char* const kUsage = "usage: trivane [LEAGUE.LGE]\n"
                           "Opens LEAGUE.LGE at start when given; otherwise starts with no league.\n";

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Trivane"));

    // QApplication has taken its own options out of the arguments already.
    const QStringList args = QApplication::arguments().mid(1);
    if (args == QStringList{QStringLiteral("-h")} || args == QStringList{QStringLiteral("--help")}) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (args.size() > 1 || (args.size() == 1 && args.front().startsWith(QLatin1Char('-')))) {
        std::fputs(kUsage, stderr);
        return 2;
    }

    trivane::ui::createForms();
    trivane::ui::fMain->show();
    if (!args.isEmpty()) trivane::ui::fMain->openLeagueFile(args.front());

    const int result = QApplication::exec();
    trivane::ui::destroyForms();
    return result;
}
