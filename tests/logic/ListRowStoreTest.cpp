#include "logic/ListRowStore.h"
#include "logic/ListUpdateBracket.h"
#include "tests/logic/CompareTexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace trivane::logic {
namespace {

class RecordingObserver : public ListRowObserver {
public:
    std::vector<std::string> events;

    void rowsAboutToReset() override { events.push_back("about-reset"); }
    void rowsReset() override { events.push_back("reset"); }
    void rowsAboutToBeInserted(int f, int l) override { events.push_back(range("about-insert", f, l)); }
    void rowsInserted(int f, int l) override { events.push_back(range("insert", f, l)); }
    void rowsAboutToBeRemoved(int f, int l) override { events.push_back(range("about-remove", f, l)); }
    void rowsRemoved(int f, int l) override { events.push_back(range("remove", f, l)); }
    void cellChanged(int r, int c) override { events.push_back(range("cell", r, c)); }

private:
    static std::string range(const char* what, int a, int b)
    {
        return std::string(what) + ' ' + std::to_string(a) + ' ' + std::to_string(b);
    }
};

using Strings = std::vector<std::string>;

// Captions in display order.
Strings captions(const ListRowStore& store)
{
    Strings out;
    for (int i = 0; i < store.rowCount(); ++i)
        out.push_back(store.cell(i, 0));
    return out;
}

// Curve-list-like rows: Name, Pos, rating.
void addPlayers(ListRowStore& store)
{
    store.addRow("Smith", {"G", "80"}, 101);
    store.addRow("Adams", {"T", "75"}, 102);
    store.addRow("Young", {"C", "80"}, 103);
    store.addRow("Baker", {"G", "9"}, 104);
    store.addRow("Cole", {"C", "80"}, 105);
}

TEST(ListRowStore, CellsCaptionSubItemsAndData)
{
    ListRowStore store;
    store.addRow("Name", {"a", "b"}, -7);
    EXPECT_EQ(store.cell(0, 0), "Name");
    EXPECT_EQ(store.cell(0, 1), "a");
    EXPECT_EQ(store.cell(0, 2), "b");
    EXPECT_EQ(store.cell(0, 3), "");
    EXPECT_EQ(store.cell(0, 50), "");
    EXPECT_EQ(store.data(0), -7);

    store.setCell(0, 0, "Renamed");
    store.setCell(0, 4, "d"); // pads the missing sub-item
    store.setData(0, 1234567890123);
    EXPECT_EQ(store.row(0).caption, "Renamed");
    EXPECT_EQ(store.row(0).subItems, (Strings{"a", "b", "", "d"}));
    EXPECT_EQ(store.data(0), 1234567890123);

    EXPECT_THROW((void)store.cell(1, 0), std::out_of_range);
    EXPECT_THROW((void)store.cell(-1, 0), std::out_of_range);
    EXPECT_THROW((void)store.cell(0, -1), std::out_of_range);
    EXPECT_THROW(store.setCell(0, -1, "x"), std::out_of_range);
    EXPECT_THROW(store.setCell(1, 0, "x"), std::out_of_range);
    EXPECT_THROW(store.deleteRow(1), std::out_of_range);
    EXPECT_THROW(store.sortBy(-1, SortDirection::Ascending), std::out_of_range);
}

TEST(ListRowStore, TextsWrittenReadBackExactlyAndPlainDecimalsAreNumbers)
{
    struct Case {
        std::string text;
        bool number;
    };
    // Only the decimal text the list itself would write becomes a number;
    // everything else stays the text it was, byte for byte.
    const Case cases[] = {
        {"0", true},           {"7", true},        {"2040", true},     {"4294967295", true},
        {"4294967296", false}, {"07", false},      {"00", false},      {"-1", false},
        {"+1", false},         {" 1", false},      {"1 ", false},      {"", false},
        {"1.0", false},        {"12345678901", false}, {"Sm\xE9th", false}, {std::string("a\0b", 3), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ListCell::fromText(c.text).isNumber(), c.number) << '"' << c.text << '"';
        ListRowStore store;
        store.addRow(c.text, {c.text});
        store.setCell(0, 3, c.text);
        for (const int column : {0, 1, 3}) {
            EXPECT_EQ(store.cell(0, column), c.text) << "column " << column;
            EXPECT_EQ(store.cellAt(0, column).isNumber(), c.number) << "column " << column;
        }
        EXPECT_EQ(store.cellAt(0, 2).kind(), ListCell::Kind::Absent); // padding, never written
    }
    // Typed cells read back as the text the list shows.
    ListRowStore store;
    const std::array<ListCell, 3> cells{ListCell::text("Ann"), ListCell::number(255), ListCell::number(0)};
    store.addRow(cells, 7);
    EXPECT_EQ(store.row(0).caption, "Ann");
    EXPECT_EQ(store.row(0).subItems, (Strings{"255", "0"}));
}

TEST(ListRowStore, TypedTextsOfEveryLengthReadBackExactlyBesideTheirNeighbours)
{
    // Texts of 0..40 bytes, each of its own bytes, in one row and spread
    // over rows, so that a copy that reaches past a text's end or stops
    // short of it shows in the text or in its neighbour.
    std::vector<std::string> texts;
    for (std::size_t length = 0; length <= 40; ++length) {
        std::string text;
        for (std::size_t i = 0; i < length; ++i) text.push_back(static_cast<char>('A' + (length + i) % 26));
        texts.push_back(text);
    }
    std::vector<ListCell> row;
    for (const std::string& text : texts) row.push_back(ListCell::text(text));
    ListRowStore store;
    store.addRow(row, 1);
    for (const std::string& text : texts) {
        const std::array<ListCell, 3> cells{ListCell::text(text), ListCell::number(7), ListCell::text(text)};
        store.addRow(cells);
    }
    for (std::size_t c = 0; c < texts.size(); ++c)
        EXPECT_EQ(store.cell(0, static_cast<int>(c)), texts[c]) << "column " << c;
    for (std::size_t r = 0; r < texts.size(); ++r) {
        const int at = static_cast<int>(r) + 1;
        EXPECT_EQ(store.cell(at, 0), texts[r]) << "row " << at;
        EXPECT_EQ(store.cell(at, 1), "7") << "row " << at;
        EXPECT_EQ(store.cell(at, 2), texts[r]) << "row " << at;
        EXPECT_EQ(store.cellAt(at, 3).kind(), ListCell::Kind::Absent) << "row " << at;
    }
}

TEST(ListRowStore, AppendedRowsReadAsAddedRowsAndAreAnnouncedOnceSorted)
{
    // The same rows through addRow() and through an appender, into a store
    // that already holds a row: the cells, data and order agree.
    ListRowStore added(true);
    ListRowStore appended(true);
    for (ListRowStore* store : {&added, &appended}) {
        store->addRow("first", {"9"}, 1);
        store->sortBy(1, SortDirection::Descending);
    }
    {
        const ListUpdateBracket bracket(added);
        added.addRow(std::array<ListCell, 4>{ListCell::text("Ann"), ListCell::number(3), ListCell{},
                                             ListCell::text("")},
                     2);
        added.addRow(std::array<ListCell, 4>{ListCell::text("Bob"), ListCell::number(12)}, 3);
    }
    RecordingObserver observer;
    appended.setObserver(&observer);
    {
        ListRowStore::RowAppender out(appended, 4);
        out.beginRow(2);
        out.text(0, "Ann");
        out.number(1, 7);
        out.number(1, 3); // the second value stands
        out.text(3, "");
        out.beginRow(3);
        out.number(1, 12);
        out.text(0, "Bob");
        EXPECT_EQ(observer.events, Strings{"about-reset"}); // the reset waits for the appender to end
        EXPECT_THROW(out.number(4, 1), std::out_of_range);
        EXPECT_THROW(out.text(-1, "x"), std::out_of_range);
    }
    EXPECT_EQ(observer.events, (Strings{"about-reset", "reset"}));
    ASSERT_EQ(appended.rowCount(), added.rowCount());
    for (int r = 0; r < added.rowCount(); ++r) {
        EXPECT_EQ(appended.data(r), added.data(r)) << "row " << r;
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(appended.cellAt(r, c).kind(), added.cellAt(r, c).kind()) << "row " << r << " column " << c;
            EXPECT_EQ(appended.cell(r, c), added.cell(r, c)) << "row " << r << " column " << c;
        }
    }
    EXPECT_EQ(captions(appended), (Strings{"Bob", "first", "Ann"})); // re-sorted by column 1, descending

