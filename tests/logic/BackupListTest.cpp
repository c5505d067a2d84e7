/*
 * Checks how backups of a player file are recognized, compared and listed. A file name is tested
 * first, then what kind of file it is, and then its bytes are held against the current player
 * file, giving either a count of differing records or a text saying why it does not fit. The
 * byte-level cases work on images built in memory from a test league, while the listing cases
 * write such images into a temporary folder. An empty misfit text means that the backup fits.
 */
#include "logic/BackupList.h"

#include "testing/LeagueFixture.h"
#include "testing/TempDir.h"
#include "testing/TestLeagues.h"

#include <gtest/gtest.h>

#include <fstream>
#if !defined(_WIN32)
#include <sys/stat.h>
#endif

namespace trivane::logic {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;

// Binary mode keeps Windows from expanding 0x0A bytes into two, which would change sizes and
// offsets. The stream is closed on return, so the bytes can be read back at once.
void writeFile(const fs::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The accepted form is the player file's exact name, a dot, eight digits, a hyphen, six digits, an
// optional hyphen with a number, and ".bak". Letter case counts in both the name and the ending,
// and nothing may follow.
TEST(BackupNames, OnlyThePlayerFilesOwnStampedNames)
{
    const std::vector<std::pair<std::string, bool>> cases{
        {"LEAGUE.PYR.20261222-085424.bak", true},
        {"LEAGUE.PYR.20261222-085424-2.bak", true},
        {"LEAGUE.PYR.20261222-085424-12.bak", true},
        {"league.PYR.20261222-085424.bak", false}, // another file's name
        {"LEAGUE.PYR.bak", false},
        {"LEAGUE.PYR.20261222-08542.bak", false},
        {"LEAGUE.PYR.20261222_085424.bak", false},
        {"LEAGUE.PYR.20261222-085424-.bak", false},
        {"LEAGUE.PYR.20261222-085424-x.bak", false},
        {"LEAGUE.PYR.20261222-085424.bak.tmp", false},
        {"LEAGUE.PYR.20261222-085424.BAK", false},
        {"OTHER.PYR.20261222-085424.bak", false},
        {"LEAGUE.PYRX20261222-085424.bak", false},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(isBackupName(name, "LEAGUE.PYR"), expected) << name;
}

// `fx` must stay the first member, because the initializers of the other two call it.
struct PlayerFileBytes {
    testing::LeagueFixture fx = testing::linemenLeague();
    Bytes current = fx.playerFileBytes();
    std::size_t recordSize = fx.recordSize();

    // The current file with one byte of player `id`'s record changed.
    Bytes withRecordChanged(Bytes bytes, std::uint16_t id, std::size_t byte = 42) const
    {
        // XOR with a nonzero value changes the byte whatever it held. Changing the same byte twice
        // would restore it, so tests that stack changes use different records or bytes. The work
        // is done on a by-value copy, which leaves `current` intact.
        bytes[fx.recordOffset(id) + byte] ^= 0x5A;
        return bytes;
    }
};

TEST(BackupFit, OnlyACopyOfThisPlayerFileFits)
{
    const PlayerFileBytes f;
    Bytes shorter = f.current;
    // Removes exactly one record, so the length is still a whole number of records and only the
    // comparison with the current size can reject it.
    shorter.resize(shorter.size() - f.recordSize);
    Bytes ragged = f.current;
    ragged.push_back(0);
    Bytes header = f.current;
    header[3] ^= 1;
    testing::LeagueFixture shortRecords = testing::linemenLeague(1); // 51-byte records
    Bytes otherLength = shortRecords.playerFileBytes();
    // Integer division rounds down, so the length becomes a multiple of 51 no larger than the
    // current file: 1000 would give 19 * 51 = 969.
    otherLength.resize(f.current.size() / 51 * 51);
    // Byte 0 belongs to the record's id, so this counts as a different player, not a changed
    // rating. Ids start at 99 here, which makes id 150 record 150 - 99 = 51, the number expected
    // in the message.
    const Bytes otherIds = f.withRecordChanged(f.current, 150, 0);

    struct Case {
        const char* what;
        Bytes backup;
        std::string fragment; // empty: it fits
    };
    const std::vector<Case> cases{
        {"a copy", f.current, ""},
        {"changed ratings", f.withRecordChanged(f.withRecordChanged(f.current, 100), 130, 20), ""},
        {"one record fewer", shorter, "holds " + std::to_string(shorter.size()) + " bytes"},
        {"a byte more", ragged, "60-byte player records"},
        {"another header", header, "header"},
        {"51-byte records", otherLength, "60-byte player records"},
        {"another player's id", otherIds, "record 51"},
    };
    for (const Case& c : cases) {
        const std::string misfit = backupMisfit(f.current, c.backup, f.recordSize);
        // An empty fragment needs its own comparison, because searching for an empty string
        // succeeds in any text and would hide a misfit.
        if (c.fragment.empty())
            EXPECT_EQ(misfit, "") << c.what;
        else
            EXPECT_NE(misfit.find(c.fragment), std::string::npos) << c.what << ": " << misfit;
    }
    EXPECT_EQ(differingRecords(f.current, f.current, f.recordSize), 0);
    EXPECT_EQ(differingRecords(f.current, f.withRecordChanged(f.withRecordChanged(f.current, 100), 130, 20),
                               f.recordSize),
              2);
    // Two changes in one record are one differing record; the last record counts too.
    const std::uint16_t last = static_cast<std::uint16_t>(99 + f.current.size() / f.recordSize - 1);
    // The last id is 99 plus the number of records minus 1. Byte 59 is the final byte of a 60-byte
    // record and so of the whole file, which catches a loop that stops too early.
    EXPECT_EQ(differingRecords(f.current, f.withRecordChanged(f.withRecordChanged(f.current, last, 2), last, 59),
                               f.recordSize),
              1);
}

TEST(BackupList, NewestFirstWithTheirDifferencesAndMisfits)
{
    const PlayerFileBytes f;
    testing::TempDir dir;
    const fs::path pyr = dir.path() / "LEAGUE.PYR";
    writeFile(pyr, f.current);
    writeFile(dir.path() / "LEAGUE.PYR.20261222-085424.bak", f.withRecordChanged(f.current, 100));
    writeFile(dir.path() / "LEAGUE.PYR.20261222-085424-2.bak", f.current);
    // The suffix 10 must rank as newer than 2. Compared as text, "10" would come before "2" and
    // the expected order would break.
    writeFile(dir.path() / "LEAGUE.PYR.20261222-085424-10.bak",
              f.withRecordChanged(f.withRecordChanged(f.current, 101), 102));
    writeFile(dir.path() / "LEAGUE.PYR.20251231-235959.bak", Bytes(f.current.begin(), f.current.end() - 60));
    writeFile(dir.path() / "LEAGUE.PYR.20270101-000000.bak", f.withRecordChanged(f.current, 103, 0));
    // Not backups of this file, or nothing to read.
    writeFile(dir.path() / "LEAGUE.PYR.bak", f.current);
    writeFile(dir.path() / "OTHER.PYR.20261222-085424.bak", f.current);
    fs::create_directory(dir.path() / "LEAGUE.PYR.20261222-090000.bak");
#if !defined(_WIN32)
    // The name matches the backup pattern, so only the file type can exclude it. Opening a FIFO
    // for plain reading waits for a writer and would hang the listing.
    ASSERT_EQ(mkfifo((dir.path() / "LEAGUE.PYR.20261222-090001.bak").c_str(), 0600), 0);
#endif

    const std::vector<BackupInfo> backups = listBackups(pyr, f.current, f.recordSize);
    std::vector<std::string> names;
    for (const BackupInfo& b : backups) names.push_back(b.path.filename().string());
    EXPECT_EQ(names, (std::vector<std::string>{"LEAGUE.PYR.20270101-000000.bak", "LEAGUE.PYR.20261222-085424-10.bak",
                                               "LEAGUE.PYR.20261222-085424-2.bak", "LEAGUE.PYR.20261222-085424.bak",
                                               "LEAGUE.PYR.20251231-235959.bak"}));
    // Stops the test before the indexed checks below could run past the end of a shorter list.
    ASSERT_EQ(backups.size(), 5U);
    // The time comes from the stamp in the name. All these files were written moments ago, so
    // their modification times could not give it.
    EXPECT_EQ(backups[0].time, "2027-01-01 00:00:00");
    // A backup that does not fit has no count at all, which keeps it apart from a fitting one with
    // 0 differences. It is listed all the same, with its reason.
    EXPECT_EQ(backups[0].differingRecords, std::nullopt);
    EXPECT_NE(backups[0].misfit.find("another player"), std::string::npos) << backups[0].misfit;
    EXPECT_EQ(backups[1].differingRecords, 2);
    EXPECT_EQ(backups[1].time, "2026-12-22 08:54:24");
    EXPECT_EQ(backups[2].differingRecords, 0);
    EXPECT_EQ(backups[3].differingRecords, 1);
    EXPECT_EQ(backups[3].misfit, "");
    EXPECT_EQ(backups[3].size, f.current.size());
    EXPECT_EQ(backups[4].size, f.current.size() - 60);
    EXPECT_EQ(backups[4].differingRecords, std::nullopt);
    EXPECT_NE(backups[4].misfit.find("not a copy"), std::string::npos) << backups[4].misfit;

    EXPECT_TRUE(listBackups(dir.path() / "NONE.PYR", f.current, f.recordSize).empty());
}

TEST(BackupList, LinksAndThePlayerFileItselfAreNoBackups)
{
#if defined(_WIN32)
    GTEST_SKIP() << "symbolic links need a privilege on Windows that tests do not have";
#else
    const PlayerFileBytes f;
    testing::TempDir dir;
    const fs::path pyr = dir.path() / "LEAGUE.PYR";
    writeFile(pyr, f.current);
    const fs::path real = dir.path() / "LEAGUE.PYR.20261222-085424.bak";
    writeFile(real, f.withRecordChanged(f.current, 100));
    const fs::path toBackup = dir.path() / "LEAGUE.PYR.20261222-090000.bak";
    const fs::path toPlayerFile = dir.path() / "LEAGUE.PYR.20261222-090001.bak";
    const fs::path dangling = dir.path() / "LEAGUE.PYR.20261222-090002.bak";
    const fs::path hardLink = dir.path() / "LEAGUE.PYR.20261222-090003.bak";
    // A relative target is resolved from the link's own folder, so the bare file name is enough.
    fs::create_symlink(real.filename(), toBackup);
    fs::create_symlink(pyr, toPlayerFile);
    fs::create_symlink("gone.bak", dangling);
    // A hard link is a regular file with the player file's own bytes, so neither its type nor its
    // content gives it away. It has to be recognized by being the same file on disk.
    fs::create_hard_link(pyr, hardLink);

    const std::vector<BackupInfo> backups = listBackups(pyr, f.current, f.recordSize);
    // Five names in the folder match the pattern, but the three symbolic links and the hard link
    // drop out.
    ASSERT_EQ(backups.size(), 1U);
    EXPECT_EQ(backups[0].path, real);
    EXPECT_EQ(backups[0].differingRecords, 1);

    const std::vector<std::pair<fs::path, std::string>> cases{
        {real, ""},
        {dir.path() / "none.bak", ""}, // the read names what is missing
        {toBackup, "symbolic link"},
        {toPlayerFile, "symbolic link"},
        {dangling, "symbolic link"},
        {hardLink, "the player file itself"},
        {pyr, "the player file itself"},
        {dir.path(), "not a regular file"},
    };
    for (const auto& [path, fragment] : cases) {
        // The link to the player file must be reported as a symbolic link, so the link check has
        // to come before any comparison that follows links.
        const std::string misfit = backupFileMisfit(path, pyr);
        if (fragment.empty())
            EXPECT_EQ(misfit, "") << path;
        else
            EXPECT_NE(misfit.find(fragment), std::string::npos) << path << ": " << misfit;
    }
#endif
}

} // namespace
} // namespace trivane::logic
