#include "ui/RadioGroupBox.h"

#include <QButtonGroup>
#include <QEvent>
#include <QRadioButton>
#include <QResizeEvent>

#include <algorithm>

namespace trivane::ui {

namespace {

constexpr int kLeftMargin = 8;
constexpr int kRightMargin = 2;  // a column's text may run up to the frame
constexpr int kTopMargin = 14;   // below the caption, at the least
constexpr int kBottomMargin = 2;

} // namespace

RadioGroupBox::RadioGroupBox(const QString& caption, const QStringList& items, int columns, QWidget* parent)
    : QGroupBox(caption, parent), m_group(new QButtonGroup(this)), m_columns(std::max(1, columns))
{
    m_group->setExclusive(true);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        m_group->addButton(button, i);
        m_buttons.push_back(button);
    }
    connect(m_group, &QButtonGroup::idClicked, this, &RadioGroupBox::clicked);
    layoutButtons();
}

int RadioGroupBox::itemIndex() const
{
    return m_group->checkedId();
}

void RadioGroupBox::setItemIndex(int index)
{
    if (index < 0 || index >= count()) return;
    m_buttons[static_cast<std::size_t>(index)]->setChecked(true);
}

QRadioButton* RadioGroupBox::button(int index) const
{
    if (index < 0 || index >= count()) return nullptr;
    return m_buttons[static_cast<std::size_t>(index)];
}

QRadioButton* RadioGroupBox::focusButton() const
{
    const int chosen = itemIndex();
    // With nothing chosen the first button stands in; a box without items gives nullptr.
    return chosen >= 0 ? button(chosen) : button(0);
}

void RadioGroupBox::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    layoutButtons();
}

void RadioGroupBox::changeEvent(QEvent* event)
{
    QGroupBox::changeEvent(event);
    // The caption's height, and so the room below it, follows the font and style.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) layoutButtons();
}

void RadioGroupBox::layoutButtons()
{
    if (m_buttons.empty()) return;
    const int n = count();
    const int perColumn = (n + m_columns - 1) / m_columns;
    // Below the caption and inside the frame, as the style draws them.
    const int top = std::max(kTopMargin, contentsRect().top());
    const int innerWidth = std::max(1, width() - kLeftMargin - kRightMargin);
    const int innerHeight = std::max(perColumn, height() - top - kBottomMargin);
    const int columnWidth = innerWidth / m_columns;
    for (int i = 0; i < n; ++i) {
        const int column = i / perColumn;
        const int row = i % perColumn;
        // Rows share the height evenly; the remainder is spread, not piled at the bottom.
        const int y = top + row * innerHeight / perColumn;
        const int next = top + (row + 1) * innerHeight / perColumn;
        m_buttons[static_cast<std::size_t>(i)]->setGeometry(kLeftMargin + column * columnWidth, y, columnWidth,
                                                            next - y);
    }
}

} // namespace trivane::ui
