#pragma once

// The ratings overview without its window: the table of one group's eight
// ratings (this league's spread, and beside each figure the reference's
// when one is compared), and the heat map of every single position by
// rating, each cell a median or, compared, this league's median minus the
// reference's. The window shows these, and exports the table as it shows it.

#include "league/PlayerDatabase.h"
#include "league/PlayerRecords.h"
#include "league/Tleague.h"
#include "logic/CurveSelection.h"
#include "logic/ListRowStore.h"
#include "logic/RatingSpread.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trivane::logic {

class Reference;

// Every group's spread for one choice of kinds and Actual or Potential.
using GroupSpreads = std::array<GroupSpread, kSpreadGroups>;

// The spreads of a league's own players, and of a reference's.
GroupSpreads spreadsOf(const Tleague& league, const CurveSelection& kinds);
GroupSpreads spreadsOf(const Reference& reference, const CurveSelection& kinds);

// The figures of a spread, in the table's (and `trivane-cli summary`'s) order.
enum class SpreadFigure : int { Count, Min, P10, P25, Median, P75, P90, Max, Mean };
inline constexpr int kSpreadFigures = 9;

// "Count", "Min", "P10", "P25", "Median", "P75", "P90", "Max", "Mean".
std::string_view spreadFigureCaption(SpreadFigure figure) noexcept;
// "count", "min", "p10", "p25", "median", "p75", "p90", "max", "mean".
std::string_view spreadFigureKey(SpreadFigure figure) noexcept;
// A figure other than Count and Mean: the value it names.
std::uint8_t spreadValue(const RatingSpread& spread, SpreadFigure figure) noexcept;

// The mean as the table shows it: two decimals ("80.00", "82.14").
std::string meanText(double mean);
// A difference with its sign: "+3", "-3", "0".
std::string signedText(int difference);

// One column of the overview table. Column 0 is the rating ("SP"); after it
// each figure of this league, followed, when a reference is compared, by
// the reference's, and after the medians their difference.
struct OverviewColumn {
    enum class Side { Rating, Own, Other, Difference };
    std::string caption;
    Side side = Side::Rating;
    SpreadFigure figure = SpreadFigure::Count;
};
std::vector<OverviewColumn> overviewColumns(bool compared);

// Replaces `rows` with one row per rating in the list's order (SP AC AG ST
// HA EN IN DI), each row's data its rating index (1..8), inside one update
// bracket: the figures of `own`, and with `other` the reference's and the
// medians' difference. Numbers are number cells; a mean and a difference
// are texts that read as numbers, so a sort orders them by value. A side
// with no players leaves its cells empty, and so does the difference. After
// the columns one cell more: the rating's place in the list's order (1..8),
// by which a sort puts the rows back in that order. No rows when neither
// side has a player. Returns the number of rows.
int fillOverviewRows(ListRowStore& rows, const GroupSpread& own, const GroupSpread* other);

// The heat map: the 15 single positions (QB .. P, codes 0..14) by the
// eight ratings in the list's order. A cell is the median of the position's
// rating, or, with `other`, this league's median minus the reference's;
// nothing where a side it needs has no player of that position.
using HeatCells = std::array<std::array<std::optional<int>, kRatingCount>, kPositionCount>;
HeatCells heatMapCells(const GroupSpreads& own, const GroupSpreads* other);

// Which column of the list's order (0..7) shows rating index `ratingIndex` (1..8); -1 for another index.
int shownRatingColumn(int ratingIndex) noexcept;

} // namespace trivane::logic
