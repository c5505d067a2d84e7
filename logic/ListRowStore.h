#pragma once

// The row store behind the report lists (the main player list, the Apply
// Curve list): rows of typed cells (column 0 the caption, then the
// sub-items) and an integer, nested update brackets, and a stable sort by
// any column. Numbers are held as integers and texts as their Latin-1 bytes;
// a cell's decimal text is made only when it is read as text. Qt-free, so
// the GUI and the command-line tool order rows alike.

#include "logic/ColumnKeys.h"
#include "logic/DefaultInitAllocator.h"
#include "logic/ListCell.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace trivane::logic {

// A row as text, for readers that want it whole.
struct ListRow {
    std::string caption;               // column 0
    std::vector<std::string> subItems; // column k >= 1 is subItems[k - 1], up to the last cell written
    std::int64_t data = 0;

    // Column 0 is the caption; a column past the sub-items reads as "".
    // Throws std::out_of_range for a negative column.
    const std::string& cell(int column) const;
};

enum class SortDirection { Ascending, Descending };

// What a view of the store is told. Inside an update bracket the first
// change sends rowsAboutToReset() and the outermost endUpdate() one
// rowsReset(); nothing else is sent in between. Outside brackets every
// change is announced on its own. The "about to" calls let a view that must
// hear of a change before it happens (a Qt model) stay consistent; they
// default to doing nothing.
class ListRowObserver {
public:
    virtual ~ListRowObserver() = default;
    virtual void rowsAboutToReset() {}
    virtual void rowsReset() = 0;                             // anything may have changed
    virtual void rowsAboutToBeInserted(int /*first*/, int /*last*/) {}
    virtual void rowsInserted(int first, int last) = 0;       // appended outside a bracket
    virtual void rowsAboutToBeRemoved(int /*first*/, int /*last*/) {}
    virtual void rowsRemoved(int first, int last) = 0;
    virtual void cellChanged(int row, int column) = 0;
};

class ListRowStore {
public:
    // With autoSort on, rows added inside an update bracket leave a re-sort
    // pending that the outermost endUpdate() performs by the current sort
    // column and direction; a row added outside a bracket re-sorts at once.
    // With it off, rows stay in the order added until sortBy() is called.
    explicit ListRowStore(bool autoSort = false);

    // A copy has the rows, autoSort and the current sort column and
    // direction, but no observer and no open bracket: a view watches one
    // store. Assigning keeps the target's observer and brackets and
    // announces the change as a reset. (Moves copy: a view may hold the
    // store by reference.)
    ListRowStore(const ListRowStore& other);
    ListRowStore& operator=(const ListRowStore& other);
    ~ListRowStore() = default;

    // At most one observer; nullptr detaches it. Not owned.
    void setObserver(ListRowObserver* observer) { m_observer = observer; }

    bool autoSort() const { return m_autoSort; }
    void setAutoSort(bool on) { m_autoSort = on; }

    // Brackets nest. An endUpdate() without an open bracket does nothing.
    void beginUpdate();
    void endUpdate();
    bool updating() const { return m_updateDepth > 0; }

    // Row indices are display positions; a bad index throws std::out_of_range.
    int rowCount() const { return static_cast<int>(m_order.size() - m_front); }
    // The row's texts, made now.
    ListRow row(int index) const;
    // Appends; returns the position it was appended at (before any re-sort).
    // cells[0] is the caption.
    int addRow(std::span<const ListCell> cells, std::int64_t data = 0);
    // The same from texts, each taken as ListCell::fromText does.
    int addRow(std::string_view caption, const std::vector<std::string>& subItems, std::int64_t data = 0);
    void deleteRow(int index);
    void clear();

    // Appends rows cell by cell, straight into the store, for a fill that
    // adds thousands of rows: no cell is made and handed over. It holds an
    // update bracket for its lifetime, so its rows are announced (and, with
    // autoSort, sorted) as rows added in a bracket are. Each row starts with
    // every cell absent; setting a cell twice keeps the second value.
    class RowAppender {
    public:
        // Rows of `width` cells (at least the store's width so far).
        RowAppender(ListRowStore& store, int width);
        ~RowAppender() { m_store.endUpdate(); }
        RowAppender(const RowAppender&) = delete;
        RowAppender& operator=(const RowAppender&) = delete;

        // Starts the next row, with `data` as its integer.
        void beginRow(std::int64_t data);
        // A bad column (or no row begun) throws std::out_of_range. Inline:
        // a fill sets a dozen numbers a row.
        void number(int column, std::uint32_t value);
        void text(int column, std::string_view latin1);

    private:
        std::size_t cellIndex(int column) const;
        [[noreturn]] static void throwBadColumn(int column);

        static constexpr std::size_t kNoRow = ~std::size_t{0};
        ListRowStore& m_store;
        std::size_t m_first = kNoRow; // the current row's first cell in m_cells
    };

