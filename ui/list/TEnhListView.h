#pragma once

// The report list of the main window and the Apply Curve dialog: a table of
// columns with fixed or zero width over a logic::ListRowStore, which holds
// the rows (typed cells: caption and sub-items; an integer data value), the
// update brackets and the sort. The widget only shows the store; all
// changes go through store(), and the view follows them.

#include "logic/ListRowStore.h"

#include <QString>
#include <QTableView>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace trivane::ui {

class ListCellEditing;
class ListRowModel;

class TEnhListView : public QTableView {
    Q_OBJECT

public:
    struct Column {
        QString caption;
        int width = 0;      // 0 hides the column
        bool fixed = true;  // the user cannot resize a fixed column
    };

    explicit TEnhListView(QWidget* parent = nullptr);
    ~TEnhListView() override;

    TEnhListView(const TEnhListView&) = delete;
    TEnhListView& operator=(const TEnhListView&) = delete;

    // Columns. Column 0 shows the row captions, column k >= 1 sub-item k - 1.
    void addColumn(const QString& caption, int width, bool fixed = true);
    void setColumns(const std::vector<Column>& columns);
    int columnCount() const;
    const Column& column(int index) const;
    // Out-of-range indices are ignored.
    void setColumnCaption(int index, const QString& caption);
    // The tooltip of column `index`'s header (empty: none); out-of-range indices are ignored.
    void setColumnToolTip(int index, const QString& text);
    QString columnToolTip(int index) const;

    void setHeadersHidden(bool hidden);
    bool headersHidden() const;
    // Read-only lists offer no in-place editing; otherwise a row's caption can
    // be edited, which changes the caption text in the store.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }
    // Number cells edited through `editing` (not owned; nullptr for none),
    // in place of the caption: a double-click, F2 or a digit typed on the
    // current cell opens its editor, the digit its first.
    void setCellEditing(ListCellEditing* editing);
    void setGridLines(bool on);
    bool gridLines() const;
    // With hot tracking the row under the mouse becomes the current row.
    void setHotTrack(bool on);
    bool hotTrack() const { return m_hotTrack; }

    // Rows added inside an update bracket are sorted by the current sort
    // column and direction when the bracket closes (see ListRowStore).
    void setAutoSort(bool on) { m_store.setAutoSort(on); }
    bool autoSort() const { return m_store.autoSort(); }

    // A click on a column header sorts by that column ascending, or reverses
    // the direction when the list is already sorted by it. Where the style
    // draws the sort arrow over the caption (Windows' draws it at the top,
    // in the middle), the header is made taller by the arrow and the
    // captions sit under it.
    void setHeaderClickSorts(bool on);

    // The rows. Sorting, brackets and edits all go through the store.
    logic::ListRowStore& store() { return m_store; }
    const logic::ListRowStore& store() const { return m_store; }
    int rowCount() const { return m_store.rowCount(); }

    void sortBy(int column, logic::SortDirection direction) { m_store.sortBy(column, direction); }

    // The current row told by its data value (a player's id), so that it can
    // be found again after the rows were filled anew or sorted.
    struct RowChoice {
        std::int64_t data = 0;
        int column = 0;
        bool selected = false;
    };
    std::optional<RowChoice> rowChoice() const;
    // Makes the first row holding `choice.data` current again, in the same
    // column, selected if it was, and scrolls to it. False when no row holds it.
    bool restoreRowChoice(const RowChoice& choice);

    // Widths that follow the font: the width a cell needs to show `text`
    // whole in this list's font, and the width a header section needs for
    // `caption` (with room for the sort indicator when headers sort).
    int cellWidthFor(const QString& text) const;
    int headerWidthFor(const QString& caption) const;
    // Sets the width of a visible column; ignored for hidden or unknown ones.
    void setColumnWidthTo(int index, int width);

    // Column `index` takes the room the other columns leave, never less than
    // its own width and, with a limit set, never more than `limit`: room
    // beyond that stays free at the right, so the columns after it stay
    // beside it, or goes to the columns spread (below). -1 (the default)
    // leaves every column at its width.
    void setStretchColumn(int index, int limit = 0);
    // The room beyond the stretch column's limit is shared evenly by the
    // visible columns `first` to `last`, each its own width and an equal
    // share (the first ones a pixel more where it does not divide), so a
    // wide list keeps them evenly spaced instead of leaving room free.
    void setSpreadColumns(int first, int last);
    // The list's width with the stretch column at its limit (its hint without one).
    int widthAtStretchLimit() const;

    // The default size shows every visible column at its width and
    // `rows` rows (besides the header, when shown).
    void setVisibleRowsHint(int rows);

    // Shown in the middle of the list, in the window's font, while it has no
    // rows; empty shows nothing.
    void setPlaceholderText(const QString& text);
    const QString& placeholderText() const { return m_placeholder; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // After every sort by a header click.
    void headerSorted(int column, trivane::logic::SortDirection direction);

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;

private:
    void applyColumnWidth(int index);
    void applyRowHeight();
    void onHeaderClicked(int section);
    void showSortIndicator();
    void fitHeaderToSortArrow();
    void fitStretchColumn();
    int columnsWidth() const;
    int headerHeight() const;

    logic::ListRowStore m_store;
    std::unique_ptr<ListRowModel> m_model; // after m_store: detaches from it first
    std::vector<Column> m_columns;
    bool m_readOnly = false;
    bool m_hotTrack = false;
    bool m_headerClickSorts = false;
    int m_stretchColumn = -1;
    int m_stretchLimit = 0;
    int m_spreadFirst = -1; // the columns sharing the room beyond the limit; none while -1
    int m_spreadLast = -1;
    int m_visibleRowsHint = 12;
    QString m_placeholder;
    bool m_fitting = false; // fitStretchColumn() runs; the resize it causes must not re-enter
};

} // namespace trivane::ui
