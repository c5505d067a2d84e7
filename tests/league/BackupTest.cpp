// Backups: a backup name only ever holds a whole copy, a name already taken
// is never replaced or removed, and only our own abandoned temporary files
// are cleaned up.

#include "league/FileIO.h"
#include "league/SaveTransaction.h"
#include "league/Tleague.h"
#include "testing/LeagueFixture.h"
#include "testing/SaveTesting.h"
#include "testing/ScopedUmask.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <csignal>
#include <sys/resource.h>
#endif

namespace trivane {
namespace {

namespace fs = std::filesystem;
using testing::backupsIn;
using testing::Bytes;
using testing::namesIn;
using testing::readBytes;
using testing::writeBytes;

using LeagueFiles = testing::SmallLeagueOnDisk;

SaveResult saveOne(Tleague& league, std::uint16_t id, std::uint8_t speed, const SaveOptions& options = {})
{
    TPlayer player = league.entryOf(id)->Player;
    player.Actual[kSpeed] = speed;
    return savePlayers(league, {player}, options);
}

// Gives the local time as eight digits, a dash and six digits, the stamp the tests expect inside a
// backup's name. Those 15 characters and the terminator fit the 32-byte buffer.
std::string stampAt(std::chrono::system_clock::time_point when)
{
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
#if defined(_WIN32)
    // The two platform calls take their arguments in opposite order: here the destination comes
    // first, in localtime_r it comes last.
    localtime_s(&local, &t);
#else
    localtime_r(&t, &local);
#endif
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return stamp;
}

TEST(Backup, TakenAndDanglingNamesAreSkippedAndKept)
{
    LeagueFiles files;
    Tleague league(files.league.string());
    const Bytes foreign{'m', 'i', 'n', 'e'};
    // The save names its backup by the second it starts in, which on a busy
    // machine may be well after this one: the first two names of every second
    // of the next minute are taken.
    const auto now = std::chrono::system_clock::now();
    std::vector<fs::path> taken;
    std::vector<fs::path> dangling;
    for (int second = 0; second < 60; ++second) {
        const std::string base = "LEAGUE.PYR." + stampAt(now + std::chrono::seconds(second));
        taken.push_back(files.dir.path() / (base + ".bak"));
        writeBytes(taken.back(), foreign);
        dangling.push_back(files.dir.path() / (base + "-1.bak"));
        if (!testing::makeSymlink(files.dir.path() / "nowhere", dangling.back()))
            GTEST_SKIP() << "no symbolic links here";
    }

    const SaveResult saved = saveOne(league, 100, 44);
    ASSERT_TRUE(saved.ok()) << saved.message;
    ASSERT_TRUE(league.BackupPath().has_value());
    const std::string name = league.BackupPath()->filename().string();
    EXPECT_EQ(name.substr(name.size() - 6), "-2.bak") << name;
    EXPECT_EQ(readBytes(*league.BackupPath()), files.original);
    for (const fs::path& path : taken) EXPECT_EQ(readBytes(path), foreign) << path;
    for (const fs::path& path : dangling) {
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(path))) << path;
        EXPECT_FALSE(fs::exists(path)) << "still dangling: nothing was written through it";
    }
}

// The second league is loaded after the first has saved, so its backup must hold the first save's
// result and not the original. The two saves can fall in the same second, where the stamp alone
// cannot tell their names apart.
TEST(Backup, ASaveSoonAfterAnotherKeepsBothBackups)
{
    LeagueFiles files;
    Bytes afterFirst;
    {
        Tleague first(files.league.string());
        ASSERT_TRUE(saveOne(first, 100, 44).ok());
        afterFirst = readBytes(files.playerFile);
    }
    Tleague second(files.league.string());
    ASSERT_TRUE(saveOne(second, 101, 45).ok());
    std::vector<Bytes> contents;
    for (const fs::path& backup : backupsIn(files.dir.path())) contents.push_back(readBytes(backup));
    ASSERT_EQ(contents.size(), 2U);
    // Either order is accepted, so the test does not depend on how the backups are listed.
    EXPECT_TRUE((contents[0] == files.original && contents[1] == afterFirst) ||
                (contents[1] == files.original && contents[0] == afterFirst));
}

