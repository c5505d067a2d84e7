#pragma once

// One re-spread of a rating over a list of players: which players a curve
// selection admits, the rows of the Apply Curve list and their order, the
// curves written into the rows (the four between Min and Max, and Match,
// the values of a reference by rank), and the save of one curve into the
// players' records. The GUI and the command-line tool both go through this
// code, so a re-spread gives them the same rows, order and bytes.

#include "league/PlayerRecords.h"
#include "league/SaveOptions.h"
#include "league/SaveResult.h"
#include "league/Tleague.h"
#include "logic/CurveSelection.h"
#include "logic/ListRowStore.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace trivane::logic {

inline constexpr int kPositionGroupCount = 21;  // 0..14 single positions, 15..20 combined
inline constexpr int kFirstCombinedGroup = 15;

// The Options dialog's caption of position group `group`: 0..14 the long
// position names ("Quarterbacks" .. "Punters"), 15 "Runningbacks", 16
// "Receivers", 17 "Offensive Linemen", 18 "Defensive Linemen", 19 "Defensive
// Backs", 20 "K/P"; empty for any other group.
std::string_view positionGroupName(int group) noexcept;

// Whether position group `group` (0..20) admits position code `position`.
// 0..14 admit that code alone; 15 FB/HB, 16 TE/WR, 17 C/G/T, 18 DE/DT,
// 19 CB/S, 20 K/P. QB and LB are in no combined group. Other groups admit nothing.
bool groupAdmits(int group, std::uint8_t position) noexcept;

// Whether the selection's kinds of players admit an entry of `section`:
// 0..3 with UseStarters, 4 with UseFreeAgents, 5 with UseCollege; 6 never.
bool sectionAdmitted(const CurveSelection& selection, std::uint8_t section) noexcept;

// Both of the above, for one database entry.
bool admits(const CurveSelection& selection, const TPlayerDB& entry) noexcept;

// The rating the selection re-spreads: Actual or Potential at RatingIndex.
std::uint8_t chosenRating(const CurveSelection& selection, const TPlayer& player);

// Columns of the Apply Curve list.
enum CurveColumn : int {
    kNameColumn = 0,
    kPosColumn = 1,
    kRatingColumn = 2,
    kStraightColumn = 3,
    kBellColumn = 4,
    kLogColumn = 5,
    kExpColumn = 6,
    kMatchColumn = 7,
    kCurveListColumns = 8,
};

// The curves, in the order of their columns and of the Save dialog's items:
// the four shapes between Min and Max, then Match, which takes a
// reference's values by rank and knows no Min or Max.
enum class CurveKind : int { Straight = 0, Bell = 1, Log = 2, Exp = 3, Match = 4 };
inline constexpr int kCurveKinds = 5;
inline constexpr int kBoundedCurveKinds = 4; // Straight .. Exp
constexpr int curveColumn(CurveKind kind) noexcept { return kStraightColumn + static_cast<int>(kind); }

// Caption of the rating column for `ratingIndex` ("AC" .. "ST").
std::string ratingColumnCaption(int ratingIndex);

// Appends to `rows` the row of every entry the selection admits, in
// database order (ids 100 up): caption Name, data Id, then the position
// name and the chosen rating; the curve cells are left empty (absent) until
// an Apply fills them. Returns how many.
int addCurveRows(ListRowStore& rows, const Tleague& league, const CurveSelection& selection);

// One row's values as typed numbers, kept beside its cells: what the save
// writes is never read back out of a display cell.
struct CurveRow {
    std::uint16_t id = 0;
    std::uint8_t rating = 0; // the chosen rating at fill
    std::array<std::uint8_t, kCurveKinds> curves{}; // each curve's value, once applied
};

// The same over any bytes of the league's player file (`players`, whose
// first `count` entries are looked at), appending each row's typed values
// to `typed` in the same (ascending id) order.
int addCurveRows(ListRowStore& rows, const PlayerDatabase& players, std::size_t count, const CurveSelection& selection,
                 std::vector<CurveRow>& typed);

