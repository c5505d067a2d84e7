#include "ui/widgets/SpeedButton.h"

#include <QPainter>
#include <QStyleOptionFocusRect>
#include <qdrawutil.h>

namespace trivane::ui {

SpeedButton::SpeedButton(QWidget* parent) : QToolButton(parent)
{
    setCheckable(true);
    setAutoRaise(false);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
}

QSize SpeedButton::sizeHint() const
{
    // As tall as the face needs; the width comes from the column it sits over.
    if (m_hint.isValid() && m_hintText == text() && m_hintFont == font()) return m_hint;
    const QFontMetrics metrics(font());
    m_hint = {metrics.horizontalAdvance(text()) + 6, std::max(18, metrics.height() + 4)};
    m_hintText = text();
    m_hintFont = font();
    return m_hint;
}

void SpeedButton::paintEvent(QPaintEvent* event)
{
    if (!isChecked()) {
        QToolButton::paintEvent(event);
    } else {
        QPainter painter(this);
        // In the active colours also while the window is not active: Windows
        // greys an inactive window's highlight, and the pressed set is a
        // state of the list, not a selection that goes with the focus.
        const QPalette& colours = palette();
        painter.fillRect(rect(), colours.brush(QPalette::Active, QPalette::Highlight));
        qDrawShadePanel(&painter, rect(), colours, true, 1);
        QFont bold = font();
        bold.setBold(true);
        painter.setFont(bold);
        painter.setPen(colours.color(QPalette::Active, QPalette::HighlightedText));
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
    if (hasFocus()) {
        QPainter painter(this);
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(2, 2, -2, -2);
        focus.backgroundColor = palette().color(QPalette::Active, isChecked() ? QPalette::Highlight : QPalette::Button);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

} // namespace trivane::ui