TEST(Backup, OnlyOurOwnAbandonedTemporaryFileIsRemoved)
{
    LeagueFiles files;
    const fs::path dir = files.dir.path();
    const Bytes user{'u', 's', 'e', 'r'};
    // The exact pattern: a leading dot, the fixed prefix, 16 lower-case hex digits and ".tmp". No
    // one holds a lock on this file, which is what marks it as abandoned.
    const fs::path ours = dir / ".trivane-backup-0123456789abcdef.tmp";
    writeBytes(ours, user);
    // Names that only look like ours, and a link of our exact pattern to a user's file.
    const char* lookalikes[] = {
        ".trivane-backup-0123456789ABCDEF.tmp", // upper-case digits
        ".trivane-backup-0123456789abcde.tmp",  // a digit short
        ".trivane-backup-0123456789abcdef.tmp~",
        "x.trivane-backup-0123456789abcdef.tmp",
        "trivane-backup-0123456789abcdef.tmp",
    };
    for (const char* name : lookalikes) writeBytes(dir / name, user);
    writeBytes(dir / "users-file", user);
    // The name matches in full, so only the check that it is a link can spare it. Both the link
    // and the file behind it must survive.
    if (!testing::makeSymlink(dir / "users-file", dir / ".trivane-backup-fedcba9876543210.tmp"))
        GTEST_SKIP() << "no symbolic links here";
    // One of our pattern that another save is still writing: it holds the lock.
    const fs::path busy = dir / ".trivane-backup-00000000000000ff.tmp";
    writeBytes(busy, user);
    std::error_code ec;
    // The holder lives until the test ends, so the lock is still held while the save below does
    // its cleaning up.
    SystemFile holder = SystemFile::open(busy, SystemFile::Access::Read, ec);
    ASSERT_EQ(holder.tryLockExclusive(ec), SystemFile::LockResult::Locked);

    Tleague league(files.league.string());
    ASSERT_TRUE(saveOne(league, 100, 44).ok());
    EXPECT_FALSE(fs::exists(ours)) << "ours, abandoned: removed";
    for (const char* name : lookalikes) EXPECT_EQ(readBytes(dir / name), user) << name;
    EXPECT_TRUE(fs::is_symlink(dir / ".trivane-backup-fedcba9876543210.tmp"));
    EXPECT_EQ(readBytes(dir / "users-file"), user);
    EXPECT_EQ(readBytes(busy), user) << "in use by another save: kept";
    // The save leaves no temporary file of its own.
    for (const std::string& name : namesIn(dir)) {
        // The lookalikes fail this filter, so of the names that pass only the locked file and the
        // link may remain; any other would be a leftover of this save.
        if (isBackupTempName(name)) {
            EXPECT_TRUE(name == busy.filename().string() || name == ".trivane-backup-fedcba9876543210.tmp") << name;
        }
    }
}

// Calls backupBeside directly, without a league, since it needs only an open source file and its
// path. The letter takes two bytes in UTF-8, so a name passed through a narrower encoding could
// come out changed.
TEST(Backup, IsNamedAfterAFileWithALatin1Letter)
{
    testing::TempDir dir;
    const fs::path file = dir.path() / fs::path(u8"A\u00d1O.PYR");
    const Bytes content{1, 2, 3, 4};
    {
        std::error_code ec;
        // The inner scope closes the new file before it is opened again for reading.
        SystemFile created = SystemFile::createNew(file, ec);
        ASSERT_TRUE(created.isOpen()) << ec.message();
        ASSERT_TRUE(created.writeAt(0, content, ec)) << ec.message();
    }
    std::error_code ec;
    SystemFile source = SystemFile::open(file, SystemFile::Access::Read, ec);
    const auto backup = backupBeside(source, file, ec);
    ASSERT_TRUE(backup.has_value()) << ec.message();
    EXPECT_EQ(backup->parent_path(), dir.path());
    // The name is compared as UTF-8, because a plain string would depend on the platform's narrow
    // encoding.
    const std::u8string name = backup->filename().u8string();
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(name.rfind(u8"A\u00d1O.PYR.", 0), 0U) << backup->filename();
    EXPECT_TRUE(name.ends_with(u8".bak")) << backup->filename();
    EXPECT_EQ(readBytes(*backup), content);
}

