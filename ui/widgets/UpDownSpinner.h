#pragma once

// A pair of small arrow buttons that step the number shown in an attached
// edit field within a range, without wrapping around. A step starts from
// the field's text when it reads as a number, so typing and spinning agree;
// otherwise from the last position.

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace trivane::ui {

class UpDownSpinner : public QWidget {
    Q_OBJECT

public:
    enum class Direction { Up, Down };

    UpDownSpinner(int minimum, int maximum, int position, QWidget* parent = nullptr);

    // The field whose text the spinner writes; the Up and Down keys in it step too.
    void setBuddy(QLineEdit* buddy);
    QLineEdit* buddy() const { return m_buddy; }

    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    int position() const { return m_position; }
    void setPosition(int position);

    // One click of an arrow: step, write the field, then emit clicked().
    void step(Direction direction);

    QToolButton* upButton() const { return m_up; }
    QToolButton* downButton() const { return m_down; }

signals:
    void clicked(trivane::ui::UpDownSpinner::Direction direction);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_minimum;
    int m_maximum;
    int m_position;
    QLineEdit* m_buddy = nullptr;
    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
};

} // namespace trivane::ui