    // Column 0 is the caption. A cell never written reads as absent (the
    // text ""). A negative column throws std::out_of_range.
    ListCell cellAt(int row, int column) const; // a text's bytes stay valid until the store changes
    std::string cell(int row, int column) const;
    void setCell(int row, int column, ListCell value);
    // Writes a text as ListCell::fromText reads it, so it reads back the same.
    void setCell(int row, int column, std::string_view text) { setCell(row, column, ListCell::fromText(text)); }

    std::int64_t data(int row) const;
    void setData(int row, std::int64_t value);

    // Reorders all rows by `column`'s cells as ColumnKeys orders them; stable
    // (ties keep their order) in both directions, Descending reversing the
    // comparison. Becomes the current sort column and direction, which start
    // as column 0 ascending. Throws std::out_of_range for a negative column.
    void sortBy(int column, SortDirection direction);
    int sortColumn() const { return m_sortColumn; }
    SortDirection sortDirection() const { return m_sortDirection; }

private:
    friend class RowAppender;

    // A cell as stored: a number, an absent cell, or text bytes in m_text.
    // Trivial, so that a row's cells can be laid out unwritten and written once.
    struct StoredCell {
        std::uint32_t value;  // the number, or the text's offset
        std::uint32_t length; // the text's length, or one of the tags
    };
    static constexpr std::uint32_t kAbsent = 0xFFFFFFFFu;
    static constexpr std::uint32_t kNumber = 0xFFFFFFFEu;
    static constexpr StoredCell kAbsentCell{0, kAbsent};

    void checkRow(int index) const;
    std::uint32_t slotOf(int index) const { return m_order[m_front + static_cast<std::size_t>(index)]; }
    StoredCell* cellsOf(std::uint32_t slot) { return m_cells.data() + slot * m_width; }
    const StoredCell* cellsOf(std::uint32_t slot) const { return m_cells.data() + slot * m_width; }
    ListCell read(const StoredCell& cell) const;
    StoredCell store(ListCell value);
    StoredCell storeText(std::string_view text);
    // Lays out a new row of m_width absent cells at the end, with `data`;
    // returns where its first cell is in m_cells.
    std::size_t newRow(std::int64_t data);
    // What adding a row does to brackets and a pending re-sort, inside a bracket.
    void noteRowAddedInBracket();
    void forget(const StoredCell& cell);
    void widen(std::size_t width);
    void appendRow(std::span<const ListCell> cells, std::int64_t data);
    void eraseRow(int index);
    // Moves the shown rows, in display order, and their texts into fresh storage.
    void compact();
    void clearRows();
    // Inside a bracket: notes the change and, the first time, announces the reset.
    void noteChangeInBracket();
    void sortRows(int column, SortDirection direction);

    // Each row is m_width cells in m_cells (at its storage slot) and an
    // integer in m_data; texts live in m_text. Sorts leave rows in place:
    // the list's order is m_order[m_front..], the storage slot of each
    // display position, so a sort moves 4-byte slots instead of rows.
    // Deleted rows leave an empty slot behind until there are as many of
    // those as of rows, and deleting the first row only advances m_front,
    // so that emptying a list from the front costs O(1) a deletion.
    std::size_t m_width = 0;
    std::vector<StoredCell, DefaultInitAllocator<StoredCell>> m_cells;
    std::vector<std::int64_t> m_data;
    std::vector<char, DefaultInitAllocator<char>> m_text;
    std::size_t m_deadText = 0; // bytes of m_text no cell refers to
    std::vector<std::uint32_t> m_order;
    std::size_t m_front = 0;
    std::size_t m_deadRows = 0;
    // Working room of sorts. No part of a store's value, so copies leave it behind.
    struct SortRoom {
        std::vector<ListCell> cells;
        ColumnKeys keys;
        std::vector<std::uint32_t> order;
        std::vector<std::uint32_t> newOrder;
    };
    SortRoom m_sortRoom;
    ListRowObserver* m_observer = nullptr;
    bool m_autoSort;
    int m_updateDepth = 0;
    bool m_changedInBracket = false;
    bool m_resortPending = false;
    int m_sortColumn = 0;
    SortDirection m_sortDirection = SortDirection::Ascending;
};

inline std::size_t ListRowStore::RowAppender::cellIndex(int column) const
{
    if (column < 0 || static_cast<std::size_t>(column) >= m_store.m_width || m_first == kNoRow)
        throwBadColumn(column);
    return m_first + static_cast<std::size_t>(column);
}

inline void ListRowStore::RowAppender::number(int column, std::uint32_t value)
{
    m_store.m_cells[cellIndex(column)] = {value, kNumber};
}

inline void ListRowStore::RowAppender::text(int column, std::string_view latin1)
{
    const std::size_t at = cellIndex(column);
    m_store.m_cells[at] = m_store.storeText(latin1);
}

} // namespace trivane::logic
