#include "view/ListRowStore.h"

#include "view/ListUpdateBracket.h"

#include <cstddef>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace trivane::view {

namespace {

const std::string kEmpty;

void checkColumn(int column)
{
    if (column < 0)
        throw std::out_of_range("list column " + std::to_string(column) + " is negative");
}

std::size_t at(int index) { return static_cast<std::size_t>(index); }

constexpr std::size_t kPrefetchAhead = 8;

void prefetch(const void* address)
{
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address);
#else
    static_cast<void>(address);
#endif
}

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

ListRowStore::ListRowStore(const ListRowStore& other)
    : m_rows(other.m_rows.begin() + static_cast<std::ptrdiff_t>(other.m_front), other.m_rows.end()),
      m_autoSort(other.m_autoSort),
      m_sortColumn(other.m_sortColumn),
      m_sortDirection(other.m_sortDirection)
{
}

ListRowStore& ListRowStore::operator=(const ListRowStore& other)
{
    if (this == &other)
        return *this;
    std::vector<ListRow> rows(other.m_rows.begin() + static_cast<std::ptrdiff_t>(other.m_front), other.m_rows.end());
    if (updating())
        noteChangeInBracket();
    else if (m_observer != nullptr)
        m_observer->rowsAboutToReset();
    m_rows.swap(rows);
    m_front = 0;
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
    if (m_updateDepth == 0)
        return;
    if (--m_updateDepth > 0)
        return;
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
    const int position = rowCount();
    if (updating()) {
        noteChangeInBracket();
        m_rows.push_back(std::move(row));
        if (m_autoSort)
            m_resortPending = true;
        return position;
    }
    if (m_autoSort) {
        // A lone insertion is a bracket of its own, so it lands sorted.
        const ListUpdateBracket bracket(*this);
        noteChangeInBracket();
        m_rows.push_back(std::move(row));
        m_resortPending = true;
        return position;
    }
    if (m_observer != nullptr)
        m_observer->rowsAboutToBeInserted(position, position);
    m_rows.push_back(std::move(row));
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

void ListRowStore::eraseRow(int index)
{
    if (index != 0) {
        m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(m_front + at(index)));
        return;
    }
    m_rows[m_front] = ListRow{}; // frees its texts now
    ++m_front;
    if (m_front == m_rows.size()) {
        m_rows.clear();
        m_front = 0;
    } else if (m_front >= 64 && 2 * m_front >= m_rows.size()) {
        // The rows moved here are fewer than the deletions since the last
        // compaction, so each deletion pays for at most one move.
        m_rows.erase(m_rows.begin(), m_rows.begin() + static_cast<std::ptrdiff_t>(m_front));
        m_front = 0;
    }
}

void ListRowStore::clear()
{
    if (rowCount() == 0)
        return;
    if (updating()) {
        noteChangeInBracket();
        m_rows.clear();
        m_front = 0;
        releaseSortRoom();
        return;
    }
    if (m_observer != nullptr)
        m_observer->rowsAboutToReset();
    m_rows.clear();
    m_front = 0;
    releaseSortRoom();
    if (m_observer != nullptr)
        m_observer->rowsReset();
}

const std::string& ListRowStore::cell(int row, int column) const
{
    checkRow(row);
    return rowAt(row).cell(column);
}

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
    m_sortColumn = column;
    m_sortDirection = direction;
    if (rowCount() < 2)
        return;
    const std::size_t n = m_rows.size() - m_front;
    const ListRow* const first = m_rows.data() + m_front;

    std::vector<std::string_view>& cells = m_sortRoom.cells;
    cells.clear();
    cells.reserve(n);
    if (column == 0) {
        for (std::size_t i = 0; i < n; ++i)
            cells.emplace_back(first[i].caption);
    } else {
        const std::size_t sub = at(column - 1);
        for (std::size_t i = 0; i < n; ++i)
            cells.emplace_back(sub < first[i].subItems.size() ? std::string_view(first[i].subItems[sub])
                                                              : std::string_view());
    }
    m_sortRoom.keys.build(cells);
    std::vector<std::uint32_t>& order = m_sortRoom.order;
    m_sortRoom.keys.stableOrder(direction == SortDirection::Descending, order);

    // Position p receives the row at order[p]. Gathered into the spare
    // vector: the reads are independent of each other, so they overlap in
    // memory. The old vector, now holding emptied rows, becomes the spare.
    std::vector<ListRow>& sorted = m_sortRoom.spareRows;
    sorted.clear();
    sorted.reserve(n);
    for (std::size_t p = 0; p < n; ++p) {
        if (p + kPrefetchAhead < n)
            prefetch(&m_rows[m_front + order[p + kPrefetchAhead]]);
        sorted.push_back(std::move(m_rows[m_front + order[p]]));
    }
    m_rows.swap(sorted);
    m_front = 0;
    sorted.clear();
}

void ListRowStore::releaseSortRoom()
{
    m_sortRoom = SortRoom{};
}

} // namespace trivane::view
