/*
 * Lists the players a selection admits, gives the rows new rating values by their place in the
 * list, and saves one chosen curve to the league. A session keeps two views of the same rows: the
 * cells of the list store, and typed rows with numeric ratings and curve values. The player id
 * stored as a row's data links them, so a sort of the list does not break the pairing. The usual
 * order is addRows, a sort such as rank, optionally setMatchReference, then apply, then save.
 * Values go out by list position, so a sort after apply moves rows together with the values they
 * already got. The free functions do the filling and writing without a session.
 */
#include "logic/CurveSession.h"

#include "curves/Curves.h"
#include "league/SaveTransaction.h"
#include "logic/Latin1.h"
#include "logic/ListUpdateBracket.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <stdexcept>
#include <utility>

namespace trivane::logic {

namespace {

constexpr int kTopBound = 99; // the bound fields hold two digits

// Underscores count as blanks, but only at the ends: "_7 " becomes "7", while "1_2" keeps its
// middle. The result is a view into the caller's text and lives no longer than that text.
std::string_view trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '_'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// A curve cell as Apply wrote it; nothing for anything else.
std::optional<int> cellValue(ListCell cell)
{
    if (cell.isNumber()) {
        // Ratings are bytes, so a larger number is no rating; columnValues then counts the cell as
        // 0.
        if (cell.numberValue() > 255) return std::nullopt;
        return static_cast<int>(cell.numberValue());
    }
    // A text written into the cell is read as Apply's decimal would be.
    const std::string_view text = cell.textValue();
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text has to be the number: "12a" stops before the end and is refused, and an empty
    // text fails in from_chars. "-5" does parse, so the range test has to refuse it.
    if (ec != std::errc{} || ptr != end || value < 0 || value > 255) return std::nullopt;
    return value;
}

// Returns a reference into the given player, so an assignment to the result changes that player.
// The rating index counts from 1.
std::uint8_t& ratingOf(TPlayer& player, bool actual, int ratingIndex)
{
    return actual ? player.Actual[ratingIndex] : player.Potential[ratingIndex];
}

} // namespace

// Single positions take their long name; combined groups index kCombined from zero, so 15 gives
// "Runningbacks" and 17 "Offensive Linemen". Any other number gives an empty name.
std::string_view positionGroupName(int group) noexcept
{
    static constexpr std::array<std::string_view, kPositionGroupCount - kFirstCombinedGroup> kCombined{
        "Runningbacks", "Receivers", "Offensive Linemen", "Defensive Linemen", "Defensive Backs", "K/P"};
    if (group >= 0 && group < kFirstCombinedGroup) return positionLongName(static_cast<std::uint8_t>(group));
    if (group >= kFirstCombinedGroup && group < kPositionGroupCount)
        return kCombined[static_cast<std::size_t>(group - kFirstCombinedGroup)];
    return {};
}

// Positions 0 and 10 belong to no combined group and are admitted by their own single group alone.
// The case numbers must stay in step with the order of kCombined, or a group's name and its
// players part ways.
bool groupAdmits(int group, std::uint8_t position) noexcept
{
    if (group >= 0 && group < kFirstCombinedGroup) return position == group;
    switch (group) {
    case 15: return position == 1 || position == 2;                   // FB, HB
    case 16: return position == 3 || position == 4;                   // TE, WR
    case 17: return position == 5 || position == 6 || position == 7;  // C, G, T
    case 18: return position == 8 || position == 9;                   // DE, DT
    case 19: return position == 11 || position == 12;                 // CB, S
    case 20: return position == 13 || position == 14;                 // K, P
    default: return false;
    }
}

// The first test takes all sections up to kSectionRoster3 at once, so it relies on the roster
// sections being the lowest numbers.
bool sectionAdmitted(const CurveSelection& selection, std::uint8_t section) noexcept
{
    if (section <= kSectionRoster3) return selection.UseStarters;
    if (section == kSectionFreeAgent) return selection.UseFreeAgents;
    if (section == kSectionCollege) return selection.UseCollege;
    return false; // on no list
}

// For an entry that is already decoded. The fills below make the same two tests on the undecoded
// record, so a change to the rule belongs in the two helpers.
bool admits(const CurveSelection& selection, const TPlayerDB& entry) noexcept
{
    return sectionAdmitted(selection, entry.Section) && groupAdmits(selection.PositionGroup, entry.Player.Position);
}

// The rating index is used unchecked; addCurveRows refuses one outside 1..8 before it comes here.
std::uint8_t chosenRating(const CurveSelection& selection, const TPlayer& player)
{
    return selection.UseActual ? player.Actual[selection.RatingIndex] : player.Potential[selection.RatingIndex];
}

std::string ratingColumnCaption(int ratingIndex)
{
    return std::string(ratingShortName(ratingIndex));
}

// For callers that need the rows alone: the typed rows are built as usual and dropped on return.
int addCurveRows(ListRowStore& rows, const Tleague& league, const CurveSelection& selection)
{
    std::vector<CurveRow> typed;
    return addCurveRows(rows, league.Players(), league.PlayerCount(), selection, typed);
}

// Appends to both rows and typed without clearing either, one entry to each per admitted player,
// in database order. Returns how many were added by this call.
int addCurveRows(ListRowStore& rows, const PlayerDatabase& players, std::size_t count, const CurveSelection& selection,
                 std::vector<CurveRow>& typed)
{
    // Checked before the loop, so a refused index leaves rows and typed as they were.
    if (selection.RatingIndex < 1 || selection.RatingIndex > kRatingCount)
        throw std::invalid_argument("rating index " + std::to_string(selection.RatingIndex) + " is not 1..8");
    // The caller's count may come from elsewhere than this database, as in CurveSession::addRows;
    // the smaller of the two keeps the loop inside it.
    count = std::min(count, players.size());
    int added = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // Place and position first: only the players admitted are decoded.
        if (!sectionAdmitted(selection, players.place(i).section) ||
            !groupAdmits(selection.PositionGroup, players.position(i)))
            continue;
        const TPlayer player = players[i].Player;
        const std::uint8_t rating = chosenRating(selection, player);
        // The curve cells stay empty until an Apply fills them: a 0 there
        // would read as the value the player gets.
        const std::array<ListCell, kCurveListColumns> cells{
            ListCell::text(player.Name), ListCell::text(positionShortName(player.Position)), ListCell::number(rating),
            ListCell(), ListCell(), ListCell(), ListCell(), ListCell()};
        // The id goes along as the row's data. The two containers agree by index only until the
        // list is sorted; from then on the id is what finds the typed row.
        rows.addRow(cells, player.Id);
        typed.push_back({player.Id, rating, {}});
        ++added;
    }
    return added;
}

