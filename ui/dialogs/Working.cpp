#include "ui/dialogs/Working.h"

#include "ui/widgets/FormLayout.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QVBoxLayout>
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
    // The frame keeps the contents margins QFrame gives it: a margin set
    // here would move the frame out of the box by as much, its outer line
    // off the edge at 100 % and (its lines a device pixel wide) all of it at 200 %.
    setFrameStyle(QFrame::WinPanel | QFrame::Raised);
    setFont(defaultFormFont(11));

    Label1 = new QLabel(QStringLiteral("Working..."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(formFont(QStringLiteral("Arial"), 16));
    Label1->setAlignment(Qt::AlignCenter);
    // The text in the middle of the box, as it was drawn at 51, 10; the
    // layout starts inside the bevel, where the line of face colour is.
    auto* layout = new QVBoxLayout(this);
    const int face = kFrameWidth - frameWidth();
    layout->setContentsMargins(face + 8, face + 4, face + 8, face + 4);
    layout->addWidget(Label1);
    sizeToDesign(*this, {kClientWidth + 2 * kFrameWidth, kClientHeight + 2 * kFrameWidth}, true);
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
    // Over the window whose work it stands for.
    centreOver(*this, parentWidget() != nullptr ? parentWidget()->window() : nullptr);
    QFrame::showEvent(event);
}

} // namespace trivane::ui
