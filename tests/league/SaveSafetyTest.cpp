// What a save must never do to a league: leave a record half-written, write
// over a record another program changed, go on without a backup, or report
// success for bytes that did not reach the disk as meant.

#include "league/FileIO.h"
#include "league/SaveJournal.h"
#include "league/SaveTransaction.h"
#include "league/Tleague.h"
#include "testing/LeagueFixture.h"
#include "testing/SaveTesting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace trivane {
namespace {

namespace fs = std::filesystem;
using testing::backupsIn;
using testing::CorruptingWriter;
using testing::LeagueFixture;
using testing::TempDir;
using testing::through;

std::vector<std::uint8_t> bytesOf(const fs::path& path)
{
    std::error_code ec;
    auto bytes = readWholeFile(path, ec);
    EXPECT_TRUE(bytes.has_value()) << path << ": " << ec.message();
    return bytes.value_or(std::vector<std::uint8_t>{});
}

// Replaces one byte in place. Opening for both input and output keeps the rest of the file; output
// alone would truncate it. The file must already exist, since this mode does not create one.
void overwrite(const fs::path& path, std::size_t offset, std::uint8_t value)
{
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(static_cast<std::streamoff>(offset));
    file.put(static_cast<char>(value));
}

// Writes the first `keep` bytes of the next `failures` writes, then reports failure.
class FailingWriter final : public RecordWriter {
public:
    // The counters run one after the other: good writes first, then failures, then good writes
    // again without limit. With (1, 1, 20) the first write is whole, the second stops after 20
    // bytes and reports failure, and the third and later ones are whole.
    FailingWriter(int okWrites, int failures, std::size_t keep) : m_ok(okWrites), m_failures(failures), m_keep(keep) {}

    bool writeAt(const fs::path& file, std::uint64_t offset, std::span<const std::uint8_t> bytes) override
    {
        if (m_ok > 0) {
            --m_ok;
            return m_real.writeAt(file, offset, bytes);
        }
        if (m_failures > 0) {
            --m_failures;
            // The limit on keep is needed because span::first may not be asked for more bytes than
            // the span has. The result of the partial write is dropped, as the call reports
            // failure either way.
            if (m_keep > 0) (void)m_real.writeAt(file, offset, bytes.first(std::min(m_keep, bytes.size())));
            return false;
        }
        return m_real.writeAt(file, offset, bytes);
    }

private:
    FileRecordWriter m_real;
    int m_ok;
    int m_failures;
    std::size_t m_keep;
};

class SaveSafety : public ::testing::Test {
protected:
    // The order matters: the fixture must be on disk before its bytes are kept in original, and
    // both come before the league opens, so that original is the very state the league loaded.
    void SetUp() override
    {
        fixture = testing::makeSmallLeague(2, 2, true, true);
        leaguePath = fixture.writeTo(dir.path());
        playerFile = dir.path() / "LEAGUE.PYR";
        original = bytesOf(playerFile);
        league = std::make_unique<Tleague>(leaguePath.string());
    }

    // Starts from the loaded entry, not from the disk, so a change made by another program stays
    // unseen here and the save has to find it. Potential is raised where needed so that it is not
    // below the new speed: with a speed of 77, a potential of 60 becomes 77 and one of 80 stays.
    TPlayer changed(std::uint16_t id, std::uint8_t speed)
    {
        TPlayer player = league->entryOf(id)->Player;
        player.Actual[kSpeed] = speed;
        player.Potential[kSpeed] = std::max(speed, player.Potential[kSpeed]);
        return player;
    }

    std::size_t offsetOf(std::uint16_t id) const { return fixture.recordOffset(id); }

