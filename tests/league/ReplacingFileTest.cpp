// A file written for the user (an exported sheet) reaches its name whole or
// not at all: the name holds what was there until the commit, a write given
// up leaves no temporary file, and the file is no wider than the one whose
// data it holds.

#include "league/ReplacingFile.h"

#include "testing/LeagueFixture.h"
#include "testing/SaveTesting.h"
#include "testing/ScopedUmask.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace trivane {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;
using testing::namesIn;
using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;

// Each test builds a temporary folder with a LEAGUE.PYR, whose path goes to ReplacingFile along
// with the target, then takes the object through good, write and commit, or stops partway. The
// results are read back from the disk: the target's bytes, the folder's full listing and, off
// Windows, the permission bits. The inner blocks matter, because the object's destructor has to
// run before the listing can show that no temporary file remains.
const Bytes kSheet = {'i', 'd', ',', 'n', 'a', 'm', 'e', '\n', '1', '0', '0', ',', 0xE9, '\n'};
const Bytes kBefore = {'o', 'l', 'd'};

TEST(ReplacingFile, TheNameHoldsTheOldFileUntilTheCommitAndTheNewOneAfter)
{
    for (const bool existed : {false, true}) {
        SCOPED_TRACE(existed ? "over a file" : "a new name");
        TempDir dir;
        const fs::path like = dir.path() / "LEAGUE.PYR";
        writeBytes(like, kBefore);
        const fs::path target = dir.path() / "LEAGUE.csv";
        if (existed) writeBytes(target, kBefore);
        {
            ReplacingFile file(target, like);
            ASSERT_TRUE(file.good()) << file.error().message();
            // A rename replaces a name in one step only within one file system, so the temporary
            // file has to be in the target's own folder.
            EXPECT_EQ(file.tempPath().parent_path(), dir.path());
            // The 14 bytes go out as 5 and then 9, split inside "name", so the final comparison
            // also shows that successive writes append in order.
            EXPECT_TRUE(file.write(std::span(kSheet).first(5)));
            EXPECT_TRUE(file.write(std::span(kSheet).subspan(5)));
            EXPECT_EQ(fs::exists(target), existed);
            if (existed) {
                EXPECT_EQ(readBytes(target), kBefore);
            }
            ASSERT_TRUE(file.commit()) << file.error().message();
        }
        EXPECT_EQ(readBytes(target), kSheet);
        EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"LEAGUE.PYR", "LEAGUE.csv"}));
    }
}

TEST(ReplacingFile, AWriteGivenUpOrThatCannotFinishLeavesTheNameAsItWas)
{
    TempDir dir;
    const fs::path like = dir.path() / "LEAGUE.PYR";
    writeBytes(like, kBefore);
    const fs::path target = dir.path() / "LEAGUE.csv";
    writeBytes(target, kBefore);
    {
        ReplacingFile file(target, like);
        ASSERT_TRUE(file.good());
        EXPECT_TRUE(file.write(kSheet));
    } // given up: no commit
    EXPECT_EQ(readBytes(target), kBefore);
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"LEAGUE.PYR", "LEAGUE.csv"}));

    // A folder under the name: the rename fails, and says why.
    const fs::path folder = dir.path() / "folder.csv";
    fs::create_directory(folder);
    // The entry inside keeps the folder from being empty, and its survival shows below that the
    // failed commit did not clear the folder away.
    fs::create_directory(folder / "inside");
    {
        ReplacingFile file(folder, like);
        ASSERT_TRUE(file.good());
        EXPECT_TRUE(file.write(kSheet));
        EXPECT_FALSE(file.commit());
        EXPECT_TRUE(file.error());
        EXPECT_FALSE(file.write(kSheet)) << "nothing more after a failure";
    }
    EXPECT_TRUE(fs::is_directory(folder / "inside"));

    // A folder that is not there: no file is made, and the reason is kept.
    ReplacingFile nowhere(dir.path() / "missing" / "LEAGUE.csv", like);
    EXPECT_FALSE(nowhere.good());
    EXPECT_TRUE(nowhere.error());
    EXPECT_FALSE(nowhere.write(kSheet));
    EXPECT_FALSE(nowhere.commit());
    // Besides leftovers of both failures, this shows that the absent folder "missing" was not
    // created to make room for the file.
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"LEAGUE.PYR", "LEAGUE.csv", "folder.csv"}));
}

#if !defined(_WIN32)
TEST(ReplacingFile, TheFileHasThePermissionBitsOfTheFileItCopiesFrom)
{
    for (const mode_t bits : {mode_t{0600}, mode_t{0640}}) {
        for (const bool existed : {false, true}) {
            // The bits are printed in decimal: 0600 shows as 384 and 0640 as 416.
            SCOPED_TRACE("bits " + std::to_string(bits) + (existed ? ", over a file open to all" : ", a new name"));
            TempDir dir;
            const fs::path like = dir.path() / "LEAGUE.PYR";
            writeBytes(like, kBefore);
            fs::permissions(like, static_cast<fs::perms>(bits));
            const fs::path target = dir.path() / "LEAGUE.csv";
            if (existed) {
                writeBytes(target, kBefore);
                // Wider than either source mode, so bits taken from the old target instead of
                // LEAGUE.PYR would show.
                fs::permissions(target, static_cast<fs::perms>(0666));
            }
            // With no mask in force when the temporary file is created, a narrow result cannot
            // come from the process's umask.
            const testing::ScopedUmask umask(0);
            ReplacingFile file(target, like);
            ASSERT_TRUE(file.good());
            // Checked before the first write: the data must not sit in a wider file even briefly.
            EXPECT_EQ(testing::permissionBits(file.tempPath()), static_cast<int>(bits));
            ASSERT_TRUE(file.write(kSheet) && file.commit());
            EXPECT_EQ(testing::permissionBits(target), static_cast<int>(bits));
        }
    }
}
#endif

} // namespace
} // namespace trivane
