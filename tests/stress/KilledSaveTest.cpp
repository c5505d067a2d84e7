// A respread killed (SIGKILL) at random moments of its backup and its save:
// whatever the moment, a backup name holds a complete copy or does not
// exist, each record is wholly old or wholly new, and the league reopens.

#include "league/SaveJournal.h"
#include "league/Tleague.h"
#include "tests/cli/CliRunner.h"
#include "tests/stress/StressLeague.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <random>
#include <thread>

namespace trivane::stress {
namespace {

namespace fs = std::filesystem;
using cli::test::CliProcess;
using cli::test::CliResult;

constexpr int kTrials = rounds(40);
constexpr int kMin = 30;
constexpr int kMax = 80;
constexpr const char* kCurve = "bell";

// What a killed run had got done.
enum class Reached { Nothing, TempFile, Backup, SomeRecords, Everything };

TEST(KilledSaves, EveryBackupIsWholeOrAbsentAndEveryRecordWhollyOldOrNew)
{
    const BigLeague& big = bigLeague();

    // A run to its end gives the new records. Dry runs (the load, the list
    // and the document, without the save) time the run: the save falls in
    // the middle of that time, before the document.
    Bytes saved;
    std::vector<long long> dryRuns;
    {
        testing::TempDir dir;
        const fs::path lge = copyBigLeague(dir.path());
        std::vector<std::string> dry = respreadArgs(lge, kMin, kMax, kCurve);
        dry.push_back("--dry-run");
        for (int i = 0; i < 3; ++i) {
            const CliResult listed = cli::test::runCli(dry);
            ASSERT_EQ(listed.status, 0) << listed.err;
            dryRuns.push_back(std::chrono::duration_cast<std::chrono::microseconds>(listed.took).count());
        }
        const CliResult done = cli::test::runCli(respreadArgs(lge, kMin, kMax, kCurve));
        ASSERT_EQ(done.status, 0) << done.err;
        saved = testing::readBytes(playerFileOf(lge));
    }
    ASSERT_TRUE(saved != big.playerFile);
    std::sort(dryRuns.begin(), dryRuns.end());
    const long long dryRun = dryRuns[1];

    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<long long> delay(dryRun * 3 / 10, dryRun);
    std::map<Reached, int> reached;
    for (int trial = 0; trial < kTrials; ++trial) {
        const long long after = delay(random);
        SCOPED_TRACE("trial " + std::to_string(trial) + ", killed after " + std::to_string(after) + " us");
        testing::TempDir dir;
        const fs::path lge = copyBigLeague(dir.path());
        const fs::path pyr = playerFileOf(lge);

        CliProcess run(respreadArgs(lge, kMin, kMax, kCurve));
        std::this_thread::sleep_for(std::chrono::microseconds(after));
        const CliResult killed = run.kill();
        ASSERT_TRUE(killed.status == -SIGKILL || killed.status == 0) << killed.status << " " << killed.err;

        const auto backups = backupsIn(dir.path());
        ASSERT_LE(backups.size(), 1U);
        for (const fs::path& backup : backups)
            EXPECT_TRUE(testing::readBytes(backup) == big.playerFile)
                << backup << " is not a complete copy: " << fs::file_size(backup) << " of " << big.playerFile.size()
                << " bytes";
        std::vector<std::string> others = otherFilesIn(dir.path());
        const bool journaled = fs::exists(SaveJournal::pathFor(pyr));
        std::erase_if(others, [&](const std::string& name) {
            return name == SaveJournal::pathFor(pyr).filename().string() ||
                   name == SaveJournal::tempPathFor(pyr).filename().string();
        });
        ASSERT_LE(others.size(), 1U) << "at most the backup's temporary file: " << ::testing::PrintToString(others);

        Bytes file = testing::readBytes(pyr);
        const std::vector<std::size_t> mixed = recordsMatchingNone(file, {&big.playerFile, &saved}, big.recordSize);
        EXPECT_TRUE(mixed.empty()) << mixed.size() << " records neither old nor new, the first " << mixed.front();
        EXPECT_TRUE(backups.size() == 1 || file == big.playerFile) << "a record was written before the backup";

        if (journaled) {
            // Cut short in the save: recover puts the file back as it was.
            const CliResult recovered = cli::test::runCli({"recover", lge.string()});
            ASSERT_EQ(recovered.status, 0) << recovered.err;
            EXPECT_TRUE(recovered.json()["recovered"].get<bool>());
            file = testing::readBytes(pyr);
            EXPECT_TRUE(file == big.playerFile) << "recovered byte for byte";
        } else {
            EXPECT_TRUE(file == big.playerFile || file == saved) << "without a journal the save is whole or absent";
        }

        const Tleague reopened(lge.string());
        EXPECT_EQ(reopened.PlayerCount(), big.playerFile.size() / big.recordSize - 1);

        const Reached got = file == saved                ? Reached::Everything
                            : file != big.playerFile     ? Reached::SomeRecords
                            : !backups.empty()           ? Reached::Backup
                            : !others.empty()            ? Reached::TempFile
                                                         : Reached::Nothing;
        ++reached[got];

        // Every few trials the next save runs on what the killed one left:
        // it works, and leaves no temporary file behind.
        if (trial % 4 == 3) {
            const CliResult next = cli::test::runCli(respreadArgs(lge, kMin, kMax, "straight"));
            EXPECT_EQ(next.status, 0) << next.err;
            EXPECT_TRUE(otherFilesIn(dir.path()).empty()) << ::testing::PrintToString(otherFilesIn(dir.path()));
            EXPECT_EQ(backupsIn(dir.path()).size(), backups.size() + 1);
        }
    }
    std::cout << "[ killed   ] a dry run takes " << dryRun << " us; killed with nothing done " << reached[Reached::Nothing]
              << ", in the backup " << reached[Reached::TempFile] << ", after the backup "
              << reached[Reached::Backup] << ", in the save " << reached[Reached::SomeRecords] << ", after it "
              << reached[Reached::Everything] << "\n";
}

// A three-step recipe (with and without a backup) and a restore, killed at
// random moments: afterwards every command notes a save cut short, and
// recover puts the player file back byte for byte as it was before it.
TEST(KilledSaves, ARecipeOrRestoreCutShortIsPutBackByteForByte)
{
    const BigLeague& big = bigLeague();
    const int group = big.largestGroup;
    const std::string recipeText =
        R"({"version": 1, "steps": [{"group": )" + std::to_string(group) +
        R"(, "players": ["starters", "free-agents", "college"], "rating": "SP", "min": 30, "max": 90, "curve": "bell"},
        {"group": )" + std::to_string(group) +
        R"(, "players": ["starters", "free-agents", "college"], "rating": "SP", "potential": true, "min": 20, "max": 99, "curve": "exp"},
        {"group": )" + std::to_string(group) +
        R"(, "players": ["starters", "free-agents", "college"], "rating": 2, "min": 10, "max": 70, "curve": "straight"}]})";

    struct Kind {
        const char* name;
        bool restore;
        bool noBackup;
    };
    for (const Kind kind : {Kind{"recipe", false, false}, Kind{"recipe --no-backup", false, true},
                            Kind{"restore", true, false}}) {
        SCOPED_TRACE(kind.name);
        // Sets up a trial's folder: the file before the save, and the save's arguments.
        const auto prepare = [&](const fs::path& dir, Bytes& before) {
            const fs::path lge = copyBigLeague(dir);
            std::vector<std::string> args;
            if (kind.restore) {
                const CliResult done = cli::test::runCli(respreadArgs(lge, 30, 80, "log"));
                EXPECT_EQ(done.status, 0) << done.err;
                args = {"restore", lge.string(), done.json()["backup"].get<std::string>()};
            } else {
                testing::writeBytes(dir / "recipe.json", Bytes(recipeText.begin(), recipeText.end()));
                args = {"respread", lge.string(), "--recipe", (dir / "recipe.json").string()};
            }
            if (kind.noBackup) args.push_back("--no-backup");
            before = testing::readBytes(playerFileOf(lge));
            return std::pair{lge, args};
        };

        // A run to its end: what the save gives, and how long it takes.
        Bytes after;
        long long whole = 0;
        {
            testing::TempDir dir;
            Bytes before;
            const auto [lge, args] = prepare(dir.path(), before);
            const CliResult done = cli::test::runCli(args);
            ASSERT_EQ(done.status, 0) << done.err;
            whole = std::chrono::duration_cast<std::chrono::microseconds>(done.took).count();
            after = testing::readBytes(playerFileOf(lge));
            ASSERT_TRUE(after != before);
        }

        std::mt19937 random(std::random_device{}());
        std::uniform_int_distribution<long long> delay(whole / 10, whole);
        // The save is a short part of the run: once a kill has landed in it,
        // every other trial aims around that moment.
        std::optional<long long> inSave;
        int interrupted = 0;
        for (int trial = 0; trial < rounds(50); ++trial) {
            const long long at = inSave && trial % 2 == 1
                                     ? std::uniform_int_distribution<long long>(*inSave - whole / 40,
                                                                                *inSave + whole / 40)(random)
                                     : delay(random);
            SCOPED_TRACE("trial " + std::to_string(trial) + ", killed after " + std::to_string(at) + " us");
            testing::TempDir dir;
            Bytes before;
            const auto [lge, args] = prepare(dir.path(), before);
            const fs::path pyr = playerFileOf(lge);
            CliProcess run(args);
            std::this_thread::sleep_for(std::chrono::microseconds(at));
            const CliResult killed = run.kill();
            ASSERT_TRUE(killed.status == -SIGKILL || killed.status == 0) << killed.status << " " << killed.err;

            const Bytes left = testing::readBytes(pyr);
            const CliResult info = cli::test::runCli({"info", lge.string()});
            ASSERT_EQ(info.status, 0) << info.err;
            const std::string note = "trivane-cli: note: a save of " + pyr.string() +
                                     " was interrupted; run trivane-cli recover " + lge.string() +
                                     " to put it back as it was";
            const bool noted = info.err.find(note) != std::string::npos;
            EXPECT_EQ(noted, fs::exists(SaveJournal::pathFor(pyr))) << info.err;
            const CliResult recovered = cli::test::runCli({"recover", lge.string()});
            ASSERT_EQ(recovered.status, 0) << recovered.err;
            const auto doc = recovered.json();
            EXPECT_EQ(doc["recovered"].get<bool>(), noted) << recovered.out;
            const Bytes now = testing::readBytes(pyr);
            if (noted) {
                ++interrupted;
                inSave = at;
                EXPECT_TRUE(now == before) << "recover puts the file back byte for byte";
                EXPECT_EQ(doc["from"], kind.noBackup ? "journal" : doc["from"]);
            } else {
                EXPECT_TRUE(left == before || left == after) << "no journal: the save is whole or absent";
            }
            EXPECT_FALSE(fs::exists(SaveJournal::pathFor(pyr)));
        }
        std::cout << "[ killed   ] " << kind.name << ": a whole run takes " << whole << " us; " << interrupted
                  << " of " << rounds(50) << " kills left a save to put back\n";
    }
}

} // namespace
} // namespace trivane::stress
