/*
 * Checks the four curve tables, the columns built from them and MatchCurve against fixed numbers
 * and general rules. The table tests pin single entries, the position test pins which of entries 0
 * to 699 a row reads, and the column tests pin the values that result, so a failure in an early
 * test can explain those in later ones. Small helpers turn a Curve value into the matching
 * function, table or CurveSet column, which lets one loop cover the four curves. The tests share
 * no data, but one of them changes the floating-point rounding mode and has to put it back.
 */
#include "curves/Curves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using trivane::CurveSet;
using trivane::MatchCurve;

// Picks a curve for the helpers below. MatchCurve has no entry because it takes a reference list
// where these four take a minimum and a maximum.
enum class Curve { Straight, Bell, Log, Exp };
// The loops run over this list, not over the enum, so a curve added above stays untested by them
// until it is listed here too.
constexpr Curve kAllCurves[] = {Curve::Straight, Curve::Bell, Curve::Log, Curve::Exp};

const char* name(Curve curve)
{
    switch (curve) {
    case Curve::Straight: return "Straight";
    case Curve::Bell: return "Bell";
    case Curve::Log: return "Log";
    case Curve::Exp: return "Exp";
    }
    // The switch has no default, so a compiler can warn when a new enumerator is not handled; this
    // return serves values outside the enum.
    return "?";
}

// Calls one curve on its own, while column() picks the same curve out of an ApplyCurves result.
// The bounds go in as min then max, although the returned list starts at max.
std::vector<int> run(Curve curve, std::uint16_t n, std::uint8_t min, std::uint8_t max)
{
    switch (curve) {
    case Curve::Straight: return trivane::StraightCurve(n, min, max);
    case Curve::Bell: return trivane::BellCurve(n, min, max);
    case Curve::Log: return trivane::LogCurve(n, min, max);
    case Curve::Exp: return trivane::ExpCurve(n, min, max);
    }
    return {};
}

// The returned reference points into set. A temporary CurveSet may be passed only when the result
// is used up within the same full expression, as ColumnExamples does.
const std::vector<int>& column(const CurveSet& set, Curve curve)
{
    switch (curve) {
    case Curve::Straight: return set.straight;
    case Curve::Bell: return set.bell;
    case Curve::Log: return set.log;
    case Curve::Exp: break;
    }
    return set.exp;
}

// Builds the table afresh and reads entry k; .at() also pins each table's extent.
int tableEntry(Curve curve, std::size_t k)
{
    switch (curve) {
    case Curve::Straight: return trivane::straightTable().at(k);
    case Curve::Bell: return trivane::bellTable().at(k);
    case Curve::Log: return trivane::logTable().at(k);
    case Curve::Exp: break;
    }
    return trivane::expTable().at(k);
}

struct EntryCase {
    Curve curve;
    std::size_t k;
    int value;
};

// Straight is simply 699 - k. Log reaches 0 at entry 696 and -1 from entry 697, yet rows reading
// those entries still come out at Min: even over a range of 255, -255 / 699 = -0.36 rounds to 0.
TEST(CurveTables, CheckValues)
{
    const EntryCase cases[] = {
        {Curve::Straight, 0, 699}, {Curve::Straight, 350, 349}, {Curve::Straight, 699, 0},
        {Curve::Log, 0, 699},   {Curve::Log, 1, 625},   {Curve::Log, 2, 582},   {Curve::Log, 3, 551},
        {Curve::Log, 9, 453},   {Curve::Log, 49, 281},  {Curve::Log, 99, 207},  {Curve::Log, 116, 190},
        {Curve::Log, 117, 189}, {Curve::Log, 199, 133}, {Curve::Log, 349, 73},  {Curve::Log, 499, 35},
        {Curve::Log, 599, 16},  {Curve::Log, 696, 0},   {Curve::Log, 697, -1},  {Curve::Log, 698, -1},
        {Curve::Log, 699, -1},
        {Curve::Exp, 0, 699},   {Curve::Exp, 1, 699},   {Curve::Exp, 50, 698},  {Curve::Exp, 100, 697},
        {Curve::Exp, 200, 693}, {Curve::Exp, 350, 674}, {Curve::Exp, 500, 592}, {Curve::Exp, 582, 468},
        {Curve::Exp, 583, 466}, {Curve::Exp, 600, 425}, {Curve::Exp, 650, 261}, {Curve::Exp, 690, 62},
        {Curve::Exp, 699, 6},   {Curve::Exp, 700, -1},
        // The entries nearest a half, worked out to 50 digits: Log 546 is 25.49998 (a
        // single-precision coefficient tips it to 26), Exp 390 is 661.49904.
        {Curve::Log, 546, 25},  {Curve::Exp, 390, 661},
        // Below the last plateau the bell falls by one per entry; entry 701 is a zero sentinel.
        {Curve::Bell, 500, 214}, {Curve::Bell, 600, 114}, {Curve::Bell, 700, 14}, {Curve::Bell, 701, 0},
    };
    for (const EntryCase& c : cases) {
        EXPECT_EQ(tableEntry(c.curve, c.k), c.value) << name(c.curve) << " entry " << c.k;
    }
}

