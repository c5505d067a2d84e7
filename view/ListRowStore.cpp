/*
 * Keeps rows in the slots of m_rows and their shown order in m_order, whose entries from m_front
 * on name the slot at each position, so sorting moves numbers and not rows. Public methods check
 * indexes and tell the observer before and after a change; appendRow(), eraseRow(), compact() and
 * sortRows() do the work silently. Inside an update bracket, changes fold into one reset, opened
 * by the first change and closed by the outermost endUpdate(). With auto-sort, added rows go to
 * the end and are sorted when the bracket closes.
 */
#include "view/ListRowStore.h"

#include "view/ListUpdateBracket.h"
#include "view/Prefetch.h"

#include <cstddef>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace trivane::view {

namespace {

// cell() returns a reference, so the text for a missing cell must outlive the call.
const std::string kEmpty;

void checkColumn(int column)
{
    if (column < 0)
        throw std::out_of_range("list column " + std::to_string(column) + " is negative");
}

std::size_t at(int index) { return static_cast<std::size_t>(index); }

// The row distance is the larger one because the cell prefetch reads the row itself to find its
// text; by then the row was asked for 16 steps earlier.
constexpr std::size_t kRowPrefetchAhead = 32;
constexpr std::size_t kCellPrefetchAhead = 16;

} // namespace

const std::string& ListRow::cell(int column) const
{
    checkColumn(column);
    if (column == 0)
        return caption;
    // Column 1 is subItems[0]. A row may have fewer sub-items than the list has columns; the rest
    // read as empty.
    const std::size_t sub = at(column - 1);
    return sub < subItems.size() ? subItems[sub] : kEmpty;
}

ListRowStore::ListRowStore(bool autoSort) : m_autoSort(autoSort) {}

// Copies in shown order, so the new store has no dead slots and its slot numbers equal its
// positions. The observer and any open bracket stay with the source.
ListRowStore::ListRowStore(const ListRowStore& other)
    : m_autoSort(other.m_autoSort), m_sortColumn(other.m_sortColumn), m_sortDirection(other.m_sortDirection)
{
    m_rows.reserve(static_cast<std::size_t>(other.rowCount()));
    for (int i = 0; i < other.rowCount(); ++i)
        appendRow(other.rowAt(i));
}

ListRowStore& ListRowStore::operator=(const ListRowStore& other)
{
    if (this == &other)
        return *this;
    // The copy is made before anything is announced, so if it throws, this store and its observer
    // are undisturbed.
    ListRowStore copy(other);
    if (updating())
        noteChangeInBracket();
    else if (m_observer != nullptr)
        m_observer->rowsAboutToReset();
    m_rows.swap(copy.m_rows);
    m_order.swap(copy.m_order);
    m_front = 0;
    m_deadRows = 0;
    m_autoSort = other.m_autoSort;
    m_sortColumn = other.m_sortColumn;
    m_sortDirection = other.m_sortDirection;
    if (!updating() && m_observer != nullptr)
        m_observer->rowsReset();
    return *this;
}

void ListRowStore::checkRow(int index) const
{
    if (index < 0 || index >= rowCount())
        throw std::out_of_range("list row " + std::to_string(index) + " of " + std::to_string(rowCount()));
}

// Call this before touching the rows, so the observer hears of the reset while the old ones are
// still in place. Later calls in the same bracket do nothing, and a bracket without changes
// announces nothing.
void ListRowStore::noteChangeInBracket()
{
    if (m_changedInBracket)
        return;
    m_changedInBracket = true;
    if (m_observer != nullptr)
        m_observer->rowsAboutToReset();
}

void ListRowStore::beginUpdate()
{
    ++m_updateDepth;
}

void ListRowStore::endUpdate()
{
    // An endUpdate() without a matching beginUpdate() is ignored.
    if (m_updateDepth == 0)
        return;
    if (--m_updateDepth > 0)
        return;
    // Sorted before the reset is closed, so views see only the final order. sortRows() is used
    // because sortBy() would send notices of its own.
    if (m_resortPending) {
        m_resortPending = false;
        noteChangeInBracket();
        sortRows(m_sortColumn, m_sortDirection);
    }
    if (m_changedInBracket) {
        m_changedInBracket = false;
        if (m_observer != nullptr)
            m_observer->rowsReset();
    }
}

const ListRow& ListRowStore::row(int index) const
{
    checkRow(index);
    return rowAt(index);
}

