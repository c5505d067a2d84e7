/*
 * Turns the spreads of rating groups into the overview table and the heat map. spreadsOf gets the
 * spreads from a league or a reference; overviewColumns lays out the columns, and fillOverviewRows
 * walks that same layout, so headings and cells stay in step. A null `other` means that nothing is
 * compared, and a group without players gives blank cells instead of zeros. The ratings inside a
 * spread are indexed by their place in the display order, not by rating index.
 */
#include "logic/RatingOverview.h"

#include "league/Tleague.h"
#include "logic/ListUpdateBracket.h"
#include "logic/Reference.h"

#include <algorithm>
#include <charconv>

namespace trivane::logic {

namespace {

// The order in which the table's columns appear. A new figure needs an entry here as well as in
// the caption and key arrays; an entry left out would be zero-filled and read as Count again.
constexpr std::array<SpreadFigure, kSpreadFigures> kFigures{
    SpreadFigure::Count, SpreadFigure::Min, SpreadFigure::P10, SpreadFigure::P25, SpreadFigure::Median,
    SpreadFigure::P75,   SpreadFigure::P90, SpreadFigure::Max, SpreadFigure::Mean};

// The captions and keys are indexed by the enumerator's value, so their order must follow the
// enum's, counted from 0.
constexpr std::size_t index(SpreadFigure figure) noexcept
{
    return static_cast<std::size_t>(figure);
}

} // namespace

GroupSpreads spreadsOf(const Tleague& league, const CurveSelection& kinds)
{
    return spreadOfGroups(league.Players(), league.PlayerCount(), kinds);
}

// The count comes from the reference's own league, not from the one it is compared with.
GroupSpreads spreadsOf(const Reference& reference, const CurveSelection& kinds)
{
    return spreadOfGroups(reference.players(), reference.league().PlayerCount(), kinds);
}

// The returned view points at a string literal, so it stays valid after the call.
std::string_view spreadFigureCaption(SpreadFigure figure) noexcept
{
    static constexpr std::array<std::string_view, kSpreadFigures> kCaptions{"Count", "Min", "P10", "P25", "Median",
                                                                           "P75",   "P90", "Max", "Mean"};
    return kCaptions[index(figure)];
}

std::string_view spreadFigureKey(SpreadFigure figure) noexcept
{
    static constexpr std::array<std::string_view, kSpreadFigures> kKeys{"count", "min", "p10", "p25", "median",
                                                                       "p75",   "p90", "max", "mean"};
    return kKeys[index(figure)];
}

// Count and Mean give 0 here, since a count can exceed 255 and a mean has decimals;
// fillOverviewRows handles both before it gets to this call.
std::uint8_t spreadValue(const RatingSpread& spread, SpreadFigure figure) noexcept
{
    switch (figure) {
    case SpreadFigure::Min: return spread.min;
    case SpreadFigure::P10: return spread.p10;
    case SpreadFigure::P25: return spread.p25;
    case SpreadFigure::Median: return spread.median;
    case SpreadFigure::P75: return spread.p75;
    case SpreadFigure::P90: return spread.p90;
    case SpreadFigure::Max: return spread.max;
    case SpreadFigure::Count:
    case SpreadFigure::Mean: break;
    }
    return 0;
}

// to_chars ignores the locale, so the decimal separator is a point everywhere. It writes no
// terminator, hence the string built from the two pointers.
std::string meanText(double mean)
{
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, mean, std::chars_format::fixed, 2).ptr;
    return std::string(buffer, end);
}

// to_string already writes the minus, so just the plus has to be added, and 0 stays bare.
std::string signedText(int difference)
{
    return difference > 0 ? "+" + std::to_string(difference) : std::to_string(difference);
}

// Without a comparison this gives 10 columns, the rating and nine figures; with one it gives 20,
// from nine more figures and the median difference.
std::vector<OverviewColumn> overviewColumns(bool compared)
{
    static constexpr std::array<std::string_view, kSpreadFigures> kOtherCaptions{
        "Other count", "Other min", "Other P10", "Other P25", "Other median",
        "Other P75",   "Other P90", "Other max", "Other mean"};
    // The figure of the rating column is a mere filler: fillOverviewRows starts its figures at
    // column 1 and does not read it.
    std::vector<OverviewColumn> columns{{"Rating", OverviewColumn::Side::Rating, SpreadFigure::Count}};
    for (const SpreadFigure figure : kFigures) {
        columns.push_back({std::string(spreadFigureCaption(figure)), OverviewColumn::Side::Own, figure});
        if (!compared) continue;
        columns.push_back({std::string(kOtherCaptions[index(figure)]), OverviewColumn::Side::Other, figure});
        if (figure == SpreadFigure::Median) columns.push_back({"Median diff", OverviewColumn::Side::Difference, figure});
    }
    return columns;
}

