/*
 * Steps a number by one between two bounds and writes it into an attached line edit. The arrow
 * buttons and the Up and Down keys all lead to step(), which prefers the number in the field to
 * the stored position. One event filter serves both the field and the spinner itself, so the keys
 * work whichever has the focus.
 */
#include "ui/widgets/UpDownSpinner.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

namespace trivane::ui {

// A maximum below the minimum is raised to it, because std::clamp needs ordered bounds: 5 and 3
// become 5 and 5.
UpDownSpinner::UpDownSpinner(int minimum, int maximum, int position, QWidget* parent)
    : QWidget(parent), m_minimum(minimum), m_maximum(std::max(minimum, maximum)),
      m_position(std::clamp(position, m_minimum, m_maximum)), m_up(new QToolButton(this)),
      m_down(new QToolButton(this))
{
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    m_up->setAccessibleName(QStringLiteral("Up"));
    m_down->setAccessibleName(QStringLiteral("Down"));
    for (QToolButton* b : {m_up, m_down}) {
        b->setAutoRepeat(true);
        // Clicking an arrow leaves the focus where it was, for instance in the field being edited.
        b->setFocusPolicy(Qt::NoFocus);
        b->setIconSize(QSize(7, 5));
    }
    connect(m_up, &QToolButton::clicked, this, [this] { step(Direction::Up); });
    connect(m_down, &QToolButton::clicked, this, [this] { step(Direction::Down); });
    // Tabbing onto the spinner lets the arrow keys step it.
    setFocusPolicy(Qt::TabFocus);
    installEventFilter(this);
}

void UpDownSpinner::setBuddy(QLineEdit* buddy)
{
    if (m_buddy != nullptr) m_buddy->removeEventFilter(this);
    m_buddy = buddy;
    if (m_buddy != nullptr) m_buddy->installEventFilter(this);
}

void UpDownSpinner::setPosition(int position)
{
    // Neither writes the field nor emits clicked(); if the field holds a number, the next step
    // still starts from that.
    m_position = std::clamp(position, m_minimum, m_maximum);
}

void UpDownSpinner::step(Direction direction)
{
    if (m_buddy != nullptr) {
        bool ok = false;
        const int shown = m_buddy->text().trimmed().toInt(&ok);
        // The typed number is clamped before the step: with a range of 0 to 99 and 150 typed, Up
        // gives 99 and Down gives 98.
        if (ok) m_position = std::clamp(shown, m_minimum, m_maximum);
    }
    m_position = std::clamp(m_position + (direction == Direction::Up ? 1 : -1), m_minimum, m_maximum);
    if (m_buddy != nullptr) m_buddy->setText(QString::number(m_position));
    // Emitted also at a bound, where the position has not changed.
    emit clicked(direction);
}

void UpDownSpinner::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The lower button takes the odd pixel: a height of 21 is split into 10 and 11.
    const int half = height() / 2;
    m_up->setGeometry(0, 0, width(), half);
    m_down->setGeometry(0, half, width(), height() - half);
}

bool UpDownSpinner::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == m_buddy || watched == this) && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            step(key->key() == Qt::Key_Up ? Direction::Up : Direction::Down);
            // Stops the key here, so the field does not handle it as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace trivane::ui
