// The report list widget over its row store: what the view shows follows the
// store, brackets cost one reset, sorting (by code and by header click) uses
// the smart order, column settings reach the header, and the cells paint
// as the standard item delegate paints them.

#include "tests/ui/ListClicks.h"
#include "ui/list/ListCellDelegate.h"
#include "ui/list/ListRowModel.h"
#include "ui/list/TEnhListView.h"
#include "logic/ListUpdateBracket.h"

#include <QHeaderView>
#include <QImage>
#include <QPalette>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionHeader>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QStringList>
#include <QStyleFactory>
#include <QTest>

#include <string>
#include <vector>

using trivane::ui::clickHeader;
using trivane::ui::ListRowModel;
using trivane::ui::TEnhListView;
using trivane::logic::ListRowStore;
using trivane::logic::ListUpdateBracket;
using trivane::logic::SortDirection;

namespace {

// A style whose scroll bars ask for a little more than its scroll bar
// extent, as some desktop styles' do at 150 %.
class WideScrollBarStyle final : public QProxyStyle {
public:
    explicit WideScrollBarStyle(int extra) : QProxyStyle(QStringLiteral("Fusion")), m_extra(extra) {}
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override
    {
        QSize hint = QProxyStyle::sizeFromContents(type, option, size, widget);
        if (type == CT_ScrollBar) hint += QSize(m_extra, m_extra);
        return hint;
    }

private:
    int m_extra;
};

// A style that draws the sort arrow over the caption, at the top in the
// middle, as Windows' does; otherwise Fusion.
class ArrowOnTopStyle final : public QProxyStyle {
public:
    ArrowOnTopStyle() : QProxyStyle(QStringLiteral("Fusion")) {}
    QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const override
    {
        if (element != SE_HeaderArrow) return QProxyStyle::subElementRect(element, option, widget);
        return {option->rect.center().x() - 6, option->rect.top(), 13, 6};
    }
    // Fusion's header puts its arrow at its own place: here a block in the arrow's.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option);
        if (element != CE_Header || header == nullptr) return QProxyStyle::drawControl(element, option, painter, widget);
        QProxyStyle::drawControl(CE_HeaderSection, header, painter, widget);
        QStyleOptionHeader label = *header;
        label.rect = subElementRect(SE_HeaderLabel, header, widget);
        QProxyStyle::drawControl(CE_HeaderLabel, &label, painter, widget);
        if (header->sortIndicator != QStyleOptionHeader::None)
            painter->fillRect(subElementRect(SE_HeaderArrow, header, widget), Qt::black);
    }
};

// Curve-list-like columns and rows: Name, Pos, rating; the data is an id.
void addCurveColumns(TEnhListView& list)
{
    list.addColumn(QStringLiteral("Name"), 95);
    list.addColumn(QStringLiteral("Pos"), 35);
    list.addColumn(QStringLiteral("Rat"), 35);
}

void addPlayers(ListRowStore& store)
{
    store.addRow("Smith", {"G", "80"}, 101);
    store.addRow("adams", {"T", "9"}, 102);
    store.addRow("Young", {"C", "100"}, 103);
    store.addRow("Adams", {"G", "80"}, 104);
    store.addRow("M\xFCller", {"C", "75"}, 105);
}

// The texts the view shows in one column, top to bottom.
QStringList shownColumn(const TEnhListView& list, int column)
{
    QStringList out;
    const QAbstractItemModel* model = list.model();
    for (int r = 0; r < model->rowCount(); ++r)
        out << model->index(r, column).data().toString();
    return out;
}

// Each shown row's caption with its data value, "Smith=101".
QStringList shownCaptionsWithData(const TEnhListView& list)
{
    QStringList out;
    const QAbstractItemModel* model = list.model();
    for (int r = 0; r < model->rowCount(); ++r) {
        const QModelIndex at = model->index(r, 0);
        out << at.data().toString() + QLatin1Char('=') +
                   QString::number(at.data(ListRowModel::kRowDataRole).toLongLong());
    }
    return out;
}

} // namespace

