// Saves as one, with real processes on the big league: two restores at once
// never mix, a recipe of a thousand steps runs in bounded memory, and a
// failed flush anywhere in a save is never reported as saved.

#include "league/SaveJournal.h"
#include "tests/cli/CliRunner.h"
#include "tests/stress/StressLeague.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>

namespace trivane::stress {
namespace {

namespace fs = std::filesystem;
using cli::test::CliOptions;
using cli::test::CliProcess;
using cli::test::CliResult;

std::string step(int group, const std::string& rating, int min, int max, const std::string& curve)
{
    return R"({"group": )" + std::to_string(group) + R"(, "players": ["starters", "free-agents", "college"], "rating": ")" +
           rating + R"(", "min": )" + std::to_string(min) + R"(, "max": )" + std::to_string(max) + R"(, "curve": ")" +
           curve + R"("})";
}

fs::path writeRecipe(const fs::path& dir, int steps, int group)
{
    static const char* const kCurves[] = {"straight", "bell", "log", "exp"};
    static const char* const kRatings[] = {"SP", "ST", "AG"};
    std::string text = R"({"version": 1, "steps": [)";
    for (int k = 0; k < steps; ++k) {
        if (k > 0) text += ",\n";
        text += step(group, kRatings[k % 3], 10 + k % 40, 60 + k % 39, kCurves[k % 4]);
    }
    text += "]}";
    const fs::path path = dir / "recipe.json";
    testing::writeBytes(path, Bytes(text.begin(), text.end()));
    return path;
}

TEST(WholeSaves, TwoRestoresAtOnceNeverMix)
{
    // One folder holds the league after two re-spreads and their two backups:
    // X (the file as loaded) and Y (after the first re-spread).
    testing::TempDir prepared;
    const fs::path lge = copyBigLeague(prepared.path());
    for (const char* curve : {"straight", "exp"}) {
        const CliResult done = cli::test::runCli(respreadArgs(lge, curve[0] == 's' ? 20 : 70, 90, curve));
        ASSERT_EQ(done.status, 0) << done.err;
    }
    const auto backups = backupsIn(prepared.path());
    ASSERT_EQ(backups.size(), 2U);
    const Bytes current = testing::readBytes(playerFileOf(lge));
    const std::array<Bytes, 2> versions{testing::readBytes(backups[0]), testing::readBytes(backups[1])};
    ASSERT_TRUE(versions[0] != versions[1] && versions[0] != current && versions[1] != current);

    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> apart(0, 30);
    int bothSaved = 0;
    for (int round = 0; round < rounds(50); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        testing::TempDir dir;
        for (const auto& entry : fs::directory_iterator(prepared.path()))
            fs::copy_file(entry.path(), dir.path() / entry.path().filename());
        const fs::path copy = dir.path() / lge.filename();
        std::array<std::unique_ptr<CliProcess>, 2> runs;
        const std::size_t first = static_cast<std::size_t>(round % 2);
        runs[first] = std::make_unique<CliProcess>(
            std::vector<std::string>{"restore", copy.string(), (dir.path() / backups[first].filename()).string()});
        std::this_thread::sleep_for(std::chrono::milliseconds(apart(random)));
        runs[1 - first] = std::make_unique<CliProcess>(
            std::vector<std::string>{"restore", copy.string(), (dir.path() / backups[1 - first].filename()).string()});
        std::array<CliResult, 2> results{runs[0]->wait(), runs[1]->wait()};
        ASSERT_TRUE(results[0].status == 0 || results[1].status == 0) << results[0].err << results[1].err;
        const Bytes file = testing::readBytes(playerFileOf(copy));
        EXPECT_TRUE(file == versions[0] || file == versions[1]) << "the file is one backup whole, never a mix";
        EXPECT_FALSE(fs::exists(SaveJournal::pathFor(playerFileOf(copy))));
        for (const CliResult& r : results) {
            if (r.status != 0) {
                EXPECT_NE(r.err.find("othing was"), std::string::npos) << r.err;
            }
        }
        bothSaved += results[0].status == 0 && results[1].status == 0 ? 1 : 0;
    }
    std::cout << "[ rounds   ] " << bothSaved << " of " << rounds(50) << " rounds ran one restore after the other\n";
}

