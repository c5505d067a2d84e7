#pragma once

// A re-spread without a list: the rows a freshly filled Apply Curve list
// shows for a selection, in the same order, the curves over them, and
// their save. The command line and recipes run this; the window runs
// CurveSession over its list. Both must list, rank and save alike (a test
// holds them to it), so the save itself is one function both call.
//
// The order is the one the list's three stable sorts leave: by the chosen
// rating descending, ties by position name, then by player name (as the
// lists collate texts), then by id.

#include "league/PlayerDatabase.h"
#include "league/Tleague.h"
#include "logic/CurveHistogram.h"
#include "logic/CurveSession.h"
#include "logic/CurveSelection.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace trivane::logic {

class RespreadRows {
public:
    RespreadRows() = default; // no rows
    // The entries of `players` (its first `count`) that `selection` admits,
    // ranked. `league` gives the byte encoding.
    RespreadRows(const Tleague& league, const PlayerDatabase& players, std::size_t count,
                 const CurveSelection& selection);

    std::size_t size() const noexcept { return m_rows.size(); }
    // In display order: id, rating as listed, and the curves once applied.
    std::span<const CurveRow> rows() const noexcept { return m_rows; }
    std::string_view name(std::size_t row) const; // Latin-1, as stored
    std::string_view position(std::size_t row) const;
    // `kind`'s value on `row` once applied, 0 before (as the list's curve cells).
    std::uint8_t value(std::size_t row, CurveKind kind) const
    {
        return applied(kind) ? m_rows[row].curves[static_cast<std::size_t>(kind)] : 0;
    }

    // The four curves from Max on the first row to Min on the last and,
    // given a reference's values (`match`, see admittedRatings), Match:
    // MatchCurve over the rows, as CurveSession::apply writes them.
    void apply(std::uint8_t min, std::uint8_t max, std::span<const std::uint8_t> match = {});

    // As CurveSession::save and summary.
    SaveOutcome save(Tleague& league, CurveKind kind, const SaveOptions& options = {}) const;
    std::vector<CurveRowSummary> summary(CurveKind kind) const;
    // The same change as save() made to `records` (a working copy of the
    // league's player file) instead: see writeCurveRowsInto. Match before
    // an apply() with a reference is refused (std::logic_error): it would
    // write the zeros the rows were listed with.
    bool writeInto(const Tleague& league, std::span<std::uint8_t> records, CurveKind kind) const;
    // Match's counts only once it is matched (CurveHistogram::matched).
    CurveHistogram histogram() const;

private:
    bool applied(CurveKind kind) const noexcept { return kind == CurveKind::Match ? m_matched : m_applied; }

    CurveSelection m_selection;
    std::vector<CurveRow> m_rows;
    std::vector<std::uint8_t> m_positions;
    std::vector<std::uint32_t> m_nameAt; // each row's name: its offset in m_names
    std::vector<std::uint8_t> m_nameLength;
    std::string m_names;
    bool m_applied = false;
    bool m_matched = false;
};

} // namespace trivane::logic
