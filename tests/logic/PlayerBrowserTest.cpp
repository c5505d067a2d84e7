/*
 * Checks how a team choice and a position filter become rows of the player browser. The first
 * tests pin down the entry lists and the pure functions that read a choice; the next ones build
 * single rows by hand; the last ones run whole fills against a small league written to a temporary
 * directory. A fill classifies the choice, may swap a broad filter for quarterbacks, then adds one
 * row for each matching player in roster and list order. Rows are recognised by their data value,
 * the player id. The fixture is plain memory until it is written out, so a test that changes it
 * has to write it before filling.
 */
#include "logic/PlayerBrowser.h"

#include "league/LeagueError.h"
#include "league/Tleague.h"
#include "testing/LeagueFixture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace trivane;
using namespace trivane::logic;
using trivane::testing::LeagueFixture;
using trivane::testing::TempDir;

// ---- Entries and the meaning of a choice ------------------------------------

TEST(PlayerBrowserEntries, TeamBoxEndsWithTheListsTheLeagueHas)
{
    struct Case {
        int teams;
        bool freeAgents;
        bool college;
        // These follow one fixed order, and a list the league lacks is left out without a gap:
        // without free agents, "Rookies" moves up to third place after the teams.
        std::vector<std::string> tail; // the entries after the team names
    };
    const Case cases[] = {
        {2, true, true, {"All", "All (No FA/Rook)", "Free Agents", "Rookies"}},
        {2, true, false, {"All", "All (No FA/Rook)", "Free Agents"}},
        {2, false, true, {"All", "All (No FA/Rook)", "Rookies"}},
        {2, false, false, {"All", "All (No FA/Rook)"}},
        {0, true, true, {"All", "All (No FA/Rook)", "Free Agents", "Rookies"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.teams << " teams, FA " << c.freeAgents << ", college " << c.college);
        TempDir dir;
        auto fx = trivane::testing::makeSmallLeague(2, c.teams, c.freeAgents, c.college);
        // The guard is for the case with no teams, where index 1 does not exist. The space after
        // \xE9 also matters: a hex escape takes in every hex digit that follows it, so a letter
        // from a to f there would become part of the character code.
        if (c.teams > 1) fx.teams[1].name = "Caf\xE9 Lions"; // single-byte text comes through unchanged
        const Tleague league(fx.writeTo(dir.path()).string());

        std::vector<std::string> expected;
        // Names are taken from the fixture after the renaming above, so the changed name is
        // expected at its own place in team order.
        for (const auto& team : fx.teams) expected.push_back(team.name);
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(teamEntries(league), expected);
    }
}

TEST(PlayerBrowserEntries, AListFileWithCountZeroGivesNoEntry)
{
    TempDir dir;
    auto fx = trivane::testing::makeSmallLeague(2, 1, true, true);
    // The list is still there but holds no ids, and that counts as having no list. With one team
    // the entries are the team, the two "All" entries and then "Rookies" as the fourth.
    fx.freeAgents->clear();
    const Tleague league(fx.writeTo(dir.path()).string());
    EXPECT_EQ(teamEntries(league), (std::vector<std::string>{"Team 1", "All", "All (No FA/Rook)", "Rookies"}));
}

TEST(PlayerBrowserEntries, FilterEntriesInOrder)
{
    const std::vector<std::string> expected{"All", "Offense", "Defense", "QB", "RB", "REC",
                                            "OL",  "DL",      "LB",      "DB", "K",  "P"};
    // The place in this list is the filter number used by the other tests: QB is 3, LB is 8 and P
    // is 11. Moving an entry would change what those numbers select.
    const auto& entries = filterEntries();
    EXPECT_EQ(std::vector<std::string>(entries.begin(), entries.end()), expected);
}

TEST(PlayerBrowserEntries, PositionMatchesEachFilter)
{
    // Codes 0..14 are named; 15 stands for every code without a name.
    const std::vector<std::set<int>> matching{
        {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, // All
        {0, 1, 2, 3, 4, 5, 6, 7, 13},                          // Offense takes the kicker along
        {8, 9, 10, 11, 12, 14, 15},                            // Defense: above 7 except the kicker
        {0},                                                   // QB
        {1, 2},                                                // RB
        {3, 4},                                                // REC
        {5, 6, 7},                                             // OL
        {8, 9},                                                // DL
        {10},                                                  // LB
        {11, 12},                                              // DB
        {13},                                                  // K
        {14},                                                  // P
    };
    // The twelve sets cover filters 0 to 11; -1, 12 and 13 lie outside and must match no position
    // at all. The range check in the condition runs first, so the sets are not indexed with such a
    // number.
    for (int filter = -1; filter <= 13; ++filter) {
        for (int code = 0; code <= 255; ++code) {
            const bool expected = filter >= 0 && filter < kFilterCount &&
                                  matching[static_cast<std::size_t>(filter)].count(std::min(code, 15)) != 0;
            // The expected value folds all codes from 15 up into 15. Code 200 is looked up as 15
            // and so belongs to All and Defense, but to no single-position filter.
            EXPECT_EQ(PositionMatches(filter, static_cast<std::uint8_t>(code)), expected)
                << "filter " << filter << ", code " << code;
        }
    }
}

// Choices count from 1. With T teams, 1 to T are the teams, T+1 is "All" and T+2 is "All (No
// FA/Rook)"; the lists follow. The free-agent flag is enough to place the college list, at T+3
// without free agents and T+4 with them. With 30 teams, choice 33 is T+3 and so the free agents.
TEST(PlayerBrowserEntries, TeamChoiceKinds)
{
    using K = TeamChoiceKind;
    struct Case {
        int choice;
        int teams;
        bool freeAgents;
        // The second value is the team number, counted from 1. It is 0 for every kind but a single
        // team.
        TeamChoice expected;
    };
    const Case cases[] = {
        {1, 3, true, {K::SingleTeam, 1}},
        {3, 3, true, {K::SingleTeam, 3}},
        {4, 3, true, {K::AllTeams, 0}},
        {5, 3, true, {K::AllTeamsNoLists, 0}},
        {6, 3, true, {K::FreeAgentList, 0}},
        {6, 3, false, {K::CollegeList, 0}}, // "Rookies" is T+3 when it is the only list
        {7, 3, true, {K::CollegeList, 0}},
        {8, 3, true, {}},
        {0, 3, true, {}}, // nothing selected
        {-5, 3, true, {}},
        {1, 0, true, {K::AllTeams, 0}}, // no teams: the first entry is "All"
        {2, 0, true, {K::AllTeamsNoLists, 0}},
        {3, 0, true, {K::FreeAgentList, 0}},
        {30, 30, false, {K::SingleTeam, 30}},
        {33, 30, true, {K::FreeAgentList, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(classifyTeamChoice(c.choice, static_cast<std::uint8_t>(c.teams), c.freeAgents), c.expected)
            << "choice " << c.choice << " of " << c.teams << " teams, FA " << c.freeAgents;
    }
}

// Filters 0, 1 and 2 (All, Offense, Defense) turn into 3, quarterbacks, as soon as the view spans
// more than one team or shows a list. Narrower filters such as 8 pass through, and so does -1. A
// choice of kind None also keeps its filter, so 0 stays 0.
TEST(PlayerBrowserEntries, BroadFiltersBecomeQuarterbacksExceptForOneTeam)
{
    using K = TeamChoiceKind;
    struct Case {
        K kind;
        int filter;
        int expected;
    };
    const Case cases[] = {
        {K::SingleTeam, 0, 0},       {K::SingleTeam, 1, 1},       {K::SingleTeam, 2, 2},
        {K::AllTeams, 0, 3},         {K::AllTeams, 1, 3},         {K::AllTeams, 2, 3},
        {K::AllTeams, 3, 3},         {K::AllTeams, 8, 8},         {K::AllTeamsNoLists, 2, 3},
        {K::AllTeamsNoLists, 11, 11}, {K::FreeAgentList, 0, 3},   {K::CollegeList, 1, 3},
        {K::CollegeList, 10, 10},    {K::None, 0, 0},             {K::AllTeams, -1, -1},
    };
    for (const Case& c : cases) {
        // The team number stays 0 even for a single team, because the result is expected to follow
        // from the kind and the filter.
        EXPECT_EQ(effectiveFilter(TeamChoice{c.kind, 0}, c.filter), c.expected)
            << "kind " << static_cast<int>(c.kind) << ", filter " << c.filter;
    }
}

// ---- Rows ------------------------------------------------------------------

TPlayer samplePlayer()
{
    TPlayer p;
    p.Id = 4242;
    p.FirstName = "J\xF6rg";
    p.LastName = "Quist";
    p.Name = "J\xF6rg Quist";
    p.Position = 10;
    p.Years = 7;
    // Distinct values per rating index, actual and potential apart.
    for (int i = 1; i <= 8; ++i) {
        // Index 7 gets 71 and 75, index 8 gets 81 and 85: the first digit tells the index, the
        // last digit the set. A cell filled from the wrong index or the wrong set therefore shows
        // up in the comparison. Ratings count from 1, so index 0 is left alone.
        p.Actual[i] = static_cast<std::uint8_t>(10 * i + 1);
        p.Potential[i] = static_cast<std::uint8_t>(10 * i + 5);
    }
    return p;
}

TEST(PlayerBrowserRows, CellsInColumnOrder)
{
    struct Case {
        // A number of 255 is listed as 0, just like a real 0, while 254 is shown as it is.
        std::uint8_t number;
        RatingMode mode;
        // The counter is raised before it is shown: from 4 the row gets order number 5, from 65535
        // it gets 65536.
        std::uint32_t counterBefore;
        // The name is not among these, as it is the row's caption. The thirteen cells are number,
        // position, years, the eight ratings, the order number and the sum, which starts at "0".
        std::vector<std::string> subItems;
    };
    // SP AC AG ST HA EN IN DI are rating indexes 7 1 2 8 5 4 6 3.
    const Case cases[] = {
        {23, RatingMode::Actual, 0,
         {"23", "LB", "7", "71", "11", "21", "81", "51", "41", "61", "31", "1", "0"}},
        {23, RatingMode::Potential, 4,
         {"23", "LB", "7", "75", "15", "25", "85", "55", "45", "65", "35", "5", "0"}},
        {255, RatingMode::Actual, 9, {"0", "LB", "7", "71", "11", "21", "81", "51", "41", "61", "31", "10", "0"}},
        {0, RatingMode::Actual, 0, {"0", "LB", "7", "71", "11", "21", "81", "51", "41", "61", "31", "1", "0"}},
        {254, RatingMode::Actual, 0, {"254", "LB", "7", "71", "11", "21", "81", "51", "41", "61", "31", "1", "0"}},
        // Past the game's 16-bit counter: order numbers stay distinct and growing.
        {1, RatingMode::Actual, 65535, {"1", "LB", "7", "71", "11", "21", "81", "51", "41", "61", "31", "65536", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "number " << int(c.number) << ", counter " << c.counterBefore);
        ListRowStore rows;
        // The row function changes the counter it is given, so it gets a copy and the case keeps
        // the starting value for the check below.
        std::uint32_t counter = c.counterBefore;
        AddPlayerRow(rows, samplePlayer(), counter, c.number, c.mode);
        EXPECT_EQ(counter, c.counterBefore + 1);
        // Asserted rather than expected, since the checks that follow read row 0 and need it to
        // exist.
        ASSERT_EQ(rows.rowCount(), 1);
        EXPECT_EQ(rows.row(0).caption, "J\xF6rg Quist");
        EXPECT_EQ(rows.row(0).subItems, c.subItems);
        EXPECT_EQ(rows.row(0).data, 4242);
    }
}

TEST(PlayerBrowserRows, UnnamedPositionShowsEmptyCell)
{
    ListRowStore rows;
    TPlayer p = samplePlayer();
    // Code 15 is the first one without a name. The row is still added; just its position cell
    // stays empty.
    p.Position = 15;
    std::uint32_t counter = 0;
    AddPlayerRow(rows, p, counter, 1, RatingMode::Actual);
    EXPECT_EQ(rows.cell(0, PlayerColumn::Pos), "");
}

// ---- Fills from a league on disk ---------------------------------------------

// Two teams of ten (ids 100..109 and 110..119), free agents 120..124 and
// college players 125..129, with positions set so each view's rows are plain.
struct BrowserLeague {
    // The order of the members matters. The constructor body writes into the directory, which must
    // exist by then, and destruction runs backwards, so the league goes before the directory its
    // files are in.
    TempDir dir;
    LeagueFixture fx;
    std::filesystem::path file;
    std::unique_ptr<Tleague> league;

    explicit BrowserLeague(bool freeAgents = true, bool college = true, int teams = 2)
        : fx(trivane::testing::makeSmallLeague(2, teams, freeAgents, college))
    {
        for (auto& p : fx.players) p.Position = 10; // linebackers unless set here
        // Team 1, slots 0..9: QB FB WR T K C P DE DT S.
        const std::uint8_t team1[] = {0, 1, 4, 7, 13, 5, 14, 8, 9, 12};
        // Codes are given by player id, not by team. In a league without teams the same ids belong
        // to the lists, and the codes land on those players instead.
        for (std::uint16_t s = 0; s < 10; ++s) position(static_cast<std::uint16_t>(100 + s), team1[s]);
        position(112, 0); // a quarterback on team 2, in each list and on the college list
        position(121, 0);
        position(123, 0);
        position(127, 0);
        write();
    }
    void position(std::uint16_t id, std::uint8_t code) { player(id).Position = code; }
    // Id 100 is index 0. An id outside the fixture makes at() throw, and so does one below 100,
    // since the negative difference turns into a huge index.
    TPlayer& player(std::uint16_t id) { return fx.players.at(static_cast<std::size_t>(id - 100)); }
    // Changes to the fixture reach the files and the open league through this method, so a test
    // that alters positions, numbers or lists calls it again before it fills.
    void write()
    {
        // The league opened on the earlier files is let go before they are written over.
        league.reset();
        file = fx.writeTo(dir.path());
        league = std::make_unique<Tleague>(file.string());
    }
};

std::vector<std::int64_t> ids(const ListRowStore& rows)
{
    std::vector<std::int64_t> out;
    for (int r = 0; r < rows.rowCount(); ++r) out.push_back(rows.row(r).data);
    return out;
}

std::vector<std::string> column(const ListRowStore& rows, int col)
{
    std::vector<std::string> out;
    for (int r = 0; r < rows.rowCount(); ++r) out.push_back(rows.cell(r, col));
    return out;
}

// Both ends are included: range(100, 109) gives ten ids. A last value below the first gives an
// empty list.
std::vector<std::int64_t> range(std::int64_t first, std::int64_t last)
{
    std::vector<std::int64_t> out;
    for (auto i = first; i <= last; ++i) out.push_back(i);
    return out;
}

TEST(PlayerBrowserFill, ViewsListTheirPlayersInOrder)
{
    BrowserLeague b;
    struct Case {
        int choice;
        int filter;
        int usedFilter;
        std::vector<std::int64_t> ids;
    };
    // With two teams, 1 and 2 are the teams, 3 is "All", 4 leaves the lists out, 5 is the free
    // agents, 6 the rookies and 7 is past the end. For choice 3 with filter 0, the filter becomes
    // 3 and the quarterbacks come out as 100 and 112 from the rosters, 121 and 123 from the free
    // agents and 127 from the college list. Filter 8 finds nobody on team 1, as none of its ten
    // codes is a linebacker's.
    const Case cases[] = {
        {1, 0, 0, range(100, 109)},
        {2, 0, 0, range(110, 119)},
        {1, 1, 1, {100, 101, 102, 103, 104, 105}}, // Offense lists the kicker
        {1, 2, 2, {106, 107, 108, 109}},           // Defense lists the punter
        {1, 10, 10, {104}},
        {1, 3, 3, {100}},
        {3, 0, 3, {100, 112, 121, 123, 127}}, // All: teams, then free agents, then college
        {4, 1, 3, {100, 112}},               // All (No FA/Rook) stops after the teams
        {3, 8, 8, {110, 111, 113, 114, 115, 116, 117, 118, 119, 120, 122, 124, 125, 126, 128, 129}},
        {5, 2, 3, {121, 123}}, // Free Agents
        {6, 0, 3, {127}},      // Rookies
        {7, 0, 0, {}},         // past the entries
        {1, 12, 12, {}},       // no such filter
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "choice " << c.choice << ", filter " << c.filter);
        ListRowStore rows;
        const FillPlan plan = FillPlayerList(rows, *b.league, c.choice, c.filter, RatingMode::Actual);
        EXPECT_EQ(plan.filter, c.usedFilter);
        EXPECT_EQ(plan.filterChanged(), c.usedFilter != c.filter);
        // The two choices that go through all teams ask for the working display, whatever the
        // filter; a single team or a list does not.
        EXPECT_EQ(plan.showsWorking(), c.choice == 3 || c.choice == 4);
        EXPECT_EQ(ids(rows), c.ids);
        // The order column counts the rows of this fill from 1.
        std::vector<std::string> order;
        for (int r = 1; r <= rows.rowCount(); ++r) order.push_back(std::to_string(r));
        EXPECT_EQ(column(rows, PlayerColumn::Order), order);
        for (const auto& sum : column(rows, PlayerColumn::Sum)) EXPECT_EQ(sum, "0");
    }
}

TEST(PlayerBrowserFill, NumbersComeFromTheSlotAndListPlayersShowZero)
{
    BrowserLeague b;
    // 255 in slot 1 has to come out as 0, and 80 in slot 2 shows that the number is read from the
    // slot. The other slots keep the fixture's numbers, 10 plus the slot index.
    b.fx.teams[0].rosterNumbers[1] = 255;
    b.fx.teams[0].rosterNumbers[2] = 80;
    b.write();
    ListRowStore rows;
    FillPlayerList(rows, *b.league, 1, 0, RatingMode::Actual);
    EXPECT_EQ(column(rows, PlayerColumn::Number),
              (std::vector<std::string>{"10", "0", "80", "13", "14", "15", "16", "17", "18", "19"}));

    FillPlayerList(rows, *b.league, 3, 3, RatingMode::Actual); // All, QBs: two rostered, three listed
    // Player 100 sits in slot 0 of team 1 and player 112 in slot 2 of team 2, hence 10 and 12.
    // Free agents and college players have no roster slot to take a number from, so they show 0.
    EXPECT_EQ(column(rows, PlayerColumn::Number), (std::vector<std::string>{"10", "12", "0", "0", "0"}));
}

TEST(PlayerBrowserFill, EmptySlotsAndUnknownIdsAddNoRow)
{
    BrowserLeague b;
    // Id 0 marks an empty slot. Player 103 drops out, but the fill goes on to slots 4 to 9: a gap
    // does not end the roster.
    b.fx.teams[0].rosterIds[3] = 0;
    b.fx.teams[0].rosterIds[20] = 60000; // beyond the player file
    b.fx.teams[0].rosterIds[21] = 42;    // below the first player id
    b.fx.freeAgents->push_back(61000);
    b.write();
    ListRowStore rows;
    FillPlayerList(rows, *b.league, 1, 0, RatingMode::Actual);
    EXPECT_EQ(ids(rows), (std::vector<std::int64_t>{100, 101, 102, 104, 105, 106, 107, 108, 109}));
    FillPlayerList(rows, *b.league, 5, 3, RatingMode::Actual);
    // The entry 61000 has no player behind it and is passed over, while the quarterbacks ahead of
    // it on the list are still shown.
    EXPECT_EQ(ids(rows), (std::vector<std::int64_t>{121, 123}));
}

TEST(PlayerBrowserFill, OnlyCollegeListIsTheThirdEntryAfterTheTeams)
{
    BrowserLeague b(false, true);
    ListRowStore rows;
    // Choice 5 is T+3 for two teams. In a league with free agents it would open their list; here
    // it is the college list. Filter 0 becomes quarterbacks, which leaves player 127.
    const FillPlan plan = FillPlayerList(rows, *b.league, 5, 0, RatingMode::Actual);
    EXPECT_EQ(plan.choice.kind, TeamChoiceKind::CollegeList);
    EXPECT_EQ(ids(rows), (std::vector<std::int64_t>{127}));
}

TEST(PlayerBrowserFill, NoTeamsOpensOnAllWithQuarterbacks)
{
    BrowserLeague b(true, true, 0); // free agents 100..104, college 105..109; 100 is a QB
    b.position(101, 0);
    b.position(108, 0);
    b.write();
    ListRowStore rows;
    // Without teams, T is 0 and the first entry is already "All", so the filter of 0 changes to
    // quarterbacks on opening. Both free agents come before the college player.
    const FillPlan plan = FillPlayerList(rows, *b.league, 1, 0, RatingMode::Actual);
    EXPECT_EQ(plan.choice.kind, TeamChoiceKind::AllTeams);
    EXPECT_EQ(plan.filter, kFilterQB);
    EXPECT_TRUE(plan.showsWorking());
    EXPECT_EQ(ids(rows), (std::vector<std::int64_t>{100, 101, 108}));
}

TEST(PlayerBrowserFill, ReadsTheFileNotTheLoadedDatabase)
{
    BrowserLeague b;
    const std::string path = b.file.string();
    // Change player 100 on disk behind the open league's back.
    auto onDisk = b.fx;
    onDisk.players[0].Actual[kSpeed] = 33;
    onDisk.players[0].Potential[kSpeed] = 44;
    onDisk.writeTo(b.dir.path());

    ListRowStore rows;
    FillPlayerList(rows, *b.league, 1, 0, RatingMode::Actual);
    EXPECT_EQ(rows.cell(0, PlayerColumn::FirstRating), "33");
    FillPlayerList(rows, *b.league, 1, 0, RatingMode::Potential);
    EXPECT_EQ(rows.cell(0, PlayerColumn::FirstRating), "44");
    // The loaded league still has its old value, so the 33 in the row can't have come from there,
    // and the fill did not refresh the league either.
    EXPECT_NE(b.league->Players()[0].Player.Actual[kSpeed], 33);
}

// A player file gone since the load fails the fill, naming the file, and
// leaves no rows that could pass for what it held.
TEST(PlayerBrowserFill, VanishedPlayerFileFailsTheFillAndListsNobody)
{
    BrowserLeague b;
    ListRowStore rows;
    FillPlayerList(rows, *b.league, 1, 0, RatingMode::Actual);
    // Ten rows are listed before the file goes, so the count of 0 after the first failed fill
    // shows that old rows are dropped, not merely that none were added.
    ASSERT_EQ(rows.rowCount(), 10);
    const std::filesystem::path playerFile = b.dir.path() / "LEAGUE.PYR";
    std::filesystem::remove(playerFile);
    // Team 1 takes the way through one roster, choice 3 the way through all teams and both lists.
    // Each must fail alike.
    for (const int team : {1, 3}) {
        SCOPED_TRACE(team);
        try {
            FillPlayerList(rows, *b.league, team, 3, RatingMode::Actual);
            // This records a failure without throwing, so the handler below is not entered. An
            // exception of another type is not caught here and fails the test as well.
            ADD_FAILURE() << "filled from a file that is gone";
        } catch (const LeagueError& error) {
            EXPECT_NE(std::string(error.what()).find(playerFile.string()), std::string::npos) << error.what();
        }
        EXPECT_EQ(rows.rowCount(), 0);
    }
}

// Counts what a view of the store hears, to show a fill resets it once.
struct CountingObserver : ListRowObserver {
    int resets = 0;
    int other = 0;
    void rowsReset() override { ++resets; }
    void rowsInserted(int, int) override { ++other; }
    void rowsRemoved(int, int) override { ++other; }
    void cellChanged(int, int) override { ++other; }
};

TEST(PlayerBrowserFill, RefillResetsTheViewOnce)
{
    BrowserLeague b;
    ListRowStore rows;
    CountingObserver observer;
    rows.setObserver(&observer);
    FillPlayerList(rows, *b.league, 3, 8, RatingMode::Actual);
    FillPlayerList(rows, *b.league, 1, 0, RatingMode::Actual);
    // Two fills make two resets, though the first alone lists sixteen rows. Single insertions or
    // cell changes would be counted in the other total, which must stay 0.
    EXPECT_EQ(observer.resets, 2);
    EXPECT_EQ(observer.other, 0);
    // The observer is declared after the store and so is destroyed first. Detaching it keeps the
    // store from holding a pointer to an object that is gone.
    rows.setObserver(nullptr);
}

TEST(PlayerBrowserFill, MoreRowsThanASixteenBitCounterKeepDistinctOrder)
{
    // A list may name one player many times; 65,535 free-agent entries plus
    // the college list and the rosters pass the game's 16-bit counter.
    BrowserLeague b;
    // Player 121 is a quarterback, so every one of these entries passes the filter and becomes a
    // row of its own; repeated ids are not merged.
    b.fx.freeAgents = std::vector<std::uint16_t>(65535, 121);
    b.write();
    ListRowStore rows;
    FillPlayerList(rows, *b.league, 3, 3, RatingMode::Actual);
    // Players 100 and 112 from the rosters, the 65,535 entries and player 127 make 65,538 rows. In
    // 16 bits the last order number would wrap around to 2.
    ASSERT_EQ(rows.rowCount(), 2 + 65535 + 1);
    EXPECT_EQ(rows.cell(rows.rowCount() - 1, PlayerColumn::Order), std::to_string(rows.rowCount()));
    EXPECT_EQ(rows.row(rows.rowCount() - 1).data, 127); // the college player comes last

    // Sorting by name first breaks up the fill order, so the second sort has to restore it from
    // the order column. That works only if the numbers are distinct and compared as numbers: as
    // text, "10" would come before "2" and row 1 would not be player 112.
    rows.sortBy(PlayerColumn::Name, SortDirection::Descending);
    rows.sortBy(PlayerColumn::Order, SortDirection::Ascending);
    EXPECT_EQ(rows.row(0).data, 100);
    EXPECT_EQ(rows.row(1).data, 112);
    EXPECT_EQ(rows.row(rows.rowCount() - 1).data, 127);
}

} // namespace
