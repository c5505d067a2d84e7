/*
 * Answers a Qt view's questions from the row store and hands its edits and sorts back. Cell texts
 * are made anew at each request; only captions and header tips are kept here. Changes travel in a
 * loop: setData and sort just call the store or the editing owner, and the view hears of the
 * result through the observer methods at the end. Those come in pairs, the announcement before the
 * store changes and the completion after. m_resetting links the caption methods to that loop, so
 * columns are not announced separately inside a reset.
 */
#include "ui/list/ListRowModel.h"

#include "ui/list/ListCellEditing.h"

#include <QFont>

#include <string_view>

namespace trivane::ui {

namespace {

// The cell's text, made as it is shown: numbers in decimal, texts from their bytes.
QString cellText(logic::ListCell cell)
{
    if (cell.isNumber())
        return QString::number(cell.numberValue());
    // The length goes along because a string_view need not end in a zero byte. Each byte becomes
    // one character: 0xE9 shows as é.
    const std::string_view text = cell.textValue();
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

ListRowModel::ListRowModel(logic::ListRowStore& store, QObject* parent)
    : QAbstractTableModel(parent), m_store(store)
{
    m_store.setObserver(this);
}

ListRowModel::~ListRowModel()
{
    // The store is held by reference and called here, so it must outlive the model.
    m_store.setObserver(nullptr);
}

void ListRowModel::setCaptions(const QStringList& captions)
{
    if (m_resetting) {
        // The reset under way covers the columns too.
        m_captions = captions;
        return;
    }
    // Qt takes inclusive ranges, so going from 3 captions to 5 removes columns 0..2 and then
    // inserts 0..4. A count of 0 would give the range 0..-1, hence the two checks.
    const int had = static_cast<int>(m_captions.size());
    const int want = static_cast<int>(captions.size());
    if (had > 0) {
        beginRemoveColumns(QModelIndex(), 0, had - 1);
        m_captions.clear();
        endRemoveColumns();
    }
    if (want > 0) {
        beginInsertColumns(QModelIndex(), 0, want - 1);
        m_captions = captions;
        endInsertColumns();
    }
}

void ListRowModel::appendCaption(const QString& caption)
{
    if (m_resetting) {
        m_captions.append(caption);
        return;
    }
    const int at = static_cast<int>(m_captions.size());
    beginInsertColumns(QModelIndex(), at, at);
    m_captions.append(caption);
    endInsertColumns();
}

void ListRowModel::setCaption(int column, const QString& caption)
{
    if (column < 0 || column >= m_captions.size())
        return;
    m_captions[column] = caption;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

int ListRowModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_store.rowCount();
}

int ListRowModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_captions.size());
}

bool ListRowModel::validCell(const QModelIndex& index) const
{
    return index.isValid() && index.row() >= 0 && index.row() < m_store.rowCount() && index.column() >= 0 &&
           index.column() < m_captions.size();
}

QVariant ListRowModel::data(const QModelIndex& index, int role) const
{
    if (!validCell(index))
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return cellText(m_store.cellAt(index.row(), index.column()));
    case kRowDataRole:
        return QVariant::fromValue<qlonglong>(m_store.data(index.row()));
    default:
        break;
    }
    if (m_editing == nullptr) return {};
    switch (role) {
    case Qt::FontRole:
        if (m_editing->marked(index.row(), index.column())) {
            // Bold over whatever font the view has.
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        // An unmarked cell must give no font at all: ListCellDelegate draws from its kept layouts
        // only when this role is invalid.
        return {};
    case Qt::ToolTipRole:
        if (m_editing->marked(index.row(), index.column())) return m_editing->markTip(index.row(), index.column());
        return {};
    case kEditMaximumRole:
        if (m_editing->editable(index.row(), index.column())) return m_editing->maximum();
        // Without a maximum the delegate falls back to Qt's standard editor.
        return {};
    default:
        return {};
    }
}

bool ListRowModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (m_editing != nullptr) {
        if (role != Qt::EditRole || !validCell(index) || !m_editing->editable(index.row(), index.column())) return false;
        bool isNumber = false;
        // With a maximum of 99, " 12 " gives 12, while "", "-1" and "100" are refused and nothing
        // reaches the owner.
        const int number = value.toString().trimmed().toInt(&isNumber);
        if (!isNumber || number < 0 || number > m_editing->maximum()) return false;
        // The owner changes the store, which announces the change.
        return m_editing->commit(index.row(), index.column(), number);
    }
    if (role != Qt::EditRole || !validCell(index) || index.column() != 0 || !m_captionEditable)
        return false;
    // The reverse of cellText, so characters outside Latin-1 do not survive. The bytes need a name
    // because the string_view below points into them.
    const QByteArray bytes = value.toString().toLatin1();
    // The store announces the change (cellChanged), which emits dataChanged.
    m_store.setCell(index.row(), 0, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    return true;
}

void ListRowModel::setHeaderToolTip(int column, const QString& text)
{
    if (column < 0 || column >= m_captions.size())
        return;
    m_headerToolTips[column] = text;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

QVariant ListRowModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_captions.size())
        return {};
    if (role == Qt::ToolTipRole) {
        // A column without a tip and one whose tip was set to empty both read as empty here.
        const QString tip = m_headerToolTips.value(section);
        return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    if (role != Qt::DisplayRole)
        return {};
    return m_captions[section];
}

Qt::ItemFlags ListRowModel::flags(const QModelIndex& index) const
{
    if (!validCell(index))
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // Keep this in step with setData, or a view opens an editor whose result is then refused.
    if (m_editing != nullptr ? m_editing->editable(index.row(), index.column())
                             : m_captionEditable && index.column() == 0)
        result |= Qt::ItemIsEditable;
    return result;
}

void ListRowModel::sort(int column, Qt::SortOrder order)
{
    // Qt uses -1 for "no sort column"; the store then keeps its order.
    if (column < 0)
        return;
    m_store.sortBy(column, order == Qt::AscendingOrder ? logic::SortDirection::Ascending
                                                       : logic::SortDirection::Descending);
}

void ListRowModel::rowsAboutToReset()
{
    // One beginResetModel must match one endResetModel, so a repeated notice is dropped.
    if (m_resetting)
        return;
    m_resetting = true;
    beginResetModel();
}

void ListRowModel::rowsReset()
{
    // A reset the model did not hear begin (an observer attached mid-bracket)
    // is still a whole reset.
    if (!m_resetting)
        beginResetModel();
    // Cleared first because endResetModel emits modelReset: a slot that sets captions there must
    // announce its columns itself.
    m_resetting = false;
    endResetModel();
}

void ListRowModel::rowsAboutToBeInserted(int first, int last)
{
    // rowCount reads the store live, so this must arrive before the rows are added. Two rows put
    // in at row 5 come as 5..6.
    beginInsertRows(QModelIndex(), first, last);
}

void ListRowModel::rowsInserted(int /*first*/, int /*last*/)
{
    endInsertRows();
}

void ListRowModel::rowsAboutToBeRemoved(int first, int last)
{
    // Sent while the rows are still in the store, so views can still read them as they let go of
    // them.
    beginRemoveRows(QModelIndex(), first, last);
}

void ListRowModel::rowsRemoved(int /*first*/, int /*last*/)
{
    endRemoveRows();
}

void ListRowModel::cellChanged(int row, int column)
{
    // The store knows nothing of captions, so it may report a cell no column shows: with 4
    // captions, a change in column 4 is dropped.
    if (column < 0 || column >= m_captions.size())
        return;
    const QModelIndex at = index(row, column);
    emit dataChanged(at, at, {Qt::DisplayRole, Qt::EditRole});
}

} // namespace trivane::ui
