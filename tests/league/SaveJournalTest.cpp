// The rollback journal: what a save leaves when it cannot be confirmed, how
// recover follows it, and that a journal that is not of this file as it is
// now (another league's, another save's, one of a file changed since, one
// naming a backup that is not this file's, damaged, or of a save still
// running) is never followed, and leaves every file as it was.

#include "league/Digest64.h"
#include "league/QuotedPath.h"
#include "league/SaveJournal.h"
#include "league/SaveTransaction.h"
#include "league/Tleague.h"
#include "testing/JournalBytes.h"
#include "testing/SaveTesting.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

namespace trivane {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;

// Every file under `root` by its path there: its bytes, or where a link points.
std::map<std::string, Bytes> filesUnder(const fs::path& root)
{
    std::map<std::string, Bytes> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = fs::relative(entry.path(), root).generic_string();
        if (entry.is_symlink()) {
            const std::string target = "-> " + fs::read_symlink(entry.path()).string();
            files[name] = Bytes(target.begin(), target.end());
        } else if (entry.is_directory()) {
            files[name] = Bytes{'/'};
        } else if (entry.is_regular_file()) {
            files[name] = testing::readBytes(entry.path());
        }
    }
    return files;
}

// A league in a folder of its own, inside a folder the test may put other
// files in (one "beside the league's folder").
struct LeagueFolder {
    explicit LeagueFolder(testing::LeagueFixture fixture = testing::makeSmallLeague(2, 2, true, true))
        : fx(std::move(fixture))
    {
        fs::create_directory(dir);
        league = fx.writeTo(dir);
        original = testing::readBytes(pyr);
    }

    fs::path journal() const { return SaveJournal::pathFor(pyr); }
    std::size_t recordSize() const { return fx.recordSize(); }

    // Players `ids` with their speed set to `speed` (one more where it is that already).
    static std::vector<TPlayer> withSpeed(const Tleague& league, std::vector<std::uint16_t> ids, int speed)
    {
        std::vector<TPlayer> players;
        for (const std::uint16_t id : ids) {
            TPlayer player = league.entryOf(id)->Player;
            player.Actual[kSpeed] = static_cast<std::uint8_t>(player.Actual[kSpeed] == speed ? speed + 1 : speed);
            players.push_back(player);
        }
        return players;
    }

    // A save of `ids` whose flush fails after every record went out: its
    // journal stays, the file holds the save. With a backup it is the
    // league's first save, so the journal names the backup.
    void interruptedSave(bool backup)
    {
        const SaveResult saved = testing::interruptedSave(league, backup ? Backup::Make : Backup::Skip);
        ASSERT_FALSE(saved.ok());
        ASSERT_EQ(saved.journal, journal()) << saved.message;
    }

    // A save of `ids` that goes through, without a backup.
    void save(std::vector<std::uint16_t> ids, int speed)
    {
        Tleague opened(league.string());
        const SaveResult saved = savePlayers(opened, withSpeed(opened, std::move(ids), speed), testing::withoutBackup());
        ASSERT_TRUE(saved.ok()) << saved.message;
    }

    void recover()
    {
        const RecoverOutcome recovered = SaveTransaction::recover(pyr);
        ASSERT_EQ(recovered.status, RecoverOutcome::Status::Recovered) << recovered.message;
    }

    fs::path backup() const
    {
        const auto backups = testing::backupsIn(dir);
        EXPECT_EQ(backups.size(), 1U);
        return backups.empty() ? fs::path() : backups.front();
    }

    testing::TempDir root;
    fs::path dir = root.path() / "league";
    testing::LeagueFixture fx;
    fs::path league;
    fs::path pyr = dir / "LEAGUE.PYR";
    Bytes original;
};

// The journal beside `pyr`, decoded; `change` applied; written back whole
// (its checksum made anew).
void rewriteJournal(const LeagueFolder& f, const std::function<void(SaveJournal&)>& change)
{
    std::string why;
    auto journal = SaveJournal::decode(testing::readBytes(f.journal()), why);
    ASSERT_TRUE(journal) << why;
    change(*journal);
    testing::writeBytes(f.journal(), journal->encode());
}

