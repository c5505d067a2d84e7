// Files that are not what they seem: a FIFO, a device or a folder in the
// place of each of the league's files, and a player file of 4 GB with holes.
// The tool answers without waiting on any of them (a FIFO's bytes are never
// read) and never reads more than the formats address.

#include "tests/cli/CliRunner.h"
#include "tests/stress/StressLeague.h"
#include "testing/LeagueFixture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace trivane::stress {
namespace {

namespace fs = std::filesystem;
using cli::test::CliOptions;
using cli::test::CliProcess;
using cli::test::CliResult;
using testing::Bytes;

// A hang lasts for ever: this is only how long a run may take before the
// test calls it one, far beyond what a loaded machine makes of an answer.
constexpr auto kTimeout = std::chrono::seconds(30);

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

// A FIFO with bytes waiting in it: nobody else writes, so a tool that
// waited for a writer would never answer.
enum class Kind { Fifo, FifoWithBytes, Zero, Null, Folder };
const char* kindName(Kind kind)
{
    switch (kind) {
    case Kind::Fifo: return "a FIFO";
    case Kind::FifoWithBytes: return "a FIFO with bytes waiting";
    case Kind::Zero: return "/dev/zero";
    case Kind::Null: return "/dev/null";
    case Kind::Folder: return "a folder";
    }
    return "";
}

// Puts `kind` where `file` was.
void replaceWith(const fs::path& file, Kind kind)
{
    fs::remove(file);
    switch (kind) {
    case Kind::Fifo:
    case Kind::FifoWithBytes:
        ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
        break;
    case Kind::Zero:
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

// The writer's end of a FIFO, held open with bytes waiting in it: a program
// that reads the FIFO takes them, and then waits for more for ever, as this
// writer is still there.
class WaitingBytes {
public:
    explicit WaitingBytes(const fs::path& fifo) : m_fd(::open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC))
    {
        if (m_fd >= 0 && ::write(m_fd, kBytes.data(), kBytes.size()) != static_cast<ssize_t>(kBytes.size())) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~WaitingBytes()
    {
        if (m_fd >= 0) ::close(m_fd);
    }
    WaitingBytes(const WaitingBytes&) = delete;
    WaitingBytes& operator=(const WaitingBytes&) = delete;

    bool ready() const noexcept { return m_fd >= 0; }
    // How many bytes are still in the FIFO; size() as long as nobody read it.
    int left() const
    {
        int count = -1;
        return m_fd >= 0 && ::ioctl(m_fd, FIONREAD, &count) == 0 ? count : -1;
    }
    static int size() noexcept { return static_cast<int>(kBytes.size()); }

private:
    static constexpr std::string_view kBytes = "bytes nobody may read";
    int m_fd;
};

TEST(SpecialFiles, EachOfTheLeaguesFilesAsAFifoDeviceOrFolderGetsAnAnswerAtOnce)
{
    for (const char* extension : {".LGE", ".PYR", ".PYF", ".PYC"}) {
        for (const Kind kind : {Kind::Fifo, Kind::FifoWithBytes, Kind::Zero, Kind::Null, Kind::Folder}) {
            const std::string what = std::string(kindName(kind)) + " as LEAGUE" + extension;
            SCOPED_TRACE(what);
            testing::TempDir dir;
            const fs::path lge = testing::makeSmallLeague(2, 2, true, true).writeTo(dir.path());
            fs::path pyr = lge;
            pyr.replace_extension(".PYR");
            const Bytes original = testing::readBytes(pyr);
            fs::path file = lge;
            file.replace_extension(extension);
            replaceWith(file, kind);
            std::optional<WaitingBytes> waiting;
            if (kind == Kind::FifoWithBytes) {
                waiting.emplace(file);
                ASSERT_TRUE(waiting->ready()) << "cannot write into " << file;
            }

            const std::vector<std::vector<std::string>> commands{
                {"info", lge.string()},
                {"respread", lge.string(), "--group", "10", "--players", "starters,free-agents,college", "--rating",
                 "SP", "--min", "30", "--max", "90", "--curve", "bell"},
            };
            const std::string named = "LEAGUE" + std::string(extension) + "\" is ";
            const std::string why = kind == Kind::Folder ? "a folder." : "not a regular file";
            for (const auto& command : commands) {
                // At once: a run that waits on the file never ends, and runWithin fails it.
                const CliResult run = runWithin(command);
                EXPECT_EQ(run.status, 1) << command.front() << ": " << run.err;
                EXPECT_EQ(run.out, "") << command.front();
                const std::vector<std::string> lines = run.errLines();
                ASSERT_EQ(lines.size(), 1U) << command.front() << ": " << run.err;
                EXPECT_EQ(lines[0].rfind("trivane-cli: Cannot open the league: ", 0), 0U) << lines[0];
                EXPECT_NE(lines[0].find(named + why), std::string::npos) << lines[0];
            }
            if (waiting) {
                EXPECT_EQ(waiting->left(), WaitingBytes::size()) << "the tool read the FIFO";
            }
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
