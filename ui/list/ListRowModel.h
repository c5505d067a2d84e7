#pragma once

// A Qt table model over a logic::ListRowStore. It observes the store and
// turns its notices into the model's signals: an update bracket becomes one
// model reset, a change outside brackets a row insertion, removal or
// dataChanged. The columns (captions) live here; the store has none.

#include "logic/ListRowStore.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QString>
#include <QStringList>

namespace trivane::ui {

class ListCellEditing;

class ListRowModel : public QAbstractTableModel, private logic::ListRowObserver {
    Q_OBJECT

public:
    // Qt::UserRole of any cell gives the row's data value (qlonglong).
    static constexpr int kRowDataRole = Qt::UserRole;
    // Of an editable cell: the highest number it takes (int).
    static constexpr int kEditMaximumRole = Qt::UserRole + 1;

    explicit ListRowModel(logic::ListRowStore& store, QObject* parent = nullptr);
    ~ListRowModel() override;

    ListRowModel(const ListRowModel&) = delete;
    ListRowModel& operator=(const ListRowModel&) = delete;

    logic::ListRowStore& store() { return m_store; }

    void setCaptions(const QStringList& captions);
    void appendCaption(const QString& caption);
    void setCaption(int column, const QString& caption);
    const QStringList& captions() const { return m_captions; }
    // The header section's tooltip of `column` (empty: none).
    void setHeaderToolTip(int column, const QString& text);

    // When editable, column 0 (the caption) can be edited in place.
    void setCaptionEditable(bool on) { m_captionEditable = on; }

    // Number cells edited through `editing` (not owned; nullptr for none),
    // which then decides every cell's editing in place of the caption's.
    void setCellEditing(ListCellEditing* editing) { m_editing = editing; }
    ListCellEditing* cellEditing() const { return m_editing; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Sorts the store.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    void rowsAboutToReset() override;
    void rowsReset() override;
    void rowsAboutToBeInserted(int first, int last) override;
    void rowsInserted(int first, int last) override;
    void rowsAboutToBeRemoved(int first, int last) override;
    void rowsRemoved(int first, int last) override;
    void cellChanged(int row, int column) override;

    bool validCell(const QModelIndex& index) const;

    logic::ListRowStore& m_store;
    QStringList m_captions;
    QHash<int, QString> m_headerToolTips; // by column
    bool m_captionEditable = false;
    ListCellEditing* m_editing = nullptr;
    // Between the store's "about to reset" and its reset. A view may still
    // ask for cells then (a paint inside a bracket), so every cell access is
    // checked against the store's rows as they are.
    bool m_resetting = false;
};

} // namespace trivane::ui
