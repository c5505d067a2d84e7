// The tool's whole output for a fixed set of commands, compared byte for
// byte with the files in tests/cli/golden/. Any change to what a command
// prints (a field, its order, a row's order, a number's form) shows here.
//
// When an output changes on purpose, rewrite the expected files from the
// built tool and commit them with the change:
//     TRIVANE_UPDATE_GOLDEN=1 ctest --test-dir build -R CliGolden
// (or scripts/update-golden.sh). Without the variable the test only compares.

#include "tests/cli/CliExpect.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#ifndef TRIVANE_GOLDEN_DIR
#error "TRIVANE_GOLDEN_DIR must be defined by the build"
#endif

namespace trivane::cli::test {
namespace {

namespace fs = std::filesystem;

struct Step {
    std::string file; // the expected output's file name in the golden folder
    // "LEAGUE" stands for the league file's path, "DIR/name" for a file beside it
    std::vector<std::string> args;
};

struct Scenario {
    std::string name;
    std::function<testing::LeagueFixture()> league;
    std::vector<Step> steps; // run in order on one copy of the league
    std::vector<std::pair<std::string, std::string>> files = {}; // name and text, written beside the league
    // Files of the league copied before the steps (from, to; names beside the league, "sub/NAME" into a folder).
    std::vector<std::pair<std::string, std::string>> copies = {};
    std::vector<std::pair<std::string, std::function<testing::LeagueFixture()>>> leagues = {}; // beside it, by base name
};

// Two re-spreads of different groups, one of an actual and one of a potential rating.
constexpr const char* kTwoStepRecipe = R"({"version": 1, "steps": [
  {"group": 17, "players": ["starters", "free-agents", "college"], "rating": "SP", "min": 30, "max": 90,
   "curve": "bell"},
  {"group": 10, "players": ["starters"], "rating": "AC", "potential": true, "min": 35, "max": 95, "curve": "exp"}
]})";

// Names that read as numbers, times and dates, accented and cased names:
// the list's comparison of texts decides their order.
testing::LeagueFixture textSortLeague()
{
    testing::LeagueFixture fx = testing::linemenLeague();
    const std::vector<std::pair<std::string, std::string>> names{
        {"", "123"},       {"", "45"},          {"2024-01-05", ""}, {"2023-12-31", "23:59"},
        {"9:30", ""},      {"\xC9mile", "Zola"}, {"emile", "Abel"}, {"Emile", "abel"},
        {"\xDF", "ss"},    {"", "0045"},
    };
    // Linebackers 105..109 and 111..115, around the centre 110.
    for (std::size_t k = 0; k < names.size(); ++k) {
        TPlayer& p = fx.players[k < 5 ? k + 5 : k + 6];
        p.FirstName = names[k].first;
        p.LastName = names[k].second;
        p.Name = p.FirstName + " " + p.LastName;
    }
    return fx;
}

