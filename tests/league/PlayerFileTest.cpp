// Reading players by id from the player file and writing them back in place,
// including every way a write can fail.

#include "LeagueTestSupport.h"

#include "league/Tleague.h"
#include "testing/SaveTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace trivane::testing {
namespace {

namespace fs = std::filesystem;

// Counts the writes that reach the seam and passes them on to the file.
class CountingWriter : public RecordWriter {
public:
    // The league takes ownership of the writer, so the count lives with the test. `calls` is
    // borrowed and must stay alive as long as writes are made.
    explicit CountingWriter(int* calls) : m_calls(calls) {}
    bool writeAt(const fs::path& file, std::uint64_t offset, std::span<const std::uint8_t> bytes) override
    {
        // Counted before the write is tried, so a failed attempt counts as well; a count of 0
        // means the seam was not reached at all.
        ++*m_calls;
        return m_file.writeAt(file, offset, bytes);
    }

private:
    int* m_calls;
    FileRecordWriter m_file;
};

// Writes the first half of the first `failures` records it is given, then
// reports failure; later writes go through whole.
class FailingWriter : public RecordWriter {
public:
    // With `failures` at 1 the save is torn but the write that puts the old record back succeeds;
    // a higher number tears the following writes too.
    explicit FailingWriter(int failures) : m_failures(failures) {}
    bool writeAt(const fs::path& file, std::uint64_t offset, std::span<const std::uint8_t> bytes) override
    {
        if (m_failures > 0) {
            // A 60-byte record leaves 30 new bytes in the file. Failure is reported whatever the
            // file writer answers, so the caller faces a half-written record.
            --m_failures;
            (void)m_file.writeAt(file, offset, bytes.first(bytes.size() / 2));
            return false;
        }
        return m_file.writeAt(file, offset, bytes);
    }

private:
    int m_failures;
    FileRecordWriter m_file;
};

// A league written to its own temporary folder, with the player file's bytes as they were before a
// Tleague touched them. `dir` is declared first so that it exists before the constructor writes
// into it and is destroyed after the other members.
struct Written {
    TempDir dir;
    LeagueFixture fx;
    fs::path league;
    fs::path playerFile;
    Bytes original;

    // Takes the fixture by value, so a test can pass its own and go on comparing with it
    // afterwards.
    explicit Written(LeagueFixture fixture) : fx(std::move(fixture))
    {
        league = fx.writeTo(dir.path());
        playerFile = dir.path() / "LEAGUE.PYR";
        // Read back from disk after writeTo, so later comparisons are against the bytes really
        // stored.
        original = readBytes(playerFile);
    }
};

// True if saving the player would change a potential. The comparison is strict, since equal
// ratings are left as they are.
bool anyPotentialBelowActual(const TPlayer& player)
{
    for (int i = 1; i <= kRatingCount; ++i) {
        if (player.Potential[i] < player.Actual[i]) return true;
    }
    return false;
}

// Offsets (within a record) of the name bytes behind each name's zero byte.
std::vector<std::size_t> bytesBehindNameZeros(const TPlayer& player)
{
    std::vector<std::size_t> offsets;
    // The first name's field starts at byte 2 and the last name's at byte 15. For \"Ng\" the zero
    // is byte 17, so offsets 18..27 are listed; a name of 12 or 13 bytes has nothing behind a zero
    // and adds no offset.
    for (const auto& [field, name] : {std::pair<std::size_t, const std::string*>{2, &player.FirstName},
                                      std::pair<std::size_t, const std::string*>{15, &player.LastName}}) {
        for (std::size_t i = name->size() + 1; i < kNameFieldLength; ++i) offsets.push_back(field + i);
    }
    return offsets;
}

// Compares everything except the half-open range [from, from + length). For id 150 in 60-byte
// records that range is 3060..3119. Files of different size count as different, so a write that
// lengthens the file is caught too.
bool sameOutside(const Bytes& a, const Bytes& b, std::size_t from, std::size_t length)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if ((i < from || i >= from + length) && a[i] != b[i]) return false;
    }
    return true;
}