TEST(CurveTables, BellPlateaus)
{
    // Both ends of a run are inclusive.
    struct Run {
        int value;
        std::size_t first;
        std::size_t last;
    };
    // The runs join without gaps, each 20 lower than the one before, so moving a boundary means
    // editing two neighbouring rows. The 700 at entry 1 is above the scale of 699 but cannot push
    // a value past Max: over a range of 255 it gives 255.36, which rounds to 255.
    const Run runs[] = {
        {700, 1, 1},     {680, 2, 3},     {660, 4, 7},     {640, 8, 14},    {620, 15, 22},
        {600, 23, 35},   {580, 36, 53},   {560, 54, 76},   {540, 77, 103},  {520, 104, 136},
        {500, 137, 172}, {480, 173, 210}, {460, 211, 249}, {440, 250, 288}, {420, 289, 326},
        {400, 327, 362}, {380, 363, 395}, {360, 396, 422}, {340, 423, 445}, {320, 446, 463},
        {300, 464, 476}, {280, 477, 485}, {260, 486, 492}, {240, 493, 496}, {220, 497, 498},
        {200, 499, 499},
    };
    const auto table = trivane::bellTable();
    for (const Run& run : runs) {
        for (std::size_t k = run.first; k <= run.last; ++k) {
            EXPECT_EQ(table.at(k), run.value) << "entry " << k;
        }
    }
}