// The chosen rating of every entry of `players` (its first `count`) that
// `selection` admits, in database order: a reference's values for Match,
// listed as the Apply Curve list lists its rows.
std::vector<std::uint8_t> admittedRatings(const PlayerDatabase& players, std::size_t count,
                                          const CurveSelection& selection);

// A Min or Max field's value: one or two decimal digits, blanks around them
// ignored. Nothing for any other text (blank, a sign, a letter, three digits).
std::optional<std::uint8_t> parseBound(std::string_view text);

struct ApplyOutcome {
    bool ok = true;
    std::string message; // when not ok: which bound is wrong (UTF-8)
};

enum class SaveStatus {
    Saved,       // every listed record was written
    NotApplied,  // no curve has been applied to these rows: nothing written
    NoMatch,     // Match was asked for, but no Apply filled it from a reference: nothing written
    WriteFailed, // the save failed; no record was written
    NotVerified, // the records were written but could not be confirmed on the disk (journal kept)
};

// A re-spread's save as its caller reports it: the save's own result as it
// came, with what the sentence for the user needs beside it.
struct SaveOutcome {
    SaveResult result;      // the save's (no failure, nothing written, when no row was listed)
    bool applied = true;    // false: no curve has been applied to the rows, so no save was tried
    bool matched = true;    // false: Match was asked for without values, so no save was tried
    int listed = 0;         // rows of the list
    std::string failedName; // the failed player's Name (Latin-1, as stored)

    bool ok() const noexcept { return applied && matched && result.ok(); }
    SaveStatus status() const noexcept;
    int written() const noexcept { return static_cast<int>(result.written); } // every row, or 0
    std::uint16_t failedId() const noexcept { return static_cast<std::uint16_t>(result.playerId); }
    // The sentence for the user (UTF-8); empty when saved.
    std::string errorText() const;
};

// One row as a caller reports it: who, the rating when listed, the curve's value.
struct CurveRowSummary {
    std::uint16_t id = 0;
    std::string name;     // Latin-1
    std::string position;
    int rating = 0;       // the chosen rating: as listed, or as a list's save left it (CurveSession)
    int value = 0;        // the chosen curve's cell

    bool operator==(const CurveRowSummary&) const = default;
};

// The save of a re-spread: for each of `rows` (display order), `kind`'s
// value becomes the selected rating of that player, written to the player
// file through one SaveTransaction, all or nothing; once written the
// league's database holds it. A row of an id the league does not hold
// writes nothing and is named by `nameOf(its index)`.
SaveOutcome saveCurveRows(Tleague& league, const CurveSelection& selection, std::span<const CurveRow> rows,
                          CurveKind kind, const std::function<std::string(std::size_t)>& nameOf,
                          const SaveOptions& options = {});

// The same change made to `records` (a working copy of the league's player
// file) instead of the file: each row's record with `kind`'s value (the
// potential raised to the actual, as a save stores it). False, changing
// nothing, when the league's byte encoding is incomplete.
bool writeCurveRowsInto(const Tleague& league, const CurveSelection& selection, std::span<const CurveRow> rows,
                        std::span<std::uint8_t> records, CurveKind kind);

// A re-spread over one row store (the Apply Curve list's). The store must
// sort automatically (autoSort), as the list's order after a fill depends on
// the re-sort its update bracket leaves pending.
class CurveSession {
public:
    explicit CurveSession(ListRowStore& rows);

    CurveSession(const CurveSession&) = delete;
    CurveSession& operator=(const CurveSession&) = delete;

    // The fill, in two steps so that a window can show progress around the
    // first: addRows() appends the admitted rows inside one update bracket,
    // whose close re-sorts them by the store's current sort column (Name
    // ascending until the store is first sorted); rank() then sorts by
    // position ascending and by the rating descending. Both sorts are
    // stable, so tied ratings list by position name, then in the re-sorted
    // order. Any rows already in the store are replaced.
    int addRows(const Tleague& league, const CurveSelection& selection);
    // The same over `players` (the league's database over a working copy).
    int addRows(const Tleague& league, const PlayerDatabase& players, const CurveSelection& selection);
    void rank();

