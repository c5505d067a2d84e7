/*
 * Checks the rating edits that are kept apart from the league until they are saved. A typed value
 * first becomes a list of changes, worked out from the file's player and the edits so far;
 * applying that list forwards makes the edit, applying it backwards undoes it. The list view lays
 * the edits over the ratings it reads, and the save takes complete players with the edits already
 * in them. The tests follow this path from one cell up to a file saved and read again.
 */
#include "logic/PlayerEdits.h"

#include "league/SaveTransaction.h"
#include "league/Tleague.h"
#include "testing/LeagueFixture.h"
#include "testing/TempDir.h"
#include "logic/PlayerBrowser.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace trivane;
using namespace trivane::logic;
using trivane::testing::TempDir;

constexpr int kSpColumn = PlayerColumn::FirstRating; // SP is shown first

TPlayer playerWith(std::uint16_t id, int actualSpeed, int potentialSpeed)
{
    TPlayer p;
    p.Id = id;
    p.Actual[kSpeed] = static_cast<std::uint8_t>(actualSpeed);
    p.Potential[kSpeed] = static_cast<std::uint8_t>(potentialSpeed);
    return p;
}

// The two sets push in one direction. An actual of 80 over a potential of 70 lifts the potential
// to 80, as a second change. A potential of 40 under an actual of 60 does not lower the actual,
// but is itself raised to 60. Typing the value a cell already has gives no change at all.
TEST(PlayerEdits, ATypedValueChangesItsCellAndRaisesAPotentialBelowIt)
{
    struct Case {
        const char* what;
        RatingMode set;
        int typed;
        std::vector<RatingChange> expected; // player 100: actual SP 60, potential SP 70
    };
    const Case cases[] = {
        {"actual below the potential", RatingMode::Actual, 65, {{100, RatingMode::Actual, kSpeed, 60, 60, 65}}},
        {"actual above the potential raises it",
         RatingMode::Actual,
         80,
         {{100, RatingMode::Actual, kSpeed, 60, 60, 80}, {100, RatingMode::Potential, kSpeed, 70, 70, 80}}},
        {"the value it has", RatingMode::Actual, 60, {}},
        {"potential above the actual", RatingMode::Potential, 90, {{100, RatingMode::Potential, kSpeed, 70, 70, 90}}},
        {"potential below the actual becomes the actual",
         RatingMode::Potential,
         40,
         {{100, RatingMode::Potential, kSpeed, 70, 70, 60}}},
        {"potential at the top", RatingMode::Potential, 99, {{100, RatingMode::Potential, kSpeed, 70, 70, 99}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Working out changes leaves the edits as they are, which is why a const object will do.
        // Nothing is edited until the changes are applied.
        const PlayerEdits edits;
        EXPECT_EQ(edits.changesFor(playerWith(100, 60, 70), c.set, kSpeed, c.typed), c.expected);
    }
    const PlayerEdits edits;
    // Values run from 0 to 99, so 100 and -1 are refused, not clamped; 99 is accepted above.
    // Rating index 9 is refused as well, one past the last index, 8.
    EXPECT_THROW((void)edits.changesFor(playerWith(100, 60, 70), RatingMode::Actual, kSpeed, 100), std::out_of_range);
    EXPECT_THROW((void)edits.changesFor(playerWith(100, 60, 70), RatingMode::Actual, kSpeed, -1), std::out_of_range);
    EXPECT_THROW((void)edits.changesFor(playerWith(100, 60, 70), RatingMode::Actual, 9, 50), std::out_of_range);
}

TEST(PlayerEdits, ChangesStartFromTheEditsSoFarAndGoBackAndForth)
{
    const TPlayer disk = playerWith(100, 60, 70);
    PlayerEdits edits;
    const auto first = edits.changesFor(disk, RatingMode::Actual, kSpeed, 80); // raises the potential too
    edits.apply(first, true);
    EXPECT_EQ(edits.playersChanged(), 1U);
    // The last argument is the file's value, which comes back when the cell has no edit. Here 60
    // is passed and the edited 80 is returned.
    EXPECT_EQ(edits.shown(100, RatingMode::Actual, kSpeed, 60), 80);
    EXPECT_EQ(edits.shown(100, RatingMode::Potential, kSpeed, 70), 80);

    // The next edit of the cell starts from 80, not from the file's 60.
    const auto second = edits.changesFor(disk, RatingMode::Actual, kSpeed, 75);
    // One change, not two: 75 is below the potential, which the first edit already raised to 80.
    // Lowering the actual does not take the potential back down.
    ASSERT_EQ(second.size(), 1U);
    EXPECT_EQ(second[0].before, 80);
    edits.apply(second, true);
    EXPECT_EQ(edits.shown(100, RatingMode::Actual, kSpeed, 60), 75);
    EXPECT_EQ(edits.shown(100, RatingMode::Potential, kSpeed, 70), 80);

    // Undone in turn: back to the file, and the player no longer changed.
    edits.apply(second, false);
    EXPECT_EQ(edits.shown(100, RatingMode::Actual, kSpeed, 60), 80);
    edits.apply(first, false);
    // Undoing the first edit resets both of its cells, to 60 and 70. Nothing differs from the file
    // any more, so the player's entry is removed and not kept as an edit without effect. Undoing
    // works in reverse order, as each change leads back to the value it started from.
    EXPECT_TRUE(edits.empty());
    EXPECT_EQ(edits.find(100), nullptr);
    EXPECT_EQ(edits.shown(100, RatingMode::Actual, kSpeed, 60), 60);

    // Typed back to the file's value by hand: no edit either.
    edits.apply(edits.changesFor(disk, RatingMode::Potential, kSpeed, 90), true);
    ASSERT_FALSE(edits.empty());
    // This goes forwards, like any typed value. 70 is above the actual of 60, so it is taken as
    // typed, and the match with the file removes the edit.
    edits.apply(edits.changesFor(disk, RatingMode::Potential, kSpeed, 70), true);
    EXPECT_TRUE(edits.empty());
}

// What the list, the export and the save show of player 100: the edits
// laid over the file's ratings, each in its own set and cell, nothing else.
TEST(PlayerEdits, AnEditIsLaidOverItsOwnCellAndNoOther)
{
    const auto fileRatings = [](std::uint16_t id) {
        TPlayer p;
        p.Id = id;
        p.Name = "Player " + std::to_string(id);
        p.Years = 4;
        // Each cell gets its own value: hands, index 5, has 45 and 65. An edit that lands in the
        // wrong cell or set therefore breaks the comparison. Every potential is 20 above its
        // actual, so an actual of 95 has to raise it.
        for (int r = 1; r <= kRatingCount; ++r) {
            p.Actual[r] = static_cast<std::uint8_t>(40 + r);
            p.Potential[r] = static_cast<std::uint8_t>(60 + r);
        }
        return p;
    };
    struct Typed {
        std::uint16_t id;
        RatingMode set;
        int rating;
        int value;
    };
    struct Shown {
        RatingMode set;
        int rating;
        int value;
    };
    struct Case {
        const char* what;
        std::vector<Typed> typed;
        std::vector<Shown> shown; // player 100's cells that differ from the file
    };
    const Case cases[] = {
        {"an actual", {{100, RatingMode::Actual, kSpeed, 30}}, {{RatingMode::Actual, kSpeed, 30}}},
        {"a potential at the last rating index",
         {{100, RatingMode::Potential, kStrength, 90}},
         {{RatingMode::Potential, kStrength, 90}}},
        {"an actual above its potential at the first index",
         {{100, RatingMode::Actual, kAcceleration, 95}},
         {{RatingMode::Actual, kAcceleration, 95}, {RatingMode::Potential, kAcceleration, 95}}},
        {"one cell of each set",
         {{100, RatingMode::Actual, kHands, 12}, {100, RatingMode::Potential, kAgility, 80}},
         {{RatingMode::Actual, kHands, 12}, {RatingMode::Potential, kAgility, 80}}},
        {"typed back to the file's value", {{100, RatingMode::Actual, kHands, 20}, {100, RatingMode::Actual, kHands, 45}}, {}},
        {"another player's edit", {{101, RatingMode::Actual, kSpeed, 10}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerEdits edits;
        // Each value is worked out against the edits applied before it. That is how hands typed as
        // 20 and then as 45 ends with no edit.
        for (const Typed& t : c.typed) edits.apply(edits.changesFor(fileRatings(t.id), t.set, t.rating, t.value), true);
        TPlayer expected = fileRatings(100);
        for (const Shown& cell : c.shown)
            (cell.set == RatingMode::Actual ? expected.Actual : expected.Potential)[cell.rating] =
                static_cast<std::uint8_t>(cell.value);

        TPlayer player = fileRatings(100);
        edits.layOver(player);
        // The whole player is compared, so name, years and all the ratings nobody typed must come
        // through unchanged too.
        EXPECT_EQ(player, expected);
        // One set at a time, as a fill lays it.
        const PlayerEdit* edit = edits.find(100);
        // An entry is expected exactly when some cell of player 100 differs from the file. The
        // cases typed back and for another player must give null, and the loop then skips them
        // before the pointer is used.
        ASSERT_EQ(edit != nullptr, !c.shown.empty());
        if (edit == nullptr) continue;
        RatingSet actual = fileRatings(100).Actual;
        RatingSet potential = fileRatings(100).Potential;
        // Each call gets one set and must lay just that set's edits over it. The potential raised
        // along with an actual appears in the second call, not in this one.
        edit->layOver(RatingMode::Actual, actual);
        edit->layOver(RatingMode::Potential, potential);
        EXPECT_EQ(actual, expected.Actual);
        EXPECT_EQ(potential, expected.Potential);
    }
}

// The league is declared last and so is destroyed first, before the directory with its files.
struct EditedLeague {
    TempDir dir;
    trivane::testing::LeagueFixture fx = trivane::testing::makeSmallLeague(2, 2, true, true);
    std::unique_ptr<Tleague> league;

    EditedLeague() { league = std::make_unique<Tleague>(fx.writeTo(dir.path()).string()); }
    // Returns a copy of the player as the open league loaded it; the file is not read again. The
    // lookup result is used unchecked, so the id has to be one of the league's.
    TPlayer disk(std::uint16_t id) const { return league->entryOf(id)->Player; }
};

TEST(PlayerEdits, TheSaveGetsEachChangedPlayerWholeWithItsEditedCells)
{
    EditedLeague l;
    PlayerEdits edits;
    const TPlayer p105 = l.disk(105);
    const TPlayer p101 = l.disk(101);
    // Player 105 is edited before 101, so that the order of the result below can come from the ids
    // and not from the order of editing.
    edits.apply(edits.changesFor(p105, RatingMode::Potential, kHands, 99), true);
    edits.apply(edits.changesFor(p101, RatingMode::Actual, kStrength, 0), true);

    const std::vector<TPlayer> players = edits.changedPlayers(*l.league);
    ASSERT_EQ(players.size(), 2U);
    TPlayer expected101 = p101;
    expected101.Actual[kStrength] = 0;
    TPlayer expected105 = p105;
    expected105.Potential[kHands] = 99;
    EXPECT_EQ(players[0], expected101); // in id order, every other field as loaded
    EXPECT_EQ(players[1], expected105);

    // Saved, the file holds them.
    const SaveResult saved = savePlayers(*l.league, players);
    ASSERT_TRUE(saved.ok()) << saved.message;
    // A second league is opened from the same path, so the values checked come from the saved file
    // and not from the league that was used for saving.
    const Tleague reread(l.league->Path());
    EXPECT_EQ(reread.entryOf(101)->Player.Actual[kStrength], 0);
    EXPECT_EQ(reread.entryOf(105)->Player.Potential[kHands], 99);
}

TEST(PlayerEdits, AFillShowsTheEditsInTheRatingsItListsAndSortsByThem)
{
    EditedLeague l;
    ListRowStore rows;
    // The plan is made once and used for every fill below, which differ just in the rating set and
    // the edits.
    const FillPlan team1 = planFill(*l.league, 1, kFilterAll);
    fillRows(rows, *l.league, team1, RatingMode::Actual);
    ASSERT_EQ(rows.rowCount(), 10);
    // A copy, so the refills below leave it as the picture of the unedited list.
    const ListRowStore plain = rows;

    PlayerEdits edits;
    // An actual of 0 for player 103 (lowest of all) and a potential of 1 for 104.
    edits.apply(edits.changesFor(l.disk(103), RatingMode::Actual, kSpeed, 0), true);
    edits.apply(edits.changesFor(l.disk(104), RatingMode::Potential, kSpeed, 1), true);

    fillRows(rows, *l.league, team1, RatingMode::Actual, &edits);
    for (int r = 0; r < rows.rowCount(); ++r) {
        SCOPED_TRACE(r);
        for (int c = 0; c < PlayerColumn::Count; ++c) {
            // The potential typed for player 104 must not show here, as this fill lists the
            // actuals. One cell in the whole list may differ from the plain copy.
            const bool edited = rows.data(r) == 103 && c == kSpColumn;
            EXPECT_EQ(rows.cell(r, c), edited ? "0" : plain.cell(r, c));
        }
    }
    rows.sortBy(kSpColumn, SortDirection::Ascending);
    EXPECT_EQ(rows.data(0), 103);

    // The potentials: player 104's potential is its actual at least.
    fillRows(rows, *l.league, team1, RatingMode::Potential, &edits);
    // The refill has put the rows back in roster order after the sort, so player 104 from slot 4
    // is in row 4 again. The typed potential of 1 was raised to the actual, and that is what the
    // cell shows.
    const int row104 = 4;
    ASSERT_EQ(rows.data(row104), 104);
    EXPECT_EQ(rows.cell(row104, kSpColumn), std::to_string(l.disk(104).Actual[kSpeed]));

    // No edits: the same rows as without any.
    edits.clear();
    // The pointer is still passed, but an object without edits must give the same rows as passing
    // none.
    fillRows(rows, *l.league, team1, RatingMode::Actual, &edits);
    for (int r = 0; r < rows.rowCount(); ++r) EXPECT_EQ(rows.row(r).subItems, plain.row(r).subItems);
}

} // namespace
