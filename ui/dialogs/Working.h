#pragma once

// The small "Working..." box shown while a long list fill runs: borderless
// but for a thin dialog frame, on top of other windows, centred.

#include <QFrame>

class QLabel;

namespace trivane::ui {

class TfWorking : public QFrame {
    Q_OBJECT

public:
    static constexpr int kClientWidth = 176;
    static constexpr int kClientHeight = 42;

    explicit TfWorking(QWidget* parent = nullptr);

    // Shows the box and paints it before returning, so it is on screen while
    // the caller's fill runs without handling events.
    void showNow();

    QLabel* Label1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace trivane::ui
