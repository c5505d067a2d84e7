// The rollback journal: what a save leaves when it cannot be confirmed, how
// recover follows it, and that a journal that is not ours (or damaged, or
// of a save still running) is never followed or removed.

#include "league/SaveJournal.h"
#include "league/SaveTransaction.h"
#include "league/Tleague.h"
#include "testing/JournalBytes.h"
#include "testing/SaveTesting.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace trivane {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;

// A save of players 100 and 150 whose flush fails: its journal stays.
struct Interrupted {
    explicit Interrupted(bool backup)
    {
        Tleague league(files.league.string());
        testing::FlushFailingWriter failing(1);
        std::vector<TPlayer> players;
        for (const std::uint16_t id : {std::uint16_t{100}, std::uint16_t{150}}) {
            TPlayer player = league.entryOf(id)->Player;
            player.Actual[kSpeed] = static_cast<std::uint8_t>(player.Actual[kSpeed] == 9 ? 10 : 9);
            players.push_back(player);
        }
        const SaveResult saved =
            savePlayers(league, players, testing::through(failing, backup ? Backup::Make : Backup::Skip));
        EXPECT_FALSE(saved.ok());
        EXPECT_EQ(saved.written, 0U);
        EXPECT_EQ(saved.journal, SaveJournal::pathFor(files.playerFile));
        journal = SaveJournal::pathFor(files.playerFile);
    }
    testing::SmallLeagueOnDisk files;
    fs::path journal;
};

TEST(SaveJournal, HoldsTheBackupOrTheOldRecordsAndRecoverFollowsIt)
{
    for (const bool backup : {true, false}) {
        SCOPED_TRACE(backup ? "backup" : "old records");
        Interrupted cut(backup);
        std::string why;
        const auto journal = SaveJournal::readFor(cut.files.playerFile, why);
        ASSERT_TRUE(journal) << why;
        EXPECT_EQ(journal->fromBackup(), backup);
        EXPECT_EQ(journal->fileSize, cut.files.original.size());
        EXPECT_EQ(journal->playerFileName, "LEAGUE.PYR");
        if (!backup) {
            // Only the changed part of each record: here the speed byte.
            ASSERT_EQ(journal->pieces.size(), 2U);
            EXPECT_EQ(journal->pieces[0].id, 100);
            EXPECT_EQ(journal->pieces[1].id, 150);
            EXPECT_EQ(journal->bytes.size(), 2U);
        }
        EXPECT_NE(testing::readBytes(cut.files.playerFile), cut.files.original);
        EXPECT_EQ(inspectJournal(cut.files.playerFile).state, JournalState::Interrupted);

        const RecoverOutcome recovered = SaveTransaction::recover(cut.files.playerFile);
        ASSERT_EQ(recovered.status, RecoverOutcome::Status::Recovered) << recovered.message;
        EXPECT_EQ(recovered.written, 2U);
        EXPECT_EQ(recovered.from == "journal", !backup);
        EXPECT_EQ(testing::readBytes(cut.files.playerFile), cut.files.original);
        EXPECT_FALSE(fs::exists(cut.journal));
        EXPECT_EQ(SaveTransaction::recover(cut.files.playerFile).status, RecoverOutcome::Status::NothingToDo);
    }
}

using testing::journalBytes;

TEST(SaveJournal, WholeOldRecordsAndPartsOfThemAreBothPutBack)
{
    for (const std::uint32_t kind : {2U, 3U}) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        Interrupted cut(false);
        const std::size_t recordSize = cut.files.original.size() / (cut.files.fx.players.size() + 1);
        std::vector<std::tuple<std::uint16_t, std::uint8_t, Bytes>> parts;
        for (const std::uint16_t id : {std::uint16_t{100}, std::uint16_t{150}}) {
            const auto record = cut.files.original.begin() + static_cast<std::ptrdiff_t>((id - 99) * recordSize);
            // Kind 3: from byte 20 to the end, which holds every byte the save changed.
            const std::uint8_t start = kind == 2 ? 0 : 20;
            parts.emplace_back(id, start, Bytes(record + start, record + static_cast<std::ptrdiff_t>(recordSize)));
        }
        testing::writeBytes(cut.journal, journalBytes(kind, cut.files.original.size(),
                                                      static_cast<std::uint32_t>(recordSize), parts));
        const RecoverOutcome recovered = SaveTransaction::recover(cut.files.playerFile);
        ASSERT_EQ(recovered.status, RecoverOutcome::Status::Recovered) << recovered.message;
        EXPECT_EQ(recovered.written, 2U);
        EXPECT_EQ(testing::readBytes(cut.files.playerFile), cut.files.original);
    }
}

