#include "ui/list/TEnhListView.h"

#include "ui/list/ListCellDelegate.h"
#include "ui/list/ListCellEditing.h"
#include "ui/list/ListRowModel.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionHeader>

#include <algorithm>
#include <cstddef>
#include <stdexcept>

namespace trivane::ui {

TEnhListView::TEnhListView(QWidget* parent)
    : QTableView(parent), m_model(std::make_unique<ListRowModel>(m_store))
{
    setModel(m_model.get());
    setItemDelegate(new ListCellDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setSortingEnabled(false); // the store sorts; header clicks are handled below
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setMinimumSectionSize(0);
    setReadOnly(false);
    applyRowHeight();

    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TEnhListView::onHeaderClicked);
    connect(m_model.get(), &QAbstractItemModel::modelReset, this, &TEnhListView::showSortIndicator);
    connect(this, &QAbstractItemView::entered, this, [this](const QModelIndex& index) {
        if (m_hotTrack && index.isValid())
            setCurrentIndex(index);
    });
}

TEnhListView::~TEnhListView()
{
    // Let go of the model before it (and then the store) is destroyed.
    setModel(nullptr);
}

void TEnhListView::addColumn(const QString& caption, int width, bool fixed)
{
    m_columns.push_back({caption, width, fixed});
    m_model->appendCaption(caption);
    applyColumnWidth(columnCount() - 1);
}

void TEnhListView::setColumns(const std::vector<Column>& columns)
{
    m_columns = columns;
    QStringList captions;
    for (const Column& c : columns)
        captions.append(c.caption);
    m_model->setCaptions(captions);
    for (int i = 0; i < columnCount(); ++i)
        applyColumnWidth(i);
}

int TEnhListView::columnCount() const
{
    return static_cast<int>(m_columns.size());
}

const TEnhListView::Column& TEnhListView::column(int index) const
{
    if (index < 0 || index >= columnCount())
        throw std::out_of_range("list column " + std::to_string(index) + " of " + std::to_string(columnCount()));
    return m_columns[static_cast<std::size_t>(index)];
}

void TEnhListView::setColumnCaption(int index, const QString& caption)
{
    if (index < 0 || index >= columnCount())
        return;
    m_columns[static_cast<std::size_t>(index)].caption = caption;
    m_model->setCaption(index, caption);
}

void TEnhListView::setColumnToolTip(int index, const QString& text)
{
    m_model->setHeaderToolTip(index, text);
}

QString TEnhListView::columnToolTip(int index) const
{
    return m_model->headerData(index, Qt::Horizontal, Qt::ToolTipRole).toString();
}

void TEnhListView::applyColumnWidth(int index)
{
    const Column& c = m_columns[static_cast<std::size_t>(index)];
    QHeaderView* header = horizontalHeader();
    if (c.width <= 0) {
        setColumnHidden(index, true);
        return;
    }
    setColumnHidden(index, false);
    header->setSectionResizeMode(index, c.fixed ? QHeaderView::Fixed : QHeaderView::Interactive);
    header->resizeSection(index, c.width);
}

int TEnhListView::cellWidthFor(const QString& text) const
{
    // What the item delegate draws around a cell's text: the focus frame's
    // margin and one pixel on either side, and the grid line.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    return QFontMetrics(font()).horizontalAdvance(text) + 2 * margin + 1;
}

int TEnhListView::headerWidthFor(const QString& caption) const
{
    const QHeaderView* header = horizontalHeader();
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    int width = QFontMetrics(header->font()).horizontalAdvance(caption) + 2 * margin + 2;
    if (m_headerClickSorts) width += style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header) + margin;
    return width;
}

void TEnhListView::setColumnWidthTo(int index, int width)
{
    if (index < 0 || index >= columnCount() || width <= 0) return;
    Column& c = m_columns[static_cast<std::size_t>(index)];
    if (c.width <= 0) return;
    c.width = width;
    applyColumnWidth(index);
    fitStretchColumn();
    updateGeometry();
}

void TEnhListView::setStretchColumn(int index, int limit)
{
    m_stretchColumn = index >= 0 && index < columnCount() ? index : -1;
    m_stretchLimit = std::max(0, limit);
    fitStretchColumn();
}

int TEnhListView::widthAtStretchLimit() const
{
    const int hint = sizeHint().width();
    if (m_stretchColumn < 0 || m_stretchLimit == 0) return hint;
    return hint + std::max(0, m_stretchLimit - m_columns[static_cast<std::size_t>(m_stretchColumn)].width);
}

void TEnhListView::setVisibleRowsHint(int rows)
{
    m_visibleRowsHint = std::max(1, rows);
    updateGeometry();
}

int TEnhListView::headerHeight() const
{
    // As the table lays its header out.
    return std::max(horizontalHeader()->minimumHeight(), horizontalHeader()->sizeHint().height());
}

int TEnhListView::columnsWidth() const
{
    int total = 0;
    for (const Column& c : m_columns) total += std::max(0, c.width);
    return total;
}