// Row i of n reads entry i * 699 / (n - 1). Row 1 of 7 falls at 699 / 6 = 116.5 and goes to the
// even 116, where rounding half up would give 117; row 3 falls at 349.5 and goes up to 350. A list
// of one has no n - 1 to divide by and reads entry 0.
TEST(CurvePosition, RoundsHalvesToEven)
{
    struct Case {
        std::uint16_t i;
        std::uint16_t n;
        int position;
    };
    const Case cases[] = {
        {0, 2, 0},       {1, 2, 699},     {1, 3, 350} /* 349.5 */, {1, 4, 233},   {2, 4, 466},
        {1, 7, 116} /* 116.5 */, {5, 7, 582} /* 582.5 */,  {3, 7, 350} /* 349.5 */,
        {0, 1, 0},       {32767, 65535, 350} /* 349.5 */,  {65534, 65535, 699}, {1, 65535, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(trivane::curvePosition(c.i, c.n), c.position) << "row " << c.i << " of " << c.n;
    }
}

// One expected column, top row first, so the values run from max to min even though min is the
// earlier field.
struct ColumnCase {
    std::uint16_t n;
    std::uint8_t min;
    std::uint8_t max;
    Curve curve;
    std::vector<int> values;
};

std::vector<ColumnCase> columnCases()
{
    // The numbers follow from Min + entry * (Max - Min) / 699, rounded. For N = 3 from 90 to 35
    // the middle row reads Straight entry 350, which holds 349: 35 + 349 * 55 / 699 = 62.46 gives
    // 62. With the bounds swapped it is 90 - 27.46 = 62.54, hence 63 and not 62.
    std::vector<ColumnCase> cases = {
        {2, 35, 90, Curve::Straight, {90, 35}}, {2, 35, 90, Curve::Bell, {90, 35}},
        {2, 35, 90, Curve::Log, {90, 35}},      {2, 35, 90, Curve::Exp, {90, 35}},
        {2, 1, 99, Curve::Straight, {99, 1}},   {2, 1, 99, Curve::Bell, {99, 1}},
        {2, 1, 99, Curve::Log, {99, 1}},        {2, 1, 99, Curve::Exp, {99, 2}},
        {3, 35, 90, Curve::Straight, {90, 62, 35}}, {3, 35, 90, Curve::Bell, {90, 66, 35}},
        {3, 35, 90, Curve::Log, {90, 41, 35}},      {3, 35, 90, Curve::Exp, {90, 88, 35}},
        {3, 90, 35, Curve::Straight, {35, 63, 90}}, {3, 90, 35, Curve::Bell, {35, 59, 90}},
        {3, 90, 35, Curve::Log, {35, 84, 90}},      {3, 90, 35, Curve::Exp, {35, 37, 90}},
        {4, 35, 90, Curve::Straight, {90, 72, 53, 35}}, {4, 35, 90, Curve::Bell, {90, 71, 59, 35}},
        {4, 35, 90, Curve::Log, {90, 44, 38, 35}},      {4, 35, 90, Curve::Exp, {90, 89, 84, 35}},
        {5, 35, 90, Curve::Bell, {90, 73, 66, 50, 35}},
        {10, 35, 90, Curve::Bell, {90, 77, 74, 71, 68, 65, 59, 48, 42, 35}},
        {7, 1, 99, Curve::Log, {99, 28, 17, 11, 7, 4, 1}},
        {7, 1, 99, Curve::Exp, {99, 99, 98, 95, 88, 67, 2}},
    };
    // Edge cases whose answer is the same for each curve: no rows, one row, and equal bounds,
    // where the range is 0 and the table entry no longer matters.
    for (Curve curve : kAllCurves) {
        cases.push_back({0, 35, 90, curve, {}});
        // A lone row is the top of the list: it gets Max, even from Bell's bottom-row rule.
        cases.push_back({1, 35, 90, curve, {90}});
        // With the bounds reversed Max is the smaller number, and the lone row still takes it.
        cases.push_back({1, 90, 35, curve, {35}});
        cases.push_back({7, 50, 50, curve, std::vector<int>(7, 50)});
        cases.push_back({10, 0, 0, curve, std::vector<int>(10, 0)});
        cases.push_back({4, 99, 99, curve, std::vector<int>(4, 99)});
    }
    return cases;
}

TEST(Curves, ColumnExamples)
{
    for (const ColumnCase& c : columnCases()) {
        SCOPED_TRACE(std::string(name(c.curve)) + " N=" + std::to_string(c.n) + " Min=" +
                     std::to_string(c.min) + " Max=" + std::to_string(c.max));
        EXPECT_EQ(run(c.curve, c.n, c.min, c.max), c.values);
        // The same column must come from the separate function and from ApplyCurves, so the two
        // ways in cannot drift apart. The temporary CurveSet lives until the comparison is done.
        EXPECT_EQ(column(trivane::ApplyCurves(c.n, c.min, c.max), c.curve), c.values);
    }
}

// Lengths 7 and 3 are used because their rows fall on exact halves, where the rounding mode would
// show. In Log with N = 7, row 1 reads entry 116 (190) and gives 28; rounded upward to entry 117
// (189) it would give 27.
TEST(Curves, IgnoreTheFloatingPointRoundingMode)
{
    const CurveSet reference7 = trivane::ApplyCurves(7, 1, 99);
    const CurveSet reference3 = trivane::ApplyCurves(3, 35, 90);
    const auto log = trivane::logTable();
    const auto exp = trivane::expTable();
    const auto bell = trivane::bellTable();
    const int saved = std::fegetround();
    for (int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        ASSERT_EQ(std::fesetround(mode), 0);
        // Everything under test is computed while the changed mode is in force, including fresh
        // tables, since the copies taken above were built in the normal mode.
        const CurveSet now7 = trivane::ApplyCurves(7, 1, 99);
        const CurveSet now3 = trivane::ApplyCurves(3, 35, 90);
        const bool tablesSame = trivane::logTable() == log && trivane::expTable() == exp &&
                                trivane::bellTable() == bell;
        // Restored before the expectations, so that a failure report or a later test does not run
        // in the changed mode.
        std::fesetround(saved);
        EXPECT_TRUE(tablesSame) << "mode " << mode;
        for (Curve curve : kAllCurves) {
            EXPECT_EQ(column(now7, curve), column(reference7, curve)) << name(curve) << " mode " << mode;
            EXPECT_EQ(column(now3, curve), column(reference3, curve)) << name(curve) << " mode " << mode;
        }
    }
}

TEST(Curves, ListsLongerThanTheTableSpreadOverIt)
{
    // With N - 1 = 1398 = 2 * 699, row 2j reads entry j, as row j does when N = 700.
    for (Curve curve : kAllCurves) {
        const std::vector<int> wide = run(curve, 1399, 1, 99);
        const std::vector<int> exact = run(curve, 700, 1, 99);
        // Fatal, because the loop below indexes wide up to row 2 * 699 = 1398.
        ASSERT_EQ(wide.size(), 1399u);
        for (std::size_t j = 0; j < exact.size(); ++j) {
            ASSERT_EQ(wide[2 * j], exact[j]) << name(curve) << " row " << 2 * j;
        }
    }
    // The largest list: its middle row reads the same entry (349.5 -> 350) as N = 3's middle row.
    const CurveSet largest = trivane::ApplyCurves(65535, 35, 90);
    const CurveSet three = trivane::ApplyCurves(3, 35, 90);
    for (Curve curve : kAllCurves) {
        const std::vector<int>& values = column(largest, curve);
        ASSERT_EQ(values.size(), 65535u) << name(curve);
        EXPECT_EQ(values[32767], column(three, curve)[1]) << name(curve);
        EXPECT_EQ(values.front(), 90) << name(curve);
        // Holds for Exp too because the range is only 55: its last entry adds 6 * 55 / 699 = 0.47,
        // which rounds away. A wider range here would need a different expectation for Exp.
        EXPECT_EQ(values.back(), 35) << name(curve);
    }
}

// Every value within the bounds; the top row gets Max; the bottom row gets Min, except that
// Exp's bottom row reads entry 699 (6 of 699) and may sit a little towards Max; Straight, Log
// and Exp move steadily from Max towards Min.
testing::AssertionResult curveHolds(Curve curve, std::uint16_t n, std::uint8_t min, std::uint8_t max)
{
    const std::vector<int> values = run(curve, n, min, max);
    if (values.size() != n) {
        return testing::AssertionFailure() << values.size() << " values";
    }
    // Min may be larger than Max, so the bounds are ordered first. The explicit int keeps the
    // later subtraction and comparisons in one type.
    const int lo = std::min<int>(min, max);
    const int hi = std::max<int>(min, max);
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i] < lo || values[i] > hi) {
            return testing::AssertionFailure() << "row " << i << " = " << values[i] << " out of bounds";
        }
    }
    // An empty column has no front() or back() to read, so it must leave before the checks below.
    if (n == 0) {
        return testing::AssertionSuccess();
    }
    if (values.front() != max) {
        return testing::AssertionFailure() << "top row = " << values.front();
    }
    if (n >= 2) {
        const int span = hi - lo;
        const int drift = std::abs(values.back() - min);
        // Integer form of 6 * span / 699 rounded to nearest. Span 58 gives (348 + 349) / 699 = 0,
        // span 59 gives (354 + 349) / 699 = 1, and the widest, 255, gives 2. It is an upper limit;
        // ExpBottomRowSitsAboveMinOnlyForWideRanges pins exact values.
        const int allowed = curve == Curve::Exp ? (6 * span + 349) / 699 : 0;
        if (drift > allowed) {
            return testing::AssertionFailure() << "bottom row = " << values.back();
        }
    }
    // Bell is left out because its table is not monotone: entry 499 holds 200 and entry 500 holds
    // 214, so a long column can rise there.
    if (curve != Curve::Bell) {
        for (std::size_t i = 1; i < values.size(); ++i) {
            // Equal neighbours pass, as they must when rows outnumber the distinct values between
            // the bounds.
            const bool wrongWay = max >= min ? values[i] > values[i - 1] : values[i] < values[i - 1];
            if (wrongWay) {
                return testing::AssertionFailure() << "row " << i << " moves away from Min";
            }
        }
    }
    return testing::AssertionSuccess();
}