TEST(ReadPlayer, ReadsTheRecordOfTheIdAndNothingBelowOneHundred)
{
    for (const std::uint8_t version : {std::uint8_t{0}, std::uint8_t{1}, std::uint8_t{2}}) {
        SCOPED_TRACE("version " + std::to_string(version));
        LeagueFixture fx = makeSmallLeague(version);
        // A header that itself looks like player 100: reading at byte 0 would find it.
        TPlayer decoy = makePlayer(100, 5, 99);
        decoy.FirstName = "Header";
        // Encoded with the league's own table, so the header slot would decode as a believable
        // player if it were read as a record.
        fx.playerFileHeader = encodePlayer(decoy, fx.recordSize(), fx.encodeTable);
        Written w(fx);
        const Tleague league(w.league.string());
        ASSERT_EQ(league.RecordSize(), fx.recordSize());

        // Id 99 is the telling one: counting slots from id 100 at slot 1 puts it exactly on the
        // header. It must give the empty player, whose Name is empty and not a lone space.
        EXPECT_EQ(league.ReadPlayer(0), TPlayer{});
        EXPECT_EQ(league.ReadPlayer(99), TPlayer{});
        EXPECT_EQ(league.ReadPlayer(99).Name, "");
        EXPECT_EQ(league.ReadPlayer(100), decodedForm(fx.players[0], fx.recordSize()));
        const PlayerReader reader = league.OpenReader();
        EXPECT_EQ(reader.ReadPlayer(99), TPlayer{});
        // Three routes to the same record are compared: a single read, an open reader, and the
        // copy made at load, where index i holds id 100 + i.
        for (std::size_t i = 0; i < fx.players.size(); ++i) {
            const auto id = static_cast<std::uint16_t>(100 + i);
            const TPlayer expected = decodedForm(fx.players[i], fx.recordSize());
            ASSERT_EQ(league.ReadPlayer(id), expected) << "id " << id;
            ASSERT_EQ(reader.ReadPlayer(id), expected) << "id " << id;
            ASSERT_EQ(league.Players()[i].Player, expected) << "id " << id;
        }
    }
}

TEST(ReadPlayer, RecordsTheFileDoesNotHoldWholeGiveTheEmptyPlayer)
{
    LeagueFixture fx = makeSmallLeague(2);
    Written w(fx);
    // 30 bytes are half a record. They must not count as a player, so `past` below is the id whose
    // record is there only in part.
    writeBytes(w.playerFile, concat({w.original, Bytes(30, 0x77)})); // a trailing partial record
    const Tleague league(w.league.string());
    const auto past = static_cast<std::uint16_t>(100 + league.PlayerCount());
    ASSERT_EQ(league.PlayerCount(), fx.players.size());
    EXPECT_EQ(league.ReadPlayer(past), TPlayer{});
    EXPECT_EQ(league.ReadPlayer(static_cast<std::uint16_t>(past + 1)), TPlayer{});
    EXPECT_EQ(league.ReadPlayer(65535), TPlayer{});
    EXPECT_EQ(league.OpenReader().ReadPlayer(past), TPlayer{});
    EXPECT_EQ(league.OpenReader().ReadPlayer(65535), TPlayer{});
    // The last whole record still reads, so the limit is not one too low.
    EXPECT_NE(league.ReadPlayer(static_cast<std::uint16_t>(past - 1)), TPlayer{});

    // A player file gone since the load is no file of empty players.
    fs::remove(w.playerFile);
    expectReadRefused([&] { (void)league.ReadPlayer(100); }, w.playerFile);
    expectReadRefused([&] { (void)league.OpenReader(); }, w.playerFile);
}