const std::vector<Scenario>& scenarios()
{
    static const std::vector<Scenario> all{
        {"demo",
         [] { return testing::makeDemoLeague(); },
         {
             {"demo-info.json", {"info", "LEAGUE"}},
             {"demo-list-team1.json", {"list", "LEAGUE"}},
             {"demo-list-team1-name.json", {"list", "LEAGUE", "--sort", "name"}},
             {"demo-list-team2-number-potential.json", {"list", "LEAGUE", "--team", "2", "--sort", "number", "--potential"}},
             {"demo-list-team3-offense-pos.csv", {"list", "LEAGUE", "--team", "3", "--pos", "1", "--sort", "pos", "--format", "csv"}},
             {"demo-list-team4-sum.json", {"list", "LEAGUE", "--team", "4", "--sum", "SP,AC,ST"}},
             {"demo-list-all-lb-years.csv", {"list", "LEAGUE", "--team", "31", "--pos", "8", "--sort", "years", "--format", "csv"}},
             {"demo-list-all-qb-sum.json", {"list", "LEAGUE", "--team", "31", "--sum", "IN"}},
             {"demo-list-teams-k-name.json", {"list", "LEAGUE", "--team", "32", "--pos", "10", "--sort", "name"}},
             {"demo-list-free-agents-dl.csv", {"list", "LEAGUE", "--team", "33", "--pos", "7", "--format", "csv"}},
             {"demo-list-rookies-db-sum.json", {"list", "LEAGUE", "--team", "34", "--pos", "9", "--sum", "EN,DI", "--potential"}},
             {"demo-read-100.json", {"read", "LEAGUE", "100"}},
             {"demo-read-2000.json", {"read", "LEAGUE", "2000"}},
             {"demo-respread-linemen-dry.json",
              {"respread", "LEAGUE", "--group", "17", "--players", "starters,free-agents,college", "--rating", "SP",
               "--min", "40", "--max", "90", "--curve", "bell", "--dry-run"}},
             {"demo-respread-lb-potential.json",
              {"respread", "LEAGUE", "--group", "10", "--players", "starters", "--rating", "AC", "--potential",
               "--min", "35", "--max", "90", "--curve", "log", "--no-backup"}},
             {"demo-list-team1-after-respread.json", {"list", "LEAGUE", "--potential", "--sum", "AC"}},
             {"demo-curves.json", {"curves", "12", "35", "90"}},
         }},
        {"demo-recipe",
         [] { return testing::makeDemoLeague(); },
         {
             {"demo-recipe-dry.json", {"respread", "LEAGUE", "--recipe", "DIR/two-steps.json", "--dry-run"}},
             {"demo-recipe.json", {"respread", "LEAGUE", "--recipe", "DIR/two-steps.json", "--no-backup"}},
             {"demo-list-team1-after-recipe.json", {"list", "LEAGUE", "--potential", "--sum", "AC"}},
         },
         {{"two-steps.json", kTwoStepRecipe}}},
        {"demo-diff",
         [] { return testing::makeDemoLeague(); },
         {
             {"demo-diff-respread-qb-potential.json",
              {"respread", "LEAGUE", "--group", "0", "--players", "starters", "--rating", "AC", "--potential",
               "--min", "30", "--max", "95", "--curve", "straight", "--no-backup"}},
             {"demo-diff-backup.json", {"diff", "LEAGUE", "DIR/LEAGUE.PYR.20260101-000000.bak"}},
             {"demo-diff-respread-k.json",
              {"respread", "LEAGUE", "--group", "13", "--players", "starters,free-agents,college", "--rating", "SP",
               "--min", "20", "--max", "70", "--curve", "bell", "--no-backup"}},
             {"demo-diff-league.json", {"diff", "LEAGUE", "DIR/before/LEAGUE.LGE"}},
         },
         {},
         {{"LEAGUE.PYR", "LEAGUE.PYR.20260101-000000.bak"},
          {"LEAGUE.LGE", "before/LEAGUE.LGE"},
          {"LEAGUE.PYR", "before/LEAGUE.PYR"},
          {"LEAGUE.PYF", "before/LEAGUE.PYF"},
          {"LEAGUE.PYC", "before/LEAGUE.PYC"}}},
        {"demo-summary",
         [] { return testing::makeDemoLeague(); },
         {
             {"demo-summary.json", {"summary", "LEAGUE"}},
             {"demo-summary-ol-every-kind-potential.json",
              {"summary", "LEAGUE", "--group", "17", "--players", "starters,free-agents,college", "--potential"}},
             {"demo-summary-db-like-league.json", {"summary", "LEAGUE", "--group", "19", "--like", "DIR/OTHER.LGE"}},
             {"demo-respread-kickers.json",
              {"respread", "LEAGUE", "--group", "13", "--players", "starters", "--rating", "SP", "--min", "30",
               "--max", "90", "--curve", "straight", "--no-backup"}},
             {"demo-summary-k-like-backup.json",
              {"summary", "LEAGUE", "--group", "13", "--like", "DIR/LEAGUE.PYR.20240101-120000.bak"}},
         },
         {},
         {{"LEAGUE.PYR", "LEAGUE.PYR.20240101-120000.bak"}},
         {{"OTHER", [] { return testing::makeDemoLeague(0, 7); }}}},
        // Match: another league's linemen by rank, then a re-spread of the
        // linebackers undone by rank from a backup made before it.
        {"demo-match",
         [] { return testing::makeDemoLeague(); },
         {
             {"demo-match-other-dry.json",
              {"respread", "LEAGUE", "--group", "17", "--players", "starters,free-agents,college", "--rating", "SP",
               "--min", "40", "--max", "90", "--curve", "match", "--like", "DIR/OTHER.LGE", "--dry-run"}},
             {"demo-match-lb-straight.json",
              {"respread", "LEAGUE", "--group", "10", "--players", "starters", "--rating", "AC", "--potential",
               "--min", "35", "--max", "90", "--curve", "straight", "--no-backup"}},
             {"demo-match-lb-backup.json",
              {"respread", "LEAGUE", "--group", "10", "--players", "starters", "--rating", "AC", "--potential",
               "--min", "35", "--max", "90", "--curve", "match", "--like", "DIR/LEAGUE.PYR.20200101-000000.bak",
               "--no-backup"}},
             {"demo-list-team1-after-match.json", {"list", "LEAGUE", "--potential", "--sum", "AC"}},
         },
         {},
         {{"LEAGUE.PYR", "LEAGUE.PYR.20200101-000000.bak"}},
         {{"OTHER", [] { return testing::makeDemoLeague(1200, 3); }}}},
        {"linemen",
         [] { return testing::linemenLeague(); },
         {
             {"linemen-players.json", {"players", "LEAGUE"}},
             {"linemen-players.csv", {"players", "LEAGUE", "--format", "csv"}},
             {"linemen-respread-dry.json",
              {"respread", "LEAGUE", "--group", "17", "--players", "starters,free-agents", "--rating", "7",
               "--min", "50", "--max", "99", "--curve", "exp", "--dry-run"}},
             {"linemen-respread.json",
              {"respread", "LEAGUE", "--group", "17", "--players", "starters,college", "--rating", "SP",
               "--min", "60", "--max", "95", "--curve", "straight", "--no-backup"}},
             {"linemen-players-after-respread.csv", {"players", "LEAGUE", "--format", "csv"}},
         }},
        {"text-sort",
         [] { return textSortLeague(); },
         {
             {"text-sort-list-name.json", {"list", "LEAGUE", "--sort", "name"}},
             {"text-sort-list-name.csv", {"list", "LEAGUE", "--sort", "name", "--format", "csv"}},
             {"text-sort-list-pos.json", {"list", "LEAGUE", "--team", "2", "--sort", "pos"}},
             {"text-sort-list-all-lb-name.json", {"list", "LEAGUE", "--team", "3", "--pos", "8", "--sort", "name"}},
             {"text-sort-list-all-lb-name.csv",
              {"list", "LEAGUE", "--team", "3", "--pos", "8", "--sort", "name", "--format", "csv"}},
         }},
        {"version0",
         [] { return testing::makeSmallLeague(0, 3, true, false); },
         {
             {"v0-info.json", {"info", "LEAGUE"}},
             {"v0-list-all.json", {"list", "LEAGUE", "--team", "4", "--pos", "9"}},
             {"v0-list-rookies-missing.json", {"list", "LEAGUE", "--team", "6", "--sort", "years"}},
             {"v0-players.csv", {"players", "LEAGUE", "--format", "csv"}},
         }},
    };
    return all;
}

