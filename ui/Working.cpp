#include "ui/Working.h"

#include "ui/FormLayout.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QWindow>

namespace trivane::ui {

namespace {

// The thin raised frame a borderless dialog gets: two bevel lines and one of face.
constexpr int kFrameWidth = 3;
// How long showNow() waits at most for the window system to map the box.
constexpr qint64 kMaxExposeWaitMs = 250;

} // namespace

TfWorking::TfWorking(QWidget* parent)
    : QFrame(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("fWorking"));
    setWindowTitle(QStringLiteral("Working"));
    setFrameStyle(QFrame::WinPanel | QFrame::Raised);
    setContentsMargins(1, 1, 1, 1); // WinPanel draws 2 pixels; the third is face colour
    setFixedSize(kClientWidth + 2 * kFrameWidth, kClientHeight + 2 * kFrameWidth);
    setFont(defaultFormFont(11));

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setGeometry(kFrameWidth, kFrameWidth, kClientWidth, kClientHeight);

    Label1 = new QLabel(QStringLiteral("Working..."), client);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(51, 10, 70, 18);
    Label1->setFont(formFont(QStringLiteral("Arial"), 16));
    fitLabelToText(*Label1);
}

void TfWorking::showNow()
{
    // Shown anew it is on top already: the box stays on top of other windows.
    show();
    // A window system maps a new window asynchronously; wait (briefly, input
    // held back) until it can be drawn, so the box is on screen before the
    // caller's fill runs without handling events.
    QElapsedTimer waited;
    waited.start();
    const QWindow* const window = windowHandle();
    while (window != nullptr && !window->isExposed() && waited.elapsed() < kMaxExposeWaitMs)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfWorking::showEvent(QShowEvent* event)
{
    centreOnScreen(*this);
    QFrame::showEvent(event);
}

} // namespace trivane::ui
