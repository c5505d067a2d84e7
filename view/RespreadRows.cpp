#include "view/RespreadRows.h"

#include "curves/Curves.h"
#include "league/PlayerCodec.h"
#include "view/ColumnKeys.h"
#include "view/ListCell.h"
#include "view/TextCollation.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <stdexcept>

namespace trivane::view {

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

    const std::size_t n = filled.size();
    const auto nameOf = [&](std::uint32_t i) { return std::string_view(m_names).substr(nameAt[i], nameLength[i]); };
    std::vector<std::uint32_t> sequence(n);
    std::iota(sequence.begin(), sequence.end(), 0U);
    bool allText = true;
    for (std::size_t i = 0; i < n && allText; ++i)
        allText = ColumnKeys::readsAsText(nameOf(static_cast<std::uint32_t>(i))) &&
                  ColumnKeys::readsAsText(positionShortName(positions[i]));
    if (allText) {
        // Texts alone order by collation, so the three stable sorts come to
        // one sort by rating descending, position name, player name and
        // fill order, with the names' collation keys made once.
        std::array<std::uint8_t, 256> positionRank{};
        {
            std::array<std::uint8_t, 256> codes{};
            std::iota(codes.begin(), codes.end(), std::uint8_t{0});
            std::stable_sort(codes.begin(), codes.end(), [](std::uint8_t a, std::uint8_t b) {
                return compareText(positionShortName(a), positionShortName(b)) < 0;
            });
            // Codes whose names are the same text tie, as the list's cells would.
            for (std::size_t r = 0, rank = 0; r < codes.size(); ++r) {
                if (r > 0 && positionShortName(codes[r]) != positionShortName(codes[r - 1])) ++rank;
                positionRank[codes[r]] = static_cast<std::uint8_t>(std::min<std::size_t>(rank, 255));
            }
        }
        std::string keys;
        keys.reserve(n * 4 * 16);
        std::vector<std::uint32_t> keyAt(n + 1);
        std::vector<std::uint64_t> prefix(n);
        for (std::size_t i = 0; i < n; ++i) {
            keyAt[i] = static_cast<std::uint32_t>(keys.size());
            appendCollationKey(nameOf(static_cast<std::uint32_t>(i)), keys);
            // The key's first 8 bytes, zero-padded: ordered like the keys wherever they differ.
            std::uint64_t lead = 0;
            for (std::size_t b = 0; b < 8; ++b)
                lead = (lead << 8) | (keyAt[i] + b < keys.size() ? static_cast<std::uint8_t>(keys[keyAt[i] + b]) : 0U);
            prefix[i] = lead;
        }
        keyAt[n] = static_cast<std::uint32_t>(keys.size());
        const auto keyOf = [&](std::uint32_t i) {
            return std::string_view(keys).substr(keyAt[i], keyAt[i + 1] - keyAt[i]);
        };
        std::sort(sequence.begin(), sequence.end(), [&](std::uint32_t a, std::uint32_t b) {
            if (filled[a].rating != filled[b].rating) return filled[a].rating > filled[b].rating;
            if (positionRank[positions[a]] != positionRank[positions[b]])
                return positionRank[positions[a]] < positionRank[positions[b]];
            if (prefix[a] != prefix[b]) return prefix[a] < prefix[b];
            if (const int byName = compareKeys(keyOf(a), keyOf(b)); byName != 0) return byName < 0;
            return a < b;
        });
    } else {
        // A name that reads as a number or a moment sorts as the list's cells
        // do, in the list's three stable sorts: the fill's pending re-sort by
        // Name, then rank()'s by position and by rating.
        ColumnKeys keys;
        std::vector<std::uint32_t> order;
        std::vector<ListCell> cells(n);
        for (std::size_t p = 0; p < n; ++p) cells[p] = ListCell::text(nameOf(sequence[p]));
        sortBy(sequence, cells, false, keys, order);
        for (std::size_t p = 0; p < n; ++p) cells[p] = ListCell::text(positionShortName(positions[sequence[p]]));
        sortBy(sequence, cells, false, keys, order);
        for (std::size_t p = 0; p < n; ++p) cells[p] = ListCell::number(filled[sequence[p]].rating);
        sortBy(sequence, cells, true, keys, order);
    }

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

void RespreadRows::apply(std::uint8_t min, std::uint8_t max)
{
    // The list's row count is a 16-bit N for the curves; a league holds fewer players.
    const CurveSet curves = ApplyCurves(static_cast<std::uint16_t>(m_rows.size()), min, max);
    const std::array<const std::vector<int>*, kCurveKinds> columns{&curves.straight, &curves.bell, &curves.log,
                                                                   &curves.exp};
    for (std::size_t k = 0; k < columns.size(); ++k)
        for (std::size_t i = 0; i < m_rows.size(); ++i)
            m_rows[i].curves[k] = static_cast<std::uint8_t>((*columns[k])[i]); // each between Min and Max
    m_applied = true;
}

SaveOutcome RespreadRows::save(Tleague& league, CurveKind kind) const
{
    if (!m_applied) {
        SaveOutcome outcome;
        outcome.listed = static_cast<int>(m_rows.size());
        outcome.status = SaveStatus::NotApplied;
        return outcome;
    }
    return saveCurveRows(league, m_selection, m_rows, kind, [this](std::size_t row) { return std::string(name(row)); });
}

bool RespreadRows::writeInto(const Tleague& league, std::span<std::uint8_t> records, CurveKind kind) const
{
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
        s.value = m_applied ? m_rows[i].curves[static_cast<std::size_t>(kind)] : 0;
    }
    return out;
}

CurveHistogram RespreadRows::histogram() const
{
    // Counted straight from the typed rows: every value is 0..255, and
    // countValues' rule (above 99 counts as 99) is kept.
    CurveHistogram histogram;
    const auto bin = [](int value) { return static_cast<std::size_t>(std::clamp(value, 0, kHistogramBins - 1)); };
    for (const CurveRow& row : m_rows) {
        ++histogram.current[bin(row.rating)];
        for (std::size_t k = 0; k < row.curves.size(); ++k) ++histogram.curves[k][bin(m_applied ? row.curves[k] : 0)];
    }
    return histogram;
}

} // namespace trivane::view
