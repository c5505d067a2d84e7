#pragma once

// A toggle button of the sort toolbar. Down, it is drawn in the palette's
// highlight colours, so the pressed set reads at a glance in light and dark
// palettes alike; the style's own pressed shade is too faint for that.

#include <QToolButton>

namespace trivane::ui {

class SpeedButton : public QToolButton {
    Q_OBJECT

public:
    explicit SpeedButton(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace trivane::ui