// Gives the ratings in database order with duplicates kept, in the form setMatchReference takes.
// Only the listed part of a record is decoded, as no rows are built here.
std::vector<std::uint8_t> admittedRatings(const PlayerDatabase& players, std::size_t count,
                                          const CurveSelection& selection)
{
    if (selection.RatingIndex < 1 || selection.RatingIndex > kRatingCount)
        throw std::invalid_argument("rating index " + std::to_string(selection.RatingIndex) + " is not 1..8");
    count = std::min(count, players.size());
    std::vector<std::uint8_t> ratings;
    for (std::size_t i = 0; i < count; ++i) {
        // The same test as the list's fill, so the reference lists as the rows do.
        if (!sectionAdmitted(selection, players.place(i).section) ||
            !groupAdmits(selection.PositionGroup, players.position(i)))
            continue;
        const ListedPlayer player = decodeListed(players.record(i), players.tables());
        ratings.push_back(selection.UseActual ? player.Actual[selection.RatingIndex]
                                              : player.Potential[selection.RatingIndex]);
    }
    return ratings;
}

// Takes one or two digits once the ends are trimmed: "_7" and "07" both give 7. "100" fails on its
// length, "-5" on its sign, and an empty field gives nothing rather than 0.
std::optional<std::uint8_t> parseBound(std::string_view text)
{
    text = trimmed(text);
    if (text.empty() || text.size() > 2) return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        // Shifts the earlier digits up one place: "42" runs 0, 4, 42.
        value = value * 10 + (c - '0');
    }
    if (value > kTopBound) return std::nullopt;
    return static_cast<std::uint8_t>(value);
}