int ListRowStore::addRow(ListRow row)
{
    // This is where the row is appended; with auto-sort it may have moved by the time the caller
    // uses the number.
    const int position = rowCount();
    if (updating()) {
        noteChangeInBracket();
        appendRow(std::move(row));
        if (m_autoSort)
            m_resortPending = true;
        return position;
    }
    if (m_autoSort) {
        // A lone insertion is a bracket of its own, so it lands sorted.
        const ListUpdateBracket bracket(*this);
        noteChangeInBracket();
        appendRow(std::move(row));
        m_resortPending = true;
        return position;
    }
    if (m_observer != nullptr)
        m_observer->rowsAboutToBeInserted(position, position);
    appendRow(std::move(row));
    if (m_observer != nullptr)
        m_observer->rowsInserted(position, position);
    return position;
}

int ListRowStore::addRow(std::string caption, std::vector<std::string> subItems, std::int64_t data)
{
    return addRow(ListRow{std::move(caption), std::move(subItems), data});
}

void ListRowStore::deleteRow(int index)
{
    checkRow(index);
    // Removing a row leaves the others in order, so no re-sort is requested.
    if (updating()) {
        noteChangeInBracket();
        eraseRow(index);
        return;
    }
    if (m_observer != nullptr)
        m_observer->rowsAboutToBeRemoved(index, index);
    eraseRow(index);
    if (m_observer != nullptr)
        m_observer->rowsRemoved(index, index);
}

void ListRowStore::appendRow(ListRow row)
{
    // m_order stores slots as 32-bit numbers. Dead slots count towards the limit until they are
    // compacted away.
    if (m_rows.size() >= 0xFFFFFFFFu)
        throw std::length_error("a list holds fewer than 2^32 rows");
    m_order.push_back(static_cast<std::uint32_t>(m_rows.size()));
    m_rows.push_back(std::move(row));
}

// The slot stays behind as a dead one that no position names, so the slot numbers of other rows
// remain valid. With 200 slots the 100th deletion triggers compaction; with 100 slots it is the
// 64th, because fewer dead slots are not worth the move.
void ListRowStore::eraseRow(int index)
{
    m_rows[slotOf(index)] = ListRow{}; // frees its texts now
    ++m_deadRows;
    // Deleting the top row only steps m_front past its entry, so emptying a list from the top does
    // not shift the whole order each time.
    if (index == 0)
        ++m_front;
    else
        m_order.erase(m_order.begin() + static_cast<std::ptrdiff_t>(m_front + at(index)));
    if (rowCount() == 0) {
        m_rows.clear();
        m_order.clear();
        m_front = 0;
        m_deadRows = 0;
    } else if (m_deadRows >= 64 && 2 * m_deadRows >= m_rows.size()) {
        // The rows moved are fewer than the deletions since the last
        // compaction, so each deletion pays for at most one move.
        compact();
    }
}

void ListRowStore::compact()
{
    const std::size_t n = static_cast<std::size_t>(rowCount());
    std::vector<ListRow> rows;
    // Reserving first means a failed allocation leaves the store as it was, before any row has
    // been moved out.
    rows.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        rows.push_back(std::move(m_rows[m_order[m_front + i]]));
    m_rows.swap(rows);
    m_order.resize(n);
    // The rows now lie in shown order, so position i is slot i. The old entries name slots that no
    // longer exist.
    for (std::size_t i = 0; i < n; ++i)
        m_order[i] = static_cast<std::uint32_t>(i);
    m_front = 0;
    m_deadRows = 0;
}

void ListRowStore::clear()
{
    // Clearing an empty list sends no notice.
    if (rowCount() == 0)
        return;
    if (updating()) {
        noteChangeInBracket();
        m_rows.clear();
        m_order.clear();
        m_front = 0;
        m_deadRows = 0;
        releaseSortRoom();
        return;
    }
    if (m_observer != nullptr)
        m_observer->rowsAboutToReset();
    m_rows.clear();
    m_order.clear();
    m_front = 0;
    m_deadRows = 0;
    releaseSortRoom();
    if (m_observer != nullptr)
        m_observer->rowsReset();
}

const std::string& ListRowStore::cell(int row, int column) const
{
    checkRow(row);
    return rowAt(row).cell(column);
}

