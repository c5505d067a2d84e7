// Files that are not what they seem: a FIFO, a device or a folder in the
// place of each of the league's files, and a player file of 4 GB with holes.
// The tool answers at once and never reads more than the formats address.

#include "tests/cli/CliRunner.h"
#include "tests/stress/StressLeague.h"
#include "testing/LeagueFixture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace trivane::stress {
namespace {

namespace fs = std::filesystem;
using cli::test::CliOptions;
using cli::test::CliProcess;
using cli::test::CliResult;
using testing::Bytes;

// Swaps one file of a small league for something that is not a regular file, or stretches the
// player file to 4 GiB, then runs the command-line tool as a child process and checks its status,
// its output and the folder it leaves. Runs go through runWithin, so a tool that blocks costs a
// failed check after these 10 seconds and not a hung suite. Each case builds its league in its own
// temporary folder, so none sees what another left.
constexpr auto kTimeout = std::chrono::seconds(10);

// A timeout records a failure and still returns the killed run's result, so the caller's checks go
// on. ADD_FAILURE fits here because FAIL returns without a value, which this return type does not
// allow.
CliResult runWithin(const std::vector<std::string>& args, const CliOptions& options = {})
{
    CliProcess run(args, options);
    const auto result = run.waitFor(std::chrono::duration_cast<std::chrono::milliseconds>(kTimeout));
    if (result) return *result;
    ADD_FAILURE() << "still running after " << kTimeout.count() << " s: killed";
    return run.kill();
}

enum class Kind { Fifo, Zero, Null, Folder };
const char* kindName(Kind kind)
{
    switch (kind) {
    case Kind::Fifo: return "a FIFO";
    case Kind::Zero: return "/dev/zero";
    case Kind::Null: return "/dev/null";
    case Kind::Folder: return "a folder";
    }
    return "";
}

// Puts `kind` where `file` was.
void replaceWith(const fs::path& file, Kind kind)
{
    // The name must be free first: mkfifo and create_symlink both fail on a path that exists.
    fs::remove(file);
    switch (kind) {
    case Kind::Fifo:
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
        break;
    case Kind::Zero:
        // A link needs no special rights, unlike making a device node. Reading /dev/zero never
        // reaches an end, while /dev/null ends at once.
        fs::create_symlink("/dev/zero", file);
        break;
    case Kind::Null:
        fs::create_symlink("/dev/null", file);
        break;
    case Kind::Folder:
        fs::create_directory(file);
        break;
    }
}

TEST(SpecialFiles, EachOfTheLeaguesFilesAsAFifoDeviceOrFolderGetsAnAnswerAtOnce)
{
    for (const char* extension : {".LGE", ".PYR", ".PYF", ".PYC"}) {
        for (const Kind kind : {Kind::Fifo, Kind::Zero, Kind::Null, Kind::Folder}) {
            const std::string what = std::string(kindName(kind)) + " as LEAGUE" + extension;
            SCOPED_TRACE(what);
            testing::TempDir dir;
            const fs::path lge = testing::makeSmallLeague(2, 2, true, true).writeTo(dir.path());
            fs::path pyr = lge;
            pyr.replace_extension(".PYR");
            const Bytes original = testing::readBytes(pyr);
            fs::path file = lge;
            // For ".LGE" this gives lge itself, so the file named on the command line is the one
            // replaced.
            file.replace_extension(extension);
            replaceWith(file, kind);

            const std::vector<std::vector<std::string>> commands{
                {"info", lge.string()},
                {"respread", lge.string(), "--group", "10", "--players", "starters,free-agents,college", "--rating",
                 "SP", "--min", "30", "--max", "90", "--curve", "bell"},
            };
            // The quote closes the path in the message: a folder as the player file must give
            // LEAGUE.PYR" is a folder.
            const std::string named = "LEAGUE" + std::string(extension) + "\" is ";
            const std::string why = kind == Kind::Folder ? "a folder." : "not a regular file";
            for (const auto& command : commands) {
                const CliResult run = runWithin(command);
                // At once: the bound is for a loaded machine, a hang is caught by the timeout.
                EXPECT_LT(run.took, std::chrono::seconds(2)) << command.front();
                EXPECT_EQ(run.status, 1) << command.front() << ": " << run.err;
                EXPECT_EQ(run.out, "") << command.front();
                const std::vector<std::string> lines = run.errLines();
                ASSERT_EQ(lines.size(), 1U) << command.front() << ": " << run.err;
                EXPECT_EQ(lines[0].rfind("trivane-cli: Cannot open the league: ", 0), 0U) << lines[0];
                EXPECT_NE(lines[0].find(named + why), std::string::npos) << lines[0];
            }
            // With .PYR replaced there are no records to compare, and reading a FIFO or /dev/zero
            // back would block or never end.
            if (std::string(extension) != ".PYR") {
                EXPECT_TRUE(testing::readBytes(pyr) == original) << "the respread wrote nothing";
            }
            for (const auto& entry : fs::directory_iterator(dir.path()))
                EXPECT_NE(entry.path().extension(), ".bak") << entry.path();
        }
    }
}

TEST(SpecialFiles, AFourGigabytePlayerFileOpensUnderAMemoryLimitWithoutBeingReadWhole)
{
    if (kSanitized) GTEST_SKIP() << "the sanitizers reserve more address space than the limit allows";
    testing::TempDir dir;
    const testing::LeagueFixture fx = testing::makeSmallLeague(2, 2, true, true);
    const fs::path lge = fx.writeTo(dir.path());
    fs::path pyr = lge;
    pyr.replace_extension(".PYR");
    // Widened before the shift, as 4 << 30 is 4,294,967,296, too big for a 32-bit int.
    constexpr std::uintmax_t kFourGiB = std::uintmax_t{4} << 30;
    fs::resize_file(pyr, kFourGiB); // a hole after the records: no disk space used
    ASSERT_EQ(fs::file_size(pyr), kFourGiB);

    CliOptions limited;
    // 512 MiB, an eighth of the file, so reading or mapping it whole cannot succeed.
    limited.addressSpaceLimit = 512ULL << 20;
    const CliResult info = runWithin({"info", lge.string()}, limited);
    ASSERT_EQ(info.status, 0) << info.err;
    // The formats address ids up to 65,535: 65,436 records after the header.
    EXPECT_EQ(info.json()["player_count"], testing::kMaxPlayers);
    EXPECT_NE(info.err.find("note: "), std::string::npos) << info.err;
    EXPECT_NE(info.err.find("LEAGUE.PYR"), std::string::npos) << info.err;
    // The address limit bounds what is reserved; this bounds what is resident, at 262,144 KiB.
    EXPECT_LT(info.peakResidentKiB, 256L * 1024) << "KiB in use at the peak";
}

} // namespace
} // namespace trivane::stress