// The order of the tests matters: result says something about a save only once a curve was applied
// and, for Match, had values. A failed result with a journal counts as not verified, one without
// as a failed write.
SaveStatus SaveOutcome::status() const noexcept
{
    if (!applied) return SaveStatus::NotApplied;
    if (!matched) return SaveStatus::NoMatch;
    if (result.ok()) return SaveStatus::Saved;
    return result.journal ? SaveStatus::NotVerified : SaveStatus::WriteFailed;
}

std::string SaveOutcome::errorText() const
{
    const std::string& reason = result.message;
    const std::uint16_t failedId = this->failedId();
    switch (status()) {
    case SaveStatus::Saved:
        return {};
    case SaveStatus::NotApplied:
        return "Apply a curve before saving: nothing was saved.";
    case SaveStatus::NoMatch:
        return "Match has no values: pick a league or a backup to match under Like, then Apply. Nothing was saved.";
    case SaveStatus::NotVerified:
        // The reason says the save could not be confirmed, and what keeps the way back.
        return "None of the " + std::to_string(listed) + " listed players can be taken as saved.\n" + reason;
    case SaveStatus::WriteFailed:
        break;
    }
    std::string text;
    // With neither a name nor an id the failure belongs to no single player, so the text names
    // none.
    if (failedName.empty() && failedId == 0)
        text = "The save could not be finished";
    else
        text = "Could not save " + latin1ToUtf8(failedName) + " (player " + std::to_string(failedId) + ")";
    // A save is all or nothing: one that failed this way left the file as it was.
    text += ": none of the " + std::to_string(listed) + " listed players were saved; the player file is as it was.";
    if (!reason.empty()) text += "\n" + reason;
    return text;
}

CurveSession::CurveSession(ListRowStore& rows) : m_rows(rows) {}

int CurveSession::addRows(const Tleague& league, const CurveSelection& selection)
{
    return addRows(league, league.Players(), selection);
}

// The players may come from another database than the league's own, yet the count is still the
// league's. A refill also drops the Match reference, so setMatchReference has to come after it.
int CurveSession::addRows(const Tleague& league, const PlayerDatabase& players, const CurveSelection& selection)
{
    const ListUpdateBracket bracket(m_rows);
    m_rows.clear();
    m_typed.clear();
    m_selection = selection;
    m_applied = false;
    m_reference.clear();
    m_matchApplied = false;
    m_count = addCurveRows(m_rows, players, league.PlayerCount(), selection, m_typed);
    // Each listed id's typed row, looked up once per row and curve.
    m_typedOf.assign(std::size_t{0xFFFF} + 1, kNoRow);
    // The table has 65536 entries, one per 16-bit id, so a lookup needs no search: if typed row 3
    // has id 120, entry 120 holds 3. Should an id occur twice, the later row wins.
    for (std::size_t i = 0; i < m_typed.size(); ++i) m_typedOf[m_typed[i].id] = static_cast<std::uint32_t>(i);
    return m_count;
}

// Goes from a list position to the row's data, then through m_typedOf to an index in m_typed.
// SIZE_MAX means the session did not list that row; after clear the table is empty and that is the
// answer for any row.
std::size_t CurveSession::typedIndex(int row) const
{
    const std::int64_t data = m_rows.data(row);
    if (data < 0 || data >= static_cast<std::int64_t>(m_typedOf.size())) return SIZE_MAX;
    const std::uint32_t index = m_typedOf[static_cast<std::size_t>(data)];
    return index == kNoRow ? SIZE_MAX : index;
}

// The pointer goes into m_typed, so it must not be kept across addRows or clear.
const CurveRow* CurveSession::typedRow(int row) const
{
    const std::size_t index = typedIndex(row);
    return index == SIZE_MAX ? nullptr : &m_typed[index];
}

