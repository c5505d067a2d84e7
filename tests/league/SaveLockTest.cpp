// One save at a time: while a save holds the player file, a second save, in
// this process or another, is refused at once and changes nothing; and the
// lock goes with its holder's scope, however that ends.

#include "league/SaveJournal.h"
#include "league/SaveLock.h"
#include "league/SaveTransaction.h"
#include "league/Tleague.h"
#include "testing/LeagueFixture.h"
#include "testing/SaveTesting.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <vector>

#if !defined(_WIN32)
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace trivane {
namespace {

namespace fs = std::filesystem;
using testing::backupsIn;
using testing::Bytes;
using testing::readBytes;

using LeagueFiles = testing::SmallLeagueOnDisk;

// Each player is a copy of the league's loaded entry with one changed value, so nothing reaches
// the disk until the caller saves it. The ids must exist in the league, because the result of
// entryOf is dereferenced unchecked. Callers that take front() must pass at least one id.
std::vector<TPlayer> faster(const Tleague& league, std::initializer_list<std::uint16_t> ids, std::uint8_t speed)
{
    std::vector<TPlayer> players;
    for (const std::uint16_t id : ids) {
        TPlayer player = league.entryOf(id)->Player;
        player.Actual[kSpeed] = speed;
        players.push_back(player);
    }
    return players;
}

void expectRefusedAsLocked(const SaveResult& saved, const fs::path& playerFile)
{
    EXPECT_EQ(saved.status, WriteStatus::Locked);
    EXPECT_EQ(saved.written, 0U);
    const std::string& message = saved.message;
    EXPECT_NE(message.find("another program is saving"), std::string::npos) << message;
    EXPECT_NE(message.find("nothing was written"), std::string::npos) << message;
    EXPECT_NE(message.find(playerFile.string()), std::string::npos) << message;
}

TEST(SaveLock, ASecondLeagueInTheSameProcessIsRefusedWhileOneSaves)
{
    LeagueFiles files;
    Tleague first(files.league.string());
    Tleague second(files.league.string());
    const auto original = readBytes(files.playerFile);

    {
        SaveLock held(files.playerFile);
        ASSERT_TRUE(held.held());
        expectRefusedAsLocked(savePlayers(second, faster(second, {100, 101}, 12)), files.playerFile);
        EXPECT_EQ(savePlayers(second, faster(second, {102}, 12)).status, WriteStatus::Locked);
        EXPECT_EQ(SaveLock(files.playerFile).state(), SaveLock::State::Busy);
        EXPECT_EQ(readBytes(files.playerFile), original);
        EXPECT_TRUE(backupsIn(files.dir.path()).empty()) << "a refused save makes no backup";
        EXPECT_FALSE(second.BackupPath().has_value());

        // The holder's own saves go on under its lock; its end lets the other in.
        ASSERT_TRUE(testing::savePlayersUnder(held, first, faster(first, {110}, 33)).ok());
    }
    const SaveResult after = savePlayers(second, faster(second, {100, 101}, 12));
    ASSERT_TRUE(after.ok()) << after.message;
    EXPECT_EQ(after.written, 2U);
    EXPECT_EQ(second.ReadPlayer(100).Actual[kSpeed], 12);
    EXPECT_EQ(second.ReadPlayer(110).Actual[kSpeed], 33) << "the first save's record stays";
}

TEST(SaveLock, EachSaveGivesTheLockUpWhenItEnds)
{
    LeagueFiles files;
    Tleague first(files.league.string());
    Tleague second(files.league.string());
    for (int round = 0; round < 3; ++round) {
        const auto speed = static_cast<std::uint8_t>(20 + round);
        ASSERT_TRUE(savePlayers(first, faster(first, {100}, speed)).ok());
        ASSERT_TRUE(savePlayers(second, faster(second, {101}, speed)).ok());
        ASSERT_TRUE(savePlayers(first, faster(first, {102}, speed)).ok());
        ASSERT_TRUE(savePlayers(second, faster(second, {103}, speed)).ok());
    }
    // A failed save gives it up too; the journal it keeps holds the next
    // save off until the file is put back.
    testing::FlushFailingWriter failing(1);
    const SaveResult failed = savePlayers(first, faster(first, {104}, 50), testing::through(failing));
    EXPECT_FALSE(failed.ok());
    ASSERT_TRUE(failed.journal);
    EXPECT_EQ(savePlayers(second, faster(second, {105}, 50)).status, WriteStatus::Interrupted);
    ASSERT_EQ(SaveTransaction::recover(files.playerFile).status, RecoverOutcome::Status::Recovered);
    EXPECT_TRUE(savePlayers(second, faster(second, {105}, 50)).ok());
}

// However a save ends (written, refused before a write, failed in the write
// and put back, failed in the read-back with its journal kept, without its
// backup), its lock goes with it: the next lock of the file is held at once.
TEST(SaveLock, EveryWayASaveEndsGivesTheLockUp)
{
    struct Case {
        const char* what;
        WriteStatus status;
        // Readies the save (another program's change, a writer), then runs it.
        SaveResult (*save)(LeagueFiles& files, Tleague& league);
    };
    const Case cases[] = {
        {"written", WriteStatus::Written,
         [](LeagueFiles&, Tleague& league) { return savePlayers(league, faster(league, {100}, 41)); }},
        {"refused: a record changed on disk", WriteStatus::ChangedOnDisk,
         [](LeagueFiles& files, Tleague& league) {
             Bytes edited = files.original;
             edited[files.fx.recordOffset(100) + 45] ^= 0x5A;
             testing::writeBytes(files.playerFile, edited);
             return savePlayers(league, faster(league, {100}, 41));
         }},
        {"the write failed and was put back", WriteStatus::WriteFailed,
         [](LeagueFiles& files, Tleague& league) {
             testing::PartialWriter failing({}, files.fx.recordOffset(100), files.fx.recordSize(),
                                            testing::PartialWriter::Failing::Half);
             return savePlayers(league, faster(league, {100}, 41), testing::through(failing));
         }},
        {"the read-back failed, the journal kept", WriteStatus::VerifyFailed,
         [](LeagueFiles&, Tleague& league) {
             testing::CorruptingWriter corrupting;
             return savePlayers(league, faster(league, {100}, 41), testing::through(corrupting));
         }},
        {"the journal of an earlier save in the way", WriteStatus::Interrupted,
         [](LeagueFiles& files, Tleague& league) {
             testing::writeBytes(SaveJournal::pathFor(files.playerFile), Bytes(16, 0x01));
             return savePlayers(league, faster(league, {100}, 41));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LeagueFiles files;
        Tleague league(files.league.string());
        EXPECT_EQ(c.save(files, league).status, c.status);
        EXPECT_TRUE(SaveLock(files.playerFile).held());
    }
}

// A lock taken for longer than one save is given up when its scope ends,
// also when that scope is left by an exception.
TEST(SaveLock, AHeldLockGoesWithItsScope)
{
    LeagueFiles files;
    Tleague league(files.league.string());
    try {
        SaveLock held(files.playerFile);
        ASSERT_TRUE(held.held());
        ASSERT_TRUE(testing::savePlayersUnder(held, league, faster(league, {100}, 23)).ok());
        EXPECT_EQ(SaveLock(files.playerFile).state(), SaveLock::State::Busy);
        throw std::runtime_error("the caller's step after the save failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(SaveLock(files.playerFile).held());
    EXPECT_TRUE(savePlayers(league, faster(league, {101}, 24)).ok());
}

TEST(SaveLock, ALockThatCannotBeTakenSaysWhyAndRefusesTheSave)
{
    LeagueFiles files;
    Tleague league(files.league.string());
    SaveLock missing(files.dir.path() / "NONE.PYR");
    EXPECT_EQ(missing.state(), SaveLock::State::CannotOpen);
    EXPECT_FALSE(missing.held());
    EXPECT_TRUE(missing.error());
    SaveLock first(files.playerFile);
    SaveLock second(files.playerFile);
    ASSERT_TRUE(first.held());
    EXPECT_EQ(second.state(), SaveLock::State::Busy);
    // A save handed a lock that is not held is refused as its own would be.
    expectRefusedAsLocked(testing::savePlayersUnder(second, league, faster(league, {100}, 31)), files.playerFile);
    EXPECT_EQ(readBytes(files.playerFile), files.original);
}

// The child opens the league, takes the lock and holds it until told to go on.
TEST(SaveLock, AnotherProcessHoldingTheLockRefusesTheSave)
{
#if defined(_WIN32)
    GTEST_SKIP() << "needs fork; trivane-cli's tests take the lock across processes there";
#else
    LeagueFiles files;
    Tleague league(files.league.string());
    const auto original = readBytes(files.playerFile);
    int locked[2];
    int release[2];
    ASSERT_EQ(::pipe(locked), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SaveLock holder(files.playerFile);
        char byte = 'L';
        if (::write(locked[1], &byte, 1) != 1) std::_Exit(2);
        if (::read(release[0], &byte, 1) != 1) std::_Exit(3);
        std::_Exit(holder.held() ? 0 : 4);
    }
    char byte = 0;
    ASSERT_EQ(::read(locked[0], &byte, 1), 1);

    expectRefusedAsLocked(savePlayers(league, faster(league, {100, 150}, 17)), files.playerFile);
    EXPECT_EQ(readBytes(files.playerFile), original);
    EXPECT_TRUE(backupsIn(files.dir.path()).empty());

    ASSERT_EQ(::write(release[1], &byte, 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    for (const int fd : {locked[0], locked[1], release[0], release[1]}) ::close(fd);

    // Once the other process is done, the same save goes through.
    const SaveResult saved = savePlayers(league, faster(league, {100, 150}, 17));
    EXPECT_TRUE(saved.ok()) << saved.message;
    EXPECT_EQ(league.ReadPlayer(150).Actual[kSpeed], 17);
#endif
}

} // namespace
} // namespace trivane
