#pragma once

// A toggle button of the sort toolbar. Down, it is drawn in the palette's
// highlight colours, so the pressed set reads at a glance in light and dark
// palettes alike; the style's own pressed shade is too faint for that.

#include <QFont>
#include <QSize>
#include <QString>
#include <QToolButton>

namespace trivane::ui {

class SpeedButton : public QToolButton {
    Q_OBJECT

public:
    explicit SpeedButton(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The toolbar asks for the hint of every button whenever it lines them
    // up; measuring the caption anew each time showed at the window's start.
    mutable QSize m_hint;
    mutable QString m_hintText;
    mutable QFont m_hintFont;
};

} // namespace trivane::ui