// Sorts by the lesser key first and relies on the second sort being stable: two players rated 80
// stay in the order of their positions. Swapping the two calls would rank by position instead.
void CurveSession::rank()
{
    m_rows.sortBy(kPosColumn, SortDirection::Ascending);
    m_rows.sortBy(kRatingColumn, SortDirection::Descending);
}

ApplyOutcome CurveSession::apply(std::string_view minText, std::string_view maxText)
{
    // The bracket is held for the whole press, so a bad bound still closes it.
    const ListUpdateBracket bracket(m_rows);
    // Max is tested first, so with both fields bad the message is about Max. Nothing is written
    // until both have been read.
    const auto max = parseBound(maxText);
    if (!max) return {false, "Max must be a whole number from 0 to 99."};
    const auto min = parseBound(minText);
    if (!min) return {false, "Min must be a whole number from 0 to 99."};
    apply(*min, *max);
    return {};
}

// Stores the values only; the column fills at the next apply. An empty vector means no reference,
// and apply then leaves Match out.
void CurveSession::setMatchReference(std::vector<std::uint8_t> values)
{
    m_reference = std::move(values);
    if (!m_matchApplied) return;
    // The column goes back to what the fill listed, empty: it waits for the next Apply.
    const ListUpdateBracket bracket(m_rows);
    const int n = std::min(m_count, m_rows.rowCount());
    for (int i = 0; i < n; ++i) {
        m_rows.setCell(i, kMatchColumn, ListCell());
        // The typed value is cleared with the cell, because saves and summaries read the typed
        // row.
        if (const std::size_t t = typedIndex(i); t != SIZE_MAX)
            m_typed[t].curves[static_cast<std::size_t>(CurveKind::Match)] = 0;
    }
    m_matchApplied = false;
}

// Entry i of a curve goes to the row now at position i, whatever its rating, so the list must
// already be in rank order. Cell and typed row receive the same value.
void CurveSession::apply(std::uint8_t min, std::uint8_t max)
{
    const ListUpdateBracket bracket(m_rows);
    // The store may have lost rows behind the session's back; never write past them.
    const int n = std::min(m_count, m_rows.rowCount());
    const CurveSet curves = ApplyCurves(static_cast<std::uint16_t>(n), min, max);
    const bool matching = !m_reference.empty();
    const std::vector<int> match = matching ? MatchCurve(static_cast<std::uint16_t>(n), m_reference) : std::vector<int>{};
    // Indexed by CurveKind, and the same index counts list columns from kStraightColumn, so the
    // three orders must agree. Match comes last: without a reference the loop ends before its
    // empty vector is read.
    const std::array<const std::vector<int>*, kCurveKinds> columns{&curves.straight, &curves.bell, &curves.log,
                                                                   &curves.exp, &match};
    // Every value lies between Min and Max, or is a reference's rating: a byte.
    for (int k = 0; k < (matching ? kCurveKinds : kBoundedCurveKinds); ++k) {
        const std::vector<int>& values = *columns[static_cast<std::size_t>(k)];
        for (int i = 0; i < n; ++i) {
            const auto value = static_cast<std::uint8_t>(values[static_cast<std::size_t>(i)]);
            m_rows.setCell(i, kStraightColumn + k, ListCell::number(value));
            if (const std::size_t t = typedIndex(i); t != SIZE_MAX) m_typed[t].curves[static_cast<std::size_t>(k)] = value;
        }
    }
    m_applied = true;
    // Takes the state of this press, so Match cannot be saved after an apply that had no
    // reference.
    m_matchApplied = matching;
    m_min = min;
    m_max = max;
}

