// trivane-bench-gui [LEAGUE.LGE]: the program's start as app/main.cpp does
// it, ended right after the list's first paint. trivane-bench-gui --minimal:
// a bare window of the main window's size, ended after its first paint. One
// binary for both, so that both are built and linked alike.

#include "ui/Forms.h"
#include "ui/Main.h"
#include "ui/TEnhListView.h"

#include <QApplication>
#include <QEvent>
#include <QStringList>
#include <QTimer>
#include <QWidget>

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

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments().mid(1);
    if (args.value(0) == QStringLiteral("--minimal")) {
        QWidget window;
        window.resize(trivane::ui::TfMain::kClientWidth, trivane::ui::TfMain::kClientHeight);
        QuitAfterPaint quit(&window);
        window.show();
        return QApplication::exec();
    }
    QApplication::setApplicationName(QStringLiteral("Trivane"));
    trivane::ui::createForms();
    QuitAfterPaint quit(trivane::ui::fMain->lvPlayers->viewport());
    trivane::ui::fMain->show();
    if (!args.isEmpty()) trivane::ui::fMain->openLeagueFile(args.front());
    const int result = QApplication::exec();
    trivane::ui::destroyForms();
    return result;
}