// Paths name the test's temporary folder; the expected files say LEAGUE_DIR.
// On Windows the folder is written with backslashes, doubled inside JSON
// strings; the expected files hold the one form, with "/" after the folder.
std::string withoutFolder(std::string text, const std::string& folder)
{
    const std::string placeholder = "LEAGUE_DIR";
    const auto replaceAll = [&text](const std::string& from, const std::string& to) {
        if (from.empty()) return;
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    };
    std::string escaped;
    for (const char c : folder) {
        escaped += c;
        if (c == '\\') escaped += c;
    }
    if (escaped != folder) {
        replaceAll(escaped, placeholder);
        replaceAll(placeholder + "\\\\", placeholder + "/");
    }
    replaceAll(folder, placeholder);
    replaceAll(placeholder + "\\", placeholder + "/");
    return text;
}

std::string readText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(CliGolden, EveryCommandPrintsWhatTheGoldenFilesHold)
{
    const bool update = std::getenv("TRIVANE_UPDATE_GOLDEN") != nullptr;
    const fs::path golden(TRIVANE_GOLDEN_DIR);
    for (const Scenario& scenario : scenarios()) {
        WrittenLeague w(scenario.league());
        for (const auto& [name, text] : scenario.files) std::ofstream(w.dir.path() / name, std::ios::binary) << text;
        for (const auto& [from, to] : scenario.copies) {
            fs::create_directories((w.dir.path() / to).parent_path());
            fs::copy_file(w.dir.path() / from, w.dir.path() / to);
        }
        for (const auto& [base, league] : scenario.leagues) league().writeTo(w.dir.path(), base);
        for (const Step& step : scenario.steps) {
            std::vector<std::string> args = step.args;
            for (std::string& arg : args) {
                if (arg == "LEAGUE") arg = w.path();
                if (arg.rfind("DIR/", 0) == 0) arg = (w.dir.path() / arg.substr(4)).string();
            }
            const CliResult run = runCli(args);
            ASSERT_EQ(run.status, 0) << step.file << ": " << run.err;
            const std::string out = withoutFolder(run.out, w.dir.path().string());
            const fs::path expected = golden / step.file;
            if (update) {
                std::ofstream(expected, std::ios::binary) << out;
                continue;
            }
            ASSERT_TRUE(fs::exists(expected)) << expected << " is missing; see the top of this file";
            // Compared whole, but reported by line, so a difference is easy to find.
            const std::string want = readText(expected);
            if (out == want) continue;
            std::istringstream got(out), had(want);
            std::string gotLine, hadLine;
            int line = 1;
            while (std::getline(got, gotLine) && std::getline(had, hadLine) && gotLine == hadLine) ++line;
            ADD_FAILURE() << scenario.name << ": " << step.file << " differs from line " << line << " on";
        }
    }
}

} // namespace
} // namespace trivane::cli::test