    ListRowStore empty;
    ListRowStore::RowAppender out(empty, 2);
    EXPECT_THROW(out.number(0, 1), std::out_of_range); // no row begun
}

TEST(ListRowStore, RewrittenTextsKeepEveryOtherCell)
{
    // Texts written again and again leave dead bytes behind until the store
    // drops them; no cell may lose or mix up its text when it does.
    ListRowStore store;
    for (int i = 0; i < 50; ++i)
        store.addRow("row" + std::to_string(i), {"keep" + std::to_string(i), std::to_string(i)}, i);
    const std::string filler(1000, 'x');
    for (int round = 0; round < 300; ++round) {
        const int row = (round * 7) % 50;
        store.setCell(row, 2, filler + std::to_string(round));
        // A cell written from another cell's text, which lives in the same store.
        store.setCell((row + 1) % 50, 0, store.cellAt(row, 1));
    }
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(store.cell(i, 1), "keep" + std::to_string(i));
        EXPECT_EQ(store.data(i), i);
        const std::string last = store.cell(i, 2);
        EXPECT_TRUE(last == std::to_string(i) || last.rfind(filler, 0) == 0) << i;
        const std::string caption = store.cell(i, 0);
        EXPECT_TRUE(caption == "row" + std::to_string(i) || caption == "keep" + std::to_string((i + 49) % 50)) << i;
    }
}

