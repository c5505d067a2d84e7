// Saves that meet one another. Every kind of save that finds another
// holding the player file's lock is kept out, says so and leaves every file
// as it was. And two respread runs on one league at the same moment, round
// after round: whichever way their timing falls, no record mixes their work
// and the one that did not save says why.

#include "league/Tleague.h"
#include "tests/cli/CliRunner.h"
#include "tests/stress/SaveLockHolder.h"
#include "tests/stress/StressLeague.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

namespace trivane::stress {
namespace {

namespace fs = std::filesystem;
using cli::test::CliOptions;
using cli::test::CliProcess;
using cli::test::CliResult;
using nlohmann::json;

constexpr int kRounds = rounds(20);
constexpr auto kTimeout = std::chrono::seconds(60);

// Two re-spreads whose values never agree: the ranges do not overlap.
struct Run {
    const char* curve;
    int min;
    int max;
};
constexpr std::array<Run, 2> kRuns{Run{"straight", 20, 60}, Run{"exp", 70, 99}};

// The player file after `run` alone on the untouched league.
Bytes savedAlone(const Run& run)
{
    testing::TempDir dir;
    const fs::path lge = copyBigLeague(dir.path());
    const CliResult done = cli::test::runCli(respreadArgs(lge, run.min, run.max, run.curve));
    EXPECT_EQ(done.status, 0) << done.err;
    return testing::readBytes(playerFileOf(lge));
}

std::map<int, int> valuesById(const json& document, const char* key)
{
    std::map<int, int> values;
    for (const json& row : document["rows"]) values[row["id"]] = row[key];
    return values;
}

// A save that finds the lock taken: exit status 1, one line that names the
// player file, says another program is saving it and that nothing was
// written; no byte written, no backup, no journal or temporary file. Once
// the lock is free the same command saves, so the lock alone kept it out.
TEST(ConcurrentSaves, EveryKindOfSaveMeetingTheLockIsKeptOutAndSaysSo)
{
    const BigLeague& big = bigLeague();
    const std::string group = std::to_string(big.largestGroup);
    struct Case {
        const char* name;
        // The key of the document's count of what was saved, 0 here, beside
        // "backup": null; nullptr for a command that prints no document then.
        const char* savedKey;
        // The command's arguments, after whatever it needs is put in `dir`.
        std::function<std::vector<std::string>(const fs::path& dir, const fs::path& lge)> args;
    };
    const std::vector<Case> cases{
        {"respread", "written", [](const fs::path&, const fs::path& lge) { return respreadArgs(lge, 25, 75, "log"); }},
        {"respread --no-backup", "written",
         [](const fs::path&, const fs::path& lge) {
             std::vector<std::string> args = respreadArgs(lge, 25, 75, "log");
             args.push_back("--no-backup");
             return args;
         }},
        {"respread --recipe", "saved",
         [&](const fs::path& dir, const fs::path& lge) {
             const std::string text = R"({"version": 1, "steps": [{"group": )" + group +
                                      R"(, "players": ["starters", "free-agents", "college"], "rating": "SP", "min": 25, "max": 75, "curve": "log"}]})";
             testing::writeBytes(dir / "recipe.json", Bytes(text.begin(), text.end()));
             return std::vector<std::string>{"respread", lge.string(), "--recipe", (dir / "recipe.json").string()};
         }},
        {"import", "written",
         [](const fs::path& dir, const fs::path& lge) {
             const int speed = Tleague(lge.string()).entryOf(kFirstPlayerId)->Player.Actual[kSpeed];
             const std::string text = "id,actual_SP\n" + std::to_string(kFirstPlayerId) + "," +
                                      std::to_string((speed + 1) % 100) + "\n";
             testing::writeBytes(dir / "sheet.csv", Bytes(text.begin(), text.end()));
             return std::vector<std::string>{"import", lge.string(), (dir / "sheet.csv").string()};
         }},
        {"restore", nullptr,
         [](const fs::path&, const fs::path& lge) {
             // A backup to restore: the one a first re-spread makes of the league as written.
             const CliResult done = cli::test::runCli(respreadArgs(lge, 20, 60, "straight"));
             EXPECT_EQ(done.status, 0) << done.err;
             return std::vector<std::string>{"restore", lge.string(), done.json()["backup"].get<std::string>()};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempDir dir;
        const fs::path lge = copyBigLeague(dir.path());
        const fs::path pyr = playerFileOf(lge);
        const std::vector<std::string> args = c.args(dir.path(), lge);
        const Bytes before = testing::readBytes(pyr);
        const auto backupsBefore = backupsIn(dir.path());
        const auto othersBefore = otherFilesIn(dir.path());
        {
            const SaveLockHolder holder(pyr);
            ASSERT_TRUE(holder.held()) << "the holder could not take the lock of " << pyr;
            const CliResult kept = cli::test::runCli(args);
            EXPECT_EQ(kept.status, 1) << kept.err;
            const std::vector<std::string> lines = kept.errLines();
            ASSERT_EQ(lines.size(), 1U) << kept.err;
            EXPECT_NE(lines[0].find("another program is saving"), std::string::npos) << lines[0];
            EXPECT_NE(lines[0].find(pyr.filename().string()), std::string::npos) << lines[0];
            EXPECT_NE(lines[0].find("othing was"), std::string::npos) << lines[0]; // nothing was written / changed
            if (c.savedKey != nullptr) {
                const json document = kept.json();
                EXPECT_EQ(document.at(c.savedKey), 0);
                EXPECT_EQ(document["backup"], nullptr);
            } else {
                EXPECT_EQ(kept.out, "");
            }
            EXPECT_TRUE(testing::readBytes(pyr) == before) << "a save kept out wrote nothing";
            EXPECT_EQ(backupsIn(dir.path()), backupsBefore) << "a save kept out made no backup";
            EXPECT_EQ(otherFilesIn(dir.path()), othersBefore) << "a save kept out left no journal or temporary file";
        }
        const CliResult saved = cli::test::runCli(args);
        EXPECT_EQ(saved.status, 0) << saved.err;
        EXPECT_TRUE(testing::readBytes(pyr) != before) << "once the lock is free the same command saves";
    }
}

// Started together at a gate, round after round. How often the lock keeps
// the loser out, and how often it loaded the file before the winner saved
// and then found a record changed, is the machine's timing; neither outcome
// may mix the two runs' records, and the loser always says which it was.
TEST(ConcurrentSaves, TwoAtOnceNeverMixAndTheOneThatDidNotSaveSaysWhy)
{
    const BigLeague& big = bigLeague();
    const std::array<Bytes, 2> alone{savedAlone(kRuns[0]), savedAlone(kRuns[1])};
    ASSERT_TRUE(alone[0] != alone[1]);
    int keptOut = 0;   // the loser found the lock taken
    int changed = 0;   // the loser had loaded the file before the winner saved it, and saw the change
    int oneAfter = 0;  // the second started only after the first had finished
    const std::string pyrName = playerFileOf(big.lge).filename().string();

    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        testing::TempDir dir;
        const fs::path lge = copyBigLeague(dir.path());

        // Both wait at the gate until both exist, then go at once.
        std::array<int, 2> gate{};
        ASSERT_EQ(::pipe2(gate.data(), O_CLOEXEC), 0);
        CliOptions options;
        options.startGate = gate[0];
        std::array<std::unique_ptr<CliProcess>, 2> processes;
        for (std::size_t i = 0; i < 2; ++i)
            processes[i] = std::make_unique<CliProcess>(respreadArgs(lge, kRuns[i].min, kRuns[i].max, kRuns[i].curve),
                                                        options);
        ::close(gate[0]);
        ASSERT_EQ(::write(gate[1], "go", 2), 2);
        ::close(gate[1]);
        std::array<CliResult, 2> results;
        for (std::size_t i = 0; i < 2; ++i) {
            const std::optional<CliResult> result =
                processes[i]->waitFor(std::chrono::duration_cast<std::chrono::milliseconds>(kTimeout));
            ASSERT_TRUE(result.has_value()) << "run " << i << " still runs";
            results[i] = *result;
        }

        const Bytes file = testing::readBytes(playerFileOf(lge));
        const std::array<bool, 2> saved{results[0].status == 0, results[1].status == 0};
        ASSERT_TRUE(saved[0] || saved[1]) << results[0].err << results[1].err;

        if (saved[0] && saved[1]) {
            // Only allowed when they never overlapped: the later run listed
            // as its old values what the earlier one had saved, so nothing of
            // the earlier run's work was lost unseen.
            const json first = results[0].json();
            const json second = results[1].json();
            const bool secondLater = valuesById(second, "old") == valuesById(first, "new");
            const bool firstLater = valuesById(first, "old") == valuesById(second, "new");
            ASSERT_TRUE(secondLater || firstLater) << "both saved, but neither saw the other's values";
            ++oneAfter;
            EXPECT_EQ(backupsIn(dir.path()).size(), 2U);
            continue;
        }

        const std::size_t winner = saved[0] ? 0 : 1;
        const CliResult& lost = results[1 - winner];
        EXPECT_EQ(results[winner].err, "");
        EXPECT_EQ(results[winner].json()["saved"], 1);
        // Every record holds the winner's values and nothing of the loser's.
        EXPECT_EQ(recordsMatchingNone(file, {&alone[winner]}, big.recordSize).size(), 0U);

        EXPECT_EQ(lost.status, 1) << lost.err;
        const std::vector<std::string> lines = lost.errLines();
        ASSERT_EQ(lines.size(), 1U) << lost.err;
        if (lines[0].find("another program is saving") != std::string::npos) {
            ++keptOut;
            EXPECT_NE(lines[0].find(pyrName), std::string::npos) << lines[0];
            EXPECT_NE(lines[0].find("nothing was written"), std::string::npos) << lines[0];
        } else {
            ++changed;
            EXPECT_NE(lines[0].find("changed on disk"), std::string::npos) << lines[0];
        }
        const json document = lost.json();
        EXPECT_EQ(document["saved"], 0);
        EXPECT_EQ(document["written"], 0);
        EXPECT_EQ(document["backup"], nullptr);
        const auto backups = backupsIn(dir.path());
        ASSERT_EQ(backups.size(), 1U) << "the loser made no backup";
        EXPECT_TRUE(testing::readBytes(backups.front()) == big.playerFile) << "the backup is the file as it was";
        EXPECT_TRUE(otherFilesIn(dir.path()).empty()) << ::testing::PrintToString(otherFilesIn(dir.path()));
    }
    std::cout << "[ rounds   ] " << keptOut << " kept out by the lock, " << changed
              << " stopped at a changed record, " << oneAfter << " one after the other\n";
}

} // namespace
} // namespace trivane::stress