QSize TEnhListView::sizeHint() const
{
    // Room for the vertical scroll bar, so the columns keep their widths
    // once the rows outgrow the list.
    const int frame = 2 * frameWidth();
    // The scroll area lays its bar out at the bar's own size hint, which some
    // styles make wider than their scroll bar extent.
    const int scrollBar = std::max(style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar()),
                                   verticalScrollBar()->sizeHint().width());
    const int header = headersHidden() ? 0 : headerHeight();
    return {frame + columnsWidth() + scrollBar,
            frame + header + m_visibleRowsHint * verticalHeader()->defaultSectionSize()};
}

QSize TEnhListView::minimumSizeHint() const
{
    const int header = headersHidden() ? 0 : headerHeight();
    return {QTableView::minimumSizeHint().width(), 2 * frameWidth() + header + 3 * verticalHeader()->defaultSectionSize()};
}

void TEnhListView::setSpreadColumns(int first, int last)
{
    const bool valid = first >= 0 && first <= last && last < columnCount();
    m_spreadFirst = valid ? first : -1;
    m_spreadLast = valid ? last : -1;
    fitStretchColumn();
}

void TEnhListView::fitStretchColumn()
{
    if (m_stretchColumn < 0 || m_fitting) return;
    m_fitting = true;
    const Column& c = m_columns[static_cast<std::size_t>(m_stretchColumn)];
    const int others = columnsWidth() - c.width;
    const int room = viewport()->width() - others;
    int width = std::max(c.width, room);
    if (m_stretchLimit > 0) width = std::min(width, std::max(c.width, m_stretchLimit));
    horizontalHeader()->resizeSection(m_stretchColumn, width);

    if (m_spreadFirst >= 0) {
        // Every spread column at its own width and a share of what is left;
        // at no room left, at its own width.
        std::vector<int> spread;
        for (int column = m_spreadFirst; column <= m_spreadLast; ++column)
            if (column != m_stretchColumn && m_columns[static_cast<std::size_t>(column)].width > 0)
                spread.push_back(column);
        const int left = std::max(0, room - width);
        const int count = static_cast<int>(spread.size());
        for (int i = 0; i < count; ++i) {
            const int column = spread[static_cast<std::size_t>(i)];
            const int share = left / count + (i < left % count ? 1 : 0);
            horizontalHeader()->resizeSection(column, m_columns[static_cast<std::size_t>(column)].width + share);
        }
    }
    m_fitting = false;
}

void TEnhListView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    fitStretchColumn();
}

void TEnhListView::updateGeometries()
{
    // Runs when the scroll bars come or go, which changes the room left.
    QTableView::updateGeometries();
    fitStretchColumn();
}

void TEnhListView::applyRowHeight()
{
    // Tight rows, as a report list has: the font's height and a little air.
    verticalHeader()->setDefaultSectionSize(QFontMetrics(font()).height() + 4);
}

void TEnhListView::setHeadersHidden(bool hidden)
{
    horizontalHeader()->setVisible(!hidden);
}

bool TEnhListView::headersHidden() const
{
    return horizontalHeader()->isHidden();
}

void TEnhListView::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    m_model->setCaptionEditable(!readOnly);
    if (m_model->cellEditing() != nullptr) return; // the cells' editing keeps its own triggers
    setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                             : QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
}

void TEnhListView::setCellEditing(ListCellEditing* editing)
{
    m_model->setCellEditing(editing);
    if (editing == nullptr) {
        setReadOnly(m_readOnly);
        return;
    }
    // A single click on a row only chooses it: rows are chosen all the time.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
}

void TEnhListView::keyPressEvent(QKeyEvent* event)
{
    // A digit on an editable number cell starts its editor with that digit,
    // as a spreadsheet does; other keys keep their meaning (letters search
    // the names).
    const QString text = event->text();
    const QModelIndex current = currentIndex();
    const bool digit = text.size() == 1 && text.front().isDigit() &&
                       !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (digit && m_model->cellEditing() != nullptr && current.isValid() &&
        (model()->flags(current) & Qt::ItemIsEditable) && state() != QAbstractItemView::EditingState) {
        const EditTriggers triggers = editTriggers();
        setEditTriggers(triggers | QAbstractItemView::AnyKeyPressed);
        const bool opened = edit(current, QAbstractItemView::AnyKeyPressed, event);
        setEditTriggers(triggers);
        if (opened) return;
    }
    QTableView::keyPressEvent(event);
}

std::optional<TEnhListView::RowChoice> TEnhListView::rowChoice() const
{
    const QModelIndex current = currentIndex();
    if (!current.isValid() || current.row() >= m_store.rowCount()) return std::nullopt;
    return RowChoice{m_store.data(current.row()), current.column(),
                     selectionModel() != nullptr && selectionModel()->isRowSelected(current.row(), QModelIndex())};
}