void overwrite(const fs::path& file, std::size_t at, std::uint8_t value)
{
    Bytes bytes = testing::readBytes(file);
    bytes.at(at) = value;
    testing::writeBytes(file, bytes);
}

TEST(SaveJournal, HoldsItsSaveAndRecoverPutsTheFileBackByteForByte)
{
    for (const bool backup : {true, false}) {
        SCOPED_TRACE(backup ? "the backup holds the old bytes" : "the journal holds them");
        LeagueFolder f;
        f.interruptedSave(backup);
        std::string why;
        const auto journal = SaveJournal::readFor(f.pyr, why);
        ASSERT_TRUE(journal) << why;
        EXPECT_EQ(journal->fromBackup(), backup);
        EXPECT_EQ(journal->fileSize, f.original.size());
        EXPECT_EQ(journal->playerFileName, "LEAGUE.PYR");
        // What the save found, whether it read the whole file (for its backup) or only its records' span.
        EXPECT_EQ(journal->found, FileIdentifier::of(f.original, f.recordSize()));
        EXPECT_EQ(journal->found.digest, testing::digest64(f.original));
        // Only the changed part of each record, here the speed byte: its new byte, and its old one
        // unless the backup holds it.
        ASSERT_EQ(journal->pieces.size(), 2U);
        EXPECT_EQ(journal->pieces[0].id, 100);
        EXPECT_EQ(journal->pieces[1].id, 150);
        EXPECT_EQ(journal->newBytes.size(), 2U);
        EXPECT_EQ(journal->oldBytes.size(), backup ? 0U : 2U);
        EXPECT_NE(testing::readBytes(f.pyr), f.original);
        EXPECT_EQ(inspectJournal(f.pyr).state, JournalState::Interrupted);

        const RecoverOutcome recovered = SaveTransaction::recover(f.pyr);
        ASSERT_EQ(recovered.status, RecoverOutcome::Status::Recovered) << recovered.message;
        EXPECT_EQ(recovered.written, 2U);
        EXPECT_EQ(recovered.from, backup ? f.backup().string() : "journal");
        EXPECT_EQ(testing::readBytes(f.pyr), f.original);
        EXPECT_FALSE(fs::exists(f.journal()));
        EXPECT_EQ(SaveTransaction::recover(f.pyr).status, RecoverOutcome::Status::NothingToDo);
    }
}