class TestEnhListView : public QObject {
    Q_OBJECT

private slots:
    void modelMirrorsTheStore();
    void changesOutsideBracketsAreSignalledOneByOne();
    void bracketsGiveOneResetAtTheOutermostEnd();
    void paintingInsideABracketIsSafe();
    void cellsPaintAsTheStandardDelegatePaintsThem_data();
    void cellsPaintAsTheStandardDelegatePaintsThem();
    void sortsBothWaysInTheSmartOrder_data();
    void sortsBothWaysInTheSmartOrder();
    void autoSortReSortsWhenTheFillBracketCloses();
    void columnWidthsAndVisibility();
    void headerClickSortsWhenEnabled();
    void readOnlyControlsCaptionEditing();
    void hotTrackMakesTheRowUnderTheMouseCurrent();
    void theSizeHintHoldsEveryColumnBesideTheScrollBar_data();
    void theSizeHintHoldsEveryColumnBesideTheScrollBar();
    void theStretchColumnStopsAtItsLimit();
    void roomBeyondTheLimitIsSharedByTheSpreadColumns();
    void theSortArrowLeavesTheCaptionRoom_data();
    void theSortArrowLeavesTheCaptionRoom();
    void thePlaceholderShowsOnlyWhileThereAreNoRows();
};

void TestEnhListView::modelMirrorsTheStore()
{
    TEnhListView list;
    addCurveColumns(list);
    addPlayers(list.store());
    const QAbstractItemModel* model = list.model();

    QCOMPARE(model->rowCount(), 5);
    QCOMPARE(list.rowCount(), 5);
    QCOMPARE(model->columnCount(), 3);
    QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Rat"));
    // Latin-1 bytes show as their characters.
    QCOMPARE(model->index(4, 0).data().toString(), QStringLiteral("M\u00FCller"));
    QCOMPARE(model->index(4, 1).data().toString(), QStringLiteral("C"));
    QCOMPARE(model->index(4, 2).data(ListRowModel::kRowDataRole).toLongLong(), 105);
    // A row with fewer sub-items than columns shows empty cells.
    list.store().addRow("Short", {});
    QCOMPARE(model->index(5, 2).data().toString(), QString());
    QVERIFY(!model->index(6, 0).isValid());

    QSignalSpy headerChanged(model, &QAbstractItemModel::headerDataChanged);
    list.setColumnCaption(2, QStringLiteral("SP"));
    list.setColumnCaption(9, QStringLiteral("ignored"));
    QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("SP"));
    QCOMPARE(list.column(2).caption, QStringLiteral("SP"));
    QCOMPARE(headerChanged.count(), 1);
}

void TestEnhListView::changesOutsideBracketsAreSignalledOneByOne()
{
    TEnhListView list;
    addCurveColumns(list);
    const QAbstractItemModel* model = list.model();
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);

    addPlayers(list.store());
    QCOMPARE(inserted.count(), 5);
    QCOMPARE(inserted.last().at(1).toInt(), 4);

    list.store().setCell(1, 2, "55");
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.last().at(0).toModelIndex(), model->index(1, 2));
    QCOMPARE(model->index(1, 2).data().toString(), QStringLiteral("55"));

    list.store().deleteRow(0);
    QCOMPARE(removed.count(), 1);
    QCOMPARE(removed.last().at(1).toInt(), 0);
    QCOMPARE(shownColumn(list, 0).first(), QStringLiteral("adams"));
    QCOMPARE(reset.count(), 0);
}

void TestEnhListView::bracketsGiveOneResetAtTheOutermostEnd()
{
    TEnhListView list;
    addCurveColumns(list);
    addPlayers(list.store());
    const QAbstractItemModel* model = list.model();
    QSignalSpy aboutToReset(model, &QAbstractItemModel::modelAboutToBeReset);
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);

    {
        const ListUpdateBracket outer(list.store());
        // A refill as the main list does it: clear, then append, in nested brackets.
        while (list.store().rowCount() > 0)
            list.store().deleteRow(0);
        {
            const ListUpdateBracket inner(list.store());
            for (int i = 0; i < 200; ++i)
                list.store().addRow("P" + std::to_string(i), {"QB", std::to_string(i % 50)}, i);
        }
        list.store().setCell(0, 2, "0");
        list.store().sortBy(2, SortDirection::Descending);
        QCOMPARE(reset.count(), 0);
    }
    QCOMPARE(aboutToReset.count(), 1);
    QCOMPARE(reset.count(), 1);
    QCOMPARE(inserted.count() + removed.count() + changed.count(), 0);
    QCOMPARE(model->rowCount(), 200);
    QCOMPARE(shownColumn(list, 2).first(), QStringLiteral("49"));

    // A bracket without changes costs nothing.
    { const ListUpdateBracket idle(list.store()); }
    QCOMPARE(reset.count(), 1);
}

