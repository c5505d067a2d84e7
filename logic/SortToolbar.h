#pragma once

// The toolbar over the main list: four sort buttons (Name, #, Pos, Yrs) and
// eight rating buttons (SP AC AG ST HA EN IN DI) whose pressed set is summed
// into the hidden "Sum" column. Qt-free: the pressed states and the two click
// handlers, working on a ListRowStore of the main list's rows.

#include "logic/ListRowStore.h"

#include <array>
#include <string_view>

namespace trivane::logic {

struct SortButtonInfo {
    int tag;                  // 1..12; the button's list column is tag - 1
    std::string_view caption; // the caption of the column it sits over
    int left;                 // position on the toolbar, lined up with the list's columns
    int width;
    int group;                // at most one button of a group is down
};

class SortToolbar {
public:
    static constexpr int kButtonCount = 12;
    static constexpr int kSortButtonCount = 4; // tags 1..4; 5..12 are the rating buttons

    static const std::array<SortButtonInfo, kButtonCount>& buttons();
    static bool isSortButton(int tag) { return tag >= 1 && tag <= kSortButtonCount; }

    // All buttons start up. A tag outside 1..12 reads as up and is ignored when set.
    bool isDown(int tag) const;
    // Sets a pressed state from the program: no group effect, no handler.
    void setDown(int tag, bool down);

    // What a click does to the pressed states before its handler runs: an up
    // button goes down and releases the other button of its group; a down
    // button goes up, so a whole group may be up.
    void click(int tag);

    // Sort button `tag` was clicked (its state already updated): releases the
    // rating buttons, zeroes every "Sum", then sorts by the button's column
    // ascending when it is down, else restores the order of adding.
    void SpeedButton1Click(int tag, ListRowStore& rows);
    // A rating button was clicked, or the list was refilled for a new team:
    // releases the sort buttons, sets every "Sum" to the sum of the pressed
    // ratings (16-bit unsigned) and sorts by it, highest first; with no
    // rating down, restores the order of adding with every "Sum" at "0".
    void SpeedButton5Click(ListRowStore& rows);

    // A user's click: click() then the button's handler.
    void clickAndHandle(int tag, ListRowStore& rows);

private:
    std::array<bool, kButtonCount> m_down{};
};

} // namespace trivane::logic