// A reader of some players reads each of them as the whole-file reader does,
// whether it reads them one by one or, when there are many, the whole file.
TEST(ReadPlayer, AReaderOfSomePlayersReadsEachAsTheWholeFileReaderDoes)
{
    LeagueFixture fx = makeSmallLeague(2);
    // Ids 100..499, enough players to exceed the one-by-one limit further down.
    fx.players.resize(400);
    for (std::size_t i = 0; i < fx.players.size(); ++i)
        fx.players[i] = makePlayer(static_cast<std::uint16_t>(100 + i), static_cast<std::uint8_t>(i % 15), 1);
    Written w(fx);
    writeBytes(w.playerFile, concat({w.original, Bytes(30, 0x77)})); // a trailing partial record
    const Tleague league(w.league.string());
    const PlayerReader whole = league.OpenReader();
    const auto past = static_cast<std::uint16_t>(100 + fx.players.size()); // the partial one

    // Unsorted, repeated, below 100, partial, beyond the file.
    const std::vector<std::uint16_t> few{105, 100, 105, 0, 99, 499, past, 65535, 300};
    const PlayerReader some = league.OpenReader(few);
    // Asking in unsorted order with a repeat must not mix up records; the ids that have none must
    // give the empty player on both readers.
    for (const std::uint16_t id : few) EXPECT_EQ(some.ReadPlayer(id), whole.ReadPlayer(id)) << "id " << id;
    // Two empty players would compare equal as well, so one real id is checked by value.
    EXPECT_EQ(some.ReadPlayer(300).Id, 300);
    EXPECT_TRUE(some.recordOf(past).empty());
    EXPECT_TRUE(some.recordOf(101).empty()); // not asked for: never another record's bytes

    std::vector<std::uint16_t> many;
    for (std::uint16_t id = 100; id <= past; ++id) many.push_back(id);
    // 401 ids must exceed the limit, or this part would repeat the one-by-one path instead of
    // testing the whole-file one.
    ASSERT_GT(many.size(), Tleague::kRecordsReadOneByOne);
    const PlayerReader all = league.OpenReader(many);
    for (const std::uint16_t id : many) ASSERT_EQ(all.ReadPlayer(id), whole.ReadPlayer(id)) << "id " << id;

    fs::remove(w.playerFile);
    expectReadRefused([&] { (void)league.OpenReader(few); }, w.playerFile);
}

// The main list shows what is on disk: a record changed after the load reads
// back changed, while the database keeps what was loaded.
TEST(ReadPlayer, ReadsTheFileAnewEachTime)
{
    LeagueFixture fx = makeSmallLeague(2);
    Written w(fx);
    const Tleague league(w.league.string());
    TPlayer changed = fx.players[5];
    changed.LastName = "Changed";
    Bytes file = w.original;
    const Bytes record = encodePlayer(changed, 60, fx.encodeTable, recordTail(6));
    // Id 105 is record 6, so its bytes are 360..419. They are replaced behind the league's back,
    // after the load.
    std::copy(record.begin(), record.end(), file.begin() + static_cast<std::ptrdiff_t>(fx.recordOffset(105)));
    writeBytes(w.playerFile, file);
    EXPECT_EQ(league.ReadPlayer(105).LastName, "Changed");
    EXPECT_EQ(league.Players()[5].Player.LastName, fx.players[5].LastName);
}

// Reading every player and writing it back unchanged leaves the file as it
// was; only the bytes behind a name's zero are free, and even those are kept.
TEST(WritePlayer, UnchangedPlayersWrittenBackLeaveTheFileAsItWas)
{
    for (const std::uint8_t version : {std::uint8_t{0}, std::uint8_t{1}, std::uint8_t{2}}) {
        SCOPED_TRACE("version " + std::to_string(version));
        Written w(makeSmallLeague(version));
        Tleague league(w.league.string());
        std::vector<std::size_t> free;
        std::size_t written = 0;
        // Goes through the ids of all whole records, the last being 99 + PlayerCount().
        for (std::uint16_t id = 100; id < 100 + league.PlayerCount(); ++id) {
            const TPlayer player = league.ReadPlayer(id);
            if (anyPotentialBelowActual(player)) continue; // the write would raise it
            const WriteResult result = league.WritePlayer(player);
            ASSERT_TRUE(result.ok()) << result.message;
            ASSERT_EQ(result.status, WriteStatus::Written);
            ++written;
            // Turns offsets within the record into offsets in the file, for the second comparison
            // below.
            for (const std::size_t offset : bytesBehindNameZeros(player)) free.push_back(w.fx.recordOffset(id) + offset);
        }
        // Skipping players must not empty the test: well over two hundred have to go through a
        // real write.
        EXPECT_GT(written, 200U);
        const WriteResult commit = league.CommitWrites();
        EXPECT_TRUE(commit.ok()) << commit.message;

        Bytes after = readBytes(w.playerFile);
        ASSERT_EQ(after.size(), w.original.size());
        EXPECT_EQ(after, w.original) << "bytes behind the names' zeros were not kept";
        // Copies the original over the bytes behind the names' zeros and compares again. If just
        // the first comparison fails, the damage is confined to those bytes; if both fail,
        // something else was changed.
        for (const std::size_t offset : free) after[offset] = w.original[offset];
        EXPECT_EQ(after, w.original);
    }
}

