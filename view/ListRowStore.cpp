#include "view/ListRowStore.h"

#include "view/ListUpdateBracket.h"
#include "view/SmartKeys.h"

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
    return m_rows[at(index)];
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
        m_rows.erase(m_rows.begin() + index);
        return;
    }
    if (m_observer != nullptr)
        m_observer->rowsAboutToBeRemoved(index, index);
    m_rows.erase(m_rows.begin() + index);
    if (m_observer != nullptr)
        m_observer->rowsRemoved(index, index);
}

void ListRowStore::clear()
{
    if (m_rows.empty())
        return;
    if (updating()) {
        noteChangeInBracket();
        m_rows.clear();
        return;
    }
    if (m_observer != nullptr)
        m_observer->rowsAboutToReset();
    m_rows.clear();
    if (m_observer != nullptr)
        m_observer->rowsReset();
}

const std::string& ListRowStore::cell(int row, int column) const
{
    checkRow(row);
    return m_rows[at(row)].cell(column);
}

void ListRowStore::setCell(int row, int column, std::string text)
{
    checkRow(row);
    checkColumn(column);
    if (updating())
        noteChangeInBracket();
    ListRow& r = m_rows[at(row)];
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
    return m_rows[at(row)].data;
}

void ListRowStore::setData(int row, std::int64_t value)
{
    // The data value is never shown, so views need not hear of it.
    checkRow(row);
    m_rows[at(row)].data = value;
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
    if (m_rows.size() < 2)
        return;

    std::vector<std::string_view> cells;
    cells.reserve(m_rows.size());
    if (column == 0) {
        for (const ListRow& r : m_rows)
            cells.emplace_back(r.caption);
    } else {
        const std::size_t sub = at(column - 1);
        for (const ListRow& r : m_rows)
            cells.emplace_back(sub < r.subItems.size() ? std::string_view(r.subItems[sub]) : std::string_view());
    }
    SmartKeys keys;
    keys.build(cells);

    const std::vector<std::uint32_t> order = keys.stableOrder(direction == SortDirection::Descending);

    // Position p receives the row at order[p]. Gathered into a new vector:
    // the reads are independent of each other, so they overlap in memory.
    std::vector<ListRow> sorted;
    sorted.reserve(m_rows.size());
    for (std::size_t p = 0; p < order.size(); ++p) {
        if (p + kPrefetchAhead < order.size())
            prefetch(&m_rows[order[p + kPrefetchAhead]]);
        sorted.push_back(std::move(m_rows[order[p]]));
    }
    m_rows.swap(sorted);
}

} // namespace trivane::view
