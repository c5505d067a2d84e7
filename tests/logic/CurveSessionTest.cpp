/*
 * Follows a curve session through its working order: fill a list from a league, apply Min and Max
 * to spread four curves over the rows, then save one curve as a rating. The list store holds the
 * rows and their sort, the session writes curve cells into it, and save reads them back to change
 * the player records. Tests compare the store, the league in memory and the bytes on disk with
 * values built from the fixture. The later ones make a save fail through special writers or an
 * altered file, and check what remains on disk and in memory.
 */
#include "logic/CurveSession.h"

#include "league/SaveJournal.h"
#include "league/SaveTransaction.h"

#include "curves/Curves.h"
#include "league/RecordWriter.h"
#include "league/Tleague.h"
#include "testing/CurveFill.h"
#include "testing/LeagueFixture.h"
#include "testing/SaveTesting.h"
#include "testing/TempDir.h"
#include "testing/TestLeagues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace trivane::logic {
namespace {

namespace fs = std::filesystem;
using testing::LeagueFixture;

// The values double as group numbers: groups 0 to 14 admit the one position with the same number,
// and combined groups start at 15.
constexpr std::uint8_t QB = 0, FB = 1, HB = 2, TE = 3, WR = 4, C = 5, G = 6, T = 7, DE = 8, DT = 9, LB = 10,
                       CB = 11, S = 12, K = 13, P = 14;

// A league written to a temp folder and opened, plus the fixture it came from,
// so a test can build the bytes it expects independently of league/.
struct OpenedLeague {
    // Members are destroyed in reverse order, so the league goes first and the folder object it
    // was opened from goes last.
    testing::TempDir dir;
    LeagueFixture fx;
    fs::path lge;
    // Held by pointer because the league can be opened only after the constructor body has written
    // its files.
    std::unique_ptr<Tleague> league;