int fillOverviewRows(ListRowStore& rows, const GroupSpread& own, const GroupSpread* other)
{
    // Opened before the rows are cleared, so that emptying and refilling fall within the same
    // bracket.
    const ListUpdateBracket bracket(rows);
    rows.clear();
    const bool anyone = own.count > 0 || (other != nullptr && other->count > 0);
    if (!anyone) return 0;
    const std::vector<OverviewColumn> columns = overviewColumns(other != nullptr);
    std::vector<std::string> texts(columns.size()); // the cells' texts live here until the row is added
    // The extra cell at the end has no column in the layout; it carries the place used for sorting
    // back to the display order.
    std::vector<ListCell> cells(columns.size() + 1);
    for (std::size_t shown = 0; shown < kDisplayRatingOrder.size(); ++shown) {
        const int ratingIndex = kDisplayRatingOrder[shown];
        texts[0] = ratingShortName(ratingIndex);
        cells[0] = ListCell::text(texts[0]);
        for (std::size_t c = 1; c < columns.size(); ++c) {
            const OverviewColumn& column = columns[c];
            // Columns of the Other and Difference sides exist only when `other` is given, so the
            // pointer is not null wherever it is followed.
            const GroupSpread& side = column.side == OverviewColumn::Side::Other ? *other : own;
            const RatingSpread& spread = side.ratings[shown];
            // The cell vector is reused from row to row. Resetting here is what makes the early
            // `continue` paths leave a blank cell.
            cells[c] = ListCell();
            if (column.side == OverviewColumn::Side::Difference) {
                // An empty group has a median of 0, which would show up as a large false
                // difference.
                if (own.count == 0 || other->count == 0) continue;
                // A median of 72 against 75 gives "-3".
                texts[c] = signedText(int{spread.median} - int{other->ratings[shown].median});
                cells[c] = ListCell::text(texts[c]);
                continue;
            }
            if (side.count == 0) continue;
            switch (column.figure) {
            case SpreadFigure::Count: cells[c] = ListCell::number(spread.count); break;
            case SpreadFigure::Mean:
                texts[c] = meanText(spread.mean());
                cells[c] = ListCell::text(texts[c]);
                break;
            default: cells[c] = ListCell::number(spreadValue(spread, column.figure)); break;
            }
        }
        cells.back() = ListCell::number(static_cast<std::uint32_t>(shown + 1));
        rows.addRow(cells, ratingIndex);
    }
    return rows.rowCount();
}

// The group numbers of the single positions equal their position codes, so `position` indexes the
// spreads directly.
HeatCells heatMapCells(const GroupSpreads& own, const GroupSpreads* other)
{
    HeatCells cells{};
    for (std::size_t position = 0; position < static_cast<std::size_t>(kPositionCount); ++position) {
        const GroupSpread& mine = own[position];
        // The cells skipped here stay without a value, which keeps "no players" apart from a
        // median of 0 or two equal medians.
        if (mine.count == 0) continue;
        if (other != nullptr && (*other)[position].count == 0) continue;
        for (std::size_t shown = 0; shown < static_cast<std::size_t>(kRatingCount); ++shown) {
            const int median = mine.ratings[shown].median;
            cells[position][shown] = other == nullptr ? median : median - (*other)[position].ratings[shown].median;
        }
    }
    return cells;
}

// The reverse lookup of kDisplayRatingOrder, whose entries are rating indices and whose places are
// the columns.
int shownRatingColumn(int ratingIndex) noexcept
{
    const auto at = std::find(kDisplayRatingOrder.begin(), kDisplayRatingOrder.end(), ratingIndex);
    return at == kDisplayRatingOrder.end() ? -1 : static_cast<int>(at - kDisplayRatingOrder.begin());
}

} // namespace trivane::logic
