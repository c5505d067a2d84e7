// A save of many records in one go: one read of their range, as few writes
// as cover them, and after a write that fails partway every record wholly
// old or wholly new, with the league's idea of the file still matching it.

#include "league/ByteBuffer.h"
#include "league/SaveJournal.h"
#include "league/SaveTransaction.h"
#include "league/Tleague.h"
#include "testing/LeagueFixture.h"
#include "testing/SaveTesting.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

namespace trivane {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;
using testing::readBytes;

constexpr std::size_t kRecord = 60;

using LeagueFiles = testing::SmallLeagueOnDisk;

// Every player of `ids` with a speed it does not have yet.
std::vector<TPlayer> changed(const Tleague& league, const std::vector<std::uint16_t>& ids)
{
    std::vector<TPlayer> players;
    for (const std::uint16_t id : ids) {
        TPlayer player = league.entryOf(id)->Player;
        player.Actual[kSpeed] = static_cast<std::uint8_t>((player.Actual[kSpeed] + 7) % 100);
        players.push_back(player);
    }
    return players;
}

// Counts the writes and their bytes on their way to the file.
class CountingWriter final : public RecordWriter {
public:
    bool writeAt(const fs::path& file, std::uint64_t offset, std::span<const std::uint8_t> bytes) override
    {
        ++calls;
        written += bytes.size();
        writes.emplace_back(offset, bytes.size());
        return m_real.writeAt(file, offset, bytes);
    }
    int calls = 0;
    std::size_t written = 0;
    std::vector<std::pair<std::uint64_t, std::size_t>> writes; // offset and size, in order

private:
    FileRecordWriter m_real;
};

// The same players saved on two copies of the fixture: in one batch, its
// writes counted, and record by record, which the batch must match.
struct BatchBesideSingle {
    LeagueFiles batch;
    LeagueFiles single;
    Tleague batchLeague{batch.league.string()};
    Tleague singleLeague{single.league.string()};
    CountingWriter counting;
    CountingWriter* counter = &counting;

