// A restore over a save journal in its way: the backup is what the file then
// holds, so the journal (a save cut short, one of another league, one that
// is damaged) goes aside under another name, byte for byte; a restore that
// ends with nothing written gives the journal its name back.

#include "league/SaveJournal.h"
#include "logic/BackupRestore.h"
#include "testing/SaveTesting.h"

#include <gtest/gtest.h>

#include <functional>

namespace trivane::logic {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;

// A league whose first save went through (so a backup of it is there), then
// a save of players 100 and 150 whose flush failed: its journal stays.
struct Interrupted {
    Interrupted()
    {
        Tleague opened(files.league.string());
        TPlayer first = opened.entryOf(120)->Player;
        first.Actual[kSpeed] = static_cast<std::uint8_t>(first.Actual[kSpeed] == 9 ? 10 : 9);
        EXPECT_TRUE(savePlayers(opened, {first}).ok());
        backup = *opened.BackupPath();
        EXPECT_TRUE(testing::interruptedSave(files.league, Backup::Skip).journal);
    }
    fs::path journal() const { return SaveJournal::pathFor(files.playerFile); }

    testing::SmallLeagueOnDisk files;
    fs::path backup;
};

TEST(RestoreOverAJournal, SetsTheJournalAsideAndPutsTheBackupBack)
{
    struct Case {
        const char* name;
        std::function<void(Interrupted&)> make; // what lies under the journal's name
    };
    const std::vector<Case> cases{
        {"a save cut short", [](Interrupted&) {}},
        {"a damaged journal", [](Interrupted& s) { fs::resize_file(s.journal(), 40); }},
        {"a file not ours", [](Interrupted& s) { testing::writeBytes(s.journal(), {'n', 'o', 't', 'e', 's'}); }},
    };
    for (const Case& c : cases) {
        for (const bool sameAsFile : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (sameAsFile ? ", the backup holding what the file holds" : ""));
            Interrupted s;
            c.make(s);
            const Bytes journal = testing::readBytes(s.journal());
            // A backup that holds what the file holds writes nothing, and still takes the journal's place.
            if (sameAsFile) testing::writeBytes(s.backup, testing::readBytes(s.files.playerFile));
            const Bytes wanted = testing::readBytes(s.backup);

            Tleague league(s.files.league.string());
            const RestoreOutcome restored = restoreBackup(league, s.backup, testing::withoutBackup());
            ASSERT_TRUE(restored.ok) << restored.error;
            EXPECT_EQ(restored.written == 0, sameAsFile);
            EXPECT_EQ(testing::readBytes(s.files.playerFile), wanted);
            EXPECT_FALSE(fs::exists(fs::symlink_status(s.journal())));
            ASSERT_TRUE(restored.journalSetAside);
            EXPECT_EQ(restored.journalSetAside->filename(), "LEAGUE.PYR.journal.set-aside");
            EXPECT_EQ(testing::readBytes(*restored.journalSetAside), journal) << "kept byte for byte";
            EXPECT_EQ(inspectJournal(s.files.playerFile).state, JournalState::None);
        }
    }
}

TEST(RestoreOverAJournal, ARestoreThatWritesNothingGivesTheJournalItsNameBack)
{
    Interrupted s;
    const Bytes journal = testing::readBytes(s.journal());
    const Bytes file = testing::readBytes(s.files.playerFile);
    const auto names = testing::namesIn(s.files.dir.path());
    Tleague league(s.files.league.string());
    // Its first write fails and every record is put back: the file is as the restore found it.
    testing::PartialWriter failing({}, recordOffset(100, league.RecordSize()), league.RecordSize(),
                                   testing::PartialWriter::Failing::Half);
    const RestoreOutcome restored = restoreBackup(league, s.backup, testing::through(failing, Backup::Skip));
    EXPECT_FALSE(restored.ok);
    EXPECT_NE(restored.error.find("put back as it was"), std::string::npos) << restored.error;
    EXPECT_EQ(testing::readBytes(s.files.playerFile), file);
    EXPECT_EQ(testing::readBytes(s.journal()), journal) << "back under its name";
    EXPECT_FALSE(restored.journalSetAside);
    EXPECT_EQ(testing::namesIn(s.files.dir.path()), names) << "no journal left aside";
}

} // namespace
} // namespace trivane::logic