// All rows are gathered into one transaction and committed once, so a row refused on the way means
// none is written. The curve values are taken as they stand; CurveSession::save checks beforehand
// that the kind was applied. The function nameOf receives an index into rows, and is called only
// for an id the league does not hold.
SaveOutcome saveCurveRows(Tleague& league, const CurveSelection& selection, std::span<const CurveRow> rows,
                          CurveKind kind, const std::function<std::string(std::size_t)>& nameOf,
                          const SaveOptions& options)
{
    SaveOutcome outcome;
    const std::size_t n = rows.size();
    outcome.listed = static_cast<int>(n);
    const auto k = static_cast<std::size_t>(kind);
    SaveTransaction transaction(league);
    // With a complete substitution only the rating's bytes change: each
    // record is the league's own with them set. Without one the players go
    // to the save as they are, which refuses them and says why.
    const bool complete = league.Tables().complete();
    const std::size_t recordSize = league.RecordSize();
    const std::span<const std::uint8_t> known = league.KnownBytes();
    // One block for all records, sized before the loop: growing it later would move the bytes
    // under the spans already handed to addRecord.
    std::vector<std::uint8_t> records(complete ? n * recordSize : 0);
    for (std::size_t i = 0; i < n; ++i) {
        const CurveRow& row = rows[i];
        // The first test keeps the subtraction from going below zero. With a first id of 1 and 3
        // players, ids 1 to 3 pass and 4 does not.
        const bool held = row.id >= kFirstPlayerId && static_cast<std::size_t>(row.id - kFirstPlayerId) < league.PlayerCount();
        if (!held) {
            // A row the league does not hold: nothing is written.
            outcome.result.status = WriteStatus::BeyondEnd;
            outcome.result.playerId = row.id;
            outcome.result.message = "The league holds no player with this id. Nothing was written.";
            outcome.failedName = nameOf(i);
            return outcome;
        }
        if (!complete) {
            // The rating is changed in a copy, so the league's own entry is untouched before the
            // commit.
            TPlayer copy = league.entryOf(row.id)->Player;
            ratingOf(copy, selection.UseActual, selection.RatingIndex) = row.curves[k];
            transaction.addPlayer(std::move(copy));
            continue;
        }
        const auto record = std::span<std::uint8_t>(records).subspan(i * recordSize, recordSize);
        // Starts from the record's known bytes, so whatever setRatingInPlace does not touch is
        // saved as it was.
        std::copy_n(known.data() + recordOffset(row.id, recordSize), recordSize, record.data());
        setRatingInPlace(record, selection.UseActual, selection.RatingIndex, row.curves[k], league.Tables());
        transaction.addRecord(row.id, record);
    }
    if (transaction.size() == 0) return outcome;

    // The database is the league's copy of the file's records, which the save
    // keeps current: memory and file tell the same story, also after a failure.
    outcome.result = transaction.commit(options);
    if (outcome.result.ok()) return outcome;
    // If the failed id finds no player, the name stays empty, and with id 0 errorText then uses
    // its general wording.
    if (const auto entry = league.entryOf(outcome.failedId())) outcome.failedName = entry->Player.Name;
    return outcome;
}

// Writes into the caller's buffer and leaves the league alone. Unlike saveCurveRows it skips a row
// that has no place in the buffer and goes on with the rest. False means the tables are incomplete
// and no byte was changed.
bool writeCurveRowsInto(const Tleague& league, const CurveSelection& selection, std::span<const CurveRow> rows,
                        std::span<std::uint8_t> records, CurveKind kind)
{
    if (!league.Tables().complete()) return false;
    const std::size_t recordSize = league.RecordSize();
    const auto k = static_cast<std::size_t>(kind);
    for (const CurveRow& row : rows) {
        if (row.id < kFirstPlayerId) continue;
        const std::size_t at = recordOffset(row.id, recordSize);
        // A record that ends exactly at the end of the buffer still fits.
        if (at + recordSize > records.size()) continue;
        setRatingInPlace(records.subspan(at, recordSize), selection.UseActual, selection.RatingIndex, row.curves[k],
                         league.Tables());
    }
    return true;
}