void TestEnhListView::paintingInsideABracketIsSafe()
{
    // A box painted during a fill may repaint the list while the store holds
    // fewer rows than the view last heard of.
    TEnhListView list;
    addCurveColumns(list);
    list.resize(329, 241);
    for (int i = 0; i < 40; ++i)
        list.store().addRow("P" + std::to_string(i), {"C", std::to_string(i)}, i);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    {
        const ListUpdateBracket bracket(list.store());
        list.store().clear();
        list.store().addRow("Only", {"G", "1"});
        const QImage shot = list.viewport()->grab().toImage();
        QVERIFY(!shot.isNull());
    }
    QCOMPARE(list.model()->rowCount(), 1);
    QCOMPARE(shownColumn(list, 0), QStringList{QStringLiteral("Only")});
}

namespace {

// The list's viewport as painted at `scale` device pixels per pixel.
QImage paintedAt(TEnhListView& list, qreal scale)
{
    QWidget* viewport = list.viewport();
    QImage image(viewport->size() * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::magenta);
    viewport->render(&image);
    return image;
}

QPalette darkPalette()
{
    QPalette dark;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        dark.setColor(group, QPalette::Base, QColor(30, 30, 32));
        dark.setColor(group, QPalette::Text, group == QPalette::Disabled ? QColor(120, 120, 120) : QColor(230, 230, 230));
        dark.setColor(group, QPalette::Highlight, QColor(40, 90, 160));
        dark.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    return dark;
}

} // namespace

void TestEnhListView::cellsPaintAsTheStandardDelegatePaintsThem_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("enabled");
    // Every size from small to large: the line's place in the cell rounds
    // differently as the heights of both change.
    for (int pixels = 7; pixels <= 20; ++pixels)
        QTest::addRow("%d px", pixels) << 1.0 << pixels << false << true;
    QTest::newRow("9 px, 200 %") << 2.0 << 9 << false << true;
    QTest::newRow("14 px, 200 %, dark") << 2.0 << 14 << true << true;
    QTest::newRow("13 px, 150 %, dark") << 1.5 << 13 << true << true;
    QTest::newRow("11 px, dark") << 1.0 << 11 << true << true;
    QTest::newRow("9 px, disabled") << 1.0 << 9 << false << false;
}

void TestEnhListView::cellsPaintAsTheStandardDelegatePaintsThem()
{
    QFETCH(qreal, scale);
    QFETCH(int, pixels);
    QFETCH(bool, dark);
    QFETCH(bool, enabled);

    TEnhListView list;
    QFont font = list.font();
    font.setPixelSize(pixels);
    // Shown first in a font two pixels smaller: what was laid out in it must
    // not be drawn in the font the list has after.
    QFont smaller = font;
    smaller.setPixelSize(pixels - 2);
    list.setFont(smaller);
    if (dark) list.setPalette(darkPalette());
    list.addColumn(QStringLiteral("Name"), 95);
    list.addColumn(QStringLiteral("Pos"), 28);
    list.addColumn(QStringLiteral("Rat"), 35);
    // Pairs a font kerns, accents, a name too long for its column (elided),
    // a line break and a tab (laid out apart), empty cells and wide numbers.
    const std::vector<std::string> names = {"AVATAR Tyler", "Wyatt Lo", "M\xFCller \xC9mile", "Zachary Worthington-Smythe",
                                            "Line\nBreak", "Tab\tbed", "", "Joe"};
    for (std::size_t i = 0; i < names.size(); ++i)
        list.store().addRow(names[i], {i % 2 == 0 ? "QB" : "WWW", i == 6 ? "" : std::to_string(i * 13 % 100)},
                            static_cast<long long>(i));
    list.store().addRow("Sel Ected", {"T", "100"}, 99);
    list.resize(200, 260);
    list.setEnabled(enabled);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    // A selected, current row paints the standard way; the others take the quick way.
    list.setCurrentIndex(list.model()->index(static_cast<int>(names.size()), 0));

    auto* quick = qobject_cast<trivane::ui::ListCellDelegate*>(list.itemDelegate());
    QVERIFY(quick != nullptr);
    paintedAt(list, scale);
    list.setFont(font);
    const QImage ours = paintedAt(list, scale);
    QVERIFY2(quick->laidOutTexts() >= 10, "the plain cells were not drawn from laid-out texts");

    list.setItemDelegate(new QStyledItemDelegate(&list));
    const QImage standard = paintedAt(list, scale);
    QCOMPARE(ours.size(), standard.size());
    if (ours != standard) {
        // Where they first differ, for the failure message.
        for (int y = 0; y < ours.height(); ++y)
            for (int x = 0; x < ours.width(); ++x)
                if (ours.pixel(x, y) != standard.pixel(x, y))
                    QFAIL(qPrintable(QStringLiteral("the pixels differ first at (%1, %2): %3 against %4")
                                         .arg(x)
                                         .arg(y)
                                         .arg(ours.pixel(x, y), 8, 16)
                                         .arg(standard.pixel(x, y), 8, 16)));
    }
}