TEST(SaveJournal, APartOutsideItsRecordIsRefused)
{
    struct Case {
        const char* name;
        std::uint8_t start;
        std::size_t length;
    };
    for (const Case& c : {Case{"no bytes", 5, 0}, Case{"past the record's end", 50, 11}, Case{"a whole record from 1", 1, 60}}) {
        SCOPED_TRACE(c.name);
        Interrupted cut(false);
        const Bytes journal = journalBytes(3, cut.files.original.size(), 60, {{100, c.start, Bytes(c.length, 7)}});
        testing::writeBytes(cut.journal, journal);
        const Bytes file = testing::readBytes(cut.files.playerFile);
        EXPECT_EQ(inspectJournal(cut.files.playerFile).state, JournalState::Foreign);
        EXPECT_EQ(SaveTransaction::recover(cut.files.playerFile).status, RecoverOutcome::Status::Refused);
        EXPECT_EQ(testing::readBytes(cut.journal), journal);
        EXPECT_EQ(testing::readBytes(cut.files.playerFile), file);
    }
}

TEST(SaveJournal, OneNotOursOrDamagedIsRefusedAndLeftAsItIs)
{
    const std::vector<std::pair<const char*, std::function<void(Bytes&, const fs::path& pyr)>>> cases{
        {"cut short", [](Bytes& j, const fs::path&) { j.resize(j.size() - 9); }},
        {"a byte changed", [](Bytes& j, const fs::path&) { j[40] ^= 0x01; }},
        {"another magic", [](Bytes& j, const fs::path&) { j[0] = 'X'; }},
        {"empty", [](Bytes& j, const fs::path&) { j.clear(); }},
        {"text", [](Bytes& j, const fs::path&) { j.assign({'h', 'e', 'l', 'l', 'o', '\n'}); }},
        {"the player file grew", [](Bytes&, const fs::path& pyr) {
             Bytes file = testing::readBytes(pyr);
             file.push_back(0);
             testing::writeBytes(pyr, file);
         }},
    };
    for (const auto& [name, damage] : cases) {
        SCOPED_TRACE(name);
        Interrupted cut(false);
        Bytes journal = testing::readBytes(cut.journal);
        damage(journal, cut.files.playerFile);
        testing::writeBytes(cut.journal, journal);
        const Bytes file = testing::readBytes(cut.files.playerFile);

        const JournalFinding found = inspectJournal(cut.files.playerFile);
        EXPECT_EQ(found.state, JournalState::Foreign);
        EXPECT_NE(found.problem.find("LEAGUE.PYR.journal"), std::string::npos) << found.problem;
        const RecoverOutcome recovered = SaveTransaction::recover(cut.files.playerFile);
        EXPECT_EQ(recovered.status, RecoverOutcome::Status::Refused);
        EXPECT_NE(recovered.message.find("nothing was written"), std::string::npos) << recovered.message;
        // Nor does a save run past it.
        Tleague league(cut.files.league.string());
        const SaveResult refused = savePlayers(league, {league.entryOf(101)->Player});
        EXPECT_EQ(refused.status, WriteStatus::Interrupted);
        EXPECT_NE(refused.message.find("move it out of the way"), std::string::npos) << refused.message;
        EXPECT_EQ(testing::readBytes(cut.journal), journal) << "never removed nor changed";
        EXPECT_EQ(testing::readBytes(cut.files.playerFile), file);
    }
}

TEST(SaveJournal, OneWhoseSaveStillHoldsTheLockIsLeftAlone)
{
    Interrupted cut(true);
    const Bytes journal = testing::readBytes(cut.journal);
    const Bytes file = testing::readBytes(cut.files.playerFile);
    std::error_code ec;
    SystemFile holder = SystemFile::open(cut.files.playerFile, SystemFile::Access::ReadWrite, ec);
    ASSERT_EQ(holder.tryLockExclusive(ec), SystemFile::LockResult::Locked);
    EXPECT_EQ(inspectJournal(cut.files.playerFile).state, JournalState::Busy);
    EXPECT_EQ(SaveTransaction::recover(cut.files.playerFile).status, RecoverOutcome::Status::Busy);
    EXPECT_EQ(testing::readBytes(cut.journal), journal);
    EXPECT_EQ(testing::readBytes(cut.files.playerFile), file);
    holder.unlock();
    EXPECT_EQ(SaveTransaction::recover(cut.files.playerFile).status, RecoverOutcome::Status::Recovered);
    EXPECT_EQ(testing::readBytes(cut.files.playerFile), cut.files.original);
}

} // namespace
} // namespace trivane
