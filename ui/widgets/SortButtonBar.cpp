#include "ui/widgets/SortButtonBar.h"

#include "ui/widgets/SpeedButton.h"
#include "ui/list/TEnhListView.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>

#include <algorithm>

namespace trivane::ui {

namespace {

const char* const kTagProperty = "Tag";
const char* const kGroupProperty = "Group";

int tagOf(const QObject* control)
{
    return control != nullptr ? control->property(kTagProperty).toInt() : 0;
}

} // namespace

SortButtonBar::SortButtonBar(QWidget* parent) : QFrame(parent)
{
    int height = 0;
    for (const logic::SortButtonInfo& info : logic::SortToolbar::buttons()) {
        auto* button = new SpeedButton(this);
        const QString caption = QString::fromLatin1(info.caption.data(), static_cast<qsizetype>(info.caption.size()));
        button->setObjectName(QStringLiteral("SpeedButton%1").arg(info.tag));
        button->setText(caption);
        button->setAccessibleName(logic::SortToolbar::isSortButton(info.tag) ? QStringLiteral("Sort by ") + caption
                                                                           : QStringLiteral("Sum ") + caption);
        // The bar is one Tab stop, at its first button; the arrow keys walk it.
        button->setFocusPolicy(info.tag == 1 ? Qt::StrongFocus : Qt::ClickFocus);
        button->installEventFilter(this);
        button->setProperty(kTagProperty, info.tag);
        button->setProperty(kGroupProperty, info.group);
        // clicked() comes from the user (or click()), never from setChecked().
        connect(button, &QToolButton::clicked, this, [this, button] { onClicked(button); });
        m_buttons[static_cast<std::size_t>(info.tag - 1)] = button;
        height = std::max(height, button->sizeHint().height());
    }
    // Buttons 18 high at 2 from the top of a 25-high bar, or as tall as the face needs.
    setFixedHeight(height + 7);
}

QToolButton* SortButtonBar::button(int tag) const
{
    if (tag < 1 || tag > logic::SortToolbar::kButtonCount) return nullptr;
    return m_buttons[static_cast<std::size_t>(tag - 1)];
}

logic::SortToolbar SortButtonBar::state() const
{
    logic::SortToolbar state;
    for (const QToolButton* b : m_buttons) state.setDown(tagOf(b), b->isChecked());
    return state;
}

void SortButtonBar::setState(const logic::SortToolbar& state)
{
    for (QToolButton* b : m_buttons) b->setChecked(state.isDown(tagOf(b)));
}

void SortButtonBar::onClicked(QToolButton* button)
{
    // The button has toggled itself already: one that went down releases
    // the other one of its group.
    if (button->isChecked()) {
        const int group = button->property(kGroupProperty).toInt();
        for (QToolButton* other : m_buttons)
            if (other != button && other->property(kGroupProperty).toInt() == group) other->setChecked(false);
    }
    emit clicked(tagOf(button));
}

void SortButtonBar::followColumns(TEnhListView& list)
{
    m_list = &list;
    list.installEventFilter(this);
    // (In the bar's context: the connections go with it when the window is torn down.)
    connect(list.horizontalHeader(), &QHeaderView::sectionResized, this, [this] { alignToColumns(); });
    connect(list.horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { alignToColumns(); });
    alignToColumns();
}

void SortButtonBar::alignToColumns()
{
    if (m_list == nullptr) return;
    // Button k spans list column k - 1; the first also covers the list's
    // left frame, so the buttons sit exactly over the cells.
    const QHeaderView* header = m_list->horizontalHeader();
    const int offset = m_list->frameWidth();
    int right = 0;
    for (QToolButton* b : m_buttons) {
        const int column = tagOf(b) - 1;
        const int start = column == 0 ? 0 : offset + header->sectionViewportPosition(column);
        const int end = offset + header->sectionViewportPosition(column) + header->sectionSize(column);
        b->setGeometry(start, 2, std::max(0, end - start), b->sizeHint().height());
        right = std::max(right, end);
    }
    // The bar ends where its last button does, as it was drawn, never beyond
    // the list. Resized at once: the scroll bar that comes or goes with the
    // rows changes the names' width after the window's layout has run.
    const int width = std::max(right + 1, minimumWidth());
    setMaximumWidth(width);
    resize(std::min(width, m_list->width()), height());
}

bool SortButtonBar::moveFocus(QToolButton* from, int key)
{
    const auto at = std::find(m_buttons.begin(), m_buttons.end(), from);
    if (at == m_buttons.end()) return false;
    const auto index = static_cast<std::size_t>(at - m_buttons.begin());
    std::size_t next = index;
    if (key == Qt::Key_Right && index + 1 < m_buttons.size()) next = index + 1;
    if (key == Qt::Key_Left && index > 0) next = index - 1;
    if (key == Qt::Key_Home) next = 0;
    if (key == Qt::Key_End) next = m_buttons.size() - 1;
    if (next == index) return key == Qt::Key_Left || key == Qt::Key_Right;
    // The Tab stop moves with the focus, so Tab comes back to the same button.
    from->setFocusPolicy(Qt::ClickFocus);
    m_buttons[next]->setFocusPolicy(Qt::StrongFocus);
    m_buttons[next]->setFocus(Qt::TabFocusReason);
    return true;
}

bool SortButtonBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        alignToColumns();
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (auto* b = qobject_cast<QToolButton*>(watched);
            b != nullptr && b->parentWidget() == this &&
            (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Home || key == Qt::Key_End))
            return moveFocus(b, key);
    }
    return QFrame::eventFilter(watched, event);
}

void SortButtonBar::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    const QRect edge = rect();
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(edge.topLeft(), edge.topRight());
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(edge.topRight() + QPoint(0, 1), edge.bottomRight());
    painter.drawLine(edge.bottomLeft(), edge.bottomRight());
}

} // namespace trivane::ui
