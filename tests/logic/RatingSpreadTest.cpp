/*
 * Checks how ratings are summed up per position group: the nearest-rank rule by itself, the spread
 * of one list of values, and the spreads of all groups of a league. The parts build on each other,
 * since a percentile is the value at its nearest rank among the counted values. The league test
 * runs the same players through several selections, so the change in one group's figures shows
 * which players a selection adds.
 */
#include "logic/RatingSpread.h"

#include "league/Tleague.h"
#include "testing/TempDir.h"
#include "testing/TestLeagues.h"

#include <gtest/gtest.h>

#include <vector>

namespace trivane::logic {
namespace {

TEST(NearestRank, IsTheCeilingOfPTimesNOverAHundredAndNeverZero)
{
    struct Case {
        std::uint32_t n;
        std::array<std::uint32_t, 6> ranks; // of p = 0, 10, 25, 50, 75, 90
    };
    // The rank is p * n / 100 rounded up, and at least 1. For n = 11, p10 gives 1.1, so rank 2;
    // for n = 65436, p90 gives 58892.4, so rank 58893; p = 0 is raised to 1.
    const std::vector<Case> cases{
        {1, {1, 1, 1, 1, 1, 1}},
        {2, {1, 1, 1, 1, 2, 2}},
        {3, {1, 1, 1, 2, 3, 3}},
        {10, {1, 1, 3, 5, 8, 9}},
        {11, {1, 2, 3, 6, 9, 10}},
        {100, {1, 10, 25, 50, 75, 90}},
        {65436, {1, 6544, 16359, 32718, 49077, 58893}},
    };
    const std::array<std::uint32_t, 6> ps{0, 10, 25, 50, 75, 90};
    for (const Case& c : cases)
        for (std::size_t k = 0; k < ps.size(); ++k)
            EXPECT_EQ(nearestRank(ps[k], c.n), c.ranks[k]) << "p" << ps[k] << " of n = " << c.n;
    EXPECT_EQ(nearestRank(100, 7), 7U);
}

// Counts how often each value occurs and reads the spread from the counts, so input order cannot
// matter. Values have to lie in 0 to 255, as the cast would wrap larger ones.
RatingSpread spreadOf(const std::vector<int>& values)
{
    ValueCounts counts;
    for (const int value : values) counts.add(static_cast<std::uint8_t>(value));
    return counts.spread();
}

TEST(RatingSpreads, ArePercentilesByNearestRankAndTheExactMean)
{
    struct Case {
        const char* what;
        std::vector<int> values; // in any order
        RatingSpread spread;     // count, min, p10, p25, median, p75, p90, max, sum
    };
    // No percentile lies between two values: for 10 and 90 the median is rank 1, so 10, and p75 is
    // rank ceil(1.5) = 2, so 90.
    const std::vector<Case> cases{
        {"one value", {42}, {1, 42, 42, 42, 42, 42, 42, 42, 42}},
        {"two values", {90, 10}, {2, 10, 10, 10, 10, 90, 90, 90, 100}},
        {"three values", {30, 10, 20}, {3, 10, 10, 10, 20, 30, 30, 30, 60}},
        {"ten values", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {10, 1, 1, 3, 5, 8, 9, 10, 55}},
        {"eleven values", {11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, {11, 1, 2, 3, 6, 9, 10, 11, 66}},
        {"all equal", {55, 55, 55, 55, 55}, {5, 55, 55, 55, 55, 55, 55, 55, 275}},
        // n = 4: the median is rank 2, the 75th rank 3: ties that straddle them.
        {"ties at the median's boundary", {20, 20, 40, 40}, {4, 20, 20, 20, 20, 40, 40, 40, 120}},
        {"a stored value above 99", {0, 255}, {2, 0, 0, 0, 0, 255, 255, 255, 255}},
    };
    for (const Case& c : cases) EXPECT_EQ(spreadOf(c.values), c.spread) << c.what;

    EXPECT_DOUBLE_EQ(spreadOf({1, 2}).mean(), 1.5);
    EXPECT_DOUBLE_EQ(spreadOf({70, 80, 80, 80, 80, 85, 90}).mean(), 565.0 / 7);
    // An empty list gives the default spread and a mean of 0, not the NaN of 0.0 / 0.
    EXPECT_EQ(spreadOf({}), RatingSpread{});
    EXPECT_EQ(spreadOf({}).mean(), 0.0);
}

TEST(RatingSpreads, EveryGroupInOnePassOverTheKindsChosen)
{
    testing::TempDir dir;
    const testing::LeagueFixture fx = testing::linemenLeague();
    const Tleague league(fx.writeTo(dir.path()).string());
    constexpr int kCenters = 5, kOffensiveLine = 17, kLinebackers = 10, kQuarterbacks = 0;
    constexpr std::size_t kSpeedShown = 0; // SP is the first rating the list shows

    CurveSelection starters;
    starters.UseStarters = true;
    const auto teams = spreadOfGroups(league.Players(), league.PlayerCount(), starters);
    EXPECT_EQ(teams[kCenters].count, 3U); // 100, 102, 110; unlisted 130 is on no list
    EXPECT_EQ(teams[kCenters].ratings[kSpeedShown], (RatingSpread{3, 80, 80, 80, 80, 80, 80, 80, 240}));
    EXPECT_EQ(teams[kOffensiveLine].ratings[kSpeedShown], (RatingSpread{6, 70, 70, 80, 80, 80, 90, 90, 480}));
    EXPECT_EQ(teams[kLinebackers].count, 14U);
    EXPECT_EQ(teams[kQuarterbacks].count, 0U);
    EXPECT_EQ(teams[kQuarterbacks].ratings[kSpeedShown], RatingSpread{});
    for (int group = 0; group < kSpreadGroups; ++group) EXPECT_EQ(teams[static_cast<std::size_t>(group)].group, group);

    CurveSelection withFreeAgents = starters;
    withFreeAgents.UseFreeAgents = true;
    const auto more = spreadOfGroups(league.Players(), league.PlayerCount(), withFreeAgents);
    // The free agent adds an 85: the sum grows from 480 to 565, and p75 moves to rank ceil(5.25) =
    // 6, which is that 85.
    EXPECT_EQ(more[kOffensiveLine].ratings[kSpeedShown], (RatingSpread{7, 70, 70, 80, 80, 85, 90, 90, 565}));

    CurveSelection potential = withFreeAgents;
    potential.UseActual = false;
    const auto potentials = spreadOfGroups(league.Players(), league.PlayerCount(), potential);
    EXPECT_EQ(potentials[kOffensiveLine].ratings[kSpeedShown], (RatingSpread{7, 75, 75, 85, 85, 90, 95, 95, 600}));

    CurveSelection college;
    college.UseCollege = true;
    const auto rookies = spreadOfGroups(league.Players(), league.PlayerCount(), college);
    // One player counts twice, in the combined group here and in his own group 7 below.
    EXPECT_EQ(rookies[kOffensiveLine].ratings[kSpeedShown], (RatingSpread{1, 60, 60, 60, 60, 60, 60, 60, 60}));
    EXPECT_EQ(rookies[7].count, 1U); // the tackle's own group
    EXPECT_EQ(rookies[kCenters].count, 0U);
}

} // namespace
} // namespace trivane::logic
