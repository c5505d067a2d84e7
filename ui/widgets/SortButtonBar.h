#pragma once

// The sort toolbar over the main list: twelve toggle buttons, each over the
// list column it sorts or sums, in two groups of which at most one button is
// down. The bar keeps the buttons, their group behaviour, the arrow keys
// that walk it (it is one Tab stop) and their place over the list's columns.
// What a click does to the list is its owner's business: it hears clicked().
//
// The bar has a raised edge on top, right and bottom, the left side open,
// drawn in the palette's light and dark shades; painted directly rather than
// through a style sheet, which would put every button under the slower
// style-sheet style.

#include "logic/SortToolbar.h"

#include <QFrame>

#include <array>

class QToolButton;

namespace trivane::ui {

class TEnhListView;

class SortButtonBar final : public QFrame {
    Q_OBJECT

public:
    explicit SortButtonBar(QWidget* parent = nullptr);

    // The button with Tag `tag` (1..12), or nullptr.
    QToolButton* button(int tag) const;
    const std::array<QToolButton*, logic::SortToolbar::kButtonCount>& buttons() const { return m_buttons; }

    // The pressed states, and setting them from the program (no click, no signal).
    logic::SortToolbar state() const;
    void setState(const logic::SortToolbar& state);

    // Keeps each button over its column of `list`, however wide the columns
    // are and wherever the list is scrolled to.
    void followColumns(TEnhListView& list);
    // Lines the buttons up over the list's columns now.
    void alignToColumns();

signals:
    // The button with Tag `tag` was clicked; its group has been updated.
    void clicked(int tag);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onClicked(QToolButton* button);
    // Left and Right move along the bar; the Tab stop moves with the focus.
    bool moveFocus(QToolButton* from, int key);

    std::array<QToolButton*, logic::SortToolbar::kButtonCount> m_buttons{};
    TEnhListView* m_list = nullptr;
};

} // namespace trivane::ui