// Copies the typed rows in the order the list shows, one entry per row, so index i here is row i
// of the list.
std::vector<CurveRow> CurveSession::displayRows() const
{
    // A row the session did not list (the store lost or gained rows behind
    // its back) goes as id 0, which no save writes.
    const int n = std::min(m_count, m_rows.rowCount());
    std::vector<CurveRow> rows(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        if (const CurveRow* row = typedRow(i)) rows[static_cast<std::size_t>(i)] = *row;
    return rows;
}

SaveOutcome CurveSession::save(Tleague& league, CurveKind kind, const SaveOptions& options)
{
    // Refused before the league is touched. The outcome carries both flags, from which status
    // tells a missing apply from a Match without values.
    if (!m_applied || (kind == CurveKind::Match && !m_matchApplied)) {
        SaveOutcome outcome;
        outcome.listed = std::min(m_count, m_rows.rowCount());
        outcome.applied = m_applied;
        outcome.matched = m_applied ? m_matchApplied : true;
        return outcome;
    }
    // The index passed to the name function is a list row, since displayRows leaves no row out.
    SaveOutcome outcome = saveCurveRows(
        league, m_selection, displayRows(), kind,
        [this](std::size_t row) { return m_rows.cell(static_cast<int>(row), kNameColumn); }, options);
    // The league's records are the file's, also after a save that failed:
    // the list shows them rather than the ratings it was filled with.
    readRatingsFrom(league);
    return outcome;
}

// Replaces the rating in cell and typed row together and leaves the curve values as they are. Rows
// the session did not list, or whose player the league lacks, keep what they show.
void CurveSession::readRatingsFrom(const Tleague& league)
{
    const int n = std::min(m_count, m_rows.rowCount());
    if (n == 0) return;
    // Cells change, no row is added: the bracket re-sorts nothing.
    const ListUpdateBracket bracket(m_rows);
    for (int i = 0; i < n; ++i) {
        const std::size_t t = typedIndex(i);
        if (t == SIZE_MAX) continue;
        const auto entry = league.entryOf(m_typed[t].id);
        if (!entry) continue;
        const std::uint8_t rating = chosenRating(m_selection, entry->Player);
        m_typed[t].rating = rating;
        m_rows.setCell(i, kRatingColumn, ListCell::number(rating));
    }
}

// Empties the list and forgets the fill, the applied state and the Match reference. The selection
// and the last bounds stay until the next addRows or apply replaces them.
void CurveSession::clear()
{
    if (m_rows.rowCount() > 0) {
        const ListUpdateBracket bracket(m_rows);
        while (m_rows.rowCount() > 0) m_rows.deleteRow(0);
    }
    m_count = 0;
    m_typed.clear();
    m_typedOf.clear();
    m_applied = false;
    m_reference.clear();
    m_matchApplied = false;
}

// One entry per row in display order. A row the session did not list still appears, with its cell
// texts and zeros for rating and value.
std::vector<CurveRowSummary> CurveSession::summary(CurveKind kind) const
{
    std::vector<CurveRowSummary> out;
    const int n = std::min(m_count, m_rows.rowCount());
    out.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        CurveRowSummary s;
        s.id = static_cast<std::uint16_t>(m_rows.data(i));
        s.name = m_rows.cell(i, kNameColumn);
        s.position = m_rows.cell(i, kPosColumn);
        const CurveRow* row = typedRow(i);
        s.rating = row != nullptr ? row->rating : 0;
        // A kind not yet applied reports 0 instead of whatever the typed row holds.
        s.value = row != nullptr && applied(kind) ? row->curves[static_cast<std::size_t>(kind)] : 0;
        out.push_back(std::move(s));
    }
    return out;
}

// Gives one value per row, so the counts made from it add up to the number of rows. Rating and
// curve columns come from the typed rows, whatever their cells now say; other columns and unlisted
// rows are read from the cell, with 0 for one that holds no value from 0 to 255.
std::vector<int> CurveSession::columnValues(int column) const
{
    const int n = std::min(m_count, m_rows.rowCount());
    std::vector<int> values;
    values.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const CurveRow* row = typedRow(i);
        if (row != nullptr && column == kRatingColumn)
            values.push_back(row->rating);
        else if (row != nullptr && column >= kStraightColumn && column < kStraightColumn + kCurveKinds)
            values.push_back(applied(static_cast<CurveKind>(column - kStraightColumn))
                                 ? row->curves[static_cast<std::size_t>(column - kStraightColumn)]
                                 : 0);
        else
            values.push_back(cellValue(m_rows.cellAt(i, column)).value_or(0));
    }
    return values;
}

} // namespace trivane::logic