void TestEnhListView::sortsBothWaysInTheSmartOrder_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("descending");
    QTest::addColumn<QStringList>("expected");
    // Ratings as numbers (9 < 75 < 80 < 100), ties (the two 80s, the two G and C)
    // in the order of adding in both directions; names as text, lower case before
    // upper, an accent after its base letter.
    QTest::newRow("rating up") << 2 << false
                               << QStringList{"adams=102", "M\u00FCller=105", "Smith=101", "Adams=104", "Young=103"};
    QTest::newRow("rating down") << 2 << true
                                 << QStringList{"Young=103", "Smith=101", "Adams=104", "M\u00FCller=105", "adams=102"};
    QTest::newRow("name up") << 0 << false
                             << QStringList{"adams=102", "Adams=104", "M\u00FCller=105", "Smith=101", "Young=103"};
    QTest::newRow("name down") << 0 << true
                               << QStringList{"Young=103", "Smith=101", "M\u00FCller=105", "Adams=104", "adams=102"};
    QTest::newRow("pos down") << 1 << true
                              << QStringList{"adams=102", "Smith=101", "Adams=104", "Young=103", "M\u00FCller=105"};
}

void TestEnhListView::sortsBothWaysInTheSmartOrder()
{
    QFETCH(int, column);
    QFETCH(bool, descending);
    QFETCH(QStringList, expected);
    TEnhListView list;
    addCurveColumns(list);
    addPlayers(list.store());
    QSignalSpy reset(list.model(), &QAbstractItemModel::modelReset);

    list.sortBy(column, descending ? SortDirection::Descending : SortDirection::Ascending);
    // The data value travels with its row.
    QCOMPARE(shownCaptionsWithData(list), expected);
    QCOMPARE(reset.count(), 1);
    QCOMPARE(list.store().sortColumn(), column);
}

void TestEnhListView::autoSortReSortsWhenTheFillBracketCloses()
{
    TEnhListView list;
    addCurveColumns(list);
    list.setAutoSort(true);
    QSignalSpy reset(list.model(), &QAbstractItemModel::modelReset);
    {
        const ListUpdateBracket fill(list.store());
        addPlayers(list.store());
        QCOMPARE(list.store().cell(0, 0), std::string("Smith")); // not while adding
    }
    // Before any sort the list sorts by Name ascending.
    QCOMPARE(shownColumn(list, 0),
             (QStringList{"adams", "Adams", "M\u00FCller", "Smith", "Young"}));
    QCOMPARE(reset.count(), 1);

    // Later fills follow the last sort.
    list.sortBy(2, SortDirection::Descending);
    {
        const ListUpdateBracket fill(list.store());
        list.store().clear();
        addPlayers(list.store());
    }
    QCOMPARE(shownColumn(list, 2), (QStringList{"100", "80", "80", "75", "9"}));

    // Without auto sort, rows stay in the order of adding.
    TEnhListView plain;
    addCurveColumns(plain);
    plain.setAutoSort(false);
    {
        const ListUpdateBracket fill(plain.store());
        addPlayers(plain.store());
    }
    QCOMPARE(shownColumn(plain, 0).first(), QStringLiteral("Smith"));
}