bool TEnhListView::restoreRowChoice(const RowChoice& choice)
{
    for (int row = 0; row < m_store.rowCount(); ++row) {
        if (m_store.data(row) != choice.data) continue;
        const QModelIndex index = model()->index(row, std::clamp(choice.column, 0, std::max(0, columnCount() - 1)));
        selectionModel()->setCurrentIndex(index, choice.selected
                                                     ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                                                     : QItemSelectionModel::Clear);
        scrollTo(index);
        return true;
    }
    return false;
}

void TEnhListView::setGridLines(bool on)
{
    setShowGrid(on);
}

bool TEnhListView::gridLines() const
{
    return showGrid();
}

void TEnhListView::setHotTrack(bool on)
{
    m_hotTrack = on;
    setMouseTracking(on);
}

void TEnhListView::setHeaderClickSorts(bool on)
{
    m_headerClickSorts = on;
    horizontalHeader()->setSectionsClickable(on);
    horizontalHeader()->setSortIndicatorShown(on);
    fitHeaderToSortArrow();
    showSortIndicator();
}

void TEnhListView::fitHeaderToSortArrow()
{
    QHeaderView* header = horizontalHeader();
    header->setMinimumHeight(0);
    header->setDefaultAlignment(Qt::AlignCenter);
    if (!m_headerClickSorts) return;
    // A section with the arrow, as the style lays it out, and a caption in
    // it: the arrow's place and the caption's, at the header's own height
    // and then one pixel taller at a time with the captions at the bottom,
    // until a third of a line parts them (closer, the arrow reads as an
    // accent of the caption: "SP" as "ŠP").
    QStyleOptionHeader option;
    option.initFrom(header);
    option.state |= QStyle::State_Horizontal | QStyle::State_Raised;
    option.orientation = Qt::Horizontal;
    option.sortIndicator = QStyleOptionHeader::SortDown;
    option.section = 0;
    const QFontMetrics metrics(header->font());
    const QSize caption(metrics.horizontalAdvance(QStringLiteral("SP")), metrics.height());
    // A section's height as the header sizes it, whether or not it has sections yet.
    option.text = QStringLiteral("SP");
    option.fontMetrics = metrics;
    const int height = style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header).height();
    const int apart = std::max(2, metrics.height() / 3);
    const auto parted = [&](int sectionHeight, Qt::Alignment alignment) {
        option.rect = QRect(0, 0, std::max(caption.width() * 4, 2 * sectionHeight), sectionHeight);
        const QRect label = style()->subElementRect(QStyle::SE_HeaderLabel, &option, header);
        const QRect text = QStyle::alignedRect(Qt::LeftToRight, alignment, caption, label);
        const QRect arrow = style()->subElementRect(QStyle::SE_HeaderArrow, &option, header);
        return !arrow.adjusted(-apart, -apart, apart, apart).intersects(text);
    };
    if (parted(height, Qt::AlignCenter)) return;
    for (int taller = height + 1; taller <= 3 * height; ++taller) {
        if (parted(taller, Qt::AlignHCenter | Qt::AlignBottom)) {
            header->setDefaultAlignment(Qt::AlignHCenter | Qt::AlignBottom);
            header->setMinimumHeight(taller);
            break;
        }
    }
    updateGeometries();
}

void TEnhListView::onHeaderClicked(int section)
{
    if (!m_headerClickSorts || section < 0 || section >= columnCount())
        return;
    logic::SortDirection direction = logic::SortDirection::Ascending;
    if (section == m_store.sortColumn() && m_store.sortDirection() == logic::SortDirection::Ascending)
        direction = logic::SortDirection::Descending;
    m_store.sortBy(section, direction);
    showSortIndicator(); // the header may have moved its own indicator on the click
    emit headerSorted(section, direction);
}

void TEnhListView::showSortIndicator()
{
    if (!m_headerClickSorts)
        return;
    horizontalHeader()->setSortIndicator(m_store.sortColumn(), m_store.sortDirection() == logic::SortDirection::Ascending
                                                                   ? Qt::AscendingOrder
                                                                   : Qt::DescendingOrder);
}

void TEnhListView::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        applyRowHeight();
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitHeaderToSortArrow();
}

void TEnhListView::setPlaceholderText(const QString& text)
{
    if (text == m_placeholder) return;
    m_placeholder = text;
    viewport()->update();
}

void TEnhListView::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    if (m_placeholder.isEmpty() || rowCount() > 0) return;
    QPainter painter(viewport());
    painter.setFont(window()->font());
    // Between the text and the base: quieter than a row, readable in dark themes too.
    const QColor text = palette().color(QPalette::Text);
    const QColor base = palette().color(QPalette::Base);
    painter.setPen(QColor((text.red() * 3 + base.red() * 2) / 5, (text.green() * 3 + base.green() * 2) / 5,
                          (text.blue() * 3 + base.blue() * 2) / 5));
    const int margin = painter.fontMetrics().averageCharWidth() * 2;
    painter.drawText(viewport()->rect().adjusted(margin, margin, -margin, -margin),
                     Qt::AlignCenter | Qt::TextWordWrap, m_placeholder);
}

} // namespace trivane::ui