TEST(ListRowStore, NumberColumnsSortLikeAReferenceStableSort)
{
    // Small ranges (counted) and one spread over all 32 bits (compared), with ties.
    std::mt19937 rng(5);
    for (const std::uint32_t range : {3u, 255u, 70000u, 0xFFFFFFFFu}) {
        std::vector<std::uint32_t> values(5000);
        for (std::uint32_t& v : values)
            v = range == 0xFFFFFFFFu ? static_cast<std::uint32_t>(rng()) & 0xFFFFFF00u : static_cast<std::uint32_t>(rng() % range);
        for (const SortDirection direction : {SortDirection::Ascending, SortDirection::Descending}) {
            ListRowStore store;
            for (std::size_t i = 0; i < values.size(); ++i) {
                const std::array<ListCell, 2> cells{ListCell::text("r"), ListCell::number(values[i])};
                store.addRow(cells, static_cast<std::int64_t>(i));
            }
            store.sortBy(1, direction);
            std::vector<std::size_t> expected(values.size());
            for (std::size_t i = 0; i < expected.size(); ++i)
                expected[i] = i;
            std::stable_sort(expected.begin(), expected.end(), [&](std::size_t a, std::size_t b) {
                return direction == SortDirection::Ascending ? values[a] < values[b] : values[a] > values[b];
            });
            for (int i = 0; i < store.rowCount(); ++i)
                ASSERT_EQ(store.data(i), static_cast<std::int64_t>(expected[static_cast<std::size_t>(i)]))
                    << "range " << range << " row " << i;
        }
    }
}

TEST(ListRowStore, OutsideABracketEachChangeIsAnnouncedAroundIt)
{
    ListRowStore store;
    RecordingObserver observer;
    store.setObserver(&observer);
    store.addRow("a", {"1"});
    store.addRow("b", {"2"});
    store.setCell(1, 1, "5");
    store.deleteRow(0);
    store.setData(0, 9); // never shown, so not announced
    store.clear();
    store.clear();       // already empty: nothing to say
    EXPECT_EQ(observer.events, (Strings{"about-insert 0 0", "insert 0 0", "about-insert 1 1", "insert 1 1",
                                        "cell 1 1", "about-remove 0 0", "remove 0 0", "about-reset", "reset"}));
}