    // Saves what `players` makes of each league's players, without backups; the batch's result.
    template <class Players>
    SaveResult save(const Players& players)
    {
        const SaveResult saved = savePlayers(batchLeague, players(batchLeague), testing::through(counting, Backup::Skip));
        for (const TPlayer& player : players(singleLeague))
            EXPECT_TRUE(savePlayers(singleLeague, {player}, testing::withoutBackup()).ok());
        return saved;
    }
};

// Puts down the first `keep` bytes of its first write and reports failure,
// as a full disk cuts a write short; later writes go through.
class ShortWriter final : public RecordWriter {
public:
    explicit ShortWriter(std::size_t keep) : m_keep(keep) {}
    bool writeAt(const fs::path& file, std::uint64_t offset, std::span<const std::uint8_t> bytes) override
    {
        if (m_cut) return m_real.writeAt(file, offset, bytes);
        m_cut = true;
        if (m_keep > 0) (void)m_real.writeAt(file, offset, bytes.first(std::min(m_keep, bytes.size())));
        return false;
    }

private:
    FileRecordWriter m_real;
    std::size_t m_keep;
    bool m_cut = false;
};

TEST(BatchSave, WritesWhatRecordByRecordWritesInOneWrite)
{
    const std::vector<std::vector<std::uint16_t>> idSets = {
        {100, 101, 102, 103},
        {300, 100, 250, 101, 180}, // out of file order, with gaps
        {359},
    };
    for (const auto& ids : idSets) {
        SCOPED_TRACE(::testing::PrintToString(ids));
        BatchBesideSingle twice;
        const SaveResult saved = twice.save([&](const Tleague& league) { return changed(league, ids); });
        ASSERT_TRUE(saved.ok()) << saved.message;
        EXPECT_EQ(saved.written, ids.size());

        EXPECT_EQ(readBytes(twice.batch.playerFile), readBytes(twice.single.playerFile));
        EXPECT_EQ(twice.counter->calls, 1);
        const auto [lo, hi] = std::minmax_element(ids.begin(), ids.end());
        EXPECT_EQ(twice.counter->written, static_cast<std::size_t>(*hi - *lo + 1) * kRecord) << "the span of the records, nothing around it";
    }
}

// A process killed during a long write leaves the file cut at a page
// boundary. The record of 167 (bytes 4,080..4,139) crosses the one at 4,096,
// 16 bytes in, and changes on both sides of it (its first name before, its
// speed after): it is written alone, so no cut can leave it half new. The
// record of 235 crosses 8,192 too, 32 bytes in, but changes only after it
// (its speed): any cut leaves it wholly old or new, so it stays in the write.
TEST(BatchSave, ARecordChangedAcrossAPageBoundaryIsWrittenAlone)
{
    BatchBesideSingle twice;
    const SaveResult saved = twice.save([](const Tleague& league) {
        std::vector<TPlayer> players = changed(league, {100, 167, 235, 300});
        players[1].FirstName = "Renamed";
        players[1].Name = players[1].FirstName + " " + players[1].LastName;
        return players;
    });
    ASSERT_TRUE(saved.ok()) << saved.message;
    EXPECT_EQ(readBytes(twice.batch.playerFile), readBytes(twice.single.playerFile));

    using Write = std::pair<std::uint64_t, std::size_t>;
    EXPECT_EQ(twice.counter->writes, (std::vector<Write>{{60, 4020}, {4080, 60}, {4140, 12120 - 4140}}));
}

TEST(BatchSave, AWriteCutShortLeavesEveryRecordWhollyOldOrNew)
{
    // Given out of file order: the records written are the leading ones of
    // this order that hold their new bytes after the cut.
    const std::vector<std::uint16_t> ids = {104, 100, 102, 101, 103};
    LeagueFiles reference;
    {
        Tleague league(reference.league.string());
        ASSERT_TRUE(savePlayers(league, changed(league, ids)).ok());
    }
    const Bytes saved = readBytes(reference.playerFile);

    for (const std::size_t keep : {std::size_t{0}, std::size_t{30}, 2 * kRecord, 2 * kRecord + 30, 4 * kRecord + 1}) {
        SCOPED_TRACE(keep);
        LeagueFiles files;
        Tleague league(files.league.string());
        const std::vector<TPlayer> players = changed(league, ids);
        ShortWriter cutShort(keep);
        const SaveResult result = savePlayers(league, players, testing::through(cutShort));
        EXPECT_EQ(result.status, WriteStatus::WriteFailed);
        EXPECT_EQ(result.written, 0U);
        EXPECT_FALSE(result.journal) << "put back, so no journal is kept";
        EXPECT_NE(result.message.find("put back as it was"), std::string::npos) << result.message;
        EXPECT_NE(result.message.find("Nothing was written"), std::string::npos) << result.message;
        EXPECT_EQ(readBytes(files.playerFile), files.original) << "every record as it was";

        // The league knows the file is as it was: the same save again goes through.
        const SaveResult again = savePlayers(league, players);
        EXPECT_TRUE(again.ok()) << again.message;
        EXPECT_EQ(readBytes(files.playerFile), saved);
    }
}

TEST(BatchSave, ARecordChangedOnDiskStopsTheWholeSaveBeforeAnyWrite)
{
    LeagueFiles files;
    Tleague league(files.league.string());
    const std::vector<std::uint16_t> ids = {120, 110, 130};
    Bytes edited = files.original;
    edited[(110 - 99) * kRecord + 45] ^= 0x5A; // another program changes player 110
    testing::writeBytes(files.playerFile, edited);

    const SaveResult saved = savePlayers(league, changed(league, ids));
    EXPECT_EQ(saved.status, WriteStatus::ChangedOnDisk);
    EXPECT_EQ(saved.written, 0U);
    EXPECT_EQ(saved.playerId, 110U);
    EXPECT_NE(saved.message.find("Nothing was written"), std::string::npos) << saved.message;
    EXPECT_EQ(readBytes(files.playerFile), edited) << "not even the records before the changed one are written";
    EXPECT_TRUE(testing::backupsIn(files.dir.path()).empty()) << "nor is a backup made";
}

TEST(BatchSave, WholeRecordsFromABackupGoBackThroughTheSameSave)
{
    LeagueFiles files;
    Tleague league(files.league.string());
    std::vector<std::uint16_t> ids;
    for (std::uint16_t id = 100; id < 360; id += 3) ids.push_back(id);
    ASSERT_TRUE(savePlayers(league, changed(league, ids)).ok());
    ASSERT_TRUE(league.BackupPath().has_value());
    const Bytes backup = readBytes(*league.BackupPath());

    const std::span<const std::uint8_t> records(backup.data() + kRecord, backup.size() - kRecord);
    const SaveResult restored = testing::saveRecords(league, 100, records);
    ASSERT_TRUE(restored.ok()) << restored.message;
    EXPECT_EQ(restored.written, records.size() / kRecord);
    EXPECT_EQ(readBytes(files.playerFile), files.original);
    const Tleague fresh(files.league.string());
    for (const std::uint16_t id : ids) EXPECT_EQ(league.entryOf(id)->Player, fresh.entryOf(id)->Player) << id;
}

// A whole working copy of the file goes to the save, which reads the file
// into it: the records that differ are written, and every other record is
// left as the file holds it, even one another program changed meanwhile.
TEST(BatchSave, AWholeWorkingCopyWritesItsChangesAndNothingElse)
{
    for (const bool backup : {true, false}) {
        SCOPED_TRACE(backup ? "first save, with its backup" : "without a backup");
        LeagueFiles files;
        Tleague league(files.league.string());
        const std::span<const std::uint8_t> known = league.KnownBytes();
        ByteBuffer image = ByteBuffer::copyOf(known);
        for (const std::size_t id : {101U, 140U, 199U}) image.data()[(id - 99) * kRecord + 45] ^= 0x21;
        image.data()[(250 - 99) * kRecord + 3] ^= 0x01; // another byte of another record
        Bytes expected(image.data(), image.data() + image.size());

        Bytes onDisk = files.original;
        onDisk[(120 - 99) * kRecord + 45] ^= 0x5A; // another program changes player 120, which the copy leaves
        testing::writeBytes(files.playerFile, onDisk);
        expected[(120 - 99) * kRecord + 45] = onDisk[(120 - 99) * kRecord + 45];

        SaveTransaction transaction(league);
        transaction.addImage(image.span());
        EXPECT_EQ(transaction.size(), 4U);
        const SaveResult saved = transaction.commit(backup ? SaveOptions{} : testing::withoutBackup());
        ASSERT_TRUE(saved.ok()) << saved.message;
        EXPECT_EQ(saved.written, 4U);
        EXPECT_EQ(readBytes(files.playerFile), expected);
        EXPECT_EQ(league.BackupPath().has_value(), backup);
        if (backup) {
            EXPECT_EQ(readBytes(*league.BackupPath()), onDisk) << "the file as it was under the lock";
        }
        EXPECT_FALSE(fs::exists(SaveJournal::pathFor(files.playerFile)));
    }
}

TEST(BatchSave, AWholeWorkingCopyWhoseRecordChangedOnDiskWritesNothing)
{
    LeagueFiles files;
    Tleague league(files.league.string());
    ByteBuffer image = ByteBuffer::copyOf(league.KnownBytes());
    image.data()[(140 - 99) * kRecord + 45] ^= 0x21;
    Bytes onDisk = files.original;
    onDisk[(140 - 99) * kRecord + 46] ^= 0x5A; // the same record, another byte
    testing::writeBytes(files.playerFile, onDisk);

    SaveTransaction transaction(league);
    transaction.addImage(image.span());
    const SaveResult saved = transaction.commit();
    EXPECT_EQ(saved.status, WriteStatus::ChangedOnDisk);
    EXPECT_EQ(saved.playerId, 140U);
    EXPECT_EQ(readBytes(files.playerFile), onDisk);
    EXPECT_TRUE(testing::backupsIn(files.dir.path()).empty());
}

TEST(BatchSave, RecordsThatAreNotWholeOrOutOfRangeAreRefused)
{
    LeagueFiles files;
    Tleague league(files.league.string());
    const Bytes two = Bytes(2 * kRecord, 0x11);
    const struct {
        const char* what;
        std::uint16_t firstId;
        std::size_t size;
    } cases[] = {
        {"part of a record", 100, kRecord + 1},
        {"the header's place", 99, kRecord},
        {"past id 65535", 65535, 2 * kRecord},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SaveResult saved = testing::saveRecords(league, c.firstId, std::span(two).first(c.size));
        EXPECT_FALSE(saved.ok());
        EXPECT_EQ(saved.written, 0U);
        EXPECT_NE(saved.message.find("LEAGUE.PYR"), std::string::npos) << saved.message;
    }
    EXPECT_EQ(readBytes(files.playerFile), files.original);
    EXPECT_TRUE(testing::backupsIn(files.dir.path()).empty());
}

} // namespace
} // namespace trivane