    explicit OpenedLeague(LeagueFixture fixture) : fx(std::move(fixture))
    {
        lge = fx.writeTo(dir.path());
        league = std::make_unique<Tleague>(lge.string());
    }
    fs::path playerFile() const { return league->PlayerFilePath(); }
    // Ids start at 100, so player 103 is fixture slot 3. An id below 100 would turn into a huge
    // index. The fixture is not touched by a save, which makes it the record of how a player was
    // before.
    TPlayer& fixturePlayer(std::uint16_t id) { return fx.players[static_cast<std::size_t>(id - 100)]; }
    // Gives a copy of the player as the open league holds it in memory, not as the file has it.
    // The id must exist, as the entry is used without a check.
    TPlayer db(std::uint16_t id) const { return league->entryOf(id)->Player; }
};

using testing::linemenLeague;

CurveSelection selection(int group, bool starters, bool freeAgents, bool college, bool actual = true,
                         int rating = kSpeed)
{
    CurveSelection s;
    s.PositionGroup = static_cast<std::uint8_t>(group);
    s.UseStarters = starters;
    s.UseFreeAgents = freeAgents;
    s.UseCollege = college;
    s.UseActual = actual;
    s.RatingIndex = static_cast<std::uint8_t>(rating);
    return s;
}

// Ids come out in display order, so comparing two of these lists also compares the sort.
std::vector<std::int64_t> ids(const ListRowStore& store)
{
    std::vector<std::int64_t> out;
    for (int i = 0; i < store.rowCount(); ++i) out.push_back(store.row(i).data);
    return out;
}

// A set loses order and would hide a player listed twice, so callers that care about duplicates
// compare the row count as well.
std::set<std::int64_t> idSet(const ListRowStore& store)
{
    const auto v = ids(store);
    return {v.begin(), v.end()};
}

// std::stoi throws on a cell without digits, so a curve column can be read this way only after an
// Apply has filled it.
std::vector<int> column(const ListRowStore& store, int col)
{
    std::vector<int> out;
    for (int i = 0; i < store.rowCount(); ++i) out.push_back(std::stoi(store.cell(i, col)));
    return out;
}

TEST(CurveGroups, EachGroupAdmitsExactlyItsPositions)
{
    const std::vector<std::set<std::uint8_t>> admitted = {
        {QB}, {FB}, {HB}, {TE}, {WR}, {C}, {G}, {T}, {DE}, {DT}, {LB}, {CB}, {S}, {K}, {P},
        {FB, HB}, {TE, WR}, {C, G, T}, {DE, DT}, {CB, S}, {K, P},
    };
    // The size is asserted first because the loop below indexes the table by group number: 15
    // single groups plus 6 combined ones make 21.
    ASSERT_EQ(admitted.size(), static_cast<std::size_t>(kPositionGroupCount));
    for (int group = 0; group < kPositionGroupCount; ++group) {
        // Position 15 lies one past P and is in none of the sets, so each group must refuse it.
        for (std::uint8_t pos = 0; pos < 16; ++pos) {
            EXPECT_EQ(groupAdmits(group, pos), admitted[static_cast<std::size_t>(group)].count(pos) == 1)
                << "group " << group << " position " << int(pos);
        }
    }
    // QB and LB are in no combined group; groups outside 0..20 admit nobody.
    for (int group = kFirstCombinedGroup; group < kPositionGroupCount; ++group) {
        EXPECT_FALSE(groupAdmits(group, QB));
        EXPECT_FALSE(groupAdmits(group, LB));
    }
    // 21 is the first number past the last group, where an unchecked table lookup would run off
    // the end.
    for (std::uint8_t pos = 0; pos < 15; ++pos) EXPECT_FALSE(groupAdmits(21, pos));
}

TEST(CurveFill, KindsOfPlayersBySection)
{
    OpenedLeague l(linemenLeague());
    struct Case {
        int group;
        bool starters, freeAgents, college;
        std::set<std::int64_t> expected;
    };
    const std::vector<Case> cases = {
        {17, true, false, false, {100, 101, 102, 103, 104, 110}},        // rostered C/G/T only
        {17, false, true, false, {120}},                                 // the free-agent guard
        {17, false, false, true, {125}},                                 // the college tackle
        {17, true, true, true, {100, 101, 102, 103, 104, 110, 120, 125}}, // never the unlisted 130
        {5, true, true, true, {100, 102, 110}},                          // centres alone
        {6, false, true, true, {120}},
        {17, false, false, false, {}},
    };
    for (const Case& c : cases) {
        ListRowStore store(true);
        CurveSession session(store);
        const int n = testing::fillCurveList(session, *l.league, selection(c.group, c.starters, c.freeAgents, c.college));
        EXPECT_EQ(idSet(store), c.expected) << "group " << c.group;
        // The set above cannot show a repeated player; the number of rows returned must match it
        // too.
        EXPECT_EQ(n, static_cast<int>(c.expected.size()));
        EXPECT_EQ(session.curveCount(), n);
    }
}

TEST(CurveFill, LinebackersAreInNoCombinedGroup)
{
    OpenedLeague l(linemenLeague());
    ListRowStore store(true);
    CurveSession session(store);
    // Every listed player but the linemen is an LB.
    testing::fillCurveList(session, *l.league, selection(LB, true, true, true));
    // Ids 100 to 129 are the 30 listed players. Taking away the 8 linemen leaves 22 rows.
    EXPECT_EQ(store.rowCount(), 30 - 8);
    for (int i = 0; i < store.rowCount(); ++i) EXPECT_EQ(store.cell(i, kPosColumn), "LB");
    for (int group = kFirstCombinedGroup; group < kPositionGroupCount; ++group) {
        // The same session is filled again each time, so rows left over from the LB fill would
        // also fail the check below.
        testing::fillCurveList(session, *l.league, selection(group, true, true, true));
        for (int i = 0; i < store.rowCount(); ++i) EXPECT_NE(store.cell(i, kPosColumn), "LB") << group;
    }
}

TEST(CurveFill, UnlistedPlayersNeverAppear)
{
    OpenedLeague l(linemenLeague());
    // Every group with every box: no id from the unlisted filler (130 up).
    for (int group = 0; group < kPositionGroupCount; ++group) {
        ListRowStore store(true);
        CurveSession session(store);
        testing::fillCurveList(session, *l.league, selection(group, true, true, true));
        // A group with no players passes here without a check; the point is only that no id from
        // 130 up gets in, whichever boxes are ticked.
        for (const auto id : ids(store)) EXPECT_LT(id, 130) << "group " << group;
    }
}

TEST(CurveFill, RowCellsForActualAndPotential)
{
    OpenedLeague l(linemenLeague());
    for (const bool actual : {true, false}) {
        ListRowStore store(true);
        CurveSession session(store);
        // Player 103 is the only rostered T, so one row is enough to tell the two sources apart:
        // 90 is the actual speed and 95 the potential.
        testing::fillCurveList(session, *l.league, selection(T, true, false, false, actual, kSpeed));
        ASSERT_EQ(store.rowCount(), 1);
        const ListRow& row = store.row(0);
        EXPECT_EQ(row.caption, "Bo Brown");
        EXPECT_EQ(row.data, 103);
        // The curve cells are empty, not 0, until an Apply fills them.
        const std::vector<std::string> sub = {"T", actual ? "90" : "95"};
        EXPECT_EQ(row.subItems, sub);
        for (int k = kStraightColumn; k <= kMatchColumn; ++k)
            EXPECT_EQ(store.cellAt(0, k).kind(), ListCell::Kind::Absent) << "column " << k;
    }
    EXPECT_EQ(ratingColumnCaption(kSpeed), "SP");
    EXPECT_EQ(ratingColumnCaption(kAcceleration), "AC");
    EXPECT_EQ(ratingColumnCaption(kStrength), "ST");
}

TEST(CurveFill, FirstFillOrdersTiesByPositionThenName)
{
    OpenedLeague l(linemenLeague());
    ListRowStore store(true);
    CurveSession session(store);
    testing::fillCurveList(session, *l.league, selection(17, true, false, false));
    // 90 T; 80: the centres by name, then the guard; 70.
    const std::vector<std::int64_t> expected = {103, 100, 110, 102, 101, 104};
    EXPECT_EQ(ids(store), expected);
    // The fill leaves the list sorted by rating, highest first. The store keeps that setting, and
    // later fills depend on it.
    EXPECT_EQ(store.sortColumn(), kRatingColumn);
    EXPECT_EQ(store.sortDirection(), SortDirection::Descending);
}

TEST(CurveFill, LaterFillReSortsByTheLastSortColumn)
{
    OpenedLeague l(linemenLeague());
    ListRowStore store(true);
    CurveSession session(store);
    testing::fillCurveList(session, *l.league, selection(17, true, false, false));
    // Clearing drops the rows but not the store's sort column, which is why the next fill does not
    // behave like the first one.
    session.clear();
    // The bracket now re-sorts by the rating, so tied centres stay in database order.
    testing::fillCurveList(session, *l.league, selection(17, true, false, false));
    // Only 102 and 110 change places compared with the first fill: without the name order, 102
    // comes first again. Guard 101 still follows the centres.
    const std::vector<std::int64_t> expected = {103, 100, 102, 110, 101, 104};
    EXPECT_EQ(ids(store), expected);

    // After a Name header click the next fill starts from name order again.
    store.sortBy(kNameColumn, SortDirection::Ascending);
    testing::fillCurveList(session, *l.league, selection(17, true, false, false));
    // With the sort moved off the rating column, the fill gives the first fill's order again, with
    // 110 back ahead of 102.
    EXPECT_EQ(ids(store), (std::vector<std::int64_t>{103, 100, 110, 102, 101, 104}));
}

TEST(CurveApply, WritesTheFourCurvesInDisplayOrder)
{
    OpenedLeague l(linemenLeague());
    ListRowStore store(true);
    CurveSession session(store);
    const int n = testing::fillCurveList(session, *l.league, selection(17, true, true, true));
    ASSERT_EQ(n, 8);
    EXPECT_FALSE(session.curvesApplied());
    const auto before = ids(store);
    const ApplyOutcome outcome = session.apply("35", "90");
    ASSERT_TRUE(outcome.ok) << outcome.message;
    EXPECT_TRUE(session.curvesApplied());
    // Apply writes its cells between the store's begin and end of an update; a bracket left open
    // would show here.
    EXPECT_FALSE(store.updating());
    // Row order decides who gets which value, so Apply must not move rows while it hands the
    // values out.
    EXPECT_EQ(ids(store), before);
    const CurveSet curves = ApplyCurves(8, 35, 90);
    EXPECT_EQ(column(store, kStraightColumn), curves.straight);
    EXPECT_EQ(column(store, kBellColumn), curves.bell);
    EXPECT_EQ(column(store, kLogColumn), curves.log);
    EXPECT_EQ(column(store, kExpColumn), curves.exp);
    for (int k = kStraightColumn; k <= kExpColumn; ++k) {
        // Whatever the shape of a curve, its ends are fixed: the first row gets Max and the last
        // row gets Min.
        EXPECT_EQ(std::stoi(store.cell(0, k)), 90);
        EXPECT_EQ(std::stoi(store.cell(n - 1, k)), 35);
    }
}

TEST(CurveApply, NameHeaderThenApplyGivesTheTopToTheAlphabeticallyFirst)
{
    OpenedLeague l(linemenLeague());
    ListRowStore store(true);
    CurveSession session(store);
    testing::fillCurveList(session, *l.league, selection(17, true, false, false));
    // Apply goes by the order on show, not by rating. Once sorted by name, the first row gets 80
    // although Bo Brown, with 90, has the highest rating.
    store.sortBy(kNameColumn, SortDirection::Ascending);
    ASSERT_TRUE(session.apply("40", "80").ok);
    EXPECT_EQ(store.cell(0, kNameColumn), "Abe Cole");
    for (int k = kStraightColumn; k <= kExpColumn; ++k) EXPECT_EQ(store.cell(0, k), "80");
}

TEST(CurveApply, DoesNotReorderRowsSortedByACurveColumn)
{
    OpenedLeague l(linemenLeague());
    ListRowStore store(true);
    CurveSession session(store);
    testing::fillCurveList(session, *l.league, selection(17, true, false, false));
    // This order, from the rating sort of the fill, is the one that has to survive both sorts on
    // empty cells and the Apply.
    const auto before = ids(store);
    // The cells are all empty: either way the order is kept (the sort is stable).
    for (const SortDirection direction : {SortDirection::Descending, SortDirection::Ascending}) {
        store.sortBy(kStraightColumn, direction);
        EXPECT_EQ(ids(store), before);
    }
    ASSERT_TRUE(session.apply("35", "90").ok);
    EXPECT_EQ(ids(store), before);
    EXPECT_EQ(store.cell(0, kStraightColumn), "90");
    // Filled, the column sorts by its values.
    store.sortBy(kStraightColumn, SortDirection::Ascending);
    // An exact reversal also shows that the six straight values differ, since a stable sort would
    // have kept tied rows in their old order.
    EXPECT_EQ(ids(store), std::vector<std::int64_t>(before.rbegin(), before.rend()));
}

TEST(CurveApply, BadBoundsChangeNoCellAndCloseTheBracket)
{
    OpenedLeague l(linemenLeague());
    ListRowStore store(true);
    CurveSession session(store);
    testing::fillCurveList(session, *l.league, selection(17, true, false, false));
    struct Case {
        std::string min, max, field;
    };
    // Bounds are whole numbers from 0 to 99. Text that is empty, signed, fractional or mixed with
    // letters is refused, and so is 100. The message has to name the field at fault.
    const std::vector<Case> cases = {
        {"", "90", "Min"},   {"  ", "90", "Min"}, {"3a", "90", "Min"}, {"-1", "90", "Min"},
        {"100", "90", "Min"}, {"35", "", "Max"},   {"35", "9.5", "Max"}, {"35", "x", "Max"},
        {"", "", "Max"}, // Max is read first
    };
    for (const Case& c : cases) {
        const ApplyOutcome outcome = session.apply(c.min, c.max);
        EXPECT_FALSE(outcome.ok) << "'" << c.min << "' '" << c.max << "'";
        EXPECT_NE(outcome.message.find(c.field), std::string::npos) << outcome.message;
        EXPECT_FALSE(store.updating());
        // A refused Apply must not count as one, or a save could follow with no curve values in
        // the cells.
        EXPECT_FALSE(session.curvesApplied());
        for (int i = 0; i < store.rowCount(); ++i)
            for (int k = kStraightColumn; k <= kMatchColumn; ++k)
                EXPECT_EQ(store.cellAt(i, k).kind(), ListCell::Kind::Absent);
    }
    // Blanks around the digits are the field's own padding, not an error.
    EXPECT_TRUE(session.apply(" 5", "9 ").ok);
    EXPECT_EQ(parseBound("07"), 7);
    EXPECT_EQ(parseBound("99"), 99);
    EXPECT_EQ(parseBound("0"), 0);
}

TEST(CurveApply, LoneRowAndLongListsSettle)
{
    {
        OpenedLeague l(linemenLeague());
        ListRowStore store(true);
        CurveSession session(store);
        ASSERT_EQ(testing::fillCurveList(session, *l.league, selection(T, false, false, true)), 1);
        ASSERT_TRUE(session.apply("35", "90").ok);
        // With a single row the first is also the last, and Max wins: the cell reads 90, not 35.
        for (int k = kStraightColumn; k <= kExpColumn; ++k) EXPECT_EQ(store.cell(0, k), "90");
    }
    {
        // Every demo player a guard: far more rows than the 0..699 scale has entries.
        LeagueFixture fx = testing::makeDemoLeague();
        // Positions are changed before the fixture is written, so the league opened from it lists
        // all its eligible players under the one group.
        for (TPlayer& p : fx.players) p.Position = G;
        OpenedLeague l(std::move(fx));
        ListRowStore store(true);
        CurveSession session(store);
        const int n = testing::fillCurveList(session, *l.league, selection(G, true, true, true));
        // Without this the test could pass on a short list and never reach the case it is meant
        // for.
        ASSERT_GT(n, 699);
        ASSERT_TRUE(session.apply("20", "99").ok);
        const auto straight = column(store, kStraightColumn);
        EXPECT_EQ(straight.front(), 99);
        EXPECT_EQ(straight.back(), 20);
        // Going backwards the values must not fall, so down the list they never rise. Ties are
        // expected: there are only 80 whole numbers from 20 to 99 for more than 699 rows.
        EXPECT_TRUE(std::is_sorted(straight.rbegin(), straight.rend()));
        EXPECT_EQ(column(store, kExpColumn), ApplyCurves(static_cast<std::uint16_t>(n), 20, 99).exp);
    }
}

TEST(CurveApply, EmptyListChangesNothing)
{
    OpenedLeague l(linemenLeague());
    ListRowStore store(true);
    CurveSession session(store);
    EXPECT_EQ(testing::fillCurveList(session, *l.league, selection(QB, false, false, false)), 0);
    // Apply succeeds with no rows to write, and it is still needed: a save without one is refused
    // as NotApplied, even before the list is looked at for players.
    EXPECT_TRUE(session.apply("35", "90").ok);
    EXPECT_EQ(store.rowCount(), 0);
    const auto bytes = testing::readBytes(l.playerFile());
    const SaveOutcome saved = session.save(*l.league, CurveKind::Straight);
    EXPECT_TRUE(saved.ok());
    // Saving nothing counts as success, and the file must keep the same bytes.
    EXPECT_EQ(saved.written(), 0);
    EXPECT_EQ(testing::readBytes(l.playerFile()), bytes);
}

// The expected player file: the fixture with the saved values put into its
// players (potential raised where the saved actual exceeds it), rendered by
// the fixture's own encoder.
testing::Bytes expectedFile(LeagueFixture fx, const std::vector<CurveRowSummary>& rows, bool actual, int rating)
{
    // fx is a copy, so the caller's fixture keeps its old values and can still serve as the state
    // before the save.
    for (const CurveRowSummary& r : rows) {
        TPlayer& p = fx.players[static_cast<std::size_t>(r.id - 100)];
        const auto v = static_cast<std::uint8_t>(r.value);
        (actual ? p.Actual[rating] : p.Potential[rating]) = v;
        // The loop covers each rating from 1 to kRatingCount, not just the saved one, because the
        // whole record is compared. With an actual of 90, a potential saved as 35 ends up as 90.
        for (int i = 1; i <= kRatingCount; ++i) p.Potential[i] = std::max(p.Potential[i], p.Actual[i]);
    }
    return fx.playerFileBytes();
}

TEST(CurveSave, WritesTheChosenColumnByteForByte)
{
    struct Case {
        std::uint8_t version;
        bool actual;
        CurveKind kind;
        int column;
    };
    // The four rows pair both record versions with both actual and potential, and use each curve
    // once, so a mix-up of columns or of record layouts changes the bytes.
    const std::vector<Case> cases = {
        {2, true, CurveKind::Log, kLogColumn},
        {2, false, CurveKind::Straight, kStraightColumn},
        {1, true, CurveKind::Exp, kExpColumn},
        {1, false, CurveKind::Bell, kBellColumn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("version " + std::to_string(c.version) + (c.actual ? " actual" : " potential") + " column " +
                     std::to_string(c.column));
        OpenedLeague l(linemenLeague(c.version));
        ListRowStore store(true);
        CurveSession session(store);
        testing::fillCurveList(session, *l.league, selection(17, true, true, true, c.actual, kSpeed));
        ASSERT_TRUE(session.apply("35", "90").ok);
        // Taken before the save: this copy keeps the values that were meant to be written, to
        // compare with the file, memory and list afterwards.
        const auto rows = session.summary(c.kind);
        ASSERT_EQ(rows.size(), 8U);
        for (int i = 0; i < 8; ++i) EXPECT_EQ(rows[static_cast<std::size_t>(i)].value, std::stoi(store.cell(i, c.column)));

        const SaveOutcome saved = session.save(*l.league, c.kind);
        ASSERT_TRUE(saved.ok()) << saved.errorText();
        EXPECT_EQ(saved.written(), 8);
        EXPECT_EQ(testing::readBytes(l.playerFile()), expectedFile(l.fx, rows, c.actual, kSpeed));

        // Memory tells what the file holds: the saved value, a potential saved
        // below the actual raised to it (as every save stores it).
        const auto stored = [&](const CurveRowSummary& r) {
            const TPlayer& before = l.fixturePlayer(r.id);
            return c.actual ? r.value : std::max<int>(r.value, before.Actual[kSpeed]);
        };
        for (const CurveRowSummary& r : rows) {
            const TPlayer& before = l.fixturePlayer(r.id);
            const TPlayer now = l.db(r.id);
            // Reading the player again from disk must give what memory holds, in all fields and
            // not only in speed.
            EXPECT_EQ(now, l.league->ReadPlayer(r.id));
            EXPECT_EQ(c.actual ? now.Actual[kSpeed] : now.Potential[kSpeed], stored(r));
            // The side that was not chosen is checked too. Saving an actual may push the potential
            // up to it, but saving a potential leaves the actual alone.
            EXPECT_EQ(c.actual ? now.Potential[kSpeed] : now.Actual[kSpeed],
                      c.actual ? std::max<int>(before.Potential[kSpeed], r.value) : before.Actual[kSpeed]);
        }
        // The rows and their curves stay; the rating column reads what the
        // file now holds. A new fill lists the same.
        const auto after = session.summary(c.kind);
        ASSERT_EQ(after.size(), rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(after[i].id, rows[i].id);
            // The curve value stays as applied, while the rating takes the stored one. They differ
            // when a potential was raised: the curve may say 35 where the rating now says 90.
            EXPECT_EQ(after[i].value, rows[i].value);
            EXPECT_EQ(after[i].rating, stored(rows[i]));
            EXPECT_EQ(store.cell(static_cast<int>(i), kRatingColumn), std::to_string(stored(rows[i])));
        }
        testing::fillCurveList(session, *l.league, selection(17, true, true, true, c.actual, kSpeed));
        for (const CurveRowSummary& r : session.summary(c.kind)) {
            // The new ratings can change the sort order, so rows are matched by id and not by
            // place.
            const auto it = std::find_if(rows.begin(), rows.end(), [&](const CurveRowSummary& o) { return o.id == r.id; });
            ASSERT_NE(it, rows.end());
            EXPECT_EQ(r.rating, stored(*it));
        }
    }
}

TEST(CurveSave, RaisedPotentialReachesTheFileOnly)
{
    OpenedLeague l(linemenLeague());
    ListRowStore store(true);
    CurveSession session(store);
    // Bo Brown alone: actual 90, potential 95; saving 99 as actual raises the stored potential,
    // and the database is what the file holds.
    testing::fillCurveList(session, *l.league, selection(T, true, false, false, true, kSpeed));
    // A lone row gets Max, so 99 is the value saved over an actual of 90. It also passes the
    // potential of 95, which has to follow.
    ASSERT_TRUE(session.apply("35", "99").ok);
    ASSERT_TRUE(session.save(*l.league, CurveKind::Straight).ok());
    EXPECT_EQ(l.db(103).Actual[kSpeed], 99);
    // The league in memory carries the raised potential as well, the same as the file read below.
    EXPECT_EQ(l.db(103).Potential[kSpeed], 99);
    EXPECT_EQ(l.league->ReadPlayer(103).Potential[kSpeed], 99);
}

TEST(CurveSave, RefusedBeforeApplyAndAfterANewFill)
{
    OpenedLeague l(linemenLeague());
    ListRowStore store(true);
    CurveSession session(store);
    const auto bytes = testing::readBytes(l.playerFile());
    testing::fillCurveList(session, *l.league, selection(17, true, false, false));
    SaveOutcome saved = session.save(*l.league, CurveKind::Straight);
    EXPECT_EQ(saved.status(), SaveStatus::NotApplied);
    EXPECT_FALSE(saved.errorText().empty());

    ASSERT_TRUE(session.apply("35", "90").ok);
    // The new fill lists the same players, yet it takes back the Apply before it. Curve values
    // belong to the rows they were spread over, not to the session.
    testing::fillCurveList(session, *l.league, selection(17, true, false, false));
    saved = session.save(*l.league, CurveKind::Straight);
    EXPECT_EQ(saved.status(), SaveStatus::NotApplied);
    EXPECT_EQ(saved.written(), 0);
    // Neither refusal may touch the file. The two players checked next show that memory kept its
    // ratings as well.
    EXPECT_EQ(testing::readBytes(l.playerFile()), bytes);
    EXPECT_EQ(l.db(100).Actual[kSpeed], 80);
    EXPECT_EQ(l.db(103).Actual[kSpeed], 90);
}

TEST(CurveSave, AFailedWriteAnywhereKeepsNothing)
{
    // First, middle and last of the eight rows: nothing written before the failure, some rows
    // written, and all but one written.
    for (const int failAt : {0, 3, 7}) {
        SCOPED_TRACE(failAt);
        OpenedLeague l(linemenLeague());
        const testing::Bytes original = testing::readBytes(l.playerFile());
        ListRowStore store(true);
        CurveSession session(store);
        testing::fillCurveList(session, *l.league, selection(17, true, true, true));
        ASSERT_TRUE(session.apply("35", "90").ok);
        const auto rows = session.summary(CurveKind::Bell);
        // The records of the first `failAt` rows reach the file; the next
        // row's record is damaged and its write reported failed.
        std::vector<std::uint64_t> kept;
        // With failAt 0 this list stays empty, so the first record written is already the damaged
        // one.
        for (int i = 0; i < failAt; ++i) kept.push_back(l.fx.recordOffset(rows[static_cast<std::size_t>(i)].id));
        testing::PartialWriter failing(kept, l.fx.recordOffset(rows[static_cast<std::size_t>(failAt)].id),
                                       l.fx.recordSize(), testing::PartialWriter::Failing::Torn);

        const SaveOutcome saved = session.save(*l.league, CurveKind::Bell, testing::through(failing));
        EXPECT_EQ(saved.status(), SaveStatus::WriteFailed);
        // Rows that did reach the file are put back, so they do not count as written. The outcome
        // is all eight or none.
        EXPECT_EQ(saved.written(), 0);
        EXPECT_EQ(saved.listed, 8);
        const std::string text = saved.errorText();
        EXPECT_NE(text.find("none of the 8 listed players"), std::string::npos) << text;
        EXPECT_NE(text.find("as it was"), std::string::npos) << text;

        // Every record as it was, on disk and in memory.
        EXPECT_EQ(testing::readBytes(l.playerFile()), original);
        for (const CurveRowSummary& row : rows)
            EXPECT_EQ(l.db(row.id).Actual[kSpeed], l.fixturePlayer(row.id).Actual[kSpeed]) << row.name;
    }
}

TEST(CurveSave, AFlushThatFailsIsNoSaveWhicheverFlushItIs)
{
    // With a backup a save flushes the backup, the journal and the folder
    // (not through the writer), then the records: the writer sees that one
    // flush. A failure there leaves the journal, never an out-of-bounds row.
    for (const bool backup : {true, false}) {
        SCOPED_TRACE(backup);
        OpenedLeague l(linemenLeague());
        const testing::Bytes original = testing::readBytes(l.playerFile());
        ListRowStore store(true);
        CurveSession session(store);
        testing::fillCurveList(session, *l.league, selection(17, true, true, true));
        ASSERT_TRUE(session.apply("35", "90").ok);
        testing::FlushFailingWriter failing(1);
        const SaveOutcome saved = session.save(*l.league, CurveKind::Bell,
                                               testing::through(failing, backup ? Backup::Make : Backup::Skip));
        // The records may already be in the file by then, so the result is "not verified" and not
        // a failed write that was undone.
        EXPECT_EQ(saved.status(), SaveStatus::NotVerified);
        EXPECT_EQ(saved.written(), 0);
        const std::string text = saved.errorText();
        EXPECT_NE(text.find("could not be confirmed on the disk"), std::string::npos) << text;
        // The full stop matters: it picks out the sentence that other failures use to say the file
        // was restored, which would be a false promise here.
        EXPECT_EQ(text.find("as it was."), std::string::npos) << "the file is not said to be as it was: " << text;
        if (backup) {
            EXPECT_NE(text.find(l.league->BackupPath()->string()), std::string::npos) << text;
        } else {
            EXPECT_NE(text.find("no backup was made"), std::string::npos) << text;
        }
        // The journal left behind is what allows the way back. Recovery has to find it in this
        // state, and must then return the file to its bytes from before the save.
        EXPECT_EQ(inspectJournal(l.playerFile()).state, JournalState::Interrupted);
        ASSERT_EQ(SaveTransaction::recover(l.playerFile()).status, RecoverOutcome::Status::Recovered);
        EXPECT_EQ(testing::readBytes(l.playerFile()), original);
    }
}

// Claims every write succeeded and writes nothing: only reading back can tell.
class SilentWriter final : public RecordWriter {
public:
    bool writeAt(const fs::path&, std::uint64_t, std::span<const std::uint8_t>) override { return true; }
};

TEST(CurveSave, AWriteTheDiskDidNotKeepIsNotSaved)
{
    OpenedLeague l(linemenLeague());
    ListRowStore store(true);
    CurveSession session(store);
    testing::fillCurveList(session, *l.league, selection(17, true, false, false));
    ASSERT_TRUE(session.apply("35", "90").ok);
    SilentWriter silent;
    const SaveOutcome saved = session.save(*l.league, CurveKind::Straight, testing::through(silent));
    // The writer reported success, so WriteFailed would not fit. The difference is found only when
    // the records are read again and still hold the old values.
    EXPECT_EQ(saved.status(), SaveStatus::NotVerified);
    EXPECT_FALSE(saved.ok());
    EXPECT_FALSE(saved.errorText().empty());
}

TEST(CurveSave, RecordBeyondTheEndOfATruncatedFile)
{
    OpenedLeague l(linemenLeague());
    ListRowStore store(true);
    CurveSession session(store);
    testing::fillCurveList(session, *l.league, selection(17, true, true, true));
    ASSERT_TRUE(session.apply("35", "90").ok);
    // Cut the file inside the free agent's record: the save writes nothing.
    const auto bytes = testing::readBytes(l.playerFile());
    // Ten bytes of player 120's record remain, so it starts inside the file but does not end
    // there. The cut is made after Apply, when the list is already filled.
    const std::size_t cut = l.fx.recordOffset(120) + 10;
    fs::resize_file(l.playerFile(), cut);

    const SaveOutcome saved = session.save(*l.league, CurveKind::Straight);
    EXPECT_EQ(saved.status(), SaveStatus::WriteFailed);
    EXPECT_EQ(saved.written(), 0);
    EXPECT_EQ(saved.failedId(), 120);
    EXPECT_NE(saved.errorText().find("Dee Free"), std::string::npos) << saved.errorText();
    EXPECT_NE(saved.errorText().find("beyond the end"), std::string::npos) << saved.errorText();
    // Other listed players' records still fit in the file, yet they must stay unchanged as well:
    // the expected bytes are just the old file, cut short.
    testing::Bytes expected = bytes;
    expected.resize(cut);
    EXPECT_EQ(testing::readBytes(l.playerFile()), expected);
}

TEST(CurveSave, ARecordAnotherProgramChangedStopsTheWholeSave)
{
    OpenedLeague l(linemenLeague());
    ListRowStore store(true);
    CurveSession session(store);
    testing::fillCurveList(session, *l.league, selection(17, true, true, true));
    ASSERT_TRUE(session.apply("35", "90").ok);
    const auto rows = session.summary(CurveKind::Straight);
    ASSERT_EQ(rows.size(), 8U);
    // While the league is open, the game changes the fourth listed player's record.
    const std::uint16_t changedId = rows[3].id;
    const std::size_t changedByte = l.fx.recordOffset(changedId) + 45;
    testing::Bytes edited = testing::readBytes(l.playerFile());
    // Flipping one bit makes the byte different whatever it held, so the record cannot match by
    // chance what the league read when it was opened.
    edited[changedByte] ^= 0x01;
    testing::writeBytes(l.playerFile(), edited);

    const SaveOutcome saved = session.save(*l.league, CurveKind::Straight);
    EXPECT_EQ(saved.status(), SaveStatus::WriteFailed);
    EXPECT_EQ(saved.written(), 0);
    // The outcome names the changed player, not the first one in the list, so the message can
    // point at the right record.
    EXPECT_EQ(saved.failedId(), changedId);
    const std::string text = saved.errorText();
    EXPECT_NE(text.find("changed on disk"), std::string::npos) << text;
    EXPECT_NE(text.find("reopen"), std::string::npos) << text;
    EXPECT_EQ(testing::readBytes(l.playerFile()), edited) << "no row is written, the game's change stays";
    // Memory must not run ahead of the file: after a refused save the league still holds the
    // ratings it was opened with.
    for (const CurveRowSummary& row : rows)
        EXPECT_EQ(l.db(row.id).Actual[kSpeed], l.fixturePlayer(row.id).Actual[kSpeed]) << row.name;
}

TEST(CurveSession, FirstReSpreadOfARunEndToEnd)
{
    // What a scripted run does: one store, one session, fill, apply, save.
    OpenedLeague l(linemenLeague());
    ListRowStore store(true);
    CurveSession session(store);
    ASSERT_EQ(testing::fillCurveList(session, *l.league, selection(17, true, false, false)), 6);
    ASSERT_TRUE(session.apply("40", "80").ok);
    const auto rows = session.summary(CurveKind::Straight);
    // The order after a first fill: 90 first, then the tied 80s by position and name, then 70.
    // Rank i in this list gets entry i of the curve.
    const std::vector<std::uint16_t> order = {103, 100, 110, 102, 101, 104};
    ASSERT_EQ(rows.size(), order.size());
    const CurveSet curves = ApplyCurves(6, 40, 80);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].id, order[i]);
        EXPECT_EQ(rows[i].value, curves.straight[i]);
        // Apply only proposes values; until the save, the rating in the summary is still the
        // player's old one.
        EXPECT_EQ(rows[i].rating, l.fixturePlayer(order[i]).Actual[kSpeed]);
    }
    EXPECT_EQ(rows[0].name, "Bo Brown");
    EXPECT_EQ(rows[0].position, "T");
    const SaveOutcome saved = session.save(*l.league, CurveKind::Straight);
    EXPECT_TRUE(saved.ok());
    EXPECT_EQ(saved.written(), 6);

    session.clear();
    EXPECT_EQ(store.rowCount(), 0);
    EXPECT_EQ(session.curveCount(), 0);
    // After a clear the session is back to its state before Apply, so a save needs a new fill and
    // a new Apply first.
    EXPECT_FALSE(session.curvesApplied());
}

} // namespace
} // namespace trivane::logic