void TestEnhListView::columnWidthsAndVisibility()
{
    TEnhListView list;
    // As the main list: fixed columns, then an order and a sum column of zero width.
    list.setColumns({{QStringLiteral("Name"), 100, true},
                     {QStringLiteral("#"), 24, true},
                     {QStringLiteral("Free"), 50, false},
                     {QStringLiteral(" "), 0, false},
                     {QStringLiteral("Sum"), 0, false}});
    list.setHeadersHidden(true);
    list.setGridLines(true);
    QHeaderView* header = list.horizontalHeader();

    QCOMPARE(list.model()->columnCount(), 5);
    QCOMPARE(list.columnWidth(0), 100);
    QCOMPARE(list.columnWidth(1), 24);
    QCOMPARE(header->sectionResizeMode(0), QHeaderView::Fixed);
    QCOMPARE(header->sectionResizeMode(2), QHeaderView::Interactive);
    QVERIFY(!list.isColumnHidden(2));
    QVERIFY(list.isColumnHidden(3));
    QVERIFY(list.isColumnHidden(4));
    QVERIFY(list.headersHidden());
    QVERIFY(header->isHidden());
    QVERIFY(list.gridLines());
    QVERIFY(list.showGrid());

    // Hidden columns still hold their cells, and sorting by them works.
    list.store().addRow("B", {"1", "", "2", "7"});
    list.store().addRow("A", {"2", "", "1", "30"});
    list.sortBy(4, SortDirection::Descending);
    QCOMPARE(shownColumn(list, 0), (QStringList{"A", "B"}));
    QCOMPARE(shownColumn(list, 4), (QStringList{"30", "7"}));

    // setColumns replaces the columns.
    list.setColumns({{QStringLiteral("Only"), 40, true}});
    QCOMPARE(list.model()->columnCount(), 1);
    QCOMPARE(list.columnCount(), 1);
    QVERIFY(!list.isColumnHidden(0));
    QCOMPARE(list.columnWidth(0), 40);
}