TEST(WholeSaves, ARecipeOfAThousandStepsRunsInBoundedMemory)
{
    if (kSanitized) GTEST_SKIP() << "the sanitizers reserve far more address space than 512 MiB";
    if (!cli::test::kHasFileSizeLimit) GTEST_SKIP() << "needs per-process limits (POSIX)";
    testing::TempDir dir;
    const fs::path lge = copyBigLeague(dir.path());
    // Kickers: what grows with the steps shows as well on a short list, and
    // a thousand steps of the largest group would take a minute.
    const fs::path recipe = writeRecipe(dir.path(), 1000, 13);
    CliOptions limited;
    limited.addressSpaceLimit = 512ULL << 20;
    limited.stdoutPath = "/dev/null"; // each step lists thousands of rows
    const CliResult run = cli::test::runCli({"respread", lge.string(), "--recipe", recipe.string()}, limited);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(testing::readBytes(playerFileOf(lge)), bigLeague().playerFile);
    EXPECT_EQ(backupsIn(dir.path()).size(), 1U) << "one save, one backup";
    std::cout << "[ memory   ] 1,000 steps, peak resident " << run.peakResidentKiB << " KiB\n";
}

// Every fsync of a save made to fail in turn (strace's fault injection): the
// run exits 1, never says saved, and leaves the file as it was or a journal
// that puts it back so.
TEST(WholeSaves, AFailedFlushAnywhereIsNoSave)
{
    if (std::system("strace -V > /dev/null 2>&1") != 0) GTEST_SKIP() << "no strace here";
    const BigLeague& big = bigLeague();
    testing::TempDir recipeDir;
    const fs::path recipe = writeRecipe(recipeDir.path(), 3, big.largestGroup);
    for (const bool useRecipe : {false, true}) {
        for (const bool backup : {true, false}) {
            // Under the sanitizers half the cases, to keep to the time.
            if (kSanitized && backup != useRecipe) continue;
            for (int when = 1;; ++when) {
                SCOPED_TRACE(std::string(useRecipe ? "recipe" : "respread") + (backup ? "" : " --no-backup") +
                             ", fsync " + std::to_string(when) + " fails");
                testing::TempDir dir;
                const fs::path lge = copyBigLeague(dir.path());
                std::vector<std::string> args = useRecipe
                                                    ? std::vector<std::string>{"respread", lge.string(), "--recipe",
                                                                               recipe.string()}
                                                    : respreadArgs(lge, 30, 90, "bell");
                if (!backup) args.push_back("--no-backup");
                // LeakSanitizer cannot run under ptrace: its end-of-run check is left out.
                std::string command = "ASAN_OPTIONS=detect_leaks=0 strace -f -qq -o /dev/null -e trace=fsync -e inject=fsync:error=EIO:when=" +
                                      std::to_string(when) + " '" + cli::test::cliPath().string() + "'";
                for (const std::string& a : args) command += " '" + a + "'";
                command += " > '" + (dir.path() / "out").string() + "' 2> '" + (dir.path() / "err").string() + "'";
                const int status = std::system(command.c_str());
                const Bytes err = testing::readBytes(dir.path() / "err");
                const std::string errText(err.begin(), err.end());
                const fs::path pyr = playerFileOf(lge);
                if (status == 0) {
                    EXPECT_GT(when, 2) << "a save flushes its records and its journal at least";
                    break; // past the last flush
                }
                ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status << " " << errText;
                const Bytes out = testing::readBytes(dir.path() / "out");
                const std::string outText(out.begin(), out.end());
                EXPECT_EQ(nlohmann::json::parse(outText)["saved"], 0) << "never saved";
                if (fs::exists(SaveJournal::pathFor(pyr))) {
                    EXPECT_NE(errText.find("could not be confirmed on the disk"), std::string::npos) << errText;
                    const CliResult recovered = cli::test::runCli({"recover", lge.string()});
                    ASSERT_EQ(recovered.status, 0) << recovered.err;
                }
                EXPECT_TRUE(testing::readBytes(pyr) == big.playerFile) << errText;
                ASSERT_LT(when, 20) << "a save flushes a handful of times";
            }
        }
    }
}

} // namespace
} // namespace trivane::stress
