/*
 * Keeps the pressed states of the toolbar's buttons and reorders the main list to match them. A
 * user's click first changes the states, then runs the handler for the sort or the rating side,
 * which releases the other side, rewrites the Sum column and sorts. The handlers read the states,
 * so these must be up to date before one is called. With nothing pressed on the handled side, the
 * list goes back to its Order column.
 */
#include "logic/SortToolbar.h"

#include "logic/ListUpdateBracket.h"
#include "logic/PlayerBrowser.h"

#include <charconv>
#include <cstdint>
#include <string_view>

namespace trivane::logic {

namespace {

// The rating buttons occupy groups 1 to 8, so the sort buttons need a number outside that range.
constexpr int kSortGroup = 9;

// Check the tag with validTag first: tag 0 would wrap to a huge index.
std::size_t slot(int tag) { return static_cast<std::size_t>(tag - 1); }
bool validTag(int tag) { return tag >= 1 && tag <= SortToolbar::kButtonCount; }

// A cell's text read as an integer: the fill's cells are numbers; a text
// that is no plain decimal adds nothing.
std::uint16_t cellValue(ListCell cell)
{
    if (cell.isNumber()) return static_cast<std::uint16_t>(cell.numberValue());
    const std::string_view text = cell.textValue();
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing characters, so "85x" counts as 0 although 85 was parsed.
    // Empty text and "-5" fail in from_chars itself.
    if (error != std::errc() || end != text.data() + text.size()) return 0;
    return static_cast<std::uint16_t>(value);
}

// The text "0" is not zero here, so such a cell is rewritten as a number.
bool isZero(ListCell cell) { return cell.isNumber() && cell.numberValue() == 0; }

} // namespace

const std::array<SortButtonInfo, SortToolbar::kButtonCount>& SortToolbar::buttons()
{
    // Each rating button is alone in the group numbered by its rating index,
    // so ratings toggle independently; the sort buttons share one group.
    static constexpr std::array<SortButtonInfo, kButtonCount> table{{
        {1, "Name", 0, 103, kSortGroup},
        {2, "#", 103, 24, kSortGroup},
        {3, "Pos", 127, 33, kSortGroup},
        {4, "Yrs", 160, 27, kSortGroup},
        {5, "SP", 187, 27, 7},
        {6, "AC", 214, 27, 1},
        {7, "AG", 241, 27, 2},
        {8, "ST", 268, 27, 8},
        {9, "HA", 295, 27, 5},
        {10, "EN", 322, 27, 4},
        {11, "IN", 349, 27, 6},
        {12, "DI", 376, 27, 3},
    }};
    return table;
}

bool SortToolbar::isDown(int tag) const
{
    return validTag(tag) && m_down[slot(tag)];
}

void SortToolbar::setDown(int tag, bool down)
{
    if (validTag(tag)) m_down[slot(tag)] = down;
}

void SortToolbar::click(int tag)
{
    if (!validTag(tag)) return;
    if (isDown(tag)) {
        setDown(tag, false);
        return;
    }
    // The clicked button is still up at this point, so clearing its whole group affects only the
    // others. A rating button's group holds nothing but itself.
    const int group = buttons()[slot(tag)].group;
    for (const SortButtonInfo& other : buttons())
        if (other.group == group) setDown(other.tag, false);
    setDown(tag, true);
}

void SortToolbar::SpeedButton1Click(int tag, ListRowStore& rows)
{
    // Done before the empty-list return, so the pressed states change even when there are no rows
    // to sort.
    for (int t = kSortButtonCount + 1; t <= kButtonCount; ++t) setDown(t, false);
    if (rows.rowCount() == 0) return;

    // Lives until the function returns, so it spans the sort as well as the cell changes.
    ListUpdateBracket bracket(rows);
    // Most sums are "0" already (a fill adds them so); only the others change.
    for (int r = 0; r < rows.rowCount(); ++r)
        if (!isZero(rows.cellAt(r, PlayerColumn::Sum))) rows.setCell(r, PlayerColumn::Sum, ListCell::number(0));
    if (isSortButton(tag) && isDown(tag))
        rows.sortBy(tag - 1, SortDirection::Ascending);
    else
        rows.sortBy(PlayerColumn::Order, SortDirection::Ascending);
}

void SortToolbar::SpeedButton5Click(ListRowStore& rows)
{
    for (int t = 1; t <= kSortButtonCount; ++t) setDown(t, false);
    if (rows.rowCount() == 0) return;

    bool anyDown = false;
    for (int t = kSortButtonCount + 1; t <= kButtonCount; ++t) anyDown = anyDown || isDown(t);

    ListUpdateBracket bracket(rows);
    for (int r = 0; r < rows.rowCount(); ++r) {
        // Toolbar order, 16-bit unsigned arithmetic: at most 8 x 255 = 2040.
        std::uint16_t sum = 0;
        for (int t = kSortButtonCount + 1; t <= kButtonCount; ++t)
            if (isDown(t)) sum = static_cast<std::uint16_t>(sum + cellValue(rows.cellAt(r, t - 1)));
        // Written whether or not a rating is down. With SP and AC pressed, 80 and 75 give 155;
        // with none pressed, every row gets 0.
        rows.setCell(r, PlayerColumn::Sum, ListCell::number(sum));
    }
    if (anyDown)
        rows.sortBy(PlayerColumn::Sum, SortDirection::Descending);
    else
        rows.sortBy(PlayerColumn::Order, SortDirection::Ascending);
}

void SortToolbar::clickAndHandle(int tag, ListRowStore& rows)
{
    // Without this return, a tag such as 13 would count as a rating button and its handler would
    // release the sort buttons.
    if (!validTag(tag)) return;
    click(tag);
    if (isSortButton(tag))
        SpeedButton1Click(tag, rows);
    else
        SpeedButton5Click(rows);
}

} // namespace trivane::logic
