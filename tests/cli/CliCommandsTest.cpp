// Each subcommand run end to end on fixture leagues; the expected documents
// are built from the fixture's values.

#include "curves/Curves.h"
#include "tests/cli/CliExpect.h"
#include "tests/cli/CsvParse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

namespace trivane::cli::test {
namespace {

namespace fs = std::filesystem;

// ---- info ----------------------------------------------------------------

struct InfoCase {
    // Selects the record size that info must report: 60 bytes for version 2, 51 for the versions 0
    // and 1.
    std::uint8_t version;
    // May be 0, in which case no roster is edited and the expected "teams" array is empty.
    int teams;
    bool freeAgents;
    bool college;
};

class InfoCommand : public ::testing::TestWithParam<InfoCase> {};

// Builds the whole expected document from the fixture in memory, so it must be in step with the
// files on disk when the command runs.
TEST_P(InfoCommand, DescribesTheLeagueAndEveryRoster)
{
    const InfoCase c = GetParam();
    WrittenLeague w(testing::makeSmallLeague(c.version, c.teams, c.freeAgents, c.college));
    // A roster may hold an empty slot between players and a number of 255.
    if (c.teams > 0) {
        // Slot 40 lies well past the players the small league puts on team 1, so the slots before
        // it stay empty. info must print the slot where it is, with its raw 255, whereas list
        // shows that number as 0.
        w.fx.teams[0].rosterIds[40] = 119;
        w.fx.teams[0].rosterNumbers[40] = 255;
        // The edits above changed only the fixture in memory. Without writing it again the command
        // would read the league as it was first written, and the rosters below would not match.
        w.lge = w.fx.writeTo(w.dir.path(), "LEAGUE");
    }

    const CliResult run = runCli({"info", w.path()});
    const json doc = expectSuccess(run);
    // Checked on the raw text, because comparing values by key on the parsed document says nothing
    // about the order in which the keys were printed.
    EXPECT_EQ(keysInOrder(run.out),
              (std::vector<std::string>{"path", "base_path", "version", "record_size", "team_count", "player_count",
                                        "has_free_agents", "has_college", "team_entries", "teams"}));
    EXPECT_EQ(doc["path"], w.path());
    EXPECT_EQ(doc["base_path"], (w.dir.path() / "LEAGUE").string());
    EXPECT_EQ(doc["version"], c.version);
    EXPECT_EQ(doc["record_size"], c.version == 2 ? 60 : 51);
    EXPECT_EQ(doc["team_count"], c.teams);
    EXPECT_EQ(doc["player_count"], w.fx.players.size());
    EXPECT_EQ(doc["has_free_agents"], c.freeAgents);
    EXPECT_EQ(doc["has_college"], c.college);

    // The order matters, since list takes a position in this menu as its --team number. With two
    // teams and both lists, 3 is "All", 4 is "All (No FA/Rook)", 5 is "Free Agents" and 6 is
    // "Rookies". A list the league lacks leaves no gap: one team with rookies only gives four
    // entries, "Rookies" being the fourth.
    json entries = json::array();
    for (int t = 1; t <= c.teams; ++t) entries.push_back("Team " + std::to_string(t));
    entries.push_back("All");
    entries.push_back("All (No FA/Rook)");
    if (c.freeAgents) entries.push_back("Free Agents");
    if (c.college) entries.push_back("Rookies");
    EXPECT_EQ(doc["team_entries"], entries);

    // An ASSERT and not an EXPECT: the loop indexes this array through a const reference, which is
    // undefined past its end.
    ASSERT_EQ(doc["teams"].size(), static_cast<std::size_t>(c.teams));
    for (int t = 0; t < c.teams; ++t) {
        const json& team = doc["teams"][static_cast<std::size_t>(t)];
        const testing::FixtureTeam& fxTeam = w.fx.teams[static_cast<std::size_t>(t)];
        EXPECT_EQ(team["index"], t + 1);
        EXPECT_EQ(team["name"], fxTeam.name);
        json roster = json::array();
        // All 63 slots are expected, the empty ones too, so that an entry's place in the array is
        // its slot on the roster.
        for (std::size_t s = 0; s < 63; ++s)
            roster.push_back(json{{"id", fxTeam.rosterIds[s]}, {"number", fxTeam.rosterNumbers[s]}});
        EXPECT_EQ(team["roster"], roster) << "team " << t + 1;
    }
}

// Between them the cases cover the three versions, the four combinations of the two lists, and a
// league without teams.
INSTANTIATE_TEST_SUITE_P(Leagues, InfoCommand,
                         ::testing::Values(InfoCase{2, 2, true, true}, InfoCase{1, 3, true, false},
                                           InfoCase{0, 1, false, true}, InfoCase{2, 0, false, false}));

// ---- players and read ----------------------------------------------------

class PlayersCommand : public ::testing::TestWithParam<std::uint8_t> {};

TEST_P(PlayersCommand, ListsEveryDatabaseEntryWithItsPlacement)
{
    WrittenLeague w(testing::makeSmallLeague(GetParam(), 2, true, true));
    // A player on a roster and on the free-agent list counts as a free agent.
    w.fx.freeAgents->push_back(105);
    // Writes the longer free-agent list to disk; the fixture alone would not reach the command.
    w.lge = w.fx.writeTo(w.dir.path(), "LEAGUE");

    const CliResult run = runCli({"players", w.path()});
    const json doc = expectSuccess(run);
    ASSERT_EQ(doc["players"].size(), w.fx.players.size());
    for (std::size_t i = 0; i < w.fx.players.size(); ++i) {
        // Players are stored in id order from 100 upward, so the entry at index 5 is player 105,
        // the one added to the free agents above.
        const auto id = static_cast<std::uint16_t>(100 + i);
        EXPECT_EQ(doc["players"][i], expectedEntry(w.decoded(id), placementOf(w.fx, id))) << "player " << id;
    }
    // Stated outright as well, so that the rule for a player in both places does not rest on
    // placementOf alone.
    EXPECT_EQ(doc["players"][5]["free_agent"], 1);
    EXPECT_EQ(keysInOrder(run.out, {"players", "0"}),
              (std::vector<std::string>{"id", "first_name", "last_name", "name", "team", "unlisted", "college",
                                        "free_agent", "number", "section", "position", "years", "actual",
                                        "potential", "misc_word", "misc_a", "misc_b", "misc_c", "extra_byte",
                                        "extra_value"}));
}

// Takes the expected cells from the JSON output of the same command, which the test above holds
// against the fixture. What is left to check here is the layout: column order, names beside codes,
// and the text of each cell.
TEST_P(PlayersCommand, CsvHoldsTheSameValuesAsTheJson)
{
    WrittenLeague w(testing::makeSmallLeague(GetParam(), 2, true, true));
    const json doc = runOk({"players", w.path()});
    const CliResult run = runCli({"players", w.path(), "--format", "csv"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<CsvRecord> csv = parseCsv(run.out);

    // The list's order: the ratings SP AC AG ST HA EN IN DI, the position
    // and the team by their names beside their codes.
    const CsvRecord header{"id",           "name",         "first_name",   "last_name",    "pos",
                           "position",     "team_name",    "team",         "unlisted",     "college",
                           "free_agent",   "number",       "section",      "years",        "actual_SP",
                           "actual_AC",    "actual_AG",    "actual_ST",    "actual_HA",    "actual_EN",
                           "actual_IN",    "actual_DI",    "potential_SP", "potential_AC", "potential_AG",
                           "potential_ST", "potential_HA", "potential_EN", "potential_IN", "potential_DI",
                           "misc_word",    "misc_a",       "misc_b",       "misc_c",       "extra_byte",
                           "extra_value"};
    // One header and one record for each player. It must hold before the loop, which reads csv[i +
    // 1].
    ASSERT_EQ(csv.size(), w.fx.players.size() + 1);
    EXPECT_EQ(csv[0], header);
    // The codes 98 and 99 stand for the two lists, which info does not return among its teams, so
    // they are entered by hand. The real teams are added from info by their index.
    std::map<int, std::string> teamNames{{98, "Free Agents"}, {99, "Rookies"}};
    const json info = runOk({"info", w.path()});
    for (const json& team : info["teams"])
        teamNames[team["index"].get<int>()] = team["name"].get<std::string>();
    // Strings go in as they are, because dump() would put JSON quotes around them; numbers have no
    // other text than their dump.
    const auto text = [](const json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); };
    std::set<std::string> teamsNamed;
    for (std::size_t i = 0; i < w.fx.players.size(); ++i) {
        const json& p = doc["players"][i];
        CsvRecord expected;
        for (const char* key : {"id", "name", "first_name", "last_name"}) expected.push_back(text(p[key]));
        expected.push_back(std::string(positionShortName(static_cast<std::uint8_t>(p["position"].get<int>()))));
        expected.push_back(text(p["position"]));
        const auto team = teamNames.find(p["team"].get<int>());
        // A team code without a name, as for a player who is nowhere listed, must give an empty
        // cell and not the code.
        expected.push_back(team != teamNames.end() ? team->second : std::string());
        teamsNamed.insert(expected.back());
        for (const char* key : {"team", "unlisted", "college", "free_agent", "number", "section", "years"})
            expected.push_back(text(p[key]));
        // Ratings are numbered from 1 but the JSON arrays start at 0, so rating 1 is read from
        // element 0. The display order differs from the order of the array, which is why the
        // numbers are walked through kDisplayRatingOrder.
        for (const char* set : {"actual", "potential"})
            for (const int rating : kDisplayRatingOrder)
                expected.push_back(p[set][static_cast<std::size_t>(rating - 1)].dump());
        for (const char* key : {"misc_word", "misc_a", "misc_b", "misc_c", "extra_byte", "extra_value"})
            expected.push_back(p[key].dump());
        EXPECT_EQ(csv[i + 1], expected) << "row " << i + 1;
    }
    // Makes sure the fixture really holds a player of each kind, the unplaced one included.
    // Otherwise a branch of the name lookup could go untested while the rows still agree.
    EXPECT_EQ(teamsNamed, (std::set<std::string>{"", "Team 1", "Team 2", "Free Agents", "Rookies"}));
}

INSTANTIATE_TEST_SUITE_P(Versions, PlayersCommand,
                         ::testing::Values(std::uint8_t{0}, std::uint8_t{1}, std::uint8_t{2}));

TEST(ReadCommand, ReadsOneRecordFromTheFile)
{
    WrittenLeague w(testing::makeSmallLeague(2, 2, true, true));
    // The first id is 100, so the last one is 99 plus the number of players.
    const auto last = static_cast<std::uint16_t>(99 + w.fx.players.size());
    // An id without a record is no error for read: the command succeeds and prints a player with
    // the values of a default-constructed TPlayer.
    const TPlayer empty;
    const std::vector<std::pair<std::string, TPlayer>> cases{
        {"100", w.decoded(100)},      {"137", w.decoded(137)},
        {std::to_string(last), w.decoded(last)},
        {"0137", w.decoded(137)},     // a leading zero is decimal, not octal
        {"99", empty},                // below the first player id
        {"0", empty},
        {std::to_string(last + 1), empty}, // beyond the end of the file
        {"65535", empty},
    };
    for (const auto& [id, expected] : cases) {
        const CliResult run = runCli({"read", w.path(), id});
        EXPECT_EQ(expectSuccess(run), (json{{"player", expectedPlayer(expected)}})) << "id " << id;
    }
}

// ---- list ----------------------------------------------------------------

// What a list row should read, from the fixture.
json listRow(const WrittenLeague& w, std::uint16_t id, int number, int order, bool potential, int sum = 0)
{
    const TPlayer p = w.decoded(id);
    // Names are held in a single-byte encoding and the output is UTF-8, hence the conversion. The
    // sum stays 0 unless the caller gives one; the rating test overwrites it in the finished row.
    return json{{"name", utf8(p.Name)},
                {"number", number},
                {"pos", positionText(p.Position)},
                {"years", p.Years},
                {"ratings", ratingsInListOrder(potential ? p.Potential : p.Actual)},
                {"order", order},
                {"sum", sum}};
}

struct Listed {
    std::uint16_t id;
    // The number as the list shows it, with 255 already turned into 0.
    int number;
};

// The fill of a list, in the order of adding: the candidates that pass `positions`.
json filledRows(const WrittenLeague& w, const std::vector<Listed>& candidates, const std::set<int>& positions,
                bool potential)
{
    json rows = json::array();
    int order = 0;
    // The order number rises only for a candidate that passes, so the kept rows count without
    // gaps. If the second of three candidates is filtered out, the third gets order 2. Nothing is
    // dropped as a duplicate.
    for (const Listed& c : candidates)
        if (positions.count(w.decoded(c.id).Position) != 0)
            rows.push_back(listRow(w, c.id, c.number, ++order, potential));
    return rows;
}

// Walks the slots in order and skips those with id 0, so the result follows the roster and not the
// ids.
std::vector<Listed> rosterOf(const testing::FixtureTeam& team)
{
    std::vector<Listed> listed;
    for (std::size_t s = 0; s < 63; ++s)
        if (team.rosterIds[s] != 0)
            listed.push_back({team.rosterIds[s], team.rosterNumbers[s] == 255 ? 0 : team.rosterNumbers[s]});
    return listed;
}

// Players on the free-agent and college lists have no roster slot to take a number from, so they
// are shown with 0.
std::vector<Listed> listOf(const std::vector<std::uint16_t>& ids)
{
    std::vector<Listed> listed;
    for (const std::uint16_t id : ids) listed.push_back({id, 0});
    return listed;
}

TEST(ListCommand, FillsTeamsListsAndFiltersAsTheMainWindow)
{
    WrittenLeague w(testing::makeSmallLeague(2, 2, true, true));
    // Slot order, not id order, and an empty slot in between; 255 shows as 0.
    auto& team1 = w.fx.teams[0];
    // Only the ids change places. The numbers stay with their slots, so each of the two players
    // must now show the number that belonged to the other.
    std::swap(team1.rosterIds[0], team1.rosterIds[7]);
    team1.rosterIds[20] = 130;
    team1.rosterNumbers[20] = 255;
    w.lge = w.fx.writeTo(w.dir.path(), "LEAGUE");

    const std::set<int> all{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    const std::set<int> qb{0};
    // Filter 6 stands for three positions at once, and filter 8 in the cases below for position
    // 10: a filter number is not a position code.
    const std::set<int> offensiveLine{5, 6, 7};
    // The rows of the "All" view come team by team, then the free agents, then the college
    // players. "All (No FA/Rook)" stops after the rosters, which is why that part is kept apart.
    std::vector<Listed> everyRoster = rosterOf(w.fx.teams[0]);
    for (const Listed& l : rosterOf(w.fx.teams[1])) everyRoster.push_back(l);
    std::vector<Listed> everyone = everyRoster;
    for (const Listed& l : listOf(*w.fx.freeAgents)) everyone.push_back(l);
    for (const Listed& l : listOf(*w.fx.college)) everyone.push_back(l);

    struct Case {
        std::vector<std::string> options;
        // The choice and filter the document must report after defaults and replacements, not
        // those asked for. "--team 4 --pos 2" has to report filter 3, and no options at all mean
        // team 1 with filter 0.
        int teamChoice;
        int filter;
        std::vector<Listed> candidates;
        std::set<int> positions;
        bool potential;
    };
    const std::vector<Case> cases{
        {{}, 1, 0, rosterOf(w.fx.teams[0]), all, false},
        {{"--team", "2"}, 2, 0, rosterOf(w.fx.teams[1]), all, false},
        {{"--team", "1", "--potential"}, 1, 0, rosterOf(w.fx.teams[0]), all, true},
        {{"--pos", "6"}, 1, 6, rosterOf(w.fx.teams[0]), offensiveLine, false},
        // Every view but a single team turns All, Offense and Defense into QB.
        {{"--team", "3"}, 3, 3, everyone, qb, false},
        {{"--team", "3", "--pos", "6"}, 3, 6, everyone, offensiveLine, false},
        {{"--team", "4", "--pos", "2"}, 4, 3, everyRoster, qb, false},
        {{"--team", "5", "--pos", "6"}, 5, 6, listOf(*w.fx.freeAgents), offensiveLine, false},
        {{"--team", "6", "--pos", "1", "--potential"}, 6, 3, listOf(*w.fx.college), qb, true},
        {{"--team", "6", "--pos", "8"}, 6, 8, listOf(*w.fx.college), {10}, false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"list", w.path()};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const json doc = runOk(args);
        const std::string label = ::testing::PrintToString(c.options);
        EXPECT_EQ(doc["team_choice"], c.teamChoice) << label;
        EXPECT_EQ(doc["pos_filter"], c.filter) << label;
        const json expected = filledRows(w, c.candidates, c.positions, c.potential);
        EXPECT_EQ(doc["rows"], expected) << label;
        // Two empty lists compare equal whatever the command does, so an empty expectation is
        // allowed only for the college view.
        EXPECT_TRUE(!expected.empty() || c.teamChoice == 6) << label << ": a case that lists nobody shows little";
    }
}

// The list rows of team 1 (ids 100..109) in the order of adding.
json teamOneRows(const WrittenLeague& w, bool potential)
{
    const std::set<int> all{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    // Calculated from the fixture as it is now, so call it after the last edit. As long as the
    // slots hold 100 to 109 in turn, order 1 is player 100; the rating test relies on that.
    return filledRows(w, rosterOf(w.fx.teams[0]), all, potential);
}

TEST(ListCommand, SortButtonsOrderTheRowsByTheirColumn)
{
    WrittenLeague w(testing::makeSmallLeague(2, 2, true, true));
    // Numbers that sort differently as text and as numbers; plain names.
    const std::array<std::uint8_t, 10> numbers{80, 9, 10, 1, 55, 23, 7, 99, 42, 3};
    const std::array<const char*, 10> lasts{"Quinn", "Baker", "Young", "Adams", "Moss",
                                            "Hart",  "Cole",  "Lane",  "Dunn",  "Price"};
    for (std::size_t s = 0; s < 10; ++s) {
        w.fx.teams[0].rosterNumbers[s] = numbers[s];
        TPlayer& p = w.player(static_cast<std::uint16_t>(100 + s));
        // With one first name for all, the order of the full names is decided by the last names.
        p.FirstName = "Pat";
        p.LastName = lasts[s];
        // Name is a field of its own and does not follow from its two parts, so it has to be set
        // along with them.
        p.Name = "Pat " + std::string(lasts[s]);
    }
    w.lge = w.fx.writeTo(w.dir.path(), "LEAGUE");
    const json added = teamOneRows(w, false);

    // Each entry is a strict "less", as std::is_sorted requires. Positions and names are compared
    // as text, years and numbers by value.
    const std::map<std::string, std::function<bool(const json&, const json&)>> before{
        {"name",
         [](const json& a, const json& b) { return a["name"].get<std::string>() < b["name"].get<std::string>(); }},
        {"number", [](const json& a, const json& b) { return a["number"] < b["number"]; }},
        {"pos", [](const json& a, const json& b) { return a["pos"].get<std::string>() < b["pos"].get<std::string>(); }},
        {"years", [](const json& a, const json& b) { return a["years"] < b["years"]; }},
    };
    for (const auto& [button, less] : before) {
        const json rows = runOk({"list", w.path(), "--sort", button})["rows"];
        ASSERT_EQ(rows.size(), added.size()) << button;
        std::vector<json> got(rows.begin(), rows.end());
        // Rows that tie, such as two players with the same years, may stand in either order here;
        // the test does not fix how ties are broken.
        EXPECT_TRUE(std::is_sorted(got.begin(), got.end(), less)) << button << ": " << rows.dump();
        // The same rows, each with the order number of its adding and a zero sum.
        std::vector<json> expected(added.begin(), added.end());
        // Order numbers are unique, so sorting by them undoes the button's sort and lets the rows
        // be compared one by one. This shows that no row was lost, doubled or altered.
        const auto byOrder = [](const json& a, const json& b) { return a["order"] < b["order"]; };
        std::sort(got.begin(), got.end(), byOrder);
        EXPECT_EQ(got, expected) << button;
    }
    // These numbers are all different, so the full sequence can be written out and no tie is left
    // open.
    const json byNumber = runOk({"list", w.path(), "--sort", "number"})["rows"];
    std::vector<int> shown;
    for (const json& row : byNumber) shown.push_back(row["number"]);
    EXPECT_EQ(shown, (std::vector<int>{1, 3, 7, 9, 10, 23, 42, 55, 80, 99}));
}

TEST(ListCommand, RatingButtonsSortBySumHighestFirst)
{
    WrittenLeague w(testing::makeSmallLeague(2, 2, true, true));
    struct Case {
        std::string sum;
        // These index the arrays of TPlayer directly, without the minus one that the JSON arrays
        // need.
        std::vector<int> ratings; // rating indexes whose values add up
        bool potential;
    };
    // Ratings may be given by name in either letter case or by number, and the two may be mixed:
    // "st,7" adds strength and speed.
    const std::vector<Case> cases{
        {"SP", {kSpeed}, false},
        {"st,7", {kStrength, kSpeed}, false},
        {"ac,AC,Ac", {kAcceleration}, false}, // a button named again stays down
        {"1,2,3,4,5,6,7,8", {1, 2, 3, 4, 5, 6, 7, 8}, true},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"list", w.path(), "--sum", c.sum};
        if (c.potential) args.push_back("--potential");
        const json rows = runOk(args)["rows"];
        json expected = json::array();
        for (json row : teamOneRows(w, c.potential)) {
            // Gets the player back from the row: order 1 is id 100, order 10 is id 109.
            const TPlayer p = w.decoded(static_cast<std::uint16_t>(100 + row["order"].get<int>() - 1));
            int sum = 0;
            for (const int r : c.ratings) sum += c.potential ? p.Potential[r] : p.Actual[r];
            row["sum"] = sum;
            expected.push_back(row);
        }
        ASSERT_EQ(rows.size(), expected.size()) << c.sum;
        std::vector<json> got(rows.begin(), rows.end());
        // Strictly higher, so that equal sums count as sorted in either order.
        const auto higher = [](const json& a, const json& b) { return a["sum"] > b["sum"]; };
        EXPECT_TRUE(std::is_sorted(got.begin(), got.end(), higher))
            << c.sum << ": " << rows.dump();
        // Back to the order of adding, because the expected rows were built that way and ties
        // would otherwise make the comparison depend on the sort.
        std::sort(got.begin(), got.end(), [](const json& a, const json& b) { return a["order"] < b["order"]; });
        EXPECT_EQ(got, std::vector<json>(expected.begin(), expected.end())) << c.sum;
    }
}

TEST(ListCommand, CsvHoldsTheRowsInDisplayOrder)
{
    WrittenLeague w(testing::makeSmallLeague(2, 2, true, true));
    // The same options as the CSV run, so that row r here must be record r + 1 there. The rows are
    // not sorted back, since the display order is what is being tested.
    const json rows = runOk({"list", w.path(), "--sum", "SP,AC"})["rows"];
    const CliResult run = runCli({"list", w.path(), "--sum", "SP,AC", "--format", "csv"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<CsvRecord> csv = parseCsv(run.out);
    ASSERT_EQ(csv.size(), rows.size() + 1);
    EXPECT_EQ(csv[0], (CsvRecord{"name", "number", "pos", "years", "SP", "AC", "AG", "ST", "HA", "EN", "IN", "DI",
                                 "order", "sum"}));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const json& row = rows[r];
        // Name and position are strings and go in without quotes; the other cells take the text of
        // their JSON number.
        CsvRecord expected{row["name"], row["number"].dump(), row["pos"], row["years"].dump()};
        for (const json& rating : row["ratings"]) expected.push_back(rating.dump());
        expected.push_back(row["order"].dump());
        expected.push_back(row["sum"].dump());
        EXPECT_EQ(csv[r + 1], expected) << "row " << r;
    }
}

// ---- curves ----------------------------------------------------------------

TEST(CurvesCommand, PrintsTheFourCurvesOfTheGenerators)
{
    struct Case {
        // The arguments as typed; the numbers below are what they must be read as. "08" has to
        // give 8, although it is no valid octal number.
        std::string n, min, max;
        int nValue, minValue, maxValue;
    };
    const std::vector<Case> cases{
        {"0", "35", "90", 0, 35, 90},   {"1", "35", "90", 1, 35, 90},  {"2", "0", "99", 2, 0, 99},
        {"37", "35", "90", 37, 35, 90}, {"10", "90", "35", 10, 90, 35}, // Min above Max
        {"08", "08", "09", 8, 8, 9},    // two-digit fields with a leading zero
        {"1000", "1", "98", 1000, 1, 98},
    };
    for (const Case& c : cases) {
        const json doc = runOk({"curves", c.n, c.min, c.max});
        // The generator is called directly, so the test shows that the command passes its
        // arguments and results through unchanged. A change in the curves themselves would not be
        // noticed here.
        const CurveSet expected = ApplyCurves(static_cast<std::uint16_t>(c.nValue),
                                              static_cast<std::uint8_t>(c.minValue),
                                              static_cast<std::uint8_t>(c.maxValue));
        const std::string label = c.n + " " + c.min + " " + c.max;
        EXPECT_EQ(doc["n"], c.nValue) << label;
        EXPECT_EQ(doc["min"], c.minValue) << label;
        EXPECT_EQ(doc["max"], c.maxValue) << label;
        EXPECT_EQ(doc["straight"], json(expected.straight)) << label;
        EXPECT_EQ(doc["bell"], json(expected.bell)) << label;
        EXPECT_EQ(doc["log"], json(expected.log)) << label;
        EXPECT_EQ(doc["exp"], json(expected.exp)) << label;
        ASSERT_EQ(doc["straight"].size(), static_cast<std::size_t>(c.nValue)) << label;
        // With no rows front() and back() are invalid, and a single row cannot hold both bounds.
        // For "10 90 35" the first value must be 35 and the last 90.
        if (c.nValue >= 2) {
            // The top row gets Max, the bottom row Min: the bounds are not swapped.
            EXPECT_EQ(doc["straight"].front(), c.maxValue) << label;
            EXPECT_EQ(doc["straight"].back(), c.minValue) << label;
        }
    }
}

// ---- demo ------------------------------------------------------------------

TEST(DemoCommand, WritesTheDemoLeagueThatTheOtherCommandsRead)
{
    testing::TempDir dir;
    // A relative folder, created when missing, printed as an absolute path.
    CliOptions inDir;
    inDir.workingDir = dir.path();
    const json doc = runOk({"demo", "made/here"}, inDir);
    const fs::path folder = dir.path() / "made" / "here";
    ASSERT_EQ(doc, (json{{"league", (folder / "DEMO.LGE").string()}}));
    EXPECT_EQ(fileNames(folder), (std::vector<std::string>{"DEMO.LGE", "DEMO.PYC", "DEMO.PYF", "DEMO.PYR"}));

    // Builds the same league in memory and compares the files byte for byte, which works only
    // while makeDemoLeague gives the same result on each call.
    const testing::LeagueFixture demo = testing::makeDemoLeague();
    EXPECT_EQ(testing::readBytes(folder / "DEMO.LGE"), demo.leagueFileBytes());
    EXPECT_EQ(testing::readBytes(folder / "DEMO.PYR"), demo.playerFileBytes());
    EXPECT_EQ(testing::readBytes(folder / "DEMO.PYF"), testing::LeagueFixture::listFileBytes(*demo.freeAgents));
    EXPECT_EQ(testing::readBytes(folder / "DEMO.PYC"), testing::LeagueFixture::listFileBytes(*demo.college));

    const std::string lge = (folder / "DEMO.LGE").string();
    const json info = runOk({"info", lge});
    EXPECT_EQ(info["team_count"], 30);
    EXPECT_EQ(info["player_count"], testing::kDemoDefaultPlayers);
    EXPECT_EQ(info["has_free_agents"], true);
    EXPECT_EQ(info["has_college"], true);
    // The 30 teams, the two "All" views, the free agents and the rookies.
    EXPECT_EQ(info["team_entries"].size(), 34U);
    EXPECT_EQ(runOk({"players", lge})["players"].size(), testing::kDemoDefaultPlayers);
    EXPECT_EQ(runOk({"list", lge})["rows"].size(), 63U) << "a full roster";
    // Entry 31 is the first after the 30 teams, the "All" view.
    EXPECT_FALSE(runOk({"list", lge, "--team", "31", "--sum", "SP"})["rows"].empty());
    EXPECT_EQ(runOk({"read", lge, "100"})["player"]["id"], 100);
    const json dry = runOk({"respread", lge, "--group", "17", "--players", "starters,free-agents,college", "--rating",
                            "ST", "--min", "35", "--max", "90", "--curve", "bell", "--dry-run"});
    // More than 300, or ten a team on average: a loose lower bound, so that the test does not
    // depend on the exact make-up of the demo rosters.
    EXPECT_GT(dry["count"].get<int>(), 30 * 10);
    // A dry run counts the players it would change but must report none as written.
    EXPECT_EQ(dry["written"], 0);
}

TEST(DemoCommand, WritesTheNumberOfPlayersAskedFor)
{
    testing::TempDir dir;
    // The largest count fills the ids from 100 to 65535, the end of the 16-bit range: 100 + 65436
    // - 1 = 65535.
    for (const std::size_t count : {testing::kDemoRosterPlayers, std::size_t{2000}, testing::kMaxPlayers}) {
        // A folder for each count, so that no run finds the files of the one before.
        const fs::path folder = dir.path() / std::to_string(count);
        const json doc = runOk({"demo", folder.string(), "--players", std::to_string(count)});
        EXPECT_EQ(testing::readBytes(folder / "DEMO.PYR"), testing::makeDemoLeague(count).playerFileBytes()) << count;
        EXPECT_EQ(runOk({"info", doc["league"]})["player_count"], count);
    }
}

} // namespace
} // namespace trivane::cli::test