TEST(Curves, HoldTheirShapeForEveryLengthAndBounds)
{
    std::vector<std::uint16_t> lengths;
    for (std::uint16_t n = 0; n <= 64; ++n) {
        lengths.push_back(n);
    }
    // Lengths 698 to 701 surround 700, where each row has an entry of its own; 1399 gives two
    // steps per entry, and 65535 is the largest value the type holds.
    for (int n : {97, 128, 233, 350, 466, 698, 699, 700, 701, 1000, 1398, 1399, 4096, 65535}) {
        lengths.push_back(static_cast<std::uint16_t>(n));
    }
    // Used for both min and max, so reversed and equal bounds are covered as well as the ends of
    // the byte range.
    const std::uint8_t bounds[] = {0, 1, 35, 90, 99, 255};
    for (std::uint16_t n : lengths) {
        for (std::uint8_t min : bounds) {
            for (std::uint8_t max : bounds) {
                for (Curve curve : kAllCurves) {
                    // A fatal assertion stops at the first bad combination out of more than eleven
                    // thousand. The bounds are printed through int because a uint8_t would appear
                    // as a character.
                    ASSERT_TRUE(curveHolds(curve, n, min, max))
                        << name(curve) << " N=" << n << " Min=" << int{min} << " Max=" << int{max};
                }
            }
        }
    }
}

