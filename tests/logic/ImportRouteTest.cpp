// An import's one route (the sheet's changes as edits: the window's undo
// step, or the command line's save) and the edits as every view shows them:
// the main list's fill, the exported sheet and the save.

#include "interchange/SheetEdits.h"
#include "interchange/SheetReader.h"
#include "league/SaveTransaction.h"
#include "league/Tleague.h"
#include "logic/PlayerBrowser.h"
#include "logic/PlayerEdits.h"
#include "testing/LeagueFixture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace trivane;
using namespace trivane::logic;
using trivane::testing::TempDir;

// Player 100 + k holds actual 40 + r + k and potential 60 + r + k at rating
// index r (at most 90 and 95): every potential above its actual, the cells
// of the players listed told apart.
int fileActual(int id, int rating) { return 40 + rating + (id - 100); }
int filePotential(int id, int rating) { return 60 + rating + (id - 100); }

struct RatedLeague {
    TempDir dir;
    std::unique_ptr<Tleague> league;

    RatedLeague()
    {
        trivane::testing::LeagueFixture fx = trivane::testing::makeSmallLeague(2, 2, true, true);
        for (TPlayer& p : fx.players)
            for (int r = 1; r <= kRatingCount; ++r) {
                p.Actual[r] = static_cast<std::uint8_t>(std::min(fileActual(p.Id, r), 90));
                p.Potential[r] = static_cast<std::uint8_t>(std::min(filePotential(p.Id, r), 95));
            }
        league = std::make_unique<Tleague>(fx.writeTo(dir.path()).string());
    }
};

