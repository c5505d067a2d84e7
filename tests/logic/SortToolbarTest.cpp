/*
 * Checks how a toolbar of sort and rating buttons reorders a player list and which buttons stay
 * down afterwards. Each case fills a small store with rows, sends clicks by tag, then reads back
 * the name order, the sums and the down buttons. A click first changes the button state by group,
 * and then a handler sorts or sums the rows and releases the buttons of the other kind. The tests
 * take these two stages together, the click alone, and the rating handler alone as after a refill.
 */
#include "logic/SortToolbar.h"

#include "logic/PlayerBrowser.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace trivane;
using namespace trivane::logic;

// Tags are the toolbar's button numbers and must match it: 1 to 4 are the sort buttons that share
// one group, and the rating buttons follow from 5.
constexpr int kName = 1, kNumber = 2, kPos = 3, kYears = 4;
constexpr int kSP = 5, kAC = 6, kAG = 7, kST = 8, kDI = 12;

struct SampleRow {
    const char* name;
    std::uint8_t number;
    std::uint8_t position;
    std::uint8_t years;
    std::uint8_t sp;
    std::uint8_t ac;
};

// Rows as a fill adds them: numbers that sort wrongly as text (80, 9, 10),
// SP and AC chosen so SP alone, AC alone and SP + AC give three different orders.
ListRowStore sampleRows()
{
    // Dee Dunn's 255 sorts as 0, so she comes ahead of 9 in the number order. Changing any value
    // here shifts the orders and sums expected below.
    const SampleRow samples[] = {
        {"Cole Adams", 80, 4, 3, 50, 90},  // SP+AC 140
        {"Abe Brown", 9, 0, 12, 95, 20},   // 115
        {"Bo Carter", 10, 10, 1, 60, 70},  // 130
        {"Dee Dunn", 255, 13, 7, 40, 99},  // 139
    };
    ListRowStore rows;
    std::uint32_t counter = 0;
    std::uint16_t id = 100;
    for (const SampleRow& s : samples) {
        TPlayer p;
        p.Id = id++;
        p.Name = s.name;
        p.Position = s.position;
        p.Years = s.years;
        // The flat 30 goes in first so that SP and AC can replace it below; the ST case counts on
        // what remains, such as 50 + 90 + 30 = 170 for Cole Adams.
        for (int i = 1; i <= 8; ++i) p.Actual[i] = 30;
        p.Actual[kSpeed] = s.sp;
        p.Actual[kAcceleration] = s.ac;
        AddPlayerRow(rows, p, counter, s.number, RatingMode::Actual);
    }
    return rows;
}

// Reads the names from the top row down, so comparing the result checks the order as well as the
// content.
std::vector<std::string> names(const ListRowStore& rows)
{
    std::vector<std::string> out;
    for (int r = 0; r < rows.rowCount(); ++r) out.push_back(rows.cell(r, PlayerColumn::Name));
    return out;
}

// The sums come back as the cells' text, so a cleared sum is expected as "0" and not as an empty
// string.
std::vector<std::string> sums(const ListRowStore& rows)
{
    std::vector<std::string> out;
    for (int r = 0; r < rows.rowCount(); ++r) out.push_back(rows.cell(r, PlayerColumn::Sum));
    return out;
}

// Walks the tags upward, so the result is ascending whatever the click order was, and expected
// lists must be written ascending too.
std::vector<int> downTags(const SortToolbar& bar)
{
    std::vector<int> out;
    for (int t = 1; t <= SortToolbar::kButtonCount; ++t)
        if (bar.isDown(t)) out.push_back(t);
    return out;
}

// The order sampleRows adds its rows in, which the list must return to once no button is down.
const std::vector<std::string> kAdded{"Cole Adams", "Abe Brown", "Bo Carter", "Dee Dunn"};

TEST(SortToolbar, ClickFollowsTheGroups)
{
    struct Case {
        std::vector<int> clicks;
        std::vector<int> down;
    };
    const Case cases[] = {
        {{kName}, {kName}},
        {{kName, kName}, {}},               // clicking the down button releases it
        {{kName, kNumber}, {kNumber}},      // the sort buttons share one group
        {{kNumber, kPos, kYears}, {kYears}},
        {{kSP, kAC, kDI}, {kSP, kAC, kDI}}, // each rating toggles on its own
        {{kSP, kAC, kSP}, {kAC}},
        {{kName, kSP}, {kName, kSP}},       // groups alone never cross kinds
        {{0, 13, -1}, {}},                  // not buttons
    };
    for (const Case& c : cases) {
        SortToolbar bar;
        // This click is given no rows, so no handler runs: Name and SP can both stay down here,
        // while clickAndHandle leaves just SP down after the same two clicks.
        for (int tag : c.clicks) bar.click(tag);
        EXPECT_EQ(downTags(bar), c.down) << "after " << c.clicks.size() << " clicks";
    }
}

