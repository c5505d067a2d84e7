#pragma once

// The row store behind the report lists (the main player list, the Apply
// Curve list): rows of caption + sub-item texts + an integer, nested update
// brackets, and a stable sort by any column with the "smart" comparison of
// cell texts. Qt-free, so the GUI and the command-line tool order rows alike.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace trivane::view {

struct ListRow {
    std::string caption;               // column 0
    std::vector<std::string> subItems; // column k >= 1 is subItems[k - 1]
    std::int64_t data = 0;

    // Column 0 is the caption; a column past the sub-items reads as "".
    const std::string& cell(int column) const;
};

enum class SortDirection { Ascending, Descending };

// What a view of the store is told. Inside an update bracket nothing is sent
// until the outermost endUpdate(), which sends one reset.
class ListRowObserver {
public:
    virtual ~ListRowObserver() = default;
    virtual void rowsReset() = 0;                          // anything may have changed
    virtual void rowsInserted(int first, int last) = 0;   // appended outside a bracket
    virtual void rowsRemoved(int first, int last) = 0;
    virtual void cellChanged(int row, int column) = 0;
};

class ListRowStore {
public:
    // With autoSort on, rows added inside an update bracket leave a re-sort
    // pending that endUpdate() performs by the current sort column and direction.
    explicit ListRowStore(bool autoSort = false);

    void setObserver(ListRowObserver* observer) { m_observer = observer; }

    void beginUpdate();
    void endUpdate();
    bool updating() const { return m_updateDepth > 0; }

    int rowCount() const { return static_cast<int>(m_rows.size()); }
    const ListRow& row(int index) const;
    void addRow(ListRow row);
    void deleteRow(int index);
    void clear();

    const std::string& cell(int row, int column) const;
    void setCell(int row, int column, std::string text);

    // Reorders all rows by `column`'s cell texts; stable (ties keep their order).
    void sortBy(int column, SortDirection direction);
    int sortColumn() const { return m_sortColumn; }
    SortDirection sortDirection() const { return m_sortDirection; }

private:
    std::vector<ListRow> m_rows;
    ListRowObserver* m_observer = nullptr;
    bool m_autoSort;
    int m_updateDepth = 0;
    bool m_changedInBracket = false;
    bool m_resortPending = false;
    int m_sortColumn = 0;
    SortDirection m_sortDirection = SortDirection::Ascending;
};

} // namespace trivane::view