    int curveCount() const noexcept { return m_count; }
    // Whether the curve columns hold an Apply of the current rows, so Save
    // writes a curve and not the empty cells the rows were listed with.
    bool curvesApplied() const noexcept { return m_applied; }
    // The Min and Max of the last Apply of the current rows, once there is one.
    std::optional<std::pair<std::uint8_t, std::uint8_t>> appliedBounds() const
    {
        if (!m_applied) return std::nullopt;
        return std::pair{m_min, m_max};
    }

    // The values Match takes its rows from (a reference's, see
    // admittedRatings and MatchCurve), or none. They belong to the rows
    // listed now: a fill and clear() drop them. Setting them, or none,
    // empties the Match column until the next Apply, so that it never shows
    // the values of another reference.
    void setMatchReference(std::vector<std::uint8_t> values);
    bool hasMatchReference() const noexcept { return !m_reference.empty(); }
    std::size_t matchReferenceCount() const noexcept { return m_reference.size(); }
    // Whether the Match column holds an Apply from the reference.
    bool matchApplied() const noexcept { return m_matchApplied; }

    // Reads Max, then Min, and writes the four curves into the curve columns
    // of the rows in display order, inside one update bracket, and with a
    // reference the Match column too: row i of N gets MatchCurve's value i,
    // whatever Min and Max are. A bound that is not a whole number 0..99
    // changes no cell.
    ApplyOutcome apply(std::string_view minText, std::string_view maxText);
    void apply(std::uint8_t min, std::uint8_t max);

    // For each row in display order: `kind`'s value becomes the selected
    // rating of that player (the rating chosen at fill), written to the
    // player file through one SaveTransaction, all or nothing; once written
    // the league's database holds it. Whatever the outcome, the rating
    // column then reads what the league holds (a saved potential below its
    // actual as raised to it); the rows keep their order and their curves.
    // Match without an Apply from a reference writes nothing
    // (SaveStatus::NoMatch).
    SaveOutcome save(Tleague& league, CurveKind kind, const SaveOptions& options = {});

    // Empties the list (Cancel); the session then has nothing to apply or save.
    void clear();

    // The rows in display order, with `kind`'s column as the value and the
    // rating as the rating column reads it (as listed, or as saved since).
    std::vector<CurveRowSummary> summary(CurveKind kind) const;

    // One column's cells in display order as numbers (0 for a cell that holds none).
    std::vector<int> columnValues(int column) const;

    // The selection the current rows were filled with.
    const CurveSelection& filledWith() const noexcept { return m_selection; }

private:
    ListRowStore& m_rows;
    // The typed values of display row `row`, found by its id.
    std::size_t typedIndex(int row) const; // SIZE_MAX when the row holds no listed id
    const CurveRow* typedRow(int row) const;
    std::vector<CurveRow> displayRows() const;
    // Whether `kind`'s column holds an Apply of the current rows.
    bool applied(CurveKind kind) const noexcept { return kind == CurveKind::Match ? m_matchApplied : m_applied; }
    // The rating column, typed and shown, anew from what `league` holds.
    void readRatingsFrom(const Tleague& league);

    CurveSelection m_selection;
    std::vector<CurveRow> m_typed; // ascending id
    static constexpr std::uint32_t kNoRow = UINT32_MAX;
    std::vector<std::uint32_t> m_typedOf; // by id: its index in m_typed, or kNoRow
    int m_count = 0;
    bool m_applied = false;
    std::vector<std::uint8_t> m_reference; // Match's values, any order
    bool m_matchApplied = false;
    std::uint8_t m_min = 0;
    std::uint8_t m_max = 0;
};

} // namespace trivane::logic