TEST(WritePlayer, WritesEveryFieldOfThePlayerAndOnlyItsRecord)
{
    for (const std::uint8_t version : {std::uint8_t{0}, std::uint8_t{2}}) {
        SCOPED_TRACE("version " + std::to_string(version));
        Written w(makeSmallLeague(version));
        Tleague league(w.league.string());
        const std::size_t size = league.RecordSize();
        TPlayer player = league.ReadPlayer(150);
        player.FirstName = "Bartholomew J";
        player.LastName = "Ng";
        // Each rating gets its own value, 21, 22 and so on for actual and 91, 92 and so on for
        // potential, so swapped fields show. Potential stays above actual, so the save has nothing
        // to raise.
        for (int i = 1; i <= kRatingCount; ++i) {
            player.Actual[i] = static_cast<std::uint8_t>(20 + i);
            player.Potential[i] = static_cast<std::uint8_t>(90 + i);
        }
        player.Years = 12;
        player.Position = 13;
        player.MiscWord = 0xBEEF;
        player.MiscA = 3;
        player.MiscB = 6;
        player.MiscC = 200;
        player.ExtraByte = 44;
        player.ExtraValue = 0x1234;
        const WriteResult result = league.WritePlayer(player);
        ASSERT_TRUE(result.ok()) << result.message;

        TPlayer expected = player;
        // `player` still carries the old joined Name. What is stored are the two parts, so reading
        // back gives a Name built from the new ones.
        expected.Name = "Bartholomew J Ng";
        // 51-byte records have no room for the extra fields, so 44 and 0x1234 are dropped and read
        // back as 0.
        if (size == 51) {
            expected.ExtraByte = 0;
            expected.ExtraValue = 0;
        }
        EXPECT_EQ(league.ReadPlayer(150), expected);
        const Bytes after = readBytes(w.playerFile);
        const std::size_t offset = w.fx.recordOffset(150);
        // The neighbouring records and the header must be untouched, not merely the file's length.
        EXPECT_TRUE(sameOutside(after, w.original, offset, size)) << "bytes outside the record changed";
        if (size == 60) {
            EXPECT_TRUE(std::equal(after.begin() + static_cast<std::ptrdiff_t>(offset + 54),
                                   after.begin() + static_cast<std::ptrdiff_t>(offset + 60),
                                   w.original.begin() + static_cast<std::ptrdiff_t>(offset + 54)))
                << "bytes 54..59 changed";
        }
    }
}

TEST(WritePlayer, RaisesPotentialToActualOnTheWrittenCopyOnly)
{
    Written w(makeSmallLeague(2));
    Tleague league(w.league.string());
    // A copy of the database entry, so that changes to it are the caller's own until the write.
    TPlayerDB entry = *league.entryOf(160);
    // Speed has potential 70 under actual 80 and must be stored as 80. Strength has 95 over 50 and
    // must stay, which shows that potential is raised to actual and not simply set to it.
    entry.Player.Actual[kSpeed] = 80;
    entry.Player.Potential[kSpeed] = 70;
    entry.Player.Actual[kStrength] = 50;
    entry.Player.Potential[kStrength] = 95;
    const WriteResult result = league.WritePlayer(entry.Player);
    ASSERT_TRUE(result.ok()) << result.message;
    const TPlayer stored = league.ReadPlayer(160);
    EXPECT_EQ(stored.Potential[kSpeed], 80);
    EXPECT_EQ(stored.Actual[kSpeed], 80);
    EXPECT_EQ(stored.Potential[kStrength], 95);
    // The caller's player keeps its 70; the raise happens on the copy that is written.
    EXPECT_EQ(entry.Player.Potential[kSpeed], 70);
    // The database is the league's copy of the records: it tells what the file holds.
    EXPECT_EQ(league.entryOf(160)->Player.Potential[kSpeed], 80);
}

