#include "logic/RespreadRows.h"

#include "curves/Curves.h"
#include "league/PlayerCodec.h"
#include "logic/ColumnKeys.h"
#include "logic/ListCell.h"
#include "logic/TextCollation.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <stdexcept>

namespace trivane::logic {

namespace {

// Reorders `sequence` (the rows as listed) stably by the keys of `cells`,
// one per row as listed: one sort of the list.
void sortBy(std::vector<std::uint32_t>& sequence, std::span<const ListCell> cells, bool descending,
            ColumnKeys& keys, std::vector<std::uint32_t>& order)
{
    keys.build(cells);
    keys.stableOrder(descending, order);
    std::vector<std::uint32_t> sorted(sequence.size());
    for (std::size_t p = 0; p < sequence.size(); ++p) sorted[p] = sequence[order[p]];
    sequence.swap(sorted);
}

// Each position code's rank among the position names as the lists collate
// them; codes whose names are the same text tie, as the list's cells would.
// The names never change, so the ranks are made once.
struct PositionRanks {
    std::array<std::uint16_t, 256> rank{};
    std::size_t count = 0; // distinct ranks
};

const PositionRanks& positionRanks()
{
    static const PositionRanks ranks = [] {
        std::array<std::uint8_t, 256> codes{};
        std::iota(codes.begin(), codes.end(), std::uint8_t{0});
        std::stable_sort(codes.begin(), codes.end(), [](std::uint8_t a, std::uint8_t b) {
            return compareText(positionShortName(a), positionShortName(b)) < 0;
        });
        PositionRanks made;
        for (std::size_t r = 0; r < codes.size(); ++r) {
            if (r > 0 && positionShortName(codes[r]) != positionShortName(codes[r - 1])) ++made.count;
            made.rank[codes[r]] = static_cast<std::uint16_t>(made.count);
        }
        ++made.count;
        return made;
    }();
    return ranks;
}

// The rows' order when every name and position reads as text, so that the
// list's three stable sorts come to one: by rating descending, position
// name, player name and fill order. `nameOf(i)`: row i's name.
template <typename NameOf>
std::vector<std::uint32_t> rankedByText(const std::vector<CurveRow>& filled, const std::vector<std::uint8_t>& positions,
                                        const NameOf& nameOf)
{
    const std::size_t n = filled.size();
    // A counting sort by rating and position keeps fill order; each of its
    // buckets is then sorted by name.
    const PositionRanks& position = positionRanks();
    const auto bucketOf = [&](std::uint32_t i) {
        return static_cast<std::size_t>(255 - filled[i].rating) * position.count + position.rank[positions[i]];
    };
    std::vector<std::uint32_t> start(256 * position.count + 1, 0);
    for (std::uint32_t i = 0; i < n; ++i) ++start[bucketOf(i) + 1];
    for (std::size_t b = 1; b < start.size(); ++b) start[b] += start[b - 1];

    // Each name's collation key is made once, for its first 16 bytes (a
    // name's first 16 letters) zero-padded as two numbers: ordered like
    // the keys wherever they differ. Names that tie in them are compared
    // whole, which few are.
    struct Entry {
        std::array<std::uint64_t, 2> lead;
        std::uint32_t row;
    };
    std::vector<Entry> entries(n);
    {
        std::vector<std::uint32_t> next(start.begin(), start.end() - 1);
        std::string key;
        for (std::uint32_t i = 0; i < n; ++i) {
            key.clear();
            appendCollationKey(nameOf(i), key);
            Entry& entry = entries[next[bucketOf(i)]++];
            entry.row = i;
            entry.lead = {};
            for (std::size_t b = 0; b < 16; ++b)
                entry.lead[b / 8] = (entry.lead[b / 8] << 8) | (b < key.size() ? static_cast<std::uint8_t>(key[b]) : 0U);
        }
    }
    const auto byName = [&](const Entry& a, const Entry& b) {
        if (a.lead != b.lead) return a.lead < b.lead;
        if (const int c = compareText(nameOf(a.row), nameOf(b.row)); c != 0) return c < 0;
        return a.row < b.row;
    };
    for (std::size_t b = 0; b + 1 < start.size(); ++b)
        if (start[b + 1] - start[b] > 1)
            std::sort(entries.begin() + start[b], entries.begin() + start[b + 1], byName);
    std::vector<std::uint32_t> sequence(n);
    for (std::size_t p = 0; p < n; ++p) sequence[p] = entries[p].row;
    return sequence;
}

// The rows' order when a name reads as a number or a moment: sorted as the
// list's cells are, in the list's three stable sorts (the fill's pending
// re-sort by Name, then rank()'s by position and by rating).
template <typename NameOf>
std::vector<std::uint32_t> rankedAsListCells(const std::vector<CurveRow>& filled,
                                             const std::vector<std::uint8_t>& positions, const NameOf& nameOf)
{
    const std::size_t n = filled.size();
    std::vector<std::uint32_t> sequence(n);
    std::iota(sequence.begin(), sequence.end(), 0U);
    ColumnKeys keys;
    std::vector<std::uint32_t> order;
    std::vector<ListCell> cells(n);
    for (std::size_t p = 0; p < n; ++p) cells[p] = ListCell::text(nameOf(sequence[p]));
    sortBy(sequence, cells, false, keys, order);
    for (std::size_t p = 0; p < n; ++p) cells[p] = ListCell::text(positionShortName(positions[sequence[p]]));
    sortBy(sequence, cells, false, keys, order);
    for (std::size_t p = 0; p < n; ++p) cells[p] = ListCell::number(filled[sequence[p]].rating);
    sortBy(sequence, cells, true, keys, order);
    return sequence;
}

} // namespace

RespreadRows::RespreadRows(const Tleague& league, const PlayerDatabase& players, std::size_t count,
                           const CurveSelection& selection)
    : m_selection(selection)
{
    if (selection.RatingIndex < 1 || selection.RatingIndex > kRatingCount)
        throw std::invalid_argument("rating index " + std::to_string(selection.RatingIndex) + " is not 1..8");
    // Fill order, as the list is filled: database order, ids ascending.
    count = std::min(count, players.size());
    std::vector<CurveRow> filled;
    std::vector<std::uint8_t> positions;
    std::vector<std::uint32_t> nameAt;
    std::vector<std::uint8_t> nameLength;
    // Room for every player: only what is written is ever touched.
    filled.reserve(count);
    positions.reserve(count);
    nameAt.reserve(count);
    nameLength.reserve(count);
    m_names.reserve(count * (2 * kNameFieldLength + 1));
    for (std::size_t i = 0; i < count; ++i) {
        if (!sectionAdmitted(selection, players.place(i).section) ||
            !groupAdmits(selection.PositionGroup, players.position(i)))
            continue;
        const ListedPlayer player = decodeListed(players.record(i), league.Tables());
        const std::uint8_t rating = selection.UseActual ? player.Actual[selection.RatingIndex]
                                                        : player.Potential[selection.RatingIndex];
        filled.push_back({player.Id, rating, {}});
        positions.push_back(player.Position);
        nameAt.push_back(static_cast<std::uint32_t>(m_names.size()));
        nameLength.push_back(player.nameLength);
        m_names.append(player.Name());
    }
    // A recipe keeps many steps' rows: no room for players not listed.
    m_names.shrink_to_fit();

    const std::size_t n = filled.size();
    const auto nameOf = [&](std::uint32_t i) { return std::string_view(m_names).substr(nameAt[i], nameLength[i]); };
    bool allText = true;
    for (std::size_t i = 0; i < n && allText; ++i)
        allText = ColumnKeys::readsAsText(nameOf(static_cast<std::uint32_t>(i))) &&
                  ColumnKeys::readsAsText(positionShortName(positions[i]));
    const std::vector<std::uint32_t> sequence =
        allText ? rankedByText(filled, positions, nameOf) : rankedAsListCells(filled, positions, nameOf);

    m_rows.reserve(n);
    m_positions.reserve(n);
    m_nameAt.reserve(n);
    m_nameLength.reserve(n);
    for (const std::uint32_t i : sequence) {
        m_rows.push_back(filled[i]);
        m_positions.push_back(positions[i]);
        m_nameAt.push_back(nameAt[i]);
        m_nameLength.push_back(nameLength[i]);
    }
}

std::string_view RespreadRows::name(std::size_t row) const
{
    return std::string_view(m_names).substr(m_nameAt.at(row), m_nameLength[row]);
}

std::string_view RespreadRows::position(std::size_t row) const
{
    return positionShortName(m_positions.at(row));
}

void RespreadRows::apply(std::uint8_t min, std::uint8_t max, std::span<const std::uint8_t> match)
{
    // The list's row count is a 16-bit N for the curves; a league holds fewer players.
    const auto n = static_cast<std::uint16_t>(m_rows.size());
    const CurveSet curves = ApplyCurves(n, min, max);
    m_matched = !match.empty();
    const std::vector<int> matching = m_matched ? MatchCurve(n, match) : std::vector<int>{};
    const std::array<const std::vector<int>*, kCurveKinds> columns{&curves.straight, &curves.bell, &curves.log,
                                                                   &curves.exp, &matching};
    // Each between Min and Max, or a reference's rating.
    for (std::size_t k = 0; k < static_cast<std::size_t>(m_matched ? kCurveKinds : kBoundedCurveKinds); ++k)
        for (std::size_t i = 0; i < m_rows.size(); ++i) m_rows[i].curves[k] = static_cast<std::uint8_t>((*columns[k])[i]);
    m_applied = true;
}

SaveOutcome RespreadRows::save(Tleague& league, CurveKind kind, const SaveOptions& options) const
{
    if (!applied(kind) || !m_applied) {
        SaveOutcome outcome;
        outcome.listed = static_cast<int>(m_rows.size());
        outcome.applied = m_applied;
        outcome.matched = m_applied ? applied(kind) : true;
        return outcome;
    }
    return saveCurveRows(
        league, m_selection, m_rows, kind, [this](std::size_t row) { return std::string(name(row)); }, options);
}

bool RespreadRows::writeInto(const Tleague& league, std::span<std::uint8_t> records, CurveKind kind) const
{
    if (kind == CurveKind::Match && !m_matched) throw std::logic_error("Match was written without a reference");
    return writeCurveRowsInto(league, m_selection, m_rows, records, kind);
}

std::vector<CurveRowSummary> RespreadRows::summary(CurveKind kind) const
{
    std::vector<CurveRowSummary> out(m_rows.size());
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        CurveRowSummary& s = out[i];
        s.id = m_rows[i].id;
        s.name = name(i);
        s.position = position(i);
        s.rating = m_rows[i].rating;
        s.value = value(i, kind);
    }
    return out;
}

CurveHistogram RespreadRows::histogram() const
{
    // Counted straight from the typed rows, each value in its bin as countValues counts it.
    CurveHistogram histogram;
    histogram.matched = m_matched;
    const int kinds = m_matched ? kCurveKinds : kBoundedCurveKinds;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        ++histogram.current[histogramBin(m_rows[i].rating)];
        for (int k = 0; k < kinds; ++k)
            ++histogram.curves[static_cast<std::size_t>(k)][histogramBin(value(i, static_cast<CurveKind>(k)))];
    }
    return histogram;
}

} // namespace trivane::logic
