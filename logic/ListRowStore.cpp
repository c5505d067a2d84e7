/*
 * Keeps a list's rows as equally wide runs of cells in numbered slots, their texts in one shared
 * byte buffer, and the display order as a separate array of slots. Sorting rewrites only that
 * array, and deleted rows and replaced texts stay behind as dead space until a compaction. Inside
 * an update bracket the observer hears one announcement before the first change and one reset when
 * the outermost bracket closes, after any pending re-sort. Outside a bracket, changes to rows,
 * cells or sorting are announced one by one.
 */
#include "logic/ListRowStore.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <utility>

namespace trivane::logic {

namespace {

// Only a negative column is an error: one past the width reads as absent, and setCell() widens the
// store for it.
void checkColumn(int column)
{
    if (column < 0)
        throw std::out_of_range("list column " + std::to_string(column) + " is negative");
}

std::size_t at(int index) { return static_cast<std::size_t>(index); }

// Copies `text` to `to`. A row's texts are mostly a few bytes: for those,
// two overlapping fixed-size copies inside the text's bounds beat a call.
void copyText(char* to, std::string_view text)
{
    const char* from = text.data();
    const std::size_t n = text.size();
    // For 11 bytes this copies bytes 0..7 and then 3..10; the overlap is written twice with the
    // same values.
    if (n >= 8 && n <= 16) {
        std::memcpy(to, from, 8);
        std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4 && n < 8) {
        std::memcpy(to, from, 4);
        std::memcpy(to + n - 4, from + n - 4, 4);
    } else if (n > 0 && n < 4) {
        // First, middle and last byte cover each length: 1 writes byte 0 three times, 2 writes
        // bytes 0, 1, 1, and 3 writes 0, 1, 2.
        to[0] = from[0];
        to[n / 2] = from[n / 2];
        to[n - 1] = from[n - 1];
    } else if (n > 16) {
        std::memcpy(to, from, n);
    }
}

// Text bytes no cell refers to any more are dropped once they are this many
// and outweigh the live ones.
constexpr std::size_t kDeadTextSlack = 1 << 16;

// cell() returns a reference, so a missing sub-item needs a string that outlives the call.
const std::string kEmpty;

} // namespace

const std::string& ListRow::cell(int column) const
{
    checkColumn(column);
    if (column == 0)
        return caption;
    const std::size_t sub = at(column - 1);
    return sub < subItems.size() ? subItems[sub] : kEmpty;
}

ListRowStore::ListRowStore(bool autoSort) : m_autoSort(autoSort) {}

// Appends the other store's rows in display order, so the copy's slots run 0, 1, 2 and its dead
// rows and texts are left behind. The observer and any open bracket are not taken over.
ListRowStore::ListRowStore(const ListRowStore& other)
    : m_autoSort(other.m_autoSort), m_sortColumn(other.m_sortColumn), m_sortDirection(other.m_sortDirection)
{
    std::vector<ListCell> cells(other.m_width);
    for (int i = 0; i < other.rowCount(); ++i) {
        const StoredCell* from = other.cellsOf(other.slotOf(i));
        for (std::size_t c = 0; c < other.m_width; ++c)
            cells[c] = other.read(from[c]);
        appendRow(cells, other.m_data[other.slotOf(i)]);
    }
}

// The copy is made before anything is announced or changed, so a failed allocation leaves this
// store as it was. This store keeps its own observer and bracket depth; a re-sort already pending
// here will run by the sort column taken from `other`.
ListRowStore& ListRowStore::operator=(const ListRowStore& other)
{
    if (this == &other)
        return *this;
    ListRowStore copy(other);
    if (updating())
        noteChangeInBracket();
    else if (m_observer != nullptr)
        m_observer->rowsAboutToReset();
    m_width = copy.m_width;
    m_cells.swap(copy.m_cells);
    m_data.swap(copy.m_data);
    m_text.swap(copy.m_text);
    m_deadText = 0;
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

// Must be called before the change itself, so that the observer is told while the old rows are
// still in place. Later calls in the same bracket do nothing.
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

// Only the close that brings the depth back to zero sorts and reports; a close without an open
// bracket is ignored.
void ListRowStore::endUpdate()
{
    if (m_updateDepth == 0)
        return;
    if (--m_updateDepth > 0)
        return;
    if (m_resortPending) {
        m_resortPending = false;
        noteChangeInBracket();
        sortRows(m_sortColumn, m_sortDirection);
    }
    // A bracket in which nothing changed closes without a word to the observer.
    if (m_changedInBracket) {
        m_changedInBracket = false;
        if (m_observer != nullptr)
            m_observer->rowsReset();
    }
}

ListRow ListRowStore::row(int index) const
{
    checkRow(index);
    const StoredCell* cells = cellsOf(slotOf(index));
    ListRow row;
    row.data = m_data[slotOf(index)];
    // Absent cells at the end are dropped, but one between written cells becomes an empty text:
    // name, absent, 7, absent gives the sub-items "" and "7".
    std::size_t written = m_width;
    while (written > 1 && cells[written - 1].length == kAbsent)
        --written;
    if (m_width > 0)
        row.caption = read(cells[0]).toText();
    for (std::size_t c = 1; c < written; ++c)
        row.subItems.push_back(read(cells[c]).toText());
    return row;
}

int ListRowStore::addRow(std::span<const ListCell> cells, std::int64_t data)
{
    // The place the row is appended at. With autoSort the re-sort may move it, so the returned
    // index need not find the row afterwards.
    const int position = rowCount();
    if (updating()) {
        noteRowAddedInBracket();
        appendRow(cells, data);
        return position;
    }
    if (m_autoSort) {
        // A lone insertion is a bracket of its own, so it lands sorted; a
        // failed append still closes it.
        beginUpdate();
        try {
            noteChangeInBracket();
            appendRow(cells, data);
        } catch (...) {
            endUpdate();
            throw;
        }
        // Set only once the append has succeeded, so a failed one closes its bracket without
        // asking for a sort.
        m_resortPending = true;
        endUpdate();
        return position;
    }
    if (m_observer != nullptr)
        m_observer->rowsAboutToBeInserted(position, position);
    appendRow(cells, data);
    if (m_observer != nullptr)
        m_observer->rowsInserted(position, position);
    return position;
}

int ListRowStore::addRow(std::string_view caption, const std::vector<std::string>& subItems, std::int64_t data)
{
    // These cells view the caller's strings; storeText() copies the bytes before this call
    // returns. A text such as "12" is stored as a number, while "012" stays text.
    std::vector<ListCell> cells;
    cells.reserve(subItems.size() + 1);
    cells.push_back(ListCell::fromText(caption));
    for (const std::string& text : subItems)
        cells.push_back(ListCell::fromText(text));
    return addRow(cells, data);
}

void ListRowStore::deleteRow(int index)
{
    checkRow(index);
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

// A stored cell's length doubles as its tag: kAbsent and kNumber mark the other kinds, and any
// other length belongs to a text whose value is its offset. The returned text views m_text, so it
// must be used before that buffer next changes.
ListCell ListRowStore::read(const StoredCell& cell) const
{
    if (cell.length == kAbsent)
        return {};
    if (cell.length == kNumber)
        return ListCell::number(cell.value);
    return ListCell::text(std::string_view(m_text.data() + cell.value, cell.length));
}

ListRowStore::StoredCell ListRowStore::store(ListCell value)
{
    switch (value.kind()) {
    case ListCell::Kind::Absent:
        return kAbsentCell;
    case ListCell::Kind::Number:
        return {value.numberValue(), kNumber};
    case ListCell::Kind::Text:
        break;
    }
    return storeText(value.textValue());
}

ListRowStore::StoredCell ListRowStore::storeText(std::string_view text)
{
    // Keeps offsets within 32 bits and a text's length below the kNumber tag, so that no text can
    // be read back as a number.
    if (m_text.size() + text.size() >= kNumber)
        throw std::length_error("a list holds less than 4 GiB of text");
    const auto offset = static_cast<std::uint32_t>(m_text.size());
    // A text may be another cell's, in m_text itself, which the growth below
    // can move: it is then found again at its offset.
    const std::less<const char*> before;
    // std::less gives an order even to pointers into unrelated buffers, which a plain < does not
    // promise.
    const bool own = !m_text.empty() && !before(text.data(), m_text.data()) &&
                     before(text.data(), m_text.data() + m_text.size());
    const std::size_t ownAt = own ? static_cast<std::size_t>(text.data() - m_text.data()) : 0;
    // Laid out unwritten, then copied in: no zero-fill, and no call for a short text.
    m_text.resize(offset + text.size());
    const char* from = own ? m_text.data() + ownAt : text.data();
    copyText(m_text.data() + offset, std::string_view(from, text.size()));
    return {offset, static_cast<std::uint32_t>(text.size())};
}

// Returns the index of the row's first cell, not its slot: with a width of 9 and three slots in
// use, the new row is slot 3 and starts at cell 27.
std::size_t ListRowStore::newRow(std::int64_t data)
{
    if (m_data.size() >= 0xFFFFFFFFu)
        throw std::length_error("a list holds fewer than 2^32 rows");
    const auto slot = static_cast<std::uint32_t>(m_data.size());
    const std::size_t first = m_cells.size();
    m_cells.resize(first + m_width);
    // The allocator leaves grown elements unwritten, so the cells must be marked absent here
    // before anything reads them.
    std::fill(m_cells.begin() + static_cast<std::ptrdiff_t>(first), m_cells.end(), kAbsentCell);
    m_data.push_back(data);
    m_order.push_back(slot);
    return first;
}

void ListRowStore::noteRowAddedInBracket()
{
    noteChangeInBracket();
    if (m_autoSort)
        m_resortPending = true;
}

// Opens a bracket and widens the store once for the rows to come, so that beginRow() can lay each
// out at full width. A negative width counts as 0.
ListRowStore::RowAppender::RowAppender(ListRowStore& store, int width) : m_store(store)
{
    m_store.beginUpdate();
    m_store.widen(static_cast<std::size_t>(std::max(width, 0)));
}

void ListRowStore::RowAppender::beginRow(std::int64_t data)
{
    m_store.noteRowAddedInBracket();
    // An index rather than a pointer, as m_cells may move when it grows.
    m_first = m_store.newRow(data);
}

void ListRowStore::RowAppender::throwBadColumn(int column)
{
    throw std::out_of_range("list column " + std::to_string(column) + " is outside the appended row");
}

// Only counts the bytes as dead; they stay in m_text until compact() or clearRows() drops them.
void ListRowStore::forget(const StoredCell& cell)
{
    if (cell.length != kAbsent && cell.length != kNumber)
        m_deadText += cell.length;
}

void ListRowStore::widen(std::size_t width)
{
    if (width <= m_width)
        return;
    // Rare: the first row sets the width; a later, wider one re-lays every row.
    std::vector<StoredCell, DefaultInitAllocator<StoredCell>> cells(m_data.size() * width, kAbsentCell);
    // Dead slots are carried along too, so the slot numbers in m_order stay valid. Going from 2
    // columns to 3, the first cell of slot 1 moves from index 2 to 3.
    for (std::size_t slot = 0; slot < m_data.size(); ++slot)
        for (std::size_t c = 0; c < m_width; ++c)
            cells[slot * width + c] = m_cells[slot * m_width + c];
    m_cells.swap(cells);
    m_width = width;
}

void ListRowStore::appendRow(std::span<const ListCell> cells, std::int64_t data)
{
    // Comes before newRow(), which lays the row out at the current width.
    widen(cells.size());
    // Absent past `cells`, and wherever a cell is absent.
    const std::size_t first = newRow(data);
    for (std::size_t c = 0; c < cells.size(); ++c) {
        const ListCell& cell = cells[c];
        if (cell.isNumber())
            m_cells[first + c] = {cell.numberValue(), kNumber};
        else if (cell.kind() == ListCell::Kind::Text)
            m_cells[first + c] = storeText(cell.textValue());
    }
}

// The slot stays in place, emptied, and only its entry in the order goes. Deleting the top row
// just advances m_front, so emptying a list from the top does not shift the rest each time.
void ListRowStore::eraseRow(int index)
{
    StoredCell* cells = cellsOf(slotOf(index));
    for (std::size_t c = 0; c < m_width; ++c) {
        forget(cells[c]);
        cells[c] = kAbsentCell;
    }
    ++m_deadRows;
    if (index == 0)
        ++m_front;
    else
        m_order.erase(m_order.begin() + static_cast<std::ptrdiff_t>(m_front + at(index)));
    // The last row's deletion resets all buffers. Otherwise a store of 80 slots compacts at its
    // 64th dead row, and one of 200 at its 100th.
    if (rowCount() == 0) {
        clearRows();
    } else if (m_deadRows >= 64 && 2 * m_deadRows >= m_data.size()) {
        // The rows moved are fewer than the deletions since the last
        // compaction, so each deletion pays for at most one move.
        compact();
    }
}

// Rebuilds cells, data and text in display order, so that each row's slot equals its position. The
// new buffers are filled before any swap, so a failed allocation leaves the store intact. Slots,
// cell references and text views taken earlier are no longer valid afterwards.
void ListRowStore::compact()
{
    const std::size_t n = static_cast<std::size_t>(rowCount());
    std::vector<StoredCell, DefaultInitAllocator<StoredCell>> cells;
    cells.reserve(n * m_width);
    std::vector<std::int64_t> data;
    data.reserve(n);
    std::vector<char, DefaultInitAllocator<char>> text;
    text.reserve(m_text.size() - m_deadText);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t slot = m_order[m_front + i];
        const StoredCell* from = cellsOf(slot);
        for (std::size_t c = 0; c < m_width; ++c) {
            StoredCell cell = from[c];
            if (cell.length != kAbsent && cell.length != kNumber) {
                const auto offset = static_cast<std::uint32_t>(text.size());
                const auto bytes = m_text.begin() + cell.value;
                text.insert(text.end(), bytes, bytes + cell.length);
                // The value of a text cell is its offset, which has to follow the bytes into the
                // new buffer.
                cell.value = offset;
            }
            cells.push_back(cell);
        }
        data.push_back(m_data[slot]);
    }
    m_cells.swap(cells);
    m_data.swap(data);
    m_text.swap(text);
    m_deadText = 0;
    m_order.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        m_order[i] = static_cast<std::uint32_t>(i);
    m_front = 0;
    m_deadRows = 0;
}

// The width and the sort column stay, so rows added later keep the layout and are sorted as
// before.
void ListRowStore::clearRows()
{
    m_cells.clear();
    m_data.clear();
    m_text.clear();
    m_deadText = 0;
    m_order.clear();
    m_front = 0;
    m_deadRows = 0;
    // Fresh memory for a large list costs more than sorting it, so the sort's
    // working room stays between sorts; emptying the list gives it back.
    m_sortRoom = SortRoom{};
}

void ListRowStore::clear()
{
    if (rowCount() == 0)
        return;
    if (updating()) {
        noteChangeInBracket();
        clearRows();
        return;
    }
    if (m_observer != nullptr)
        m_observer->rowsAboutToReset();
    clearRows();
    if (m_observer != nullptr)
        m_observer->rowsReset();
}

ListCell ListRowStore::cellAt(int row, int column) const
{
    checkRow(row);
    checkColumn(column);
    if (at(column) >= m_width)
        return {};
    return read(cellsOf(slotOf(row))[column]);
}

std::string ListRowStore::cell(int row, int column) const
{
    return cellAt(row, column).toText();
}

// Does not ask for a re-sort, even when the cell lies in the sort column: the row keeps its place
// until the next sort.
void ListRowStore::setCell(int row, int column, ListCell value)
{
    checkRow(row);
    checkColumn(column);
    if (updating())
        noteChangeInBracket();
    // Must precede taking the reference below, because widening replaces the cell buffer.
    widen(at(column) + 1);
    // The old text is forgotten only after the new one is stored: `value` may view it.
    StoredCell& cell = cellsOf(slotOf(row))[column];
    const StoredCell old = cell;
    // Storing a text can move m_text but never m_cells, so the reference stays good. If it throws,
    // the cell keeps its old value.
    cell = store(value);
    forget(old);
    // compact() replaces the cell buffer, so `cell` must not be used past this point.
    if (m_deadText > kDeadTextSlack && 2 * m_deadText > m_text.size())
        compact();
    if (!updating() && m_observer != nullptr)
        m_observer->cellChanged(row, column);
}

std::int64_t ListRowStore::data(int row) const
{
    checkRow(row);
    return m_data[slotOf(row)];
}

void ListRowStore::setData(int row, std::int64_t value)
{
    // The data value is never shown, so views need not hear of it.
    checkRow(row);
    m_data[slotOf(row)] = value;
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
    // Recorded even for a list too short to sort, because later automatic re-sorts go by these.
    m_sortColumn = column;
    m_sortDirection = direction;
    if (rowCount() < 2)
        return;
    const std::size_t n = static_cast<std::size_t>(rowCount());
    const std::uint32_t* const shown = m_order.data() + m_front;

    // Each cell is read once, into the column's keys.
    std::vector<ListCell>& cells = m_sortRoom.cells;
    cells.resize(n);
    const std::size_t c = at(column);
    // A column no row has reached yet gives absent keys throughout instead of reading past the
    // row.
    for (std::size_t i = 0; i < n; ++i)
        cells[i] = c < m_width ? read(cellsOf(shown[i])[c]) : ListCell{};
    m_sortRoom.keys.build(cells);
    std::vector<std::uint32_t>& order = m_sortRoom.order;
    m_sortRoom.keys.stableOrder(direction == SortDirection::Descending, order);

    // Position p shows the row that was at position order[p].
    std::vector<std::uint32_t>& sorted = m_sortRoom.newOrder;
    sorted.resize(n);
    // With slots 4, 7, 2 shown and an order of 2, 0, 1, the new order is 2, 4, 7. It is built
    // aside because `shown` still points into m_order.
    for (std::size_t p = 0; p < n; ++p)
        sorted[p] = shown[order[p]];
    // The swap keeps the old array as room for the next sort. The new one holds only live rows,
    // without the deleted ones at the front, so m_front must return to 0.
    m_order.swap(sorted);
    m_front = 0;
}

} // namespace trivane::logic
