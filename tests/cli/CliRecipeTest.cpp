// respread --recipe end to end: a recipe runs as its re-spreads one after
// the other would, all or nothing, and a recipe that cannot run changes nothing.

#include "testing/SaveTesting.h"
#include "tests/cli/CliExpect.h"

#include <gtest/gtest.h>

#include <fstream>

namespace trivane::cli::test {
namespace {

namespace fs = std::filesystem;

// Step 1: the six rostered linemen's actual speed, straight 99..40 (Bo Brown
// gets 99, above his potential 95, which the record then raises). Step 2:
// all eight linemen's potential speed, bell 80..30, ranked by those raised values.
const char* const kTwoSteps = R"({"version": 1, "steps": [
  {"group": 17, "players": ["starters"], "rating": "SP", "min": 40, "max": 99, "curve": "straight"},
  {"group": 17, "players": ["starters", "free-agents", "college"], "rating": 7, "potential": true,
   "min": 30, "max": 80, "curve": "bell"}]})";

// The two steps of kTwoSteps as command-line options, which must be kept in line with it: the
// first test compares the results byte for byte. A list of player kinds becomes one
// comma-separated value, and potential becomes a flag without a value.
const std::vector<std::vector<std::string>> kTwoRespreads{
    {"--group", "17", "--players", "starters", "--rating", "SP", "--min", "40", "--max", "99", "--curve", "straight"},
    {"--group", "17", "--players", "starters,free-agents,college", "--rating", "7", "--potential", "--min", "30",
     "--max", "80", "--curve", "bell"},
};

// Puts the recipe in the league's own folder, so it appears in listings of that folder; take a
// listing after this call if it is to be compared later. A second call with the same name replaces
// the file.
fs::path writeRecipe(const WrittenLeague& w, const std::string& text, const std::string& name = "season.json")
{
    const fs::path path = w.dir.path() / name;
    std::ofstream(path) << text;
    return path;
}

std::vector<std::string> respread(const WrittenLeague& w, const std::vector<std::string>& options,
                                  std::initializer_list<std::string> more = {})
{
    std::vector<std::string> args{"respread", w.path()};
    args.insert(args.end(), options.begin(), options.end());
    args.insert(args.end(), more);
    return args;
}

