/*
 * Draws the bar's raised edge itself, as three lines in palette colours.
 */
#include "ui/ToolbarFrame.h"

#include <QPainter>
#include <QPalette>

namespace trivane::ui {

void ToolbarFrame::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    const QRect edge = rect();
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(edge.topLeft(), edge.topRight());
    painter.setPen(palette().color(QPalette::Dark));
    // Starts one pixel down, so the corner keeps the light colour of the top line.
    painter.drawLine(edge.topRight() + QPoint(0, 1), edge.bottomRight());
    painter.drawLine(edge.bottomLeft(), edge.bottomRight());
}

} // namespace trivane::ui