TEST(Curves, ExpBottomRowSitsAboveMinOnlyForWideRanges)
{
    struct Case {
        std::uint8_t min;
        std::uint8_t max;
        int bottom;
    };
    // Entry 699 holds 6: the bottom row moves off Min once 6 * span / 699 reaches a half.
    const Case cases[] = {{35, 90, 35}, {1, 59, 1}, {1, 60, 2}, {1, 99, 2}, {99, 1, 98}, {0, 255, 2}};
    // The length 12 has no bearing on the result: with two or more rows the last one reads entry
    // 699. With bounds 99 and 1 the drift goes down instead, 99 - 0.84 giving 98.
    for (const Case& c : cases) {
        EXPECT_EQ(trivane::ExpCurve(12, c.min, c.max).back(), c.bottom)
            << "Min=" << int{c.min} << " Max=" << int{c.max};
    }
}

}  // namespace

// With M reference values sorted highest first, row i takes index floor((2i + 1) * M / (2N)), the
// middle of its share. When N = M this is i itself, so the result is just the sorted reference.
TEST(MatchCurve, TakesTheReferenceValueAtTheMiddleOfEachRowsShareOfTheRanks)
{
    struct Case {
        const char* what;
        std::uint16_t N;
        std::vector<std::uint8_t> reference; // in any order
        std::vector<int> rows;
    };
    const std::vector<Case> cases{
        {"N = M: the reference sorted highest first", 4, {20, 80, 50, 60}, {80, 60, 50, 20}},
        // M = 6, N = 3: indexes floor(6/6) = 1, floor(18/6) = 3, floor(30/6) = 5.
        {"N < M: every other rank", 3, {10, 20, 30, 40, 50, 60}, {50, 30, 10}},
        // M = 2, N = 5: indexes floor((2i+1)*2/10) = 0, 0, 1, 1, 1.
        {"N > M: ranks repeated in order", 5, {90, 40}, {90, 90, 40, 40, 40}},
        {"M = 1: every row the one value", 3, {77}, {77, 77, 77}},
        // M = 5, N = 1: index floor(5/2) = 2, the median.
        {"N = 1: the middle rank", 1, {1, 9, 5, 3, 7}, {5}},
        {"ties kept", 4, {50, 50, 50, 10}, {50, 50, 50, 10}},
        {"N = 0", 0, {1, 2}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(MatchCurve(c.N, c.reference), c.rows) << c.what;
}

// Short lists need not reach the extremes. With N = 7 the first index is floor(100 / 14) = 7,
// value 92, and the last is floor(1300 / 14) = 92, value 7; that is why the exact ends are checked
// only from N = 100.
TEST(MatchCurve, KeepsTheReferenceSpreadAtAnyLength)
{
    // 0..99 once each: a list of any length takes values from across the
    // whole range, highest first, never out of it.
    std::vector<std::uint8_t> reference(100);
    for (std::size_t k = 0; k < reference.size(); ++k) reference[k] = static_cast<std::uint8_t>(k);
    for (const std::uint16_t N : {std::uint16_t{1}, std::uint16_t{7}, std::uint16_t{100}, std::uint16_t{999},
                                  std::uint16_t{65535}}) {
        const std::vector<int> rows = MatchCurve(N, reference);
        ASSERT_EQ(rows.size(), N);
        // Sorted when read backwards means never rising from top to bottom, so checking front()
        // and back() afterwards bounds the whole list.
        EXPECT_TRUE(std::is_sorted(rows.rbegin(), rows.rend())) << N;
        EXPECT_LE(rows.front(), 99);
        EXPECT_GE(rows.back(), 0);
        if (N >= 100) {
            EXPECT_EQ(rows.front(), 99) << N;
            EXPECT_EQ(rows.back(), 0) << N;
        }
    }
}
