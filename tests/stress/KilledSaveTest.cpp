// A respread killed (SIGKILL) at random moments of its backup and its save:
// whatever the moment, a backup name holds a complete copy or does not
// exist, each record is wholly old or wholly new, and the league reopens.

#include "league/Tleague.h"
#include "tests/cli/CliRunner.h"
#include "tests/stress/StressLeague.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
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
        const std::vector<std::string> others = otherFilesIn(dir.path());
        ASSERT_LE(others.size(), 1U) << "at most the backup's temporary file: " << ::testing::PrintToString(others);

        const Bytes file = testing::readBytes(pyr);
        const std::vector<std::size_t> mixed = recordsMatchingNone(file, {&big.playerFile, &saved}, big.recordSize);
        EXPECT_TRUE(mixed.empty()) << mixed.size() << " records neither old nor new, the first " << mixed.front();
        EXPECT_TRUE(backups.size() == 1 || file == big.playerFile) << "a record was written before the backup";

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

} // namespace
} // namespace trivane::stress