// Does not re-sort, even when the cell lies in the sort column; the row keeps its place until the
// next sort.
void ListRowStore::setCell(int row, int column, std::string text)
{
    checkRow(row);
    checkColumn(column);
    if (updating())
        noteChangeInBracket();
    ListRow& r = rowAt(row);
    if (column == 0) {
        r.caption = std::move(text);
    } else {
        // Grows the row just far enough: setting column 3 of a row with one sub-item makes three,
        // and column 2 reads as empty.
        if (r.subItems.size() < at(column))
            r.subItems.resize(at(column));
        r.subItems[at(column - 1)] = std::move(text);
    }
    if (!updating() && m_observer != nullptr)
        m_observer->cellChanged(row, column);
}

std::int64_t ListRowStore::data(int row) const
{
    checkRow(row);
    return rowAt(row).data;
}

void ListRowStore::setData(int row, std::int64_t value)
{
    // The data value is never shown, so views need not hear of it.
    checkRow(row);
    rowAt(row).data = value;
}

void ListRowStore::sortBy(int column, SortDirection direction)
{
    checkColumn(column);
    if (updating()) {
        noteChangeInBracket();
        // Rows added so far are now in order; a pending re-sort would only repeat this.
        m_resortPending = false;
        sortRows(column, direction);
        return;
    }
    // Announced even when no row moves, so views also show the new sort column.
    if (m_observer != nullptr)
        m_observer->rowsAboutToReset();
    sortRows(column, direction);
    if (m_observer != nullptr)
        m_observer->rowsReset();
}

void ListRowStore::sortRows(int column, SortDirection direction)
{
    // Remembered even when there is nothing to sort, because a later auto-sort uses this column
    // and direction.
    m_sortColumn = column;
    m_sortDirection = direction;
    if (rowCount() < 2)
        return;
    const std::size_t n = static_cast<std::size_t>(rowCount());
    // Starts past the entries of rows deleted from the top. The pointer holds until m_order is
    // swapped below.
    const std::uint32_t* const shown = m_order.data() + m_front;

    // Each cell is read once, as it is taken. Rows and their texts lie
    // scattered once the list has been sorted, so the row a good way ahead
    // and the cell of a row a little ahead are asked for first.
    SmartKeys& keys = m_sortRoom.keys;
    keys.begin(n);
    const auto ahead = [&](std::size_t i) {
        if (i + kRowPrefetchAhead < n)
            prefetch(&m_rows[shown[i + kRowPrefetchAhead]]);
    };
    if (column == 0) {
        for (std::size_t i = 0; i < n; ++i) {
            ahead(i);
            if (i + kCellPrefetchAhead < n)
                prefetch(m_rows[shown[i + kCellPrefetchAhead]].caption.data());
            keys.add(m_rows[shown[i]].caption);
        }
    } else {
        const std::size_t sub = at(column - 1);
        for (std::size_t i = 0; i < n; ++i) {
            ahead(i);
            if (i + kCellPrefetchAhead < n) {
                const ListRow& later = m_rows[shown[i + kCellPrefetchAhead]];
                if (sub < later.subItems.size())
                    prefetch(later.subItems.data() + sub);
            }
            const ListRow& r = m_rows[shown[i]];
            // A row too short to have this column sorts as if its cell were empty.
            keys.add(sub < r.subItems.size() ? std::string_view(r.subItems[sub]) : std::string_view());
        }
    }
    keys.finish();
    std::vector<std::uint32_t>& order = m_sortRoom.order;
    keys.stableOrder(direction == SortDirection::Descending, order);

    // Position p shows the row that was at position order[p].
    std::vector<std::uint32_t>& sorted = m_sortRoom.newOrder;
    sorted.resize(n);
    // order holds positions and shown turns them into slots: with slots 4, 7, 2 shown and order 2,
    // 0, 1, the result is 2, 4, 7.
    for (std::size_t p = 0; p < n; ++p)
        sorted[p] = shown[order[p]];
    // The old order's buffer stays in m_sortRoom for the next sort to reuse. The new order has no
    // skipped entries, so m_front returns to 0; m_deadRows stands, since no slot was freed.
    m_order.swap(sorted);
    m_front = 0;
}

void ListRowStore::releaseSortRoom()
{
    // Assigning a fresh object drops the buffers kept between sorts, so a cleared list does not
    // hold on to memory sized for its former rows.
    m_sortRoom = SortRoom{};
}

} // namespace trivane::view
