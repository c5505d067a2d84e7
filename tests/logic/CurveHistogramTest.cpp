/*
 * Checks the bar counts drawn from a curve list against counts made separately in the test. A
 * league is written to disk, opened and filled into a session; the histogram is then read before
 * an Apply, after several Applies and after a clear. Expected curve values come straight from
 * ApplyCurves, so a mistake in the session's cells or in the counting shows up.
 */
#include "logic/CurveHistogram.h"

#include "curves/Curves.h"
#include "league/Tleague.h"
#include "testing/CurveFill.h"
#include "testing/LeagueFixture.h"
#include "testing/TempDir.h"
#include "testing/TestLeagues.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace trivane::logic {
namespace {

// Values must not be negative: only the top is folded, and -1 would index far outside the array.
Histogram countedByHand(const std::vector<int>& values)
{
    Histogram h{};
    for (const int v : values) h[static_cast<std::size_t>(v > 99 ? 99 : v)] += 1;
    return h;
}

TEST(CurveHistogram, CountsValuesAndFoldsTheTopIntoNinetyNine)
{
    const std::vector<int> values{0, 0, 1, 50, 98, 99, 100, 255};
    const Histogram h = countValues(values);
    EXPECT_EQ(h[0], 2);
    EXPECT_EQ(h[1], 1);
    EXPECT_EQ(h[50], 1);
    EXPECT_EQ(h[98], 1);
    // 99, 100 and 255 share the top bar.
    EXPECT_EQ(h[99], 3);
    // The bars add up to the eight inputs, so no value is dropped or counted twice.
    EXPECT_EQ(std::accumulate(h.begin(), h.end(), 0), static_cast<int>(values.size()));
    EXPECT_EQ(countValues({}), Histogram{});
}

// The chart's counts come from the very cells Apply wrote, over every listed row.
TEST(CurveHistogram, MatchesTheCurveValuesAndTheListedRatings)
{
    testing::TempDir dir;
    testing::LeagueFixture fx = testing::linemenLeague();
    // A stored rating above the two-digit range still has a bar: the top one.
    fx.players[103 - 100].Actual[kSpeed] = 140;
    // The 140 has to be in the fixture before this call, because the league is read from the file
    // written here.
    const auto lge = fx.writeTo(dir.path());
    Tleague league(lge.string());

    CurveSelection selection;
    selection.UseStarters = selection.UseFreeAgents = selection.UseCollege = true;
    selection.PositionGroup = 17; // the eight linemen
    selection.RatingIndex = kSpeed;

    ListRowStore rows(true);
    CurveSession session(rows);
    testing::fillCurveList(session, league, selection);
    ASSERT_EQ(session.curveCount(), 8);

    // Before Apply every curve cell holds 0.
    const CurveHistogram listed = curveHistogram(session);
    // Player 103 is counted as 140 by the hand count too, which folds it into bar 99; the other
    // seven linemen keep their own bars.
    EXPECT_EQ(listed.current, countedByHand({140, 80, 80, 80, 80, 70, 85, 60}));
    for (int k = 0; k < kBoundedCurveKinds; ++k) EXPECT_EQ(listed.of(static_cast<CurveKind>(k))[0], 8);
    // Match counts nobody until an Apply fills it from a reference.
    EXPECT_FALSE(listed.matched);
    EXPECT_EQ(listed.of(CurveKind::Match), Histogram{});

    // Besides a usual range, this takes a minimum above the maximum and a range of one value. The
    // numeric apply gets these bounds directly, with no text to parse.
    for (const auto& [min, max] : {std::pair{30, 90}, std::pair{99, 0}, std::pair{55, 55}}) {
        session.apply(static_cast<std::uint8_t>(min), static_cast<std::uint8_t>(max));
        const CurveSet expected = ApplyCurves(8, static_cast<std::uint8_t>(min), static_cast<std::uint8_t>(max));
        const CurveHistogram h = curveHistogram(session);
        EXPECT_EQ(h.of(CurveKind::Straight), countedByHand(expected.straight)) << min << ".." << max;
        EXPECT_EQ(h.of(CurveKind::Bell), countedByHand(expected.bell)) << min << ".." << max;
        EXPECT_EQ(h.of(CurveKind::Log), countedByHand(expected.log)) << min << ".." << max;
        EXPECT_EQ(h.of(CurveKind::Exp), countedByHand(expected.exp)) << min << ".." << max;
        EXPECT_EQ(h.current, listed.current) << "Apply changes no rating";
    }

    session.clear();
    const CurveHistogram empty = curveHistogram(session);
    EXPECT_EQ(empty.current, Histogram{});
    EXPECT_EQ(empty.of(CurveKind::Exp), Histogram{});
}

} // namespace
} // namespace trivane::logic