std::span<const std::uint8_t> bytesOf(const std::string& text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string columnName(bool potential, int rating)
{
    return (potential ? "potential_" : "actual_") + std::string(ratingShortName(rating));
}

std::vector<std::uint16_t> idsOf(const std::vector<TPlayer>& players)
{
    std::vector<std::uint16_t> ids;
    for (const TPlayer& p : players) ids.push_back(p.Id);
    return ids;
}

TEST(ImportRoute, TheWindowAndTheCommandLineTakeTheSameChangesFromASheet)
{
    RatedLeague l;
    const Tleague& league = *l.league;
    struct Column {
        bool potential;
        int rating;
    };
    struct Row {
        std::uint16_t id;
        std::vector<int> values; // one a column; -1 for the file's value
    };
    struct Case {
        const char* what;
        std::vector<Column> columns;
        std::vector<Row> rows;
        std::vector<std::uint16_t> saved; // the players the save writes, in its order
    };
    const Case cases[] = {
        {"an actual", {{false, kSpeed}}, {{101, {30}}}, {101}},
        {"an actual above its potential raises it", {{false, kHands}}, {{102, {99}}}, {102}},
        {"rows out of id order, one that changes nothing",
         {{false, kSpeed}, {true, kStrength}},
         {{105, {-1, 90}}, {103, {-1, -1}}, {101, {20, -1}}},
         {105, 101}},
        {"several ratings of both sets",
         {{false, kAcceleration}, {false, kStrength}, {true, kAcceleration}, {true, kDiscipline}},
         {{108, {10, 99, 50, 99}}},
         {108}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = "id";
        for (const Column& column : c.columns) text += "," + columnName(column.potential, column.rating);
        text += "\n";
        for (const Row& row : c.rows) {
            text += std::to_string(row.id);
            for (std::size_t k = 0; k < c.columns.size(); ++k) {
                const Column& column = c.columns[k];
                const TPlayer disk = league.entryOf(row.id)->Player;
                const int file = column.potential ? disk.Potential[column.rating] : disk.Actual[column.rating];
                text += "," + std::to_string(row.values[k] < 0 ? file : row.values[k]);
            }
            text += "\n";
        }
        const interchange::SheetImport sheet = interchange::readPlayerSheet(bytesOf(text), league.Players(), interchange::SheetTeams(league));
        const std::vector<RatingChange> changes = interchange::ratingChanges(sheet);

        // The command line's save: what the reader says the sheet changes, in the sheet's order.
        const std::vector<TPlayer> saved = playersChangedBy(league, changes);
        EXPECT_EQ(idsOf(saved), c.saved);
        EXPECT_EQ(saved, sheet.players);

        // The window's undo step: the same players, which Save writes in id order.
        PlayerEdits edits;
        edits.apply(changes, true);
        std::vector<TPlayer> byId = sheet.players;
        std::sort(byId.begin(), byId.end(), [](const TPlayer& a, const TPlayer& b) { return a.Id < b.Id; });
        EXPECT_EQ(edits.changedPlayers(league), byId);
        // Undone, the step leaves no edit behind.
        edits.apply(changes, false);
        EXPECT_TRUE(edits.empty());
    }
}

TEST(ImportRoute, AnEditShowsAlikeInTheFillTheExportAndTheSave)
{
    RatedLeague l;
    Tleague& league = *l.league;
    PlayerEdits edits;
    // Two cells typed and a sheet's actual above its potential, taken in as the window takes it.
    edits.apply(edits.changesFor(league.entryOf(103)->Player, RatingMode::Actual, kSpeed, 0), true);
    edits.apply(edits.changesFor(league.entryOf(104)->Player, RatingMode::Potential, kStrength, 99), true);
    const std::string sheet = "id," + columnName(false, kAcceleration) + "\n101,95\n";
    edits.apply(interchange::ratingChanges(interchange::readPlayerSheet(bytesOf(sheet), league.Players(), interchange::SheetTeams(league))), true);

    std::map<std::uint16_t, TPlayer> expected;
    for (std::uint16_t id = 100; id < 110; ++id) expected[id] = league.entryOf(id)->Player;
    expected[101].Actual[kAcceleration] = 95;
    expected[101].Potential[kAcceleration] = 95;
    expected[103].Actual[kSpeed] = 0;
    expected[104].Potential[kStrength] = 99;
    const std::vector<TPlayer> edited{expected[101], expected[103], expected[104]};

    // The main list: team 1 lists players 100..109, in each set.
    ListRowStore rows;
    for (const RatingMode mode : {RatingMode::Actual, RatingMode::Potential}) {
        SCOPED_TRACE(mode == RatingMode::Actual ? "actual" : "potential");
        ASSERT_EQ(fillRows(rows, league, planFill(league, 1, kFilterAll), mode, &edits), 10);
        for (int r = 0; r < rows.rowCount(); ++r) {
            const TPlayer& want = expected.at(static_cast<std::uint16_t>(rows.data(r)));
            const RatingSet& set = mode == RatingMode::Actual ? want.Actual : want.Potential;
            for (std::size_t k = 0; k < kDisplayRatingOrder.size(); ++k)
                EXPECT_EQ(rows.cell(r, PlayerColumn::FirstRating + static_cast<int>(k)),
                          std::to_string(set[kDisplayRatingOrder[k]]))
                    << "player " << rows.data(r) << ", column " << k;
        }
    }

    // The exported sheet, read back against the file: it changes exactly the edited players' cells.
    std::ostringstream all;
    interchange::writeShownSheet(all, league, edits, {});
    ASSERT_TRUE(all.good());
    EXPECT_EQ(interchange::readPlayerSheet(bytesOf(all.str()), league.Players(), interchange::SheetTeams(league)).players, edited);
    // The listed players only, in the list's order.
    std::ostringstream listed;
    const std::vector<std::uint16_t> ids{104, 100, 103};
    interchange::writeShownSheet(listed, league, edits, ids);
    const std::string listedText = listed.str();
    EXPECT_EQ(std::count(listedText.begin(), listedText.end(), '\n'), 4) << listedText;
    EXPECT_EQ(interchange::readPlayerSheet(bytesOf(listedText), league.Players(), interchange::SheetTeams(league)).players,
              (std::vector<TPlayer>{expected[104], expected[103]}));

    // Saved, the file holds every player as it was shown.
    const SaveResult saved = savePlayers(league, edits.changedPlayers(league));
    ASSERT_TRUE(saved.ok()) << saved.message;
    const Tleague reread(league.Path());
    for (const auto& [id, player] : expected) EXPECT_EQ(reread.entryOf(id)->Player, player) << "player " << id;
}

} // namespace
