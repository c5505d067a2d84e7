#pragma once

// The row store behind the report lists (the main player list, the Apply
// Curve list): rows of caption + sub-item texts + an integer, nested update
// brackets, and a stable sort by any column with the "smart" comparison of
// cell texts. Qt-free, so the GUI and the command-line tool order rows alike.
// Texts are single-byte Latin-1, as the game's files hold them.

#include "view/SmartKeys.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace trivane::view {

struct ListRow {
    std::string caption;               // column 0
    std::vector<std::string> subItems; // column k >= 1 is subItems[k - 1]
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
    const ListRow& row(int index) const;
    // Appends; returns the position it was appended at (before any re-sort).
    int addRow(ListRow row);
    int addRow(std::string caption, std::vector<std::string> subItems, std::int64_t data = 0);
    void deleteRow(int index);
    void clear();

    // Column 0 is the caption. Reading past the sub-items gives "". Writing
    // past them first pads the row with empty sub-items. A negative column
    // throws std::out_of_range.
    const std::string& cell(int row, int column) const;
    void setCell(int row, int column, std::string text);

    std::int64_t data(int row) const;
    void setData(int row, std::int64_t value);

    // Reorders all rows by `column`'s cell texts with smartCompare; stable
    // (ties keep their order) in both directions, Descending reversing the
    // comparison. Becomes the current sort column and direction, which start
    // as column 0 ascending. Throws std::out_of_range for a negative column.
    void sortBy(int column, SortDirection direction);
    int sortColumn() const { return m_sortColumn; }
    SortDirection sortDirection() const { return m_sortDirection; }

private:
    void checkRow(int index) const;
    std::uint32_t slotOf(int index) const { return m_order[m_front + static_cast<std::size_t>(index)]; }
    ListRow& rowAt(int index) { return m_rows[slotOf(index)]; }
    const ListRow& rowAt(int index) const { return m_rows[slotOf(index)]; }
    void appendRow(ListRow row);
    void eraseRow(int index);
    // Moves the shown rows, in display order, into fresh storage.
    void compact();
    // Inside a bracket: notes the change and, the first time, announces the reset.
    void noteChangeInBracket();
    void sortRows(int column, SortDirection direction);
    void releaseSortRoom();

    // The rows live in m_rows, which sorts leave in place: the list's order
    // is m_order[m_front..], the storage slot of each display position, so a
    // sort moves 4-byte slots instead of rows. Deleted rows leave an empty
    // slot behind until there are as many of those as of rows, and deleting
    // the first row only advances m_front, so that emptying a list from the
    // front costs O(1) a deletion.
    std::vector<ListRow> m_rows;
    std::vector<std::uint32_t> m_order;
    std::size_t m_front = 0;
    std::size_t m_deadRows = 0;
    // Working room of sorts, kept from one to the next (fresh memory for a
    // large list costs more than the sort) and given back by clear(). No
    // part of a store's value, so copies leave it behind.
    struct SortRoom {
        SmartKeys keys;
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

} // namespace trivane::view
