/*
 * Builds a grid of radio buttons whose ids in an exclusive button group equal their positions in
 * m_buttons, so one index serves for the choice, the lookup and the signal. The constructor makes
 * the buttons, and the other methods only read or check them. Clicks are passed on from the
 * group's idClicked, which checking a button from code does not emit.
 */
#include "ui/widgets/RadioGroupBox.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

#include <algorithm>

namespace trivane::ui {

RadioGroupBox::RadioGroupBox(const QString& caption, const QStringList& items, int columns, QWidget* parent)
    : QGroupBox(caption, parent), m_group(new QButtonGroup(this)), m_columns(std::max(1, columns))
{
    m_group->setExclusive(true);
    // Filled column by column; rows share the room the group is given, and
    // never get less than an item needs, so the circles keep apart.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 2, 2, 2);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(0);
    // Rounded up: 7 items in 3 columns give (7 + 2) / 3 = 3 rows, and item 5 lands in row 2,
    // column 1. Without items this is 0, but then the loop that divides by it does not run.
    const int perColumn = (static_cast<int>(items.size()) + m_columns - 1) / m_columns;
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        m_group->addButton(button, i);
        m_buttons.push_back(button);
        grid->addWidget(button, i % perColumn, i / perColumn);
    }
    for (int row = 0; row < perColumn; ++row) grid->setRowStretch(row, 1);
    for (int column = 0; column < m_columns; ++column) grid->setColumnStretch(column, 1);
    connect(m_group, &QButtonGroup::idClicked, this, &RadioGroupBox::clicked);
}

int RadioGroupBox::itemIndex() const
{
    return m_group->checkedId();
}

void RadioGroupBox::setItemIndex(int index)
{
    // -1 is ignored like other indexes out of range, so this cannot clear a choice.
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
    // Falls back on the first button when nothing is chosen, and gives null for an empty group.
    return chosen >= 0 ? button(chosen) : button(0);
}

} // namespace trivane::ui
