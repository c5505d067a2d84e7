/*
 * Checks the rating overview: the table with one row per rating and the heat map of medians by
 * position. Both start from the group spreads of a league read from disk, one choice of players
 * giving this side and another giving the optional other side. Passing a null other side yields
 * the plain form, passing a second set of spreads yields the compared form with differences.
 * Expected figures follow from the few linemen in the fixture, so a change to that fixture changes
 * them.
 */
#include "logic/RatingOverview.h"

#include "league/Tleague.h"
#include "logic/ListRowStore.h"
#include "testing/TempDir.h"
#include "testing/TestLeagues.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace trivane::logic {
namespace {

constexpr int kCenters = 5, kTackles = 7, kOffensiveLine = 17, kKickers = 13;
constexpr std::size_t kShownSpeed = 0;

std::vector<std::string> captions(bool compared)
{
    std::vector<std::string> names;
    for (const OverviewColumn& column : overviewColumns(compared)) names.push_back(column.caption);
    return names;
}

// Reads one cell past the 20 compared columns, because the row's place in the list follows them;
// it fits only rows filled with another side.
std::vector<std::string> rowTexts(const ListRowStore& rows, int row)
{
    std::vector<std::string> cells;
    for (int c = 0; c < static_cast<int>(overviewColumns(true).size()) + 1; ++c) cells.push_back(rows.cell(row, c));
    return cells;
}

// Member order matters: dir is built first, then the league is written into it and opened.
struct Linemen {
    testing::TempDir dir;
    Tleague league{testing::linemenLeague().writeTo(dir.path()).string()};
};

CurveSelection starters()
{
    CurveSelection kinds;
    kinds.UseStarters = true;
    return kinds;
}

TEST(OverviewTable, ListsEachFigureAndBesideItTheOthersWithTheMediansDifference)
{
    EXPECT_EQ(captions(false), (std::vector<std::string>{"Rating", "Count", "Min", "P10", "P25", "Median", "P75",
                                                         "P90", "Max", "Mean"}));
    EXPECT_EQ(captions(true),
              (std::vector<std::string>{"Rating", "Count", "Other count", "Min", "Other min", "P10", "Other P10", "P25",
                                        "Other P25", "Median", "Other median", "Median diff", "P75", "Other P75",
                                        "P90", "Other P90", "Max", "Other max", "Mean", "Other mean"}));

    Linemen l;
    const GroupSpreads own = spreadsOf(l.league, starters());
    CurveSelection withCollege = starters();
    withCollege.UseCollege = true;
    const GroupSpreads more = spreadsOf(l.league, withCollege);

    ListRowStore rows;
    // Alone: the rostered linemen's speeds 80 80 80 80 70 90.
    ASSERT_EQ(fillOverviewRows(rows, own[kOffensiveLine], nullptr), kRatingCount);
    EXPECT_EQ(rows.row(0).caption, "SP");
    // Sorted speeds are 70 80 80 80 80 90. P10 takes rank ceil(0.6) = 1, so 70; P25 at rank 2, the
    // median at rank 3 and P75 at rank 5 give 80; P90 takes rank ceil(5.4) = 6, so 90.
    EXPECT_EQ(rows.row(0).subItems,
              (std::vector<std::string>{"6", "70", "70", "80", "80", "80", "90", "90", "80.00", "1"}));
    for (int row = 0; row < kRatingCount; ++row) {
        EXPECT_EQ(rows.data(row), kDisplayRatingOrder[static_cast<std::size_t>(row)]);
        EXPECT_EQ(rows.cell(row, 10), std::to_string(row + 1)) << "the place in the list's order, after the columns";
        EXPECT_TRUE(rows.cellAt(row, 1).isNumber()) << "a sort orders counts as numbers";
    }

    // Beside the linemen with the college tackle (60): the same group of another choice.
    ASSERT_EQ(fillOverviewRows(rows, own[kOffensiveLine], &more[kOffensiveLine]), kRatingCount);
    // With 60 added, seven values sum to 540, so the other mean is 77.14; P25 takes rank 2 of 60
    // 70 80 80 80 80 90, which is 70.
    EXPECT_EQ(rowTexts(rows, 0),
              (std::vector<std::string>{"SP", "6", "7", "70", "60", "70", "60", "80", "70", "80", "80", "0", "80",
                                        "80", "90", "90", "90", "90", "80.00", "77.14", "1"}));

    struct Case {
        const char* what;
        const GroupSpread& own;
        const GroupSpread* other;
        std::vector<std::string> speedRow; // empty: no rows
    };
    const GroupSpread none{};
    // A side without players leaves its figures blank, and the median difference too; with both
    // sides empty there are no rows at all.
    const std::vector<Case> cases{
        {"neither has a player", own[kKickers], nullptr, {}},
        {"neither has a player, compared", own[kKickers], &more[kKickers], {}},
        {"this side has none", none, &own[kTackles],
         {"SP", "", "1", "", "90", "", "90", "", "90", "", "90", "", "", "90", "", "90", "", "90", "", "90.00", "1"}},
        {"the other has none", own[kCenters], &none,
         {"SP", "3", "", "80", "", "80", "", "80", "", "80", "", "", "80", "", "80", "", "80", "", "80.00", "", "1"}},
    };
    for (const Case& c : cases) {
        const int count = fillOverviewRows(rows, c.own, c.other);
        EXPECT_EQ(count, c.speedRow.empty() ? 0 : kRatingCount) << c.what;
        // All fills share one store, so this also shows that a fill replaces the rows of the one
        // before.
        EXPECT_EQ(rows.rowCount(), count) << c.what;
        if (count > 0) {
            EXPECT_EQ(rowTexts(rows, 0), c.speedRow) << c.what;
        }
    }
}

TEST(OverviewTable, MeansHaveTwoDecimalsAndDifferencesTheirSign)
{
    struct Case {
        double mean;
        const char* text;
    };
    for (const Case& c : std::vector<Case>{{80.0, "80.00"}, {565.0 / 7, "80.71"}, {2.0 / 3, "0.67"}, {99.0, "99.00"},
                                           {0.0, "0.00"}, {255.0, "255.00"}})
        EXPECT_EQ(meanText(c.mean), c.text) << c.mean;
    EXPECT_EQ(signedText(3), "+3");
    EXPECT_EQ(signedText(-3), "-3");
    EXPECT_EQ(signedText(0), "0");
}

TEST(OverviewHeatMap, IsEachPositionsMedianOrItsDifferenceWhereBothSidesHavePlayers)
{
    Linemen l;
    const GroupSpreads own = spreadsOf(l.league, starters());
    const HeatCells medians = heatMapCells(own, nullptr);
    EXPECT_EQ(medians[kCenters][kShownSpeed], 80);
    EXPECT_EQ(medians[kTackles][kShownSpeed], 90);
    // A group without players has an empty cell, which is kept apart from a median of 0.
    EXPECT_EQ(medians[kKickers][kShownSpeed], std::nullopt);

    CurveSelection college;
    college.UseCollege = true;
    const GroupSpreads rookies = spreadsOf(l.league, college); // the college tackle alone, at 60
    // The second argument is subtracted from the first: 90 - 60 = 30 here, and -30 once they
    // change places.
    const HeatCells differences = heatMapCells(own, &rookies);
    EXPECT_EQ(differences[kTackles][kShownSpeed], 90 - 60);
    EXPECT_EQ(differences[kCenters][kShownSpeed], std::nullopt) << "no centre in college";
    const HeatCells reversed = heatMapCells(rookies, &own);
    EXPECT_EQ(reversed[kTackles][kShownSpeed], 60 - 90);

    // The figures of the other rating columns come from their own rating.
    for (std::size_t shown = 0; shown < kDisplayRatingOrder.size(); ++shown)
        EXPECT_EQ(medians[kTackles][shown], own[kTackles].ratings[shown].median);
    // Turns a rating index into its displayed column; 0 is no rating and gives -1.
    EXPECT_EQ(shownRatingColumn(kSpeed), 0);
    EXPECT_EQ(shownRatingColumn(kDiscipline), 7);
    EXPECT_EQ(shownRatingColumn(0), -1);
}

} // namespace
} // namespace trivane::logic