TEST(ListRowStore, NestedBracketsResetOnceAtTheOutermostEnd)
{
    ListRowStore store;
    RecordingObserver observer;
    store.setObserver(&observer);
    store.beginUpdate();
    store.beginUpdate();
    addPlayers(store);
    store.endUpdate();
    store.setCell(0, 3, "0");
    store.deleteRow(4);
    store.sortBy(0, SortDirection::Ascending);
    store.beginUpdate();
    store.clear();
    addPlayers(store);
    store.endUpdate();
    EXPECT_EQ(observer.events, Strings{"about-reset"}); // the first change only warns
    EXPECT_TRUE(store.updating());
    store.endUpdate();
    EXPECT_FALSE(store.updating());
    EXPECT_EQ(observer.events, (Strings{"about-reset", "reset"}));
    EXPECT_EQ(store.rowCount(), 5);

    observer.events.clear();
    { const ListUpdateBracket idle(store); } // a bracket without changes says nothing
    EXPECT_TRUE(observer.events.empty());

    // A stray endUpdate does not unbalance later brackets.
    store.endUpdate();
    store.beginUpdate();
    store.addRow("Extra", {});
    EXPECT_EQ(observer.events, Strings{"about-reset"});
    store.endUpdate();
    EXPECT_EQ(observer.events, (Strings{"about-reset", "reset"}));
}

TEST(ListRowStore, SortIsStableInBothDirections)
{
    struct Case {
        int column;
        SortDirection direction;
        Strings expected;
    };
    // Input order Smith, Adams, Young, Baker, Cole; ties keep it, descending included.
    const Case cases[] = {
        {0, SortDirection::Ascending, {"Adams", "Baker", "Cole", "Smith", "Young"}},
        {0, SortDirection::Descending, {"Young", "Smith", "Cole", "Baker", "Adams"}},
        {1, SortDirection::Ascending, {"Young", "Cole", "Smith", "Baker", "Adams"}},
        {1, SortDirection::Descending, {"Adams", "Smith", "Baker", "Young", "Cole"}},
        {2, SortDirection::Ascending, {"Baker", "Adams", "Smith", "Young", "Cole"}}, // 9 < 75 < 80
        {2, SortDirection::Descending, {"Smith", "Young", "Cole", "Adams", "Baker"}},
        {7, SortDirection::Descending, {"Smith", "Adams", "Young", "Baker", "Cole"}}, // all "" tie
    };
    for (const Case& c : cases) {
        ListRowStore store;
        addPlayers(store);
        RecordingObserver observer;
        store.setObserver(&observer);
        store.sortBy(c.column, c.direction);
        EXPECT_EQ(captions(store), c.expected) << "column " << c.column;
        EXPECT_EQ(store.sortColumn(), c.column);
        EXPECT_EQ(store.sortDirection(), c.direction);
        EXPECT_EQ(observer.events, (Strings{"about-reset", "reset"}));
        // Rows move whole: the data still belongs to its caption.
        for (int i = 0; i < store.rowCount(); ++i)
            if (store.cell(i, 0) == "Baker") {
                EXPECT_EQ(store.data(i), 104);
            }
    }
}

TEST(ListRowStore, RatingSortAfterPositionSortListsTiesByPosition)
{
    // The Apply Curve order: position ascending, then rating descending.
    ListRowStore store(true);
    store.beginUpdate();
    addPlayers(store);
    store.endUpdate();
    store.sortBy(1, SortDirection::Ascending);
    store.sortBy(2, SortDirection::Descending);
    EXPECT_EQ(captions(store), (Strings{"Cole", "Young", "Smith", "Adams", "Baker"}));
}