TEST(Recipe, TwoStepsWriteWhatTheTwoReSpreadsWriteOneAfterTheOther)
{
    WrittenLeague byRecipe(linemenLeague());
    WrittenLeague byHand(linemenLeague());
    const testing::Bytes original = testing::readBytes(byRecipe.pyr());
    const fs::path recipe = writeRecipe(byRecipe, kTwoSteps);

    const CliResult run = runCli({"respread", byRecipe.path(), "--recipe", recipe.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(keysInOrder(run.out), (std::vector<std::string>{"steps", "saved", "backup", "failed_step"}));
    const json doc = run.json();
    std::vector<json> single;
    // Run in order on one league, since the second re-spread ranks by potentials that the first
    // has raised. Bo Brown's 95, for instance, is 99 by then.
    for (const auto& options : kTwoRespreads) single.push_back(runOk(respread(byHand, options, {"--no-backup"})));

    EXPECT_EQ(testing::readBytes(byRecipe.pyr()), testing::readBytes(byHand.pyr()));
    // Without this, two leagues that were both left alone would pass the comparison above.
    EXPECT_NE(testing::readBytes(byRecipe.pyr()), original);
    EXPECT_EQ(doc["saved"], 1);
    EXPECT_EQ(doc["failed_step"], nullptr);
    ASSERT_EQ(doc["steps"].size(), 2U);
    // Backup is not compared, because the single runs were made without one while the recipe
    // reports its own for all steps together.
    for (std::size_t k = 0; k < 2; ++k) {
        for (const char* key : {"count", "rows", "histogram", "written"})
            EXPECT_EQ(doc["steps"][k][key], single[k][key]) << "step " << k + 1 << " " << key;
        EXPECT_EQ(doc["steps"][k]["saved"], 1);
    }
    // One backup for the whole recipe: the file as it was before step 1.
    ASSERT_TRUE(doc["backup"].is_string());
    EXPECT_EQ(testing::readBytes(doc["backup"].get<std::string>()), original);
    EXPECT_EQ(testing::backupsIn(byRecipe.dir.path()).size(), 1U);

    // A look first lists the same and writes nothing.
    WrittenLeague looked(linemenLeague());
    const json look = runOk({"respread", looked.path(), "--recipe", recipe.string(), "--dry-run"});
    EXPECT_EQ(look["saved"], 0);
    EXPECT_EQ(look["backup"], nullptr);
    // Step 2 ranks by what step 1 produced, so equal rows show that a dry run carries the results
    // of step 1 forward without having written them.
    for (std::size_t k = 0; k < 2; ++k) EXPECT_EQ(look["steps"][k]["rows"], doc["steps"][k]["rows"]) << k + 1;
    EXPECT_EQ(testing::readBytes(looked.pyr()), original);
    EXPECT_TRUE(testing::backupsIn(looked.dir.path()).empty());
}

// Checks that the steps form one save: step 1's records fit below the limit and step 2's do not,
// yet neither may remain. The document then lists both steps with nothing written, and failed_step
// counts from 1.
TEST(Recipe, AFailedWriteOfTheRecipesSaveLeavesTheFileAsItWas)
{
    if (!kHasFileSizeLimit) GTEST_SKIP() << "needs a per-process file-size limit (POSIX)";
    WrittenLeague w(linemenLeague());
    const testing::Bytes original = testing::readBytes(w.pyr());
    // Step 1 writes records below the free agents' (ids 100..110); step 2's
    // writes reach the free agent's and college player's records, past the limit.
    CliOptions limited;
    // The limit is the offset at which record 120 starts. Step 1 touches ids 100 to 110 and stays
    // under it, so the failure can come no sooner than step 2.
    limited.fileSizeLimit = w.fx.recordOffset(120);
    const fs::path recipe = writeRecipe(w, kTwoSteps);
    // A backup would be a full copy of the player file and would hit the limit itself, failing the
    // run before any record was written. Without one, the old bytes must also come back by other
    // means than a copied file.
    const CliResult r = runCli({"respread", w.path(), "--recipe", recipe.string(), "--no-backup"}, limited);
    EXPECT_EQ(r.status, 1) << r.err;
    const auto lines = r.errLines();
    ASSERT_EQ(lines.size(), 1U) << r.err;
    for (const char* fragment : {"trivane-cli: ", "could not be saved", "LEAGUE.PYR", "Nothing was kept"})
        EXPECT_NE(lines[0].find(fragment), std::string::npos) << fragment << " in " << lines[0];
    const json doc = r.json();
    EXPECT_EQ(doc["saved"], 0);
    EXPECT_EQ(doc["failed_step"], 2);
    EXPECT_EQ(doc["backup"], nullptr);
    ASSERT_EQ(doc["steps"].size(), 2U);
    EXPECT_EQ(doc["steps"][0]["written"], 0);
    EXPECT_EQ(doc["steps"][0]["saved"], 0);
    // The six rows are still counted although none was kept, so the document tells what was listed
    // apart from what was saved.
    EXPECT_EQ(doc["steps"][0]["count"], 6);
    EXPECT_EQ(testing::readBytes(w.pyr()), original) << "byte for byte as before step 1, without any backup";
    EXPECT_TRUE(testing::backupsIn(w.dir.path()).empty());
}

TEST(Recipe, ARecipeThatCannotRunIsRefusedBeforeAnythingIsWritten)
{
    WrittenLeague w(linemenLeague());
    // A league without free-agent and college lists, for the case whose step is well formed but
    // asks for college players.
    WrittenLeague bare(linemenLeague(2, false, false), "BARE");
    // A step that can run. It stands first in the recipes with a bad second step, so a tool that
    // checked each step just before running it would already have written this one.
    const std::string good =
        R"({"group": 17, "players": ["starters"], "rating": "SP", "min": 40, "max": 99, "curve": "straight"})";
    struct Case {
        std::string recipe;
        std::vector<std::string> fragments;
        bool onBare = false;
    };
    // Two cases hide a valid recipe inside a bad one. With "version" given twice, a parser that
    // keeps the last value would see 1 and go on. The text before the NUL byte is a whole recipe,
    // so a reader stopping there would accept it; std::string(1, '\0') is needed because a literal
    // would end at that byte.
    const std::vector<Case> cases{
        {"{\"version\": 1, \"steps\": [" + good, {"--recipe", "not a JSON document"}},
        {R"({"version": 1, "steps": [)" + good + R"(, {"group": 17}]})", {"step 2", "\"players\"", "missing"}},
        {R"({"version": 1, "steps": [)" + good + "," + R"({"group": 17, "players": ["starters"], "rating": "speed",
           "min": 40, "max": 99, "curve": "straight"}]})", {"step 2", "\"rating\"", "speed"}},
        {R"({"version": 1, "steps": [)" + good + R"(], "extra": 1})", {"\"extra\""}},
        {R"({"version": 1, "steps": [)" + good + R"(, {"group": 17, "players": ["starters"], "rating": "SP",
           "min": 1e999, "max": 99, "curve": "straight"}]})", {"step 2", "\"min\"", "1e999 does not fit"}},
        {R"({"version": 2, "version": 1, "steps": [)" + good + "]}", {"\"version\"", "given more than once"}},
        {R"({"version": 1, "steps": [)" + good + "]}" + std::string(1, '\0') + "]}", {"NUL byte"}},
        {R"({"version": 1, "steps": [)" + good + "," + R"({"group": 17, "players": ["college"], "rating": "SP",
           "min": 40, "max": 99, "curve": "straight"}]})", {"step 2", "\"players\"", "no list"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recipe);
        const WrittenLeague& league = c.onBare ? bare : w;
        // Written to the folder of w even when the case runs on bare, and before the listing
        // below, so that bad.json counts as already there.
        const fs::path recipe = writeRecipe(w, c.recipe, "bad.json");
        const auto files = fileNames(league.dir.path());
        const testing::Bytes before = testing::readBytes(league.pyr());
        expectFailure(runCli({"respread", league.path(), "--recipe", recipe.string()}), 2, c.fragments);
        EXPECT_EQ(testing::readBytes(league.pyr()), before);
        EXPECT_EQ(fileNames(league.dir.path()), files);
    }
    // A recipe file that is not there, and one given with a re-spread's own options.
    expectFailure(runCli({"respread", w.path(), "--recipe", (w.dir.path() / "none.json").string()}), 2,
                  {"none.json", "does not exist"});
    expectFailure(runCli({"respread", w.path(), "--recipe", ""}), 2, {"--recipe", "no file name"});
    const fs::path recipe = writeRecipe(w, kTwoSteps);
    // The recipe itself is good here; what is refused is mixing it with an option that belongs to
    // a single re-spread.
    expectFailure(runCli({"respread", w.path(), "--recipe", recipe.string(), "--curve", "bell"}), 2,
                  {"--recipe", "--curve"});
    // A re-spread without a recipe still needs every option.
    expectFailure(runCli({"respread", w.path(), "--group", "17"}), 2, {"--players", "required"});
}

} // namespace
} // namespace trivane::cli::test
