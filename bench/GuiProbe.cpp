// trivane-bench-gui [LEAGUE.LGE]: the program's start as app/main.cpp does
// it (with settings of its own), ended right after the list's first paint.
// trivane-bench-gui --minimal: a bare window of the main window's size, ended
// after its first paint; --label: the same window showing one line of text,
// which is what the first text costs any window (the font database, a face,
// its glyphs). One binary for all, so that all are built and linked alike.

#include "bench/ScratchSettings.h"
#include "ui/main/Main.h"
#include "ui/list/TEnhListView.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// Quits once `widget` has been painted.
class QuitAfterPaint final : public QObject {
public:
    explicit QuitAfterPaint(QWidget* widget) { widget->installEventFilter(this); }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        // Queued, so the paint itself ends first.
        if (event->type() == QEvent::Paint) QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return false;
    }
};

// Prints the process's peak resident memory so far (its high-water mark) for
// the bench, which cannot tell a child's own peak from outside.
void printPeakMemory()
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) return;
    char line[256];
    while (std::fgets(line, sizeof line, status) != nullptr)
        if (std::strncmp(line, "VmHWM:", 6) == 0) std::printf("peak-kib %ld\n", std::atol(line + 6));
    std::fclose(status);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments().mid(1);
    if (args.value(0) == QStringLiteral("--minimal") || args.value(0) == QStringLiteral("--label")) {
        QWidget window;
        window.resize(trivane::ui::TfMain::kClientWidth, trivane::ui::TfMain::kClientHeight);
        QuitAfterPaint quit(&window);
        if (args.value(0) == QStringLiteral("--label")) new QLabel(QStringLiteral("Trivane"), &window);
        window.show();
        const int result = QApplication::exec();
        printPeakMemory();
        return result;
    }
    const trivane::bench::ScratchSettings settings;
    using trivane::ui::TfMain;
    TfMain::LeagueOpening opening = args.isEmpty() ? TfMain::LeagueOpening() : TfMain::openInBackground(args.front());
    TfMain mainWindow;
    QuitAfterPaint quit(mainWindow.lvPlayers->viewport());
    mainWindow.show();
    if (!args.isEmpty()) mainWindow.openLeagueFile(args.front(), std::move(opening));
    const int result = QApplication::exec();
    printPeakMemory();
    return result;
}