TEST(ListRowStore, PendingResortOnlyWithAutoSortAndByTheLastSort)
{
    struct Case {
        const char* name;
        bool autoSort;
        bool sortFirst;            // sort before the bracket that adds rows
        int column;
        SortDirection direction;
        Strings expected;
    };
    const Case cases[] = {
        {"no auto sort keeps the order of adding", false, false, 0, SortDirection::Ascending,
         {"Smith", "Adams", "Young", "Baker", "Cole"}},
        {"no auto sort ignores an earlier sort", false, true, 2, SortDirection::Descending,
         {"Smith", "Adams", "Young", "Baker", "Cole"}},
        {"auto sort before any sort: Name ascending", true, false, 0, SortDirection::Ascending,
         {"Adams", "Baker", "Cole", "Smith", "Young"}},
        {"auto sort by the last sort", true, true, 2, SortDirection::Descending,
         {"Smith", "Young", "Cole", "Adams", "Baker"}},
        {"auto sort by the last sort's direction", true, true, 0, SortDirection::Descending,
         {"Young", "Smith", "Cole", "Baker", "Adams"}},
    };
    for (const Case& c : cases) {
        ListRowStore store(c.autoSort);
        if (c.sortFirst) {
            store.addRow("Zed", {"Z", "1"});
            store.sortBy(c.column, c.direction);
            store.clear();
        }
        RecordingObserver observer;
        store.setObserver(&observer);
        store.beginUpdate();
        addPlayers(store);
        EXPECT_EQ(store.cell(0, 0), "Smith") << c.name << ": sorted before the bracket closed";
        store.endUpdate();
        EXPECT_EQ(captions(store), c.expected) << c.name;
        EXPECT_EQ(observer.events, (Strings{"about-reset", "reset"})) << c.name;
    }
}

TEST(ListRowStore, AutoSortReSortsOnlyForInsertions)
{
    ListRowStore store(true);
    store.beginUpdate();
    addPlayers(store);
    store.endUpdate();
    store.sortBy(2, SortDirection::Descending); // Cole Smith Young Adams Baker

    // Writing values into the sort column (as Apply does) must not move rows.
    store.beginUpdate();
    for (int i = 0; i < store.rowCount(); ++i)
        store.setCell(i, 2, std::to_string(i));
    store.deleteRow(0);
    store.endUpdate();
    EXPECT_EQ(captions(store), (Strings{"Smith", "Young", "Adams", "Baker"}));

    // A row added outside a bracket lands in order at once (Smith 50, Baker 4, Adams 3, Young 2).
    store.setCell(0, 2, "50");
    store.sortBy(2, SortDirection::Descending);
    RecordingObserver observer;
    store.setObserver(&observer);
    EXPECT_EQ(store.addRow("New", {"QB", "5"}), 4);
    EXPECT_EQ(captions(store), (Strings{"Smith", "New", "Baker", "Adams", "Young"}));
    EXPECT_EQ(observer.events, (Strings{"about-reset", "reset"}));
}

TEST(ListRowStore, DeletingFirstRowsKeepsTheRestInOrder)
{
    // Emptying a list from the front, mixed with additions, deletions
    // elsewhere, sorts and edits, against a plain vector of the same rows.
    ListRowStore store;
    std::vector<std::pair<std::string, std::int64_t>> expected;
    auto check = [&](const char* when) {
        ASSERT_EQ(store.rowCount(), static_cast<int>(expected.size())) << when;
        for (int i = 0; i < store.rowCount(); ++i) {
            ASSERT_EQ(store.cell(i, 0), expected[static_cast<std::size_t>(i)].first) << when << " row " << i;
            ASSERT_EQ(store.data(i), expected[static_cast<std::size_t>(i)].second) << when << " row " << i;
        }
    };
    for (int i = 0; i < 300; ++i) {
        store.addRow("r" + std::to_string(1000 + i), {std::to_string(i % 7)}, i);
        expected.emplace_back("r" + std::to_string(1000 + i), i);
    }
    for (int round = 0; round < 250; ++round) {
        store.deleteRow(0);
        expected.erase(expected.begin());
        if (round % 50 == 10) {
            store.deleteRow(3);
            expected.erase(expected.begin() + 3);
        }
        if (round % 40 == 5) {
            store.addRow("z" + std::to_string(round), {"0"}, 5000 + round);
            expected.emplace_back("z" + std::to_string(round), 5000 + round);
        }
        if (round % 60 == 30) {
            store.setCell(1, 0, "edited" + std::to_string(round));
            expected[1].first = "edited" + std::to_string(round);
        }
        if (round == 120) {
            store.sortBy(0, SortDirection::Descending);
            std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) {
                return compareTexts(a.first, b.first) > 0;
            });
        }
        check("after a deletion");
    }
    {
        const ListUpdateBracket bracket(store);
        while (store.rowCount() > 0)
            store.deleteRow(0);
    }
    expected.clear();
    check("emptied");
    store.addRow("again", {}, 1);
    expected.emplace_back("again", 1);
    check("refilled");
}