TEST(Backup, TemporaryNamePatternIsExact)
{
    EXPECT_TRUE(isBackupTempName(".trivane-backup-0123456789abcdef.tmp"));
    // In turn: a digit that is not hexadecimal, a cut suffix, no leading dot, 17 digits, no
    // digits, and an empty name.
    for (const char* name : {".trivane-backup-0123456789abcdeg.tmp", ".trivane-backup-0123456789abcdef.tm",
                             "trivane-backup-0123456789abcdef.tmp", ".trivane-backup-0123456789abcdef0.tmp",
                             ".trivane-backup-.tmp", ""})
        EXPECT_FALSE(isBackupTempName(name)) << name;
}

// A copy that cannot be finished (the file-size limit stops it halfway, as a
// full disk would) leaves no file under a backup name, no temporary file,
// and says why.
TEST(Backup, AFailedCopyLeavesNothingAndSaysWhy)
{
#if defined(_WIN32)
    GTEST_SKIP() << "needs a per-process file-size limit (setrlimit)";
#else
    LeagueFiles files;
    const auto before = namesIn(files.dir.path());
    EXPECT_EXIT(
        {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            limit.rlim_cur = limit.rlim_max = files.original.size() / 2;
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) std::_Exit(2);
            Tleague league(files.league.string());
            const SaveResult saved = saveOne(league, 100, 44);
            const bool refused = saved.status == WriteStatus::BackupFailed && saved.written == 0 &&
                                 saved.message.find("File too large") != std::string::npos;
            if (!refused) std::fprintf(stderr, "%s\n", saved.message.c_str());
            const bool untouched = readBytes(files.playerFile) == files.original &&
                                   namesIn(files.dir.path()) == before && !league.BackupPath();
            std::_Exit(refused && untouched ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
#endif
}

#if !defined(_WIN32)
// The copies a save makes of the player file's bytes (its backup, its
// journal, each written under a temporary name first and renamed) are no
// wider than the player file, and a umask narrows or widens none of them.
// The journal is kept here by a flush that fails after the records went out.
TEST(Backup, TheBackupAndTheJournalHaveThePlayerFilesPermissionBits)
{
    for (const mode_t bits : {mode_t{0600}, mode_t{0640}}) {
        for (const mode_t mask : {mode_t{0}, mode_t{077}}) {
            for (const bool backup : {true, false}) {
                SCOPED_TRACE("bits " + std::to_string(bits) + ", umask " + std::to_string(mask) +
                             (backup ? ", with a backup" : ", without a backup"));
                LeagueFiles files;
                fs::permissions(files.playerFile, static_cast<fs::perms>(bits));
                const testing::ScopedUmask umask(mask);
                Tleague league(files.league.string());
                testing::FlushFailingWriter failing(1);
                const SaveResult saved =
                    saveOne(league, 100, 44, testing::through(failing, backup ? Backup::Make : Backup::Skip));
                ASSERT_EQ(saved.status, WriteStatus::WriteFailed) << saved.message;
                ASSERT_TRUE(saved.journal.has_value()) << "the journal is kept";
                EXPECT_EQ(testing::permissionBits(*saved.journal), static_cast<int>(bits));
                const auto backups = backupsIn(files.dir.path());
                ASSERT_EQ(backups.size(), backup ? 1U : 0U);
                if (backup) {
                    EXPECT_EQ(testing::permissionBits(backups.front()), static_cast<int>(bits));
                }
                // Each was renamed from its temporary name: none is left.
                for (const std::string& name : namesIn(files.dir.path()))
                    EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
            }
        }
    }
}
#endif

} // namespace
} // namespace trivane