TEST(WritePlayer, IdBelowOneHundredWritesNothing)
{
    Written w(makeSmallLeague(2));
    Tleague league(w.league.string());
    int calls = 0;
    league.setRecordWriter(std::make_unique<CountingWriter>(&calls));
    for (const std::uint16_t id : {std::uint16_t{0}, std::uint16_t{1}, std::uint16_t{99}}) {
        // Good data from id 120 with nothing but the id changed, so the id alone is the reason for
        // skipping.
        TPlayer player = league.ReadPlayer(120);
        player.Id = id;
        const WriteResult result = league.WritePlayer(player);
        // Skipping counts as ok(), so a caller that needs to know whether something was stored
        // must look at the status.
        EXPECT_EQ(result.status, WriteStatus::Skipped) << id;
        EXPECT_TRUE(result.ok());
    }
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(readBytes(w.playerFile), w.original);
}

// No record is written from stored bytes that were not read whole, and the
// caller is told, with the file named.
TEST(WritePlayer, ReportsARecordItCannotReadAndWritesNothing)
{
    struct Case {
        const char* what;
        std::size_t cutTo;    // the player file's size when the write comes; 0 = unchanged
        std::size_t extra;    // bytes of a partial record after the last whole one
        int idPastLast;       // the id written, counted from the first id past the last player
        bool removeFile;
    };
    // An idPastLast of -110 picks a player that was there at load. The cut at 60 * 151 + 20 leaves
    // 20 bytes of slot 151, which is id 250; the cut at 60 * 100 leaves slots 0..99, ending with
    // id 198.
    const Case cases[] = {
        {"id past the last record", 0, 0, 0, false},
        {"id far past the end", 0, 0, 1000, false},
        {"id of a trailing partial record", 0, 30, 0, false},
        {"file cut inside the record after the load", 60 * 151 + 20, 0, -110, false},
        {"file cut before the record after the load", 60 * 100, 0, -110, false},
        {"file removed after the load", 0, 0, -110, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Written w(makeSmallLeague(2));
        // The partial record is added before the load, while the cuts and the removal below come
        // after it, so the league still believes in the records it loaded.
        if (c.extra != 0) writeBytes(w.playerFile, concat({w.original, Bytes(c.extra, 0x66)}));
        Tleague league(w.league.string());
        int calls = 0;
        league.setRecordWriter(std::make_unique<CountingWriter>(&calls));
        TPlayer player = league.ReadPlayer(150);
        if (c.cutTo != 0) fs::resize_file(w.playerFile, c.cutTo);
        if (c.removeFile) fs::remove(w.playerFile);
        // Taken after the damage, so the comparison at the end shows what the refused write itself
        // did.
        const Bytes onDisk = c.removeFile ? Bytes{} : readBytes(w.playerFile);

        const auto id = static_cast<std::uint16_t>(100 + league.PlayerCount() + c.idPastLast);
        player.Id = id;
        const WriteResult result = league.WritePlayer(player);
        EXPECT_FALSE(result.ok());
        // An unreadable record must not pass as the harmless skip of an id below 100, which would
        // report ok().
        EXPECT_NE(result.status, WriteStatus::Skipped);
        EXPECT_NE(result.message.find("LEAGUE.PYR"), std::string::npos) << result.message;
        EXPECT_EQ(calls, 0);
        if (c.removeFile) {
            // Opening a missing file for output would normally create it, leaving a player file
            // that holds a single record.
            EXPECT_FALSE(fs::exists(w.playerFile)) << "the write created the player file anew";
        } else {
            EXPECT_EQ(readBytes(w.playerFile), onDisk);
        }
    }
}

TEST(WritePlayer, FailedWriteIsReportedAndTheRecordPutBack)
{
    Written w(makeSmallLeague(2));
    Tleague league(w.league.string());
    // Fails the first write halfway and lets the restoring write through, both by the same writer.
    league.setRecordWriter(std::make_unique<FailingWriter>(1));
    TPlayer player = league.ReadPlayer(130);
    player.Actual[kSpeed] = 99;
    player.Potential[kSpeed] = 99;
    const WriteResult result = league.WritePlayer(player);
    // A successful restore does not turn the result into a success: the player's changes are not
    // in the file.
    EXPECT_EQ(result.status, WriteStatus::WriteFailed);
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.message.find("LEAGUE.PYR"), std::string::npos) << result.message;
    EXPECT_EQ(readBytes(w.playerFile), w.original) << "the half-written record was not put back";

    // When the restore fails too, the caller learns where the backup is.
    Written w2(makeSmallLeague(2));
    Tleague league2(w2.league.string());
    league2.setRecordWriter(std::make_unique<testing::TearingWriter>());
    // `player` came from the first league. Both were built from the same fixture, so its id and
    // stored record match here too.
    const WriteResult twice = league2.WritePlayer(player);
    EXPECT_EQ(twice.status, WriteStatus::WriteFailed);
    // The backup has to exist before the first byte is written; with the record torn and not
    // restored, it holds the last whole copy.
    ASSERT_TRUE(league2.BackupPath().has_value());
    EXPECT_NE(twice.message.find(league2.BackupPath()->filename().string()), std::string::npos) << twice.message;
    EXPECT_EQ(readBytes(*league2.BackupPath()), w2.original);
}

