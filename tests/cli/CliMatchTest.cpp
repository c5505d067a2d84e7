// respread --curve match --like OTHER end to end: the rows take the
// reference's values by rank, the histogram gains "match", recipes with a
// Match step find their reference from the recipe's folder and give the
// same file when run twice, and every refused reference changes no file.

#include "curves/Curves.h"
#include "testing/FolderFiles.h"
#include "testing/SaveTesting.h"
#include "tests/cli/CliExpect.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

namespace trivane::cli::test {
namespace {

namespace fs = std::filesystem;

// This league, another league beside it and a backup of this league's
// player file, each with other speeds.
struct MatchLeagues {
    WrittenLeague w{linemenLeague()};
    fs::path other;  // OTHER.LGE in a folder of its own
    fs::path backup = w.dir.path() / "LEAGUE.PYR.20270101-120000.bak";

    MatchLeagues()
    {
        // The other league (see linemenLeagueElsewhere): eight rostered linemen at
        //   95 91 50 77 62 40 88 33, free agent 70, rookie 99.
        const testing::LeagueFixture fx = testing::linemenLeagueElsewhere();
        fs::create_directory(w.dir.path() / "other");
        other = fx.writeTo(w.dir.path() / "other", "OTHER");
        // The backup: this league's players at speeds 20 .. 27 in id order.
        testing::LeagueFixture backedUp = linemenLeague();
        std::uint8_t speed = 20;
        for (const std::uint16_t id : std::vector<std::uint16_t>{100, 101, 102, 103, 104, 110, 120, 125})
            backedUp.players[static_cast<std::size_t>(id - 100)].Actual[kSpeed] = speed++;
        testing::writeBytes(backup, backedUp.playerFileBytes());
    }