TEST(ListRowStore, CopiesTakeRowsAndSortButNoObserver)
{
    ListRowStore original(true);
    RecordingObserver watching;
    original.setObserver(&watching);
    addPlayers(original);
    original.deleteRow(0); // a deleted first row must not come back in a copy
    original.sortBy(2, SortDirection::Descending);
    watching.events.clear();

    ListRowStore copy(original);
    EXPECT_EQ(captions(copy), captions(original));
    EXPECT_TRUE(copy.autoSort());
    EXPECT_EQ(copy.sortColumn(), 2);
    EXPECT_EQ(copy.sortDirection(), SortDirection::Descending);
    // Changing the copy says nothing to the original's view.
    copy.addRow("Zed", {"K", "99"});
    copy.sortBy(0, SortDirection::Ascending);
    copy.deleteRow(0);
    EXPECT_TRUE(watching.events.empty());
    EXPECT_EQ(original.rowCount(), 4);

    // Assigning into a watched store keeps its observer and announces a reset.
    ListRowStore target;
    RecordingObserver targetView;
    target.setObserver(&targetView);
    target.addRow("old", {});
    targetView.events.clear();
    target = copy;
    EXPECT_EQ(targetView.events, (Strings{"about-reset", "reset"}));
    EXPECT_EQ(captions(target), captions(copy));
    target.setCell(0, 0, "x");
    EXPECT_EQ(targetView.events.back(), "cell 0 0");
    EXPECT_TRUE(watching.events.empty());
}

TEST(ListRowStore, MixedColumnSortIsADeterministicPermutation)
{
    const Strings pool = {"9", "10", "1a", "80", "-3", "2.5", "", " ", "abc", "Abc", "2024-01-01",
                          "2023-12-31 10:00", "9:30", "10:00", "\xC9" "cole", "ecole", "1e5", "5.", "0"};
    std::mt19937 rng(2024);
    std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
    for (int round = 0; round < 40; ++round) {
        const int n = 1 + round * 7;
        Strings texts;
        for (int i = 0; i < n; ++i)
            texts.push_back(pool[pick(rng)] + (round % 2 == 0 ? "" : pool[pick(rng)]));
        for (const SortDirection direction : {SortDirection::Ascending, SortDirection::Descending}) {
            ListRowStore first;
            ListRowStore second;
            for (int i = 0; i < n; ++i) {
                first.addRow(std::to_string(i), {texts[static_cast<std::size_t>(i)]}, i);
                second.addRow(std::to_string(i), {texts[static_cast<std::size_t>(i)]}, i);
            }
            first.sortBy(1, direction);
            second.sortBy(1, direction);
            std::vector<std::int64_t> ids;
            for (int i = 0; i < n; ++i) {
                ASSERT_EQ(first.data(i), second.data(i)) << "round " << round;
                ASSERT_EQ(first.cell(i, 1), texts[static_cast<std::size_t>(first.data(i))]);
                ids.push_back(first.data(i));
            }
            std::sort(ids.begin(), ids.end());
            for (int i = 0; i < n; ++i)
                ASSERT_EQ(ids[static_cast<std::size_t>(i)], i) << "round " << round;
        }
    }
}