    TempDir dir;
    LeagueFixture fixture;
    fs::path leaguePath;
    fs::path playerFile;
    std::vector<std::uint8_t> original;
    std::unique_ptr<Tleague> league;
};

TEST_F(SaveSafety, BacksUpOnceBeforeTheFirstWrite)
{
    ASSERT_TRUE(savePlayers(*league, {changed(100, 77)}).ok());
    ASSERT_TRUE(savePlayers(*league, {changed(101, 66)}).ok());

    const auto backups = backupsIn(dir.path());
    ASSERT_EQ(backups.size(), 1U);
    ASSERT_TRUE(league->BackupPath().has_value());
    EXPECT_EQ(*league->BackupPath(), backups.front());
    EXPECT_EQ(bytesOf(backups.front()), original) << "the backup holds the file as it was before the save";
    const std::string name = backups.front().filename().string();
    EXPECT_EQ(name.rfind("LEAGUE.PYR.", 0), 0U) << name;
    EXPECT_EQ(name.size(), std::string("LEAGUE.PYR.YYYYMMDD-HHMMSS.bak").size()) << name;
    EXPECT_EQ(league->ReadPlayer(100).Actual[kSpeed], 77);
}

// Going without a backup is the choice of one save: the next save that does
// not say so makes the backup, of the file as that save finds it.
TEST_F(SaveSafety, NoBackupForASaveThatSkipsItAndOneForTheNextThatDoesNot)
{
    ASSERT_TRUE(savePlayers(*league, {changed(100, 77)}, testing::withoutBackup()).ok());
    EXPECT_TRUE(backupsIn(dir.path()).empty());
    EXPECT_FALSE(league->BackupPath().has_value());
    const auto afterFirst = bytesOf(playerFile);

    ASSERT_TRUE(savePlayers(*league, {changed(101, 66)}).ok());
    const auto backups = backupsIn(dir.path());
    ASSERT_EQ(backups.size(), 1U);
    ASSERT_TRUE(league->BackupPath().has_value());
    EXPECT_EQ(*league->BackupPath(), backups.front());
    EXPECT_EQ(bytesOf(backups.front()), afterFirst);
}

TEST(SaveSafetyBackup, NothingIsWrittenWhenTheBackupCannotBeMade)
{
    // A file name so long that the backup's name exceeds what the file system
    // allows: the copy fails even for root, who ignores permission bits.
    TempDir dir;
    const auto fixture = testing::makeSmallLeague(2, 1, false, false);
    const std::string base(240, 'L');
    const auto leaguePath = fixture.writeTo(dir.path(), base);
    const fs::path playerFile = dir.path() / (base + ".PYR");
    const auto before = bytesOf(playerFile);

    Tleague league(leaguePath.string());
    TPlayer player = league.entryOf(100)->Player;
    player.Actual[kSpeed] = 11;
    const SaveResult result = savePlayers(league, {player});
    EXPECT_EQ(result.status, WriteStatus::BackupFailed);
    EXPECT_NE(result.message.find("backup"), std::string::npos) << result.message;
    EXPECT_EQ(bytesOf(playerFile), before);

    // A backup stops the whole save: the message is of all its players, not of the first.
    std::vector<TPlayer> players;
    for (const std::uint16_t id : {std::uint16_t{100}, std::uint16_t{101}}) {
        players.push_back(league.entryOf(id)->Player);
        players.back().Actual[kSpeed] = 12;
    }
    const SaveResult many = savePlayers(league, players);
    EXPECT_EQ(many.status, WriteStatus::BackupFailed);
    EXPECT_NE(many.message.find("Cannot save 2 players"), std::string::npos) << many.message;
    EXPECT_EQ(bytesOf(playerFile), before);
}

// The backup is the file as it is on disk when the save runs, not as the
// league loaded it: another program's change to a record this save does not
// touch is in the backup, and the save goes on. A file grown past what a
// league can hold is backed up whole too.
TEST(SaveSafetyBackup, HoldsTheFileAsItIsOnDiskAtTheSave)
{
    struct Case {
        const char* what;
        void (*change)(const fs::path& playerFile, const LeagueFixture& fixture);
    };
    const Case cases[] = {
        {"a byte of the header record",
         [](const fs::path& file, const LeagueFixture&) { overwrite(file, 7, 0xA5); }},
        {"a byte of another player's record",
         [](const fs::path& file, const LeagueFixture& fixture) {
             overwrite(file, fixture.recordOffset(101) + 45, 0x5A);
         }},
        {"the file's last byte",
         [](const fs::path& file, const LeagueFixture&) { overwrite(file, fs::file_size(file) - 1, 0x3C); }},
        {"the file grown past the largest player id",
         [](const fs::path& file, const LeagueFixture& fixture) {
             const std::size_t recordSize = fixture.recordOffset(101) - fixture.recordOffset(100);
             const std::size_t bound = (std::size_t{65535} - 99 + 1) * recordSize;
             std::ofstream out(file, std::ios::binary | std::ios::app);
             for (std::size_t at = fs::file_size(file); at <= bound + recordSize; ++at)
                 out.put(static_cast<char>(at * 7 % 251));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const auto fixture = testing::makeSmallLeague(2, 2, true, true);
        const auto leaguePath = fixture.writeTo(dir.path());
        const fs::path playerFile = dir.path() / "LEAGUE.PYR";
        Tleague league(leaguePath.string());

        c.change(playerFile, fixture);
        const auto atSave = bytesOf(playerFile);
        TPlayer player = league.entryOf(100)->Player;
        player.Actual[kSpeed] = static_cast<std::uint8_t>(player.Actual[kSpeed] == 77 ? 78 : 77);
        player.Potential[kSpeed] = std::max(player.Actual[kSpeed], player.Potential[kSpeed]);
        const SaveResult saved = savePlayers(league, {player});
        ASSERT_TRUE(saved.ok()) << saved.message;

        const auto backups = backupsIn(dir.path());
        ASSERT_EQ(backups.size(), 1U);
        EXPECT_EQ(bytesOf(backups.front()), atSave) << "the backup holds the file as it was on disk at the save";
        const auto after = bytesOf(playerFile);
        ASSERT_EQ(after.size(), atSave.size());
        const std::size_t from = fixture.recordOffset(100);
        const std::size_t to = fixture.recordOffset(101);
        EXPECT_TRUE(std::equal(after.begin(), after.begin() + static_cast<std::ptrdiff_t>(from), atSave.begin()));
        EXPECT_TRUE(std::equal(after.begin() + static_cast<std::ptrdiff_t>(to), after.end(),
                               atSave.begin() + static_cast<std::ptrdiff_t>(to)))
            << "only the saved record changed";
        EXPECT_FALSE(std::equal(after.begin() + static_cast<std::ptrdiff_t>(from),
                                after.begin() + static_cast<std::ptrdiff_t>(to),
                                atSave.begin() + static_cast<std::ptrdiff_t>(from)))
            << "the saved record was written";
        EXPECT_EQ(league.ReadPlayer(100).Actual[kSpeed], player.Actual[kSpeed]);
    }
}

TEST_F(SaveSafety, RefusesToWriteOverARecordChangedOnDisk)
{
    overwrite(playerFile, offsetOf(101) + 45, 0x5A); // another program edits player 101
    auto edited = bytesOf(playerFile);

    ASSERT_TRUE(savePlayers(*league, {changed(100, 77)}).ok()) << "an untouched record is still written";
    const SaveResult result = savePlayers(*league, {changed(101, 66)});
    EXPECT_EQ(result.status, WriteStatus::ChangedOnDisk);
    EXPECT_NE(result.message.find("changed on disk"), std::string::npos) << result.message;
    EXPECT_NE(result.message.find("reopen"), std::string::npos) << result.message;
    EXPECT_EQ(result.playerId, 101U);

    const auto after = bytesOf(playerFile);
    EXPECT_TRUE(std::equal(after.begin() + static_cast<std::ptrdiff_t>(offsetOf(101)),
                           after.begin() + static_cast<std::ptrdiff_t>(offsetOf(101) + 60),
                           edited.begin() + static_cast<std::ptrdiff_t>(offsetOf(101))))
        << "the other program's record is left as it wrote it";
}

TEST_F(SaveSafety, OurOwnEarlierWriteIsNotAChange)
{
    ASSERT_TRUE(savePlayers(*league, {changed(100, 77)}).ok());
    EXPECT_TRUE(savePlayers(*league, {changed(100, 78)}).ok());
    EXPECT_EQ(league->ReadPlayer(100).Actual[kSpeed], 78);
}

TEST_F(SaveSafety, AFailedWriteLeavesTheRecordAsItWas)
{
    // Player 100 is written; the write of 101 stops after 20 bytes and fails.
    FailingWriter failing(1, 1, 20);
    ASSERT_TRUE(savePlayers(*league, {changed(100, 77)}, through(failing)).ok());
    const auto afterFirst = bytesOf(playerFile);
    const SaveResult result = savePlayers(*league, {changed(101, 66)}, through(failing));
    EXPECT_EQ(result.status, WriteStatus::WriteFailed);
    EXPECT_NE(result.message.find("put back as it was"), std::string::npos) << result.message;
    EXPECT_EQ(bytesOf(playerFile), afterFirst) << "no half-written record, the earlier record intact";
    EXPECT_FALSE(fs::exists(SaveJournal::pathFor(playerFile))) << "put back: nothing to recover";
    EXPECT_EQ(league->ReadPlayer(100).Actual[kSpeed], 77);
}

TEST_F(SaveSafety, AFailureThatAlsoDefeatsTheRestoreNamesTheBackup)
{
    testing::TearingWriter tearing;
    const SaveResult result = savePlayers(*league, {changed(100, 77)}, through(tearing));
    EXPECT_EQ(result.status, WriteStatus::WriteFailed);
    ASSERT_TRUE(league->BackupPath().has_value());
    EXPECT_NE(result.message.find("could not all be put back"), std::string::npos) << result.message;
    EXPECT_EQ(result.message.find("Nothing was written"), std::string::npos) << result.message;
    EXPECT_NE(result.message.find(league->BackupPath()->string()), std::string::npos) << result.message;
    EXPECT_EQ(bytesOf(*league->BackupPath()), original);
    // The record now holds bytes neither old nor new: the journal cannot
    // tell this from a file another program changed, and is not followed.
    // The backup is the way back.
    const auto torn = bytesOf(playerFile);
    EXPECT_NE(torn, original);
    const RecoverOutcome recovered = SaveTransaction::recover(playerFile);
    EXPECT_EQ(recovered.status, RecoverOutcome::Status::Refused) << recovered.message;
    EXPECT_NE(recovered.message.find("restore a backup"), std::string::npos) << recovered.message;
    EXPECT_EQ(bytesOf(playerFile), torn);
    EXPECT_TRUE(fs::exists(SaveJournal::pathFor(playerFile)));
}

TEST_F(SaveSafety, TheReadBackCatchesWhatDidNotReachTheDiskAndKeepsTheJournal)
{
    CorruptingWriter corrupting;
    const SaveResult result = savePlayers(*league, {changed(102, 55)}, through(corrupting));
    EXPECT_EQ(result.status, WriteStatus::VerifyFailed);
    EXPECT_EQ(result.playerId, 102U);
    EXPECT_NE(result.message.find("102"), std::string::npos) << result.message;
    EXPECT_NE(result.message.find("could not be confirmed on the disk"), std::string::npos) << result.message;
    EXPECT_TRUE(result.journal.has_value());
    // What reached the disk is neither the record as it was nor as written:
    // recover says so and leaves it, for the backup to put right.
    const auto damaged = bytesOf(playerFile);
    const JournalFinding found = inspectJournal(playerFile);
    EXPECT_EQ(found.state, JournalState::Foreign);
    EXPECT_NE(found.problem.find("not as it found them"), std::string::npos) << found.problem;
    EXPECT_EQ(SaveTransaction::recover(playerFile).status, RecoverOutcome::Status::Refused);
    EXPECT_EQ(bytesOf(playerFile), damaged);
    EXPECT_EQ(bytesOf(*league->BackupPath()), original);
}

TEST_F(SaveSafety, PlayerFileTruncatedOrRemovedAfterOpening)
{
    fs::resize_file(playerFile, offsetOf(103));
    EXPECT_EQ(savePlayers(*league, {changed(103, 50)}).status, WriteStatus::BeyondEnd);
    EXPECT_EQ(savePlayers(*league, {changed(150, 50)}).status, WriteStatus::BeyondEnd);
    EXPECT_EQ(fs::file_size(playerFile), offsetOf(103)) << "a write never extends the file";
    EXPECT_TRUE(savePlayers(*league, {changed(100, 50)}).ok()) << "records still in the file can be written";

    fs::remove(playerFile);
    const SaveResult gone = savePlayers(*league, {changed(101, 50)});
    EXPECT_EQ(gone.status, WriteStatus::CannotOpen);
    EXPECT_FALSE(fs::exists(playerFile)) << "a write never creates the file anew";
    EXPECT_NE(gone.message.find("LEAGUE.PYR"), std::string::npos) << gone.message;
}

TEST_F(SaveSafety, WritesHeldOpenForASaveWriteTheSameBytes)
{
    // A second copy of the league, saved record by record without the hold.
    TempDir otherDir;
    const fs::path otherPath = fixture.writeTo(otherDir.path());
    Tleague other(otherPath.string());
    const std::uint16_t ids[] = {100, 150, 101};
    for (const std::uint16_t id : ids) {
        TPlayer player = other.entryOf(id)->Player;
        player.Actual[kSpeed] = static_cast<std::uint8_t>(id % 90);
        ASSERT_TRUE(savePlayers(other, {player}).ok());
    }

    {
        SaveLock lock(playerFile);
        ASSERT_TRUE(lock.held());
        for (const std::uint16_t id : ids)
            ASSERT_TRUE(
                testing::savePlayersUnder(lock, *league, {changed(id, static_cast<std::uint8_t>(id % 90))}).ok());
    }
    EXPECT_EQ(bytesOf(playerFile), bytesOf(otherDir.path() / "LEAGUE.PYR"));
}

TEST_F(SaveSafety, AHeldFileRemovedDuringTheSaveIsNotReportedSaved)
{
    {
        SaveLock lock(playerFile);
        ASSERT_TRUE(testing::savePlayersUnder(lock, *league, {changed(100, 50)}).ok());
        fs::remove(playerFile);
        // Windows takes the name away at once (or refuses opens of it until the
        // last handle closes); Wine leaves a file that reads as whole until then.
        if (std::error_code ec; fs::exists(playerFile, ec))
            GTEST_SKIP() << "a removed file keeps its name while it is open here (Wine)";
        // May land in the removed file, never in a new one.
        EXPECT_FALSE(testing::savePlayersUnder(lock, *league, {changed(101, 50)}).ok())
            << "the write did not reach the league's file";
    }
    EXPECT_FALSE(fs::exists(playerFile)) << "a write never creates the file anew";

    // The lock went with its scope: the next save looks for the file again.
    EXPECT_EQ(savePlayers(*league, {changed(102, 50)}).status, WriteStatus::CannotOpen);
}

TEST_F(SaveSafety, AReadOnlyPlayerFileOpensButRefusesTheSave)
{
#if defined(_WIN32)
    GTEST_SKIP() << "needs a process that gives up root (fork, setuid)";
#else
    // Root ignores permission bits, so the check runs in a child process that
    // has given up root; the files stay owned by the parent and read-only to it.
    fs::permissions(playerFile, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    league.reset();
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 && ::setuid(65534) != 0) std::_Exit(3);
            Tleague readOnly(leaguePath.string());
            const bool browses = readOnly.ReadPlayer(100) == readOnly.entryOf(100)->Player;
            TPlayer player = readOnly.entryOf(100)->Player;
            player.Actual[kSpeed] = 12;
            const SaveResult result = savePlayers(readOnly, {player});
            const bool refused = result.status == WriteStatus::CannotOpen &&
                                 result.message.find("LEAGUE.PYR") != std::string::npos;
            const bool unchanged = bytesOf(playerFile) == original && backupsIn(dir.path()).empty();
            std::_Exit(browses && refused && unchanged ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
#endif
}

TEST_F(SaveSafety, LeagueAndListFilesAreNeverWritten)
{
    const fs::path others[] = {leaguePath, dir.path() / "LEAGUE.PYF", dir.path() / "LEAGUE.PYC"};
    std::vector<std::vector<std::uint8_t>> bytes;
    std::vector<fs::file_time_type> times;
    for (const auto& path : others) {
        bytes.push_back(bytesOf(path));
        times.push_back(fs::last_write_time(path));
    }
    for (std::uint16_t id = 100; id < 120; ++id) ASSERT_TRUE(savePlayers(*league, {changed(id, 40)}).ok());
    for (std::size_t i = 0; i < std::size(others); ++i) {
        EXPECT_EQ(bytesOf(others[i]), bytes[i]) << others[i];
        EXPECT_EQ(fs::last_write_time(others[i]), times[i]) << others[i];
    }
}

// The substitution comes from byte 0 of the first 256 player records. When it
// is incomplete, a re-encoded record would not read back as meant (values
// without a stored form of their own, fields nobody edited changing): such a
// file is never written, and no backup is made for a save that cannot happen.
TEST(SaveSafetyCodeTables, AnIncompleteSubstitutionIsNeverWritten)
{
    struct Case {
        const char* what;
        void (*damage)(LeagueFixture&);
    };
    const Case cases[] = {
        {"fewer than 256 players", [](LeagueFixture& fx) { fx.players.resize(40); }},
        {"two records sharing a code",
         [](LeagueFixture& fx) { fx.encodeTable[7] = fx.encodeTable[200]; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        LeagueFixture fx = testing::makeSmallLeague(2, 2, true, true);
        c.damage(fx);
        const fs::path leaguePath = fx.writeTo(dir.path());
        const fs::path playerFile = dir.path() / "LEAGUE.PYR";
        const auto before = bytesOf(playerFile);

        Tleague league(leaguePath.string());
        ASSERT_FALSE(league.Tables().complete());
        TPlayer player = league.entryOf(100)->Player;
        player.Actual[kSpeed] = 55;
        const SaveResult result = savePlayers(league, {player});
        EXPECT_EQ(result.status, WriteStatus::CannotEncode);
        EXPECT_NE(result.message.find("LEAGUE.PYR"), std::string::npos) << result.message;
        EXPECT_NE(result.message.find("Nothing was written"), std::string::npos) << result.message;
        EXPECT_EQ(bytesOf(playerFile), before);
        EXPECT_TRUE(backupsIn(dir.path()).empty());
    }
}

} // namespace
} // namespace trivane