    testing::FolderFiles files() const { return testing::filesUnder(w.dir.path()); }
};

std::vector<std::string> respread(const MatchLeagues& l, const std::string& players, const std::string& curve,
                                  std::initializer_list<std::string> more = {})
{
    std::vector<std::string> args{"respread", l.w.path(), "--group", "17", "--players", players, "--rating", "SP",
                                  "--min", "40", "--max", "90", "--curve", curve};
    args.insert(args.end(), more);
    return args;
}

json counted(const std::vector<int>& values)
{
    std::vector<int> counts(100, 0);
    for (const int v : values) ++counts[static_cast<std::size_t>(std::min(v, 99))];
    return counts;
}

// The player file the fixture's encoder renders with `speeds` (id -> actual
// speed), potentials raised to them where they fall below.
testing::Bytes withSpeeds(testing::LeagueFixture fx, const std::map<std::uint16_t, int>& speeds)
{
    for (const auto& [id, speed] : speeds) {
        TPlayer& p = fx.players.at(static_cast<std::size_t>(id - 100));
        p.Actual[kSpeed] = static_cast<std::uint8_t>(speed);
        p.Potential[kSpeed] = std::max(p.Potential[kSpeed], p.Actual[kSpeed]);
    }
    return fx.playerFileBytes();
}

TEST(RespreadMatch, RowsTakeTheReferencesValuesByRankAndTheHistogramGainsMatch)
{
    struct Case {
        const char* what;
        bool ofBackup;
        std::string players;
        std::vector<std::uint16_t> order; // the rows, top first
        std::vector<int> match;           // their Match values
    };
    const std::vector<Case> cases{
        // Eight rostered linemen there for six here: ranks 0, 2, 3, 4, 6, 7 of
        // 95 91 88 77 62 50 40 33.
        {"another league", false, "starters", {103, 100, 110, 102, 101, 104}, {95, 88, 77, 62, 40, 33}},
        // The backup's 27 .. 20 by rank onto this league's order.
        {"a backup", true, "starters,free-agents,college", {103, 120, 100, 110, 102, 101, 104, 125},
         {27, 26, 25, 24, 23, 22, 21, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MatchLeagues l;
        const std::string like = (c.ofBackup ? l.backup : l.other).string();
        const testing::Bytes original = testing::readBytes(l.w.pyr());

        const CliResult dry = runCli(respread(l, c.players, "match", {"--like", like, "--dry-run"}));
        ASSERT_EQ(dry.status, 0) << dry.err;
        EXPECT_EQ(testing::readBytes(l.w.pyr()), original) << "a dry run writes nothing";
        const CliResult run = runCli(respread(l, c.players, "match", {"--like", like, "--no-backup"}));
        ASSERT_EQ(run.status, 0) << run.err;
        const json doc = run.json();
        EXPECT_EQ(doc["rows"], dry.json()["rows"]);
        ASSERT_EQ(doc["count"], c.order.size());
        std::map<std::uint16_t, int> saved;
        for (std::size_t i = 0; i < c.order.size(); ++i) {
            EXPECT_EQ(doc["rows"][i]["id"], c.order[i]) << "row " << i;
            EXPECT_EQ(doc["rows"][i]["new"], c.match[i]) << "row " << i;
            saved[c.order[i]] = c.match[i];
        }
        EXPECT_EQ(keysInOrder(run.out, {"histogram"}),
                  (std::vector<std::string>{"current", "straight", "bell", "log", "exp", "match"}));
        EXPECT_EQ(doc["histogram"]["match"], counted(c.match));
        EXPECT_EQ(doc["written"], c.order.size());
        EXPECT_EQ(testing::readBytes(l.w.pyr()), withSpeeds(l.w.fx, saved));
    }

    // Another curve saved beside a reference: its values written, Match only counted.
    MatchLeagues l;
    const json bell = runOk(respread(l, "starters", "bell", {"--like", l.other.string(), "--no-backup"}));
    const std::vector<int> bellValues = ApplyCurves(6, 40, 90).bell;
    EXPECT_EQ(bell["histogram"]["match"], counted({95, 88, 77, 62, 40, 33}));
    EXPECT_EQ(bell["histogram"]["bell"], counted(bellValues));
    EXPECT_EQ(bell["rows"][0]["new"], bellValues[0]);
}

TEST(RespreadMatch, ARefusedReferenceChangesNoFile)
{
    MatchLeagues l;
    const fs::path dir = l.w.dir.path();
    // A league without its player file, a copy cut short, a league without rookies.
    fs::create_directory(dir / "lone");
    fs::copy_file(l.other, dir / "lone" / "LONE.LGE");
    const fs::path cut = dir / "LEAGUE.PYR.20270101-130000.bak";
    testing::Bytes bytes = testing::readBytes(l.w.pyr());
    bytes.resize(bytes.size() - l.w.fx.recordSize());
    testing::writeBytes(cut, bytes);
    const fs::path bare = linemenLeague(2, true, false).writeTo(dir / "other", "BARE");
    int recipes = 0;
    const auto writeRecipe = [&](const std::string& like) {
        const fs::path recipe = dir / ("match-" + std::to_string(++recipes) + ".json");
        std::ofstream(recipe) << R"({"version": 1, "steps": [{"group": 17, "players": ["starters"], "rating": "SP",)"
                              << R"( "min": 40, "max": 90, "curve": "match", "like": ")" << like << R"("}]})";
        return recipe.string();
    };

    struct Case {
        const char* what;
        std::vector<std::string> args;
        int status;
        std::vector<std::string> fragments;
    };
    std::vector<Case> cases{
        {"match without a reference", respread(l, "starters", "match"), 2, {"--curve match needs --like"}},
        {"a reference that is not there", respread(l, "starters", "match", {"--like", (dir / "NONE.LGE").string()}),
         1, {"Cannot match", "NONE.LGE", "does not exist"}},
        {"a league without its player file",
         respread(l, "starters", "match", {"--like", (dir / "lone" / "LONE.LGE").string()}), 1, {"LONE"}},
        {"a copy cut short", respread(l, "starters", "match", {"--like", cut.string()}), 2,
         {"20270101-130000", "it holds"}},
        {"the player file itself", respread(l, "starters", "match", {"--like", l.w.pyr().string()}), 2,
         {"LEAGUE.PYR", "the player file itself"}},
        {"nobody of the selection there", respread(l, "college", "match", {"--like", bare.string()}), 2,
         {"BARE.LGE", "no players", "Offensive Linemen: college"}},
        {"a reference beside a recipe", {"respread", l.w.path(), "--recipe", writeRecipe("x"), "--like", bare.string()},
         2, {"--recipe", "--like"}},
        {"a recipe's reference that is not there",
         {"respread", l.w.path(), "--recipe", writeRecipe("NONE.LGE")}, 1, {"Recipe step 1", "NONE.LGE"}},
        {"a recipe's reference that does not fit",
         {"respread", l.w.path(), "--recipe", writeRecipe("LEAGUE.PYR.20270101-130000.bak")}, 2,
         {"Recipe step 1", "20270101-130000"}},
    };
#if !defined(_WIN32)
    // A backup that cannot be read (as a user: root reads anything).
    const fs::path locked = dir / "LEAGUE.PYR.20270101-140000.bak";
    fs::copy_file(l.backup, locked);
    fs::permissions(locked, fs::perms::none);
    fs::permissions(dir, fs::perms::all);
    cases.push_back({"a backup that cannot be read", respread(l, "starters", "match", {"--like", locked.string()}), 1,
                     {"20270101-140000", "cannot be read"}});
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CliOptions asUser;
        asUser.dropRoot = true;
        // Only the locked backup needs a user; the rest run as the tests do.
        const bool locking = std::string(c.what) == "a backup that cannot be read";
        const auto before = l.files();
        expectFailure(runCli(c.args, locking ? asUser : CliOptions{}), c.status, c.fragments);
        EXPECT_EQ(testing::differingFiles(before, l.files()), std::vector<std::string>{}) << "every file as it was";
    }
}

TEST(RespreadMatch, ARecipesReferenceIsFoundFromItsFolderAndTwoRunsGiveTheSameFile)
{
    MatchLeagues l;
    // The recipe in a folder of its own, naming the other league from there.
    const fs::path folder = l.w.dir.path() / "recipes";
    fs::create_directory(folder);
    const fs::path recipe = folder / "match.json";
    std::ofstream(recipe) << R"({"version": 1, "steps": [{"group": 17, "players": ["starters"], "rating": "SP",)"
                          << R"( "min": 40, "max": 90, "curve": "match", "like": "../other/OTHER.LGE"}]})";
    std::vector<testing::Bytes> runs;
    for (int run = 0; run < 2; ++run) {
        const json doc = runOk({"respread", l.w.path(), "--recipe", recipe.string()});
        EXPECT_EQ(doc["saved"], 1);
        EXPECT_EQ(doc["steps"][0]["histogram"]["match"], counted({95, 88, 77, 62, 40, 33}));
        runs.push_back(testing::readBytes(l.w.pyr()));
    }
    EXPECT_EQ(runs[0], withSpeeds(l.w.fx, {{103, 95}, {100, 88}, {110, 77}, {102, 62}, {101, 40}, {104, 33}}));
    EXPECT_EQ(runs[1], runs[0]);
}

} // namespace
} // namespace trivane::cli::test
