#pragma once

// The sort toolbar's bar: a raised edge on top, right and bottom, the left
// side open, drawn in the palette's light and dark shades. Painted directly
// rather than through a style sheet, which would put every button on the bar
// under the slower style-sheet style.

#include <QFrame>

namespace trivane::ui {

class ToolbarFrame final : public QFrame {
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace trivane::ui