TEST(WritePlayer, RecordChangedOnDiskSinceTheLoadIsNotOverwritten)
{
    Written w(makeSmallLeague(2));
    Tleague league(w.league.string());
    Bytes file = w.original;
    // Flipping one bit guarantees that the byte differs from the loaded one, whatever its value
    // was.
    file[w.fx.recordOffset(140) + 45] ^= 0x01; // another program changed a rating
    writeBytes(w.playerFile, file);
    // Even a player unchanged since the load is refused, because writing it would undo the other
    // program's change.
    const WriteResult result = league.WritePlayer(league.entryOf(140)->Player);
    EXPECT_EQ(result.status, WriteStatus::ChangedOnDisk);
    EXPECT_EQ(readBytes(w.playerFile), file);

    // Records the league wrote itself may be written again.
    TPlayer player = league.entryOf(141)->Player;
    player.Years = 3;
    ASSERT_TRUE(league.WritePlayer(player).ok());
    player.Years = 4;
    // The second write meets a record that no longer equals the loaded one. It passes because the
    // comparison must follow the league's own last write, not the first load.
    const WriteResult again = league.WritePlayer(player);
    EXPECT_TRUE(again.ok()) << again.message;
    EXPECT_EQ(league.ReadPlayer(141).Years, 4);
}

TEST(WritePlayer, BacksUpThePlayerFileOnceBeforeTheFirstWrite)
{
    Written w(makeSmallLeague(2));
    Tleague league(w.league.string());
    // Loading alone makes no backup; the first write triggers it.
    EXPECT_FALSE(league.BackupPath().has_value());
    TPlayer player = league.entryOf(170)->Player;
    player.Years = 9;
    ASSERT_TRUE(league.WritePlayer(player).ok());
    ASSERT_TRUE(league.BackupPath().has_value());
    const fs::path backup = *league.BackupPath();
    EXPECT_EQ(backup.parent_path(), w.playerFile.parent_path());
    EXPECT_EQ(readBytes(backup), w.original);
    player.Years = 10;
    ASSERT_TRUE(league.WritePlayer(player).ok());
    // A second backup, taken now, would hold Years 9 instead of the original. Keeping the path and
    // the bytes shows that the first one was neither replaced nor overwritten.
    EXPECT_EQ(*league.BackupPath(), backup);
    EXPECT_EQ(readBytes(backup), w.original);

    Written w2(makeSmallLeague(2));
    Tleague noBackup(w2.league.string());
    noBackup.setBackupEnabled(false);
    ASSERT_TRUE(noBackup.WritePlayer(player).ok());
    EXPECT_FALSE(noBackup.BackupPath().has_value());
    // Backups go beside the player file, so one made in spite of the setting would show up as a
    // fifth entry in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(w2.dir.path()), fs::directory_iterator()), 4);
}

} // namespace
} // namespace trivane::testing