TEST(SortToolbar, SortButtonsSortAscendingAndReleaseRestoresOrder)
{
    struct Case {
        std::vector<int> clicks;
        std::vector<std::string> order;
        std::vector<int> down;
    };
    // Releasing a button brings back the order of adding, not the order of the sort before it:
    // Name, Years, Years ends at kAdded, not at the order by name.
    const Case cases[] = {
        {{kNumber}, {"Dee Dunn", "Abe Brown", "Bo Carter", "Cole Adams"}, {kNumber}}, // 0 9 10 80
        {{kName}, {"Abe Brown", "Bo Carter", "Cole Adams", "Dee Dunn"}, {kName}},
        {{kNumber, kName}, {"Abe Brown", "Bo Carter", "Cole Adams", "Dee Dunn"}, {kName}},
        {{kPos}, {"Dee Dunn", "Bo Carter", "Abe Brown", "Cole Adams"}, {kPos}}, // K LB QB WR as text
        {{kYears}, {"Bo Carter", "Cole Adams", "Dee Dunn", "Abe Brown"}, {kYears}}, // 1 3 7 12
        {{kNumber, kNumber}, kAdded, {}},
        {{kName, kYears, kYears}, kAdded, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "first click " << c.clicks.front() << ", " << c.clicks.size() << " clicks");
        ListRowStore rows = sampleRows();
        SortToolbar bar;
        // One store and one toolbar serve all the clicks of a case, so each click starts from the
        // order and buttons the previous one left.
        for (int tag : c.clicks) bar.clickAndHandle(tag, rows);
        EXPECT_EQ(names(rows), c.order);
        EXPECT_EQ(downTags(bar), c.down);
    }
}

TEST(SortToolbar, RatingButtonsSumAndSortHighestFirst)
{
    struct Case {
        std::vector<int> clicks;
        std::vector<std::string> order;
        std::vector<std::string> sums;
        std::vector<int> down;
    };
    // The sum covers just the ratings still down. After SP, AC, SP the AC values alone remain, 99,
    // 90, 70 and 20, and releasing AC as well brings back zeros and the order of adding.
    const Case cases[] = {
        {{kSP}, {"Abe Brown", "Bo Carter", "Cole Adams", "Dee Dunn"}, {"95", "60", "50", "40"}, {kSP}},
        {{kName, kSP}, {"Abe Brown", "Bo Carter", "Cole Adams", "Dee Dunn"}, {"95", "60", "50", "40"}, {kSP}},
        {{kSP, kAC},
         {"Cole Adams", "Dee Dunn", "Bo Carter", "Abe Brown"},
         {"140", "139", "130", "115"},
         {kSP, kAC}},
        {{kSP, kAC, kSP}, {"Dee Dunn", "Cole Adams", "Bo Carter", "Abe Brown"}, {"99", "90", "70", "20"}, {kAC}},
        {{kSP, kAC, kSP, kAC}, kAdded, {"0", "0", "0", "0"}, {}},
        // Three ratings: every other rating is 30, so ST adds 30 to each SP + AC.
        {{kSP, kAC, kST},
         {"Cole Adams", "Dee Dunn", "Bo Carter", "Abe Brown"},
         {"170", "169", "160", "145"},
         {kSP, kAC, kST}},
        // A sort button releases every rating and zeroes the sums.
        {{kSP, kAC, kName}, {"Abe Brown", "Bo Carter", "Cole Adams", "Dee Dunn"}, {"0", "0", "0", "0"}, {kName}},
        {{kAG, kYears, kYears}, kAdded, {"0", "0", "0", "0"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.clicks.size() << " clicks, first " << c.clicks.front());
        ListRowStore rows = sampleRows();
        SortToolbar bar;
        for (int tag : c.clicks) bar.clickAndHandle(tag, rows);
        EXPECT_EQ(names(rows), c.order);
        EXPECT_EQ(sums(rows), c.sums);
        EXPECT_EQ(downTags(bar), c.down);
    }
}

TEST(SortToolbar, RatingHandlerAfterARefillReleasesSortButtons)
{
    // What a team change does: the refilled rows come in the order of adding,
    // then the rating handler runs without any click.
    ListRowStore rows = sampleRows();
    SortToolbar bar;
    // setDown changes the button without touching the rows, so the handler meets a Name button
    // that is down over rows still in the order of adding.
    bar.setDown(kName, true);
    bar.SpeedButton5Click(rows);
    EXPECT_EQ(names(rows), kAdded);
    EXPECT_TRUE(downTags(bar).empty());

    // With a rating down, the same handler sorts by it: AC gives 99, 90, 70, 20.
    bar.setDown(kAC, true);
    bar.SpeedButton5Click(rows);
    EXPECT_EQ(names(rows), (std::vector<std::string>{"Dee Dunn", "Cole Adams", "Bo Carter", "Abe Brown"}));
    EXPECT_EQ(downTags(bar), std::vector<int>{kAC});
}

TEST(SortToolbar, EmptyListOnlyReleasesButtons)
{
    ListRowStore rows;
    SortToolbar bar;
    bar.setDown(kSP, true);
    bar.setDown(kAC, true);
    // The handler must release the other kind of button even with no rows to sort, here SP and AC
    // for Name, then Name for ST.
    bar.clickAndHandle(kName, rows);
    EXPECT_EQ(downTags(bar), std::vector<int>{kName});
    bar.clickAndHandle(kST, rows);
    EXPECT_EQ(downTags(bar), std::vector<int>{kST});
    EXPECT_EQ(rows.rowCount(), 0);
}

TEST(SortToolbar, SumsUseTheRatingsTheListShows)
{
    TPlayer p;
    p.Id = 100;
    p.Name = "Al Bee";
    // The two values differ so that the sum shows its source: 90 from Potential, where reading
    // Actual would give 40.
    p.Actual[kSpeed] = 40;
    p.Potential[kSpeed] = 90;
    ListRowStore rows;
    std::uint32_t counter = 0;
    AddPlayerRow(rows, p, counter, 1, RatingMode::Potential);
    SortToolbar bar;
    bar.clickAndHandle(kSP, rows);
    EXPECT_EQ(rows.cell(0, PlayerColumn::Sum), "90");
}

} // namespace