TEST(ListRowStore, ConsistentColumnsSortByTheSmartOrder)
{
    // Columns of one kind are totally ordered: every neighbour pair must agree.
    const std::vector<Strings> columns = {
        {"80", "9", "10", "-2", "0", "100", "9", "2040", "07", "7.5"},
        {"0.1", "0.09999999999999999999", "9007199254740993", "0.10000000000000000001", "9007199254740992",
         "0.1", "-0.1", "-0.09999999999999999999"}, // pairs a double cannot tell apart
        {"2024-01-02", "2023-12-31 23:59", "2024-01-01", "2024-01-01 00:00:01", "1999-06-15"},
        {"M\xFCller", "Muller", "Mullet", "smith", "Smith", "\xC9mile", "emile", "Zoe", "zoe", "O'Neil"},
    };
    for (const Strings& column : columns) {
        for (const SortDirection direction : {SortDirection::Ascending, SortDirection::Descending}) {
            ListRowStore store;
            for (const std::string& text : column)
                store.addRow(text, {});
            store.sortBy(0, direction);
            for (int i = 1; i < store.rowCount(); ++i) {
                const int c = compareTexts(store.cell(i - 1, 0), store.cell(i, 0));
                EXPECT_TRUE(direction == SortDirection::Ascending ? c <= 0 : c >= 0)
                    << store.cell(i - 1, 0) << " then " << store.cell(i, 0);
            }
        }
    }
}

TEST(ListRowStore, LargeColumnsOfOneKindSortLikeAReferenceStableSort)
{
    // Big enough for every sorting path, with many ties, runs of texts that
    // share long prefixes, and numbers that a double cannot tell apart.
    std::mt19937 rng(77);
    auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    // Every text starts with a letter, so none reads as a number or a time.
    const std::vector<std::string> prefixes = {"Player ", "Player 1", "Van Der ", "M\xFCller", "Muller", "a", "A", "O'",
                                               "Christopher McAllister", "christopher mcallister", "Stra\xDF" "e"};
    auto text = [&] {
        std::string t = prefixes[static_cast<std::size_t>(pick(static_cast<int>(prefixes.size())))];
        for (int k = pick(4); k > 0; --k)
            t += "aAzZ\xE9\xC9 1"[pick(8)];
        return t;
    };
    auto number = [&] {
        switch (pick(6)) {
        case 0: return std::to_string(pick(100));
        case 1: return "-" + std::to_string(pick(100));
        case 2: return std::string(static_cast<std::size_t>(pick(3)), '0') + std::to_string(pick(20));
        case 3: return std::to_string(pick(3)) + "." + std::to_string(pick(100));
        case 4: return std::string(pick(2) == 0 ? "0.1" : "0.09999999999999999999") + (pick(2) == 0 ? "" : "9");
        default: return std::string("900719925474099") + std::to_string(pick(10)) + std::string(static_cast<std::size_t>(pick(3)), '7');
        }
    };
    auto dateTime = [&] {
        char buffer[80];
        if (pick(4) == 0)
            std::snprintf(buffer, sizeof buffer, "%d:%02d", pick(24), pick(60));
        else
            std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d", 1990 + pick(40), 1 + pick(12), 1 + pick(28),
                          pick(24), pick(60));
        return std::string(buffer);
    };
    struct Kind {
        const char* name;
        std::function<std::string()> make;
    };
    const Kind kinds[] = {{"text", text}, {"number", number}, {"date and time", dateTime}};
    for (const Kind& kind : kinds) {
        const int n = 3000;
        Strings texts;
        for (int i = 0; i < n; ++i)
            texts.push_back(kind.make());
        for (const SortDirection direction : {SortDirection::Ascending, SortDirection::Descending}) {
            ListRowStore store;
            for (int i = 0; i < n; ++i)
                store.addRow("r", {texts[static_cast<std::size_t>(i)]}, i);
            store.sortBy(1, direction);

            std::vector<int> expected(static_cast<std::size_t>(n));
            for (int i = 0; i < n; ++i)
                expected[static_cast<std::size_t>(i)] = i;
            const int sign = direction == SortDirection::Ascending ? 1 : -1;
            std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
                return sign * compareTexts(texts[static_cast<std::size_t>(a)], texts[static_cast<std::size_t>(b)]) < 0;
            });
            for (int i = 0; i < n; ++i)
                ASSERT_EQ(store.data(i), expected[static_cast<std::size_t>(i)])
                    << kind.name << " row " << i << ": " << store.cell(i, 1);
        }
    }
}

} // namespace
} // namespace trivane::logic
