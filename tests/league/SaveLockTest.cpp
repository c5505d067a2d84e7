// One save at a time: while a save holds the player file, a second save, in
// this process or another, is refused at once and changes nothing.

#include "league/SaveLock.h"
#include "league/SaveTransaction.h"
#include "league/Tleague.h"
#include "testing/LeagueFixture.h"
#include "testing/SaveTesting.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#if !defined(_WIN32)
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace trivane {
namespace {

namespace fs = std::filesystem;
using testing::backupsIn;
using testing::readBytes;

using LeagueFiles = testing::SmallLeagueOnDisk;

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
    testing::CorruptingWriter corrupting;
    const SaveResult failed = savePlayers(first, faster(first, {104}, 50), testing::through(corrupting));
    EXPECT_FALSE(failed.ok());
    ASSERT_TRUE(failed.journal);
    EXPECT_EQ(savePlayers(second, faster(second, {105}, 50)).status, WriteStatus::Interrupted);
    ASSERT_EQ(SaveTransaction::recover(files.playerFile).status, RecoverOutcome::Status::Recovered);
    EXPECT_TRUE(savePlayers(second, faster(second, {105}, 50)).ok());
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