// A save cut short leaves each changed record old, new, or (a write cut
// between two pages of one record) some of each: recover takes all of them.
TEST(SaveJournal, ARecordAsBeforeAsAfterOrCutBetweenThemIsPutBack)
{
    struct Case {
        const char* name;
        std::size_t written; // records recover writes
        std::function<void(const LeagueFolder&, Bytes& file)> leave;
    };
    const std::vector<Case> cases{
        {"every record as the save left it", 2, [](const LeagueFolder&, Bytes&) {}},
        {"killed before the first write", 0, [](const LeagueFolder& f, Bytes& file) { file = f.original; }},
        {"one record old, one new", 1,
         [](const LeagueFolder& f, Bytes& file) {
             const std::size_t at = f.fx.recordOffset(150);
             std::copy_n(f.original.begin() + static_cast<std::ptrdiff_t>(at), f.recordSize(),
                         file.begin() + static_cast<std::ptrdiff_t>(at));
         }},
        {"a record's part half new, half old", 2,
         [](const LeagueFolder& f, Bytes& file) {
             // Player 100's changed part from its middle on as it was.
             std::string why;
             const auto journal = SaveJournal::readFor(f.pyr, why);
             ASSERT_TRUE(journal) << why;
             const SaveJournal::Piece piece = journal->pieces.front();
             ASSERT_GE(piece.length, 2);
             const std::size_t at = f.fx.recordOffset(100) + piece.start + piece.length / 2U;
             std::copy(f.original.begin() + static_cast<std::ptrdiff_t>(at),
                       f.original.begin() + static_cast<std::ptrdiff_t>(f.fx.recordOffset(101)),
                       file.begin() + static_cast<std::ptrdiff_t>(at));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LeagueFolder f;
        // Two rating bytes of each record, apart: speed and strength.
        {
            Tleague opened(f.league.string());
            std::vector<TPlayer> players = LeagueFolder::withSpeed(opened, {100, 150}, 9);
            for (TPlayer& player : players)
                player.Actual[kStrength] = static_cast<std::uint8_t>(player.Actual[kStrength] == 3 ? 4 : 3);
            testing::FlushFailingWriter failing(1);
            const SaveResult saved = savePlayers(opened, players, testing::through(failing, Backup::Skip));
            ASSERT_TRUE(saved.journal) << saved.message;
        }
        Bytes file = testing::readBytes(f.pyr);
        c.leave(f, file);
        testing::writeBytes(f.pyr, file);
        EXPECT_EQ(inspectJournal(f.pyr).state, JournalState::Interrupted) << inspectJournal(f.pyr).problem;
        const RecoverOutcome recovered = SaveTransaction::recover(f.pyr);
        ASSERT_EQ(recovered.status, RecoverOutcome::Status::Recovered) << recovered.message;
        EXPECT_EQ(recovered.written, c.written);
        EXPECT_EQ(testing::readBytes(f.pyr), f.original);
    }
}

// The save's record of the file as found is of the file on the disk, not as
// the league read it: a file another program changed since the league was
// read (another save of other players, a longer file), then a save cut
// short, is put back as the save found it.
TEST(SaveJournal, ASaveOfAFileChangedSinceTheLoadIsPutBackAsItFoundIt)
{
    struct Case {
        const char* name;
        std::function<void(LeagueFolder&)> change;
    };
    const std::vector<Case> cases{
        {"another program saved other players", [](LeagueFolder& f) { f.save({120, 130}, 40); }},
        {"another program lengthened it",
         [](LeagueFolder& f) {
             Bytes grown = f.original;
             grown.insert(grown.end(), f.original.end() - static_cast<std::ptrdiff_t>(f.recordSize()), f.original.end());
             testing::writeBytes(f.pyr, grown);
         }},
        // Read then only over the records' span, the rest a chunk at a time.
        {"another program lengthened it past what a league addresses",
         [](LeagueFolder& f) {
             Bytes grown = f.original;
             grown.resize(playerFileBound(f.recordSize()) + 3 * f.recordSize() + 7);
             for (std::size_t at = f.original.size(); at < grown.size(); ++at)
                 grown[at] = static_cast<std::uint8_t>(at * 7 % 251);
             testing::writeBytes(f.pyr, grown);
         }},
    };
    for (const Case& c : cases) {
        for (const Backup backup : {Backup::Make, Backup::Skip}) {
            SCOPED_TRACE(std::string(c.name) + (backup == Backup::Make ? ", with a backup" : ""));
            LeagueFolder f;
            Tleague opened(f.league.string());
            c.change(f);
            const Bytes found = testing::readBytes(f.pyr);
            testing::FlushFailingWriter failing(1);
            const SaveResult saved =
                savePlayers(opened, LeagueFolder::withSpeed(opened, {100, 150}, 9), testing::through(failing, backup));
            ASSERT_TRUE(saved.journal) << saved.message;
            f.recover();
            EXPECT_EQ(testing::readBytes(f.pyr), found);
        }
    }
}

TEST(SaveJournal, AJournalWrittenFromItsFormatIsFollowed)
{
    for (const std::uint32_t kind : {1U, 3U}) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        LeagueFolder f;
        f.interruptedSave(kind == 1);
        const Bytes after = testing::readBytes(f.pyr);
        std::vector<testing::JournalPart> parts;
        for (const std::uint16_t id : {std::uint16_t{100}, std::uint16_t{150}}) {
            // From byte 20 to the record's end, which holds every byte the save changed.
            const auto at = static_cast<std::ptrdiff_t>(f.fx.recordOffset(id) + 20);
            const auto end = static_cast<std::ptrdiff_t>(f.fx.recordOffset(id) + f.recordSize());
            parts.push_back({id, 20, Bytes(f.original.begin() + at, f.original.begin() + end),
                             Bytes(after.begin() + at, after.begin() + end)});
        }
        const std::string backup = kind == 1 ? f.backup().filename().string() : "";
        testing::writeBytes(f.journal(), testing::journalBytes(kind, f.original,
                                                               static_cast<std::uint32_t>(f.recordSize()), parts,
                                                               "LEAGUE.PYR", backup));
        const RecoverOutcome recovered = SaveTransaction::recover(f.pyr);
        ASSERT_EQ(recovered.status, RecoverOutcome::Status::Recovered) << recovered.message;
        EXPECT_EQ(recovered.written, 2U);
        EXPECT_EQ(testing::readBytes(f.pyr), f.original);
    }
}

// Journals that are not of this file as it is now. Each is refused by
// recover, named, told as Foreign when the league is opened, stops a save,
// and leaves every file (the player file, the journal, the backups, the
// files beside the folder) as it was, byte for byte.
TEST(SaveJournal, OneNotOfThisFileAsItIsNowIsRefusedAndNothingChanges)
{
    struct Case {
        const char* name;
        const char* because; // in the refusal
        bool backup;         // the interrupted save's journal names its backup
        // Makes the journal foreign; false where the system cannot (a link).
        std::function<bool(LeagueFolder&)> make;
    };
    // Two demo leagues of one size: the same record size, other players.
    const auto ofOneSize = [](std::uint32_t seed) { return testing::makeDemoLeague(testing::kDemoRosterPlayers, seed); };
    const auto anotherLeague = [&](bool withBackup) {
        return [=](LeagueFolder& f) {
            // Its own save cut short, its journal (and backup) copied beside this league's file.
            LeagueFolder other(ofOneSize(2));
            EXPECT_EQ(other.original.size(), f.original.size());
            other.interruptedSave(withBackup);
            fs::remove(f.journal()); // in place of this league's own
            fs::copy_file(other.journal(), f.journal());
            if (withBackup) fs::copy_file(other.backup(), f.dir / other.backup().filename());
            return true;
        };
    };
    const auto namingBackup = [](std::function<std::string(LeagueFolder&)> name) {
        return [name](LeagueFolder& f) {
            const std::string named = name(f);
            rewriteJournal(f, [&](SaveJournal& j) { j.backupName = named; });
            return true;
        };
    };
    const std::vector<Case> cases{
        {"another league of the same size", "another league", false, anotherLeague(false)},
        {"another league's, with its backup", "not a player file of this league", false, anotherLeague(true)},
        {"another save of this league, of other players", "another save", false,
         [](LeagueFolder& f) {
             const Bytes journal = testing::readBytes(f.journal());
             f.recover();
             f.save({120, 130}, 40);
             testing::writeBytes(f.journal(), journal);
             return true;
         }},
        {"another save of this league, of the same ratings", "another save", false,
         [](LeagueFolder& f) {
             const Bytes journal = testing::readBytes(f.journal());
             f.recover();
             f.save({100, 150}, 40);
             testing::writeBytes(f.journal(), journal);
             return true;
         }},
        {"a record it did not write changed since", "changed since", false,
         [](LeagueFolder& f) {
             overwrite(f.pyr, f.fx.recordOffset(120) + 30, 0x5A);
             return true;
         }},
        {"a record it wrote changed since", "changed since", false,
         [](LeagueFolder& f) {
             std::string why;
             const auto journal = SaveJournal::readFor(f.pyr, why);
             const auto& piece = journal->pieces.front();
             const std::size_t at = f.fx.recordOffset(piece.id) + piece.start;
             // Neither the old byte nor the new one.
             std::uint8_t third = 0;
             while (third == journal->oldBytes.front() || third == journal->newBytes.front()) ++third;
             overwrite(f.pyr, at, third);
             return true;
         }},
        {"the header record changed since", "header record", false,
         [](LeagueFolder& f) {
             overwrite(f.pyr, 3, static_cast<std::uint8_t>(f.original[3] ^ 0x77));
             return true;
         }},
        {"its backup named outside the folder", "not one of this file's backups", true,
         namingBackup([](LeagueFolder& f) {
             fs::copy_file(f.backup(), f.root.path() / "x.bak");
             return std::string("../x.bak");
         })},
        {"its backup named by an absolute path", "not one of this file's backups", true,
         namingBackup([](LeagueFolder& f) {
             const fs::path copy = f.root.path() / f.backup().filename();
             fs::copy_file(f.backup(), copy);
             return copy.string();
         })},
        {"its backup named unlike this file's backups", "not one of this file's backups", true,
         namingBackup([](LeagueFolder& f) {
             fs::copy_file(f.backup(), f.dir / "LEAGUE.PYR.copy.bak");
             return std::string("LEAGUE.PYR.copy.bak");
         })},
        {"its backup is not there", "not there", true, [](LeagueFolder& f) { return fs::remove(f.backup()); }},
        {"its backup is a symbolic link to a copy of it", "symbolic link", true,
         [](LeagueFolder& f) {
             const fs::path backup = f.backup();
             const fs::path elsewhere = f.root.path() / "elsewhere.bak";
             fs::rename(backup, elsewhere);
             return testing::makeSymlink(elsewhere, backup);
         }},
        {"its backup is another league's file", "another player", true,
         [&](LeagueFolder& f) {
             const LeagueFolder other(ofOneSize(2));
             testing::writeBytes(f.backup(), other.original);
             return true;
         }},
        {"its backup is this file as the save left it", "not the file as that save found it", true,
         [](LeagueFolder& f) {
             testing::writeBytes(f.backup(), testing::readBytes(f.pyr));
             return true;
         }},
        {"written by an earlier version", "earlier version", false,
         [](LeagueFolder& f) {
             const auto at = static_cast<std::ptrdiff_t>(f.fx.recordOffset(100));
             testing::writeBytes(
                 f.journal(),
                 testing::earlierJournalBytes(3, f.original.size(), static_cast<std::uint32_t>(f.recordSize()),
                                              {{100, 0, Bytes(f.original.begin() + at,
                                                              f.original.begin() + at + static_cast<std::ptrdiff_t>(
                                                                                            f.recordSize()))}}));
             return true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LeagueFolder f(ofOneSize(1));
        f.interruptedSave(c.backup);
        if (!c.make(f)) continue;
        const auto files = filesUnder(f.root.path());

        const JournalFinding found = inspectJournal(f.pyr);
        EXPECT_EQ(found.state, JournalState::Foreign);
        EXPECT_NE(found.problem.find("LEAGUE.PYR.journal"), std::string::npos) << found.problem;
        EXPECT_NE(found.problem.find(c.because), std::string::npos) << found.problem;

        const RecoverOutcome recovered = SaveTransaction::recover(f.pyr);
        EXPECT_EQ(recovered.status, RecoverOutcome::Status::Refused) << recovered.message;
        EXPECT_NE(recovered.message.find("LEAGUE.PYR.journal"), std::string::npos) << recovered.message;
        EXPECT_NE(recovered.message.find(c.because), std::string::npos) << recovered.message;
        EXPECT_NE(recovered.message.find("nothing was written"), std::string::npos) << recovered.message;

        Tleague league(f.league.string());
        const SaveResult refused = savePlayers(league, {league.entryOf(101)->Player});
        EXPECT_EQ(refused.status, WriteStatus::Interrupted);
        EXPECT_NE(refused.message.find("move it out of the way"), std::string::npos) << refused.message;
        EXPECT_EQ(filesUnder(f.root.path()), files) << "every file as it was";
    }
}

TEST(SaveJournal, OneDamagedOrNotOursIsRefusedAndLeftAsItIs)
{
    const std::vector<std::pair<const char*, std::function<void(Bytes&, const fs::path& pyr)>>> cases{
        {"cut short", [](Bytes& j, const fs::path&) { j.resize(j.size() - 9); }},
        {"cut to its first bytes", [](Bytes& j, const fs::path&) { j.resize(40); }},
        {"a byte changed", [](Bytes& j, const fs::path&) { j[40] ^= 0x01; }},
        {"another magic", [](Bytes& j, const fs::path&) { j[0] = 'X'; }},
        {"a later version", [](Bytes& j, const fs::path&) { j[8] = 3; }},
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
        LeagueFolder f;
        f.interruptedSave(false);
        Bytes journal = testing::readBytes(f.journal());
        damage(journal, f.pyr);
        testing::writeBytes(f.journal(), journal);
        const auto files = filesUnder(f.root.path());

        const JournalFinding found = inspectJournal(f.pyr);
        EXPECT_EQ(found.state, JournalState::Foreign);
        EXPECT_NE(found.problem.find("LEAGUE.PYR.journal"), std::string::npos) << found.problem;
        const RecoverOutcome recovered = SaveTransaction::recover(f.pyr);
        EXPECT_EQ(recovered.status, RecoverOutcome::Status::Refused);
        EXPECT_NE(recovered.message.find("nothing was written"), std::string::npos) << recovered.message;
        Tleague league(f.league.string());
        const SaveResult refused = savePlayers(league, {league.entryOf(101)->Player});
        EXPECT_EQ(refused.status, WriteStatus::Interrupted);
        EXPECT_NE(refused.message.find("move it out of the way"), std::string::npos) << refused.message;
        EXPECT_EQ(filesUnder(f.root.path()), files) << "never removed nor changed";
    }
}

TEST(SaveJournal, APartOutsideItsRecordOrOutOfOrderIsRefused)
{
    using Parts = std::vector<testing::JournalPart>;
    struct Case {
        const char* name;
        Parts parts;
    };
    const std::vector<Case> cases{
        {"no bytes", {{100, 5, {}, {}}}},
        {"past the record's end", {{100, 50, Bytes(11, 7), Bytes(11, 8)}}},
        {"a whole record from 1", {{100, 1, Bytes(60, 7), Bytes(60, 8)}}},
        {"a record twice", {{100, 5, {7}, {8}}, {100, 5, {7}, {8}}}},
        {"records out of order", {{150, 5, {7}, {8}}, {100, 5, {7}, {8}}}},
        {"an id below 100", {{99, 5, {7}, {8}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LeagueFolder f;
        f.interruptedSave(false);
        const Bytes journal = testing::journalBytes(3, f.original, 60, c.parts);
        std::string why;
        EXPECT_FALSE(SaveJournal::decode(journal, why));
        EXPECT_NE(why.find("is damaged"), std::string::npos) << why;
        testing::writeBytes(f.journal(), journal);
        const Bytes file = testing::readBytes(f.pyr);
        EXPECT_EQ(inspectJournal(f.pyr).state, JournalState::Foreign);
        EXPECT_EQ(SaveTransaction::recover(f.pyr).status, RecoverOutcome::Status::Refused);
        EXPECT_EQ(testing::readBytes(f.journal()), journal);
        EXPECT_EQ(testing::readBytes(f.pyr), file);
    }
}

// Two recovers at once, or a recover while a save runs: the one that finds
// the lock taken says so and leaves everything alone.
TEST(SaveJournal, OneWhoseLockIsHeldIsLeftAlone)
{
    LeagueFolder f;
    f.interruptedSave(true);
    const auto files = filesUnder(f.root.path());
    std::error_code ec;
    SystemFile holder = SystemFile::open(f.pyr, SystemFile::Access::ReadWrite, ec);
    ASSERT_EQ(holder.tryLockExclusive(ec), SystemFile::LockResult::Locked);
    EXPECT_EQ(inspectJournal(f.pyr).state, JournalState::Busy);
    const RecoverOutcome busy = SaveTransaction::recover(f.pyr);
    EXPECT_EQ(busy.status, RecoverOutcome::Status::Busy);
    EXPECT_NE(busy.message.find("another recover or save holds its lock"), std::string::npos) << busy.message;
    EXPECT_EQ(filesUnder(f.root.path()), files);
    holder.unlock();
    f.recover();
    EXPECT_EQ(testing::readBytes(f.pyr), f.original);
}

// A temporary journal left by a save killed before its journal took its
// name: one of ours for this file is removed by the next save, which goes
// on; anything else under that name stops the save, named, and stays.
TEST(SaveJournal, ATemporaryJournalLeftBehindIsRemovedOnlyWhenItIsOurs)
{
    struct Case {
        const char* name;
        bool ours;
        std::function<bool(const LeagueFolder&, const fs::path& temp)> leave; // false: cannot here
    };
    // The first `n` bytes of a real journal of this file, or of another file's.
    const auto journalStart = [](std::size_t n, const std::string& fileName) {
        return [n, fileName](const LeagueFolder& f, const fs::path& temp) {
            SaveJournal journal;
            journal.recordSize = static_cast<std::uint32_t>(f.recordSize());
            journal.fileSize = f.original.size();
            // Longer than a page: a write cut at one keeps the first.
            for (std::uint16_t id = 100; id < 1100; ++id) journal.addChange(id, Bytes(60, 1), Bytes(60, 2));
            Bytes bytes = journal.encodeAs(fileName);
            bytes.resize(std::min(n, bytes.size()));
            testing::writeBytes(temp, bytes);
            return true;
        };
    };
    const std::vector<Case> cases{
        {"empty", true, [](const LeagueFolder&, const fs::path& temp) {
             testing::writeBytes(temp, {});
             return true;
         }},
        {"a whole journal of this file", true, journalStart(SIZE_MAX, "LEAGUE.PYR")},
        {"its first page", true, journalStart(4096, "LEAGUE.PYR")},
        {"its first bytes, to the file's name", true, journalStart(44, "LEAGUE.PYR")},
        {"the start of an earlier version's", true,
         [](const LeagueFolder& f, const fs::path& temp) {
             testing::writeBytes(temp, testing::earlierJournalBytes(3, f.original.size(), 60, {{100, 0, {1}}}));
             return true;
         }},
        {"a journal of another file", false, journalStart(SIZE_MAX, "OTHER.PYR")},
        {"cut within the name", false, journalStart(36, "LEAGUE.PYR")},
        {"text", false, [](const LeagueFolder&, const fs::path& temp) {
             testing::writeBytes(temp, {'n', 'o', 't', 'e', 's'});
             return true;
         }},
        {"a symbolic link to a journal of ours", false,
         [](const LeagueFolder& f, const fs::path& temp) {
             testing::writeBytes(f.root.path() / "ours", {});
             return testing::makeSymlink(f.root.path() / "ours", temp);
         }},
        {"a folder", false, [](const LeagueFolder&, const fs::path& temp) { return fs::create_directory(temp); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LeagueFolder f;
        const fs::path temp = SaveJournal::tempPathFor(f.pyr);
        if (!c.leave(f, temp)) continue;
        const auto files = filesUnder(f.root.path());
        Tleague league(f.league.string());
        const SaveResult saved = savePlayers(league, LeagueFolder::withSpeed(league, {100}, 9), testing::withoutBackup());
        if (c.ours) {
            EXPECT_TRUE(saved.ok()) << saved.message;
            EXPECT_FALSE(fs::exists(fs::symlink_status(temp)));
            EXPECT_NE(testing::readBytes(f.pyr), f.original);
        } else {
            EXPECT_EQ(saved.status, WriteStatus::WriteFailed);
            EXPECT_NE(saved.message.find(quoted(temp) + " is in the way of its journal"), std::string::npos)
                << saved.message;
            EXPECT_NE(saved.message.find("Nothing was written"), std::string::npos) << saved.message;
            EXPECT_EQ(filesUnder(f.root.path()), files) << "every file as it was, the temporary one too";
        }
    }
}

} // namespace
} // namespace trivane
