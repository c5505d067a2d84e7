// trivane-cli recover and the journal as a script meets them: a journal of
// another league beside this one is refused and nothing changes, this
// league's own is followed; the recover that finds the lock taken says who
// may hold it; a temporary journal left behind is named when it is in the
// way, and removed when it is ours; a restore sets a journal in its way aside.

#include "league/SaveJournal.h"
#include "league/Tleague.h"
#include "tests/cli/CliExpect.h"
#include "testing/SaveTesting.h"

#include <gtest/gtest.h>

#include <map>

namespace trivane::cli::test {
namespace {

namespace fs = std::filesystem;

// Every file in `dir` by name, with its bytes.
std::map<std::string, testing::Bytes> filesIn(const fs::path& dir)
{
    std::map<std::string, testing::Bytes> files;
    for (const auto& entry : fs::directory_iterator(dir))
        files[entry.path().filename().string()] = testing::readBytes(entry.path());
    return files;
}

// A save of players 100 and 150 in `league` cut short: its journal stays.
void interruptSave(const WrittenLeague& league, Backup backup)
{
    const SaveResult saved = testing::interruptedSave(league.lge, backup);
    ASSERT_TRUE(saved.journal) << saved.message;
}

// Two leagues of one size and record size, their players other.
WrittenLeague demoLeague(std::uint32_t seed)
{
    return WrittenLeague(testing::makeDemoLeague(testing::kDemoRosterPlayers, seed));
}

TEST(Recover, AJournalOfAnotherLeagueBesideThisOneIsRefusedAndNothingChanges)
{
    for (const Backup backup : {Backup::Skip, Backup::Make}) {
        SCOPED_TRACE(backup == Backup::Make ? "the journal names its backup" : "the journal holds the old bytes");
        const WrittenLeague other = demoLeague(1);
        const WrittenLeague league = demoLeague(2);
        ASSERT_EQ(fs::file_size(other.pyr()), fs::file_size(league.pyr()));
        interruptSave(other, backup);
        // The other league's journal, and its backup, copied beside this league's file.
        for (const auto& entry : fs::directory_iterator(other.dir.path())) {
            const std::string name = entry.path().filename().string();
            if (name.find(".journal") != std::string::npos || name.find(".bak") != std::string::npos)
                fs::copy_file(entry.path(), league.dir.path() / name);
        }
        const auto files = filesIn(league.dir.path());

        const CliResult info = runCli({"info", league.path()});
        EXPECT_EQ(info.status, 0) << info.err;
        EXPECT_NE(info.err.find("LEAGUE.PYR.journal\" "), std::string::npos) << info.err;
        EXPECT_NE(info.err.find("it was left as it is"), std::string::npos) << info.err;
        expectFailure(runCli({"recover", league.path()}), 1,
                      {"Cannot put", "LEAGUE.PYR.journal", "league", "nothing was written", "restore a backup"});
        EXPECT_EQ(filesIn(league.dir.path()), files) << "every file as it was";

        // Its own journal, once the other is out of the way, is followed.
        fs::remove(SaveJournal::pathFor(league.pyr()));
        const testing::Bytes before = testing::readBytes(league.pyr());
        interruptSave(league, Backup::Skip);
        const json recovered = runOk({"recover", league.path()});
        EXPECT_EQ(recovered["recovered"], true);
        EXPECT_EQ(recovered["written"], 2);
        EXPECT_EQ(testing::readBytes(league.pyr()), before);
    }
}

// Two recovers at once: the one that finds the lock taken (here held by
// this test's process, as the other recover's would be) leaves everything
// alone and says so; once it is free the journal is followed.
TEST(Recover, TheOneThatFindsTheLockTakenSaysAnotherRecoverOrSaveHoldsIt)
{
    const WrittenLeague league(linemenLeague());
    const testing::Bytes before = testing::readBytes(league.pyr());
    interruptSave(league, Backup::Make);
    const auto files = filesIn(league.dir.path());
    std::error_code ec;
    SystemFile holder = SystemFile::open(league.pyr(), SystemFile::Access::ReadWrite, ec);
    ASSERT_EQ(holder.tryLockExclusive(ec), SystemFile::LockResult::Locked) << ec.message();
    expectFailure(runCli({"recover", league.path()}), 1,
                  {"LEAGUE.PYR", "another recover or save holds its lock", "left alone"});
    EXPECT_EQ(filesIn(league.dir.path()), files);
    holder.unlock();
    EXPECT_EQ(runOk({"recover", league.path()})["recovered"], true);
    EXPECT_EQ(testing::readBytes(league.pyr()), before);
}

TEST(Recover, ATemporaryJournalLeftBehindIsRemovedWhenOursAndNamedWhenInTheWay)
{
    // The linemen's re-spread of the other tests, without a backup.
    const auto args = [](const WrittenLeague& league) {
        return std::vector<std::string>{"respread", league.path(), "--group", "17", "--players", "starters",
                                        "--rating", "SP", "--min", "40", "--max", "90", "--curve", "straight",
                                        "--no-backup"};
    };
    {
        SCOPED_TRACE("an empty one, as a save killed before it wrote leaves");
        const WrittenLeague league(linemenLeague());
        const fs::path temp = SaveJournal::tempPathFor(league.pyr());
        testing::writeBytes(temp, {});
        EXPECT_GT(runOk(args(league))["written"].get<int>(), 0);
        EXPECT_FALSE(fs::exists(temp));
    }
    {
        SCOPED_TRACE("another file under its name");
        const WrittenLeague league(linemenLeague());
        const fs::path temp = SaveJournal::tempPathFor(league.pyr());
        testing::writeBytes(temp, {'m', 'i', 'n', 'e'});
        const auto files = filesIn(league.dir.path());
        const CliResult refused = runCli(args(league));
        EXPECT_EQ(refused.status, 1) << refused.err;
        EXPECT_NE(refused.err.find(temp.string() + "\" is in the way of its journal"), std::string::npos) << refused.err;
        EXPECT_EQ(filesIn(league.dir.path()), files) << "nothing written, nothing removed";
    }
}

// The way back the refusal names: a restore puts the backup over the file,
// sets the other league's journal aside and says where.
TEST(Recover, ARefusedJournalIsSetAsideByARestore)
{
    const WrittenLeague other = demoLeague(1);
    const WrittenLeague league = demoLeague(2);
    interruptSave(other, Backup::Skip);
    const fs::path journal = SaveJournal::pathFor(league.pyr());
    fs::copy_file(SaveJournal::pathFor(other.pyr()), journal);
    const testing::Bytes foreign = testing::readBytes(journal);
    // A backup of this league: its first save's copy of the file.
    const testing::Bytes before = testing::readBytes(league.pyr());
    const fs::path backup = league.dir.path() / "LEAGUE.PYR.20260101-120000.bak";
    testing::writeBytes(backup, before);
    testing::Bytes changed = before;
    changed[league.fx.recordOffset(130) + 40] ^= 0x01;
    testing::writeBytes(league.pyr(), changed);

    const CliResult restored = runCli({"restore", league.path(), backup.string(), "--no-backup"});
    ASSERT_EQ(restored.status, 0) << restored.err;
    EXPECT_EQ(restored.json()["written"], 1);
    EXPECT_NE(restored.err.find("set aside as " + journal.string() + ".set-aside"), std::string::npos) << restored.err;
    EXPECT_EQ(testing::readBytes(league.pyr()), before);
    EXPECT_FALSE(fs::exists(journal));
    EXPECT_EQ(testing::readBytes(journal.string() + ".set-aside"), foreign);
}

} // namespace
} // namespace trivane::cli::test