void TestEnhListView::headerClickSortsWhenEnabled()
{
    TEnhListView list;
    addCurveColumns(list);
    list.resize(329, 241);
    addPlayers(list.store());
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));

    // Off: a click changes nothing.
    clickHeader(list, 2);
    QCOMPARE(shownColumn(list, 0).first(), QStringLiteral("Smith"));

    list.setHeaderClickSorts(true);
    QSignalSpy sorted(&list, &TEnhListView::headerSorted);
    // A new column sorts ascending; the current one reverses.
    clickHeader(list, 2);
    QCOMPARE(shownColumn(list, 2), (QStringList{"9", "75", "80", "80", "100"}));
    QCOMPARE(list.horizontalHeader()->sortIndicatorSection(), 2);
    QCOMPARE(list.horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
    clickHeader(list, 2);
    QCOMPARE(shownColumn(list, 2), (QStringList{"100", "80", "80", "75", "9"}));
    QCOMPARE(list.horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    clickHeader(list, 1);
    QCOMPARE(shownColumn(list, 1), (QStringList{"C", "C", "G", "G", "T"}));
    QCOMPARE(list.store().sortColumn(), 1);
    QCOMPARE(list.store().sortDirection(), SortDirection::Ascending);
    QCOMPARE(sorted.count(), 3);

    // After a sort by code (the curve list's rating sort, descending), the
    // first click on that header sorts it ascending.
    list.sortBy(2, SortDirection::Descending);
    QCOMPARE(list.horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    clickHeader(list, 2);
    QCOMPARE(shownColumn(list, 2).first(), QStringLiteral("9"));
}

void TestEnhListView::readOnlyControlsCaptionEditing()
{
    TEnhListView list;
    addCurveColumns(list);
    addPlayers(list.store());
    QAbstractItemModel* model = list.model();

    list.setReadOnly(false);
    QVERIFY(model->flags(model->index(0, 0)).testFlag(Qt::ItemIsEditable));
    QVERIFY(!model->flags(model->index(0, 1)).testFlag(Qt::ItemIsEditable));
    QVERIFY(list.editTriggers() != QAbstractItemView::NoEditTriggers);
    // An edit changes the caption the store holds, as Latin-1.
    QVERIFY(model->setData(model->index(0, 0), QStringLiteral("Sm\u00E9th")));
    QCOMPARE(list.store().cell(0, 0), std::string("Sm\xE9th"));
    QVERIFY(!model->setData(model->index(0, 1), QStringLiteral("QB")));
    QCOMPARE(list.store().cell(0, 1), std::string("G"));

    list.setReadOnly(true);
    QVERIFY(list.isReadOnly());
    QVERIFY(!model->flags(model->index(0, 0)).testFlag(Qt::ItemIsEditable));
    QCOMPARE(list.editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY(!model->setData(model->index(0, 0), QStringLiteral("Other")));
    QCOMPARE(list.store().cell(0, 0), std::string("Sm\xE9th"));
}

void TestEnhListView::hotTrackMakesTheRowUnderTheMouseCurrent()
{
    TEnhListView list;
    addCurveColumns(list);
    list.resize(329, 241);
    addPlayers(list.store());
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    const QPoint overRow3 = list.visualRect(list.model()->index(3, 1)).center();
    const QPoint overRow1 = list.visualRect(list.model()->index(1, 1)).center();

    list.setHotTrack(false);
    QTest::mouseMove(list.viewport(), overRow3);
    QVERIFY(list.currentIndex().row() != 3);

    list.setHotTrack(true);
    QVERIFY(list.hotTrack());
    QTest::mouseMove(list.viewport(), overRow1);
    QCOMPARE(list.currentIndex().row(), 1);
    QTest::mouseMove(list.viewport(), overRow3);
    QCOMPARE(list.currentIndex().row(), 3);
}


void TestEnhListView::theSizeHintHoldsEveryColumnBesideTheScrollBar_data()
{
    QTest::addColumn<int>("extra");
    QTest::newRow("scroll bar at the style's extent") << 0;
    QTest::newRow("scroll bar 2 px wider") << 2;
}

void TestEnhListView::theSizeHintHoldsEveryColumnBesideTheScrollBar()
{
    QFETCH(int, extra);
    WideScrollBarStyle style(extra);
    TEnhListView list;
    list.setStyle(&style);
    list.verticalScrollBar()->setStyle(&style);
    list.horizontalScrollBar()->setStyle(&style);
    addCurveColumns(list);
    list.setStretchColumn(0);
    list.setVisibleRowsHint(3);
    for (int i = 0; i < 20; ++i) addPlayers(list.store()); // more rows than shown: a vertical scroll bar
    list.resize(list.sizeHint());
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QCoreApplication::processEvents();
    QVERIFY(list.verticalScrollBar()->isVisible());
    QVERIFY(!list.horizontalScrollBar()->isVisible());
    QCOMPARE(list.columnWidth(0), 95 + list.viewport()->width() - (95 + 35 + 35));
    QVERIFY(list.columnWidth(0) >= 95);
}

void TestEnhListView::theStretchColumnStopsAtItsLimit()
{
    TEnhListView list;
    addCurveColumns(list);
    list.setStretchColumn(0, 140);
    addPlayers(list.store());
    QCOMPARE(list.widthAtStretchLimit(), list.sizeHint().width() + 140 - 95);
    list.resize(list.sizeHint().width() + 20, 200);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QCOMPARE(list.columnWidth(0), 95 + list.viewport()->width() - (95 + 35 + 35));
    list.resize(list.sizeHint().width() + 300, 200);
    QTRY_COMPARE(list.columnWidth(0), 140);
    QCOMPARE(list.columnWidth(1), 35);
    QVERIFY(!list.horizontalScrollBar()->isVisible());
    // Narrower than designed: the column keeps its width and the list scrolls.
    list.resize(120, 200);
    QTRY_COMPARE(list.columnWidth(0), 95);
}

void TestEnhListView::roomBeyondTheLimitIsSharedByTheSpreadColumns()
{
    TEnhListView list;
    addCurveColumns(list);
    list.addColumn(QStringLiteral("Hidden"), 0);
    list.addColumn(QStringLiteral("Str"), 40);
    list.setStretchColumn(0, 140);
    list.setSpreadColumns(1, 4);
    addPlayers(list.store());
    const int columns = 95 + 35 + 35 + 40;
    list.resize(list.sizeHint().width() + 20, 200);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    // Up to the limit only the stretch column grows.
    QCOMPARE(list.columnWidth(0), 95 + list.viewport()->width() - columns);
    QCOMPARE(list.columnWidth(1), 35);
    // Beyond it the three visible spread columns share what is left, the
    // first ones a pixel more where it does not divide; the hidden one stays hidden.
    // Three widths in a row give every remainder.
    const int narrow = list.width();
    for (int extra = 100; extra < 103; ++extra) {
        list.resize(narrow + extra, 200);
        QTRY_COMPARE(list.columnWidth(0), 140);
        const int left = list.viewport()->width() - (columns + 140 - 95);
        const QList<int> widths{list.columnWidth(1), list.columnWidth(2), list.columnWidth(4)};
        QCOMPARE(widths, (QList<int>{35 + left / 3 + (left % 3 > 0), 35 + left / 3 + (left % 3 > 1), 40 + left / 3}));
        QVERIFY(list.isColumnHidden(3));
        QVERIFY(!list.horizontalScrollBar()->isVisible());
    }
    // Narrower again: every column back at its own width.
    list.resize(list.sizeHint().width() + 20, 200);
    QTRY_COMPARE(list.columnWidth(1), 35);
    QCOMPARE(list.columnWidth(4), 40);
}

void TestEnhListView::theSortArrowLeavesTheCaptionRoom_data()
{
    QTest::addColumn<bool>("arrowOnTop");
    QTest::addColumn<bool>("sortsBeforeColumns");
    QTest::newRow("arrow beside the caption") << false << false;
    QTest::newRow("arrow over the caption") << true << false;
    // A list that sorts before its columns come (room for the arrow in their widths).
    QTest::newRow("arrow over the caption, sorting before the columns") << true << true;
}

void TestEnhListView::theSortArrowLeavesTheCaptionRoom()
{
    QFETCH(bool, arrowOnTop);
    QFETCH(bool, sortsBeforeColumns);
    std::unique_ptr<QStyle> style(arrowOnTop ? static_cast<QStyle*>(new ArrowOnTopStyle)
                                             : QStyleFactory::create(QStringLiteral("Fusion")));
    TEnhListView list;
    list.setStyle(style.get());
    list.horizontalHeader()->setStyle(style.get());
    if (sortsBeforeColumns) list.setHeaderClickSorts(true);
    addCurveColumns(list);
    addPlayers(list.store());
    const int plain = list.horizontalHeader()->sizeHint().height();
    if (!sortsBeforeColumns) list.setHeaderClickSorts(true);
    list.sortBy(2, SortDirection::Ascending);
    list.resize(300, 200);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QHeaderView& header = *list.horizontalHeader();
    // Taller only where the arrow would sit on the caption.
    QCOMPARE(header.height() > plain, arrowOnTop);

    // Down the sorted section: the arrow's ink, then the caption's, a third of a line apart.
    const QImage image = header.grab().toImage();
    const QRect section(header.sectionViewportPosition(2) + 2, 1, header.sectionSize(2) - 4, image.height() - 2);
    std::vector<bool> ink;
    for (int y = section.top(); y <= section.bottom(); ++y) {
        bool any = false;
        for (int x = section.left(); x <= section.right() && !any; ++x) any = QColor(image.pixel(x, y)).lightness() < 150;
        ink.push_back(any);
    }
    std::vector<int> starts, ends; // the first and the last row of each run of inked rows
    for (std::size_t y = 0; y < ink.size(); ++y) {
        if (ink[y] && (y == 0 || !ink[y - 1])) starts.push_back(static_cast<int>(y));
        if (ink[y] && (y + 1 == ink.size() || !ink[y + 1])) ends.push_back(static_cast<int>(y));
    }
    QCOMPARE(static_cast<int>(starts.size()), arrowOnTop ? 2 : 1);
    if (arrowOnTop) QVERIFY(starts[1] - ends[0] - 1 >= QFontMetrics(header.font()).height() / 3);
}

void TestEnhListView::thePlaceholderShowsOnlyWhileThereAreNoRows()
{
    TEnhListView list;
    addCurveColumns(list);
    list.resize(300, 200);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    const auto image = [&] { return list.viewport()->grab().toImage(); };
    const QImage blank = image();
    list.setPlaceholderText(QStringLiteral("Nothing here yet"));
    const QImage withText = image();
    QVERIFY(withText != blank);
    addPlayers(list.store());
    list.setPlaceholderText(QStringLiteral("Nothing here yet"));
    const QImage rows = image();
    list.store().clear();
    list.setPlaceholderText(QString());
    QCOMPARE(image(), blank);
    // With rows the hint is not painted: the rows look as they do without one.
    list.setPlaceholderText(QString());
    addPlayers(list.store());
    QCOMPARE(image(), rows);
}

QTEST_MAIN(TestEnhListView)
#include "tst_enhlistview.moc"
