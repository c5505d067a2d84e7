// The league's files are read as what they are: regular files, of at most
// the size their formats can address. Anything else is refused at once, and
// a larger file is read only as far as that bound, with a note saying so.

#include "league/LeagueError.h"
#include "league/Sanitizers.h"
#include "league/Tleague.h"
#include "testing/LeagueFixture.h"
#include "testing/SaveTesting.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#if !defined(_WIN32)
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace trivane {
namespace {

namespace fs = std::filesystem;

using LeagueFiles = testing::SmallLeagueOnDisk;

// The match is exact and case-sensitive, and an empty `part` counts as found in every text.
bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

#if !defined(_WIN32)
// Runs `check` in a child that an alarm ends if it ever waits on a file.
template <class Check>
void expectPromptly(Check check)
{
    // The verdict leaves the child only as its exit code, 0 when `check` returns true, because a
    // gtest failure recorded in the child never reaches the parent. So `check` returns a bool and
    // prints its reasons to stderr. A child still waiting after 10 seconds is killed by SIGALRM,
    // which is not an exit with code 0 and so fails the test.
    EXPECT_EXIT(
        {
            ::alarm(10);
            std::_Exit(check() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
#endif

TEST(SpecialFiles, EachFileOfTheLeagueMustBeARegularFile)
{
#if defined(_WIN32)
    GTEST_SKIP() << "needs FIFOs, /dev/zero and fork";
#else
    // `make` puts something else at the path, `says` is the wording the refusal must use.
    // ASSERT_EQ works inside a lambda only because `make` returns void.
    const struct {
        const char* kind;
        const char* says;
        std::function<void(const fs::path&)> make;
    } kinds[] = {
        {"FIFO", "not a regular file", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        {"device", "not a regular file", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        {"folder", "is a folder", [](const fs::path& p) { fs::create_directory(p); }},
    };
    // `role` is what the message must call the file, so that an error naming the wrong one of the
    // four is caught.
    const struct {
        const char* file;
        const char* role;
    } files[] = {{"LEAGUE.LGE", "league file"}, {"LEAGUE.PYR", "player file"},
                 {"LEAGUE.PYF", "free-agent list"}, {"LEAGUE.PYC", "college list"}};
    for (const auto& kind : kinds) {
        for (const auto& file : files) {
            SCOPED_TRACE(std::string(kind.kind) + " as " + file.file);
            // A fresh league for every pair, so that the one replaced file is the only thing wrong
            // with it.
            LeagueFiles league;
            const fs::path path = league.dir.path() / file.file;
            // The name has to be free first: mkfifo, the symlink and the folder cannot be created
            // over an existing file.
            fs::remove(path);
            kind.make(path);
            // Opening a FIFO for reading blocks until a writer comes, and /dev/zero never reaches
            // an end, so a plain read of either would hang here.
            expectPromptly([&] {
                try {
                    const Tleague opened(league.league.string());
                    std::fputs("the league opened\n", stderr);
                    return false;
                } catch (const LeagueError& error) {
                    const std::string message = error.what();
                    // The message must give the full path, the file's role and the reason; any one
                    // missing fails the case.
                    const bool told = contains(message, path.string()) && contains(message, file.role) &&
                                      contains(message, kind.says);
                    if (!told) std::fprintf(stderr, "%s\n", error.what());
                    return told;
                }
            });
        }
    }
#endif
}

TEST(SpecialFiles, AFileReplacedAfterTheLoadIsNeverWaitedOn)
{
#if defined(_WIN32)
    GTEST_SKIP() << "needs FIFOs and fork";
#else
    LeagueFiles files;
    const fs::path playerFile = files.dir.path() / "LEAGUE.PYR";
    const fs::path freeAgents = files.dir.path() / "LEAGUE.PYF";
    expectPromptly([&] {
        // The league loads while its files are still regular, so only what it opens afterwards
        // meets the FIFOs.
        Tleague league(files.league.string());
        fs::remove(playerFile);
        fs::remove(freeAgents);
        if (::mkfifo(playerFile.c_str(), 0644) != 0 || ::mkfifo(freeAgents.c_str(), 0644) != 0) return false;
        TPlayer player = league.entryOf(100)->Player;
        player.Actual[kSpeed] = 1;
        const SaveResult saved = league.WritePlayers(std::vector<TPlayer>{player});
        // Each read anew is refused at once, naming the file it wanted.
        const auto refused = [](const fs::path& file, const std::function<void()>& read) {
            try {
                read();
            } catch (const LeagueError& error) {
                const std::string message = error.what();
                return contains(message, file.string()) && contains(message, "not a regular file");
            }
            return false;
        };
        // The save reports its refusal as a status, while the reads throw.
        return saved.outcome.status == WriteStatus::CannotOpen &&
               refused(playerFile, [&] { (void)league.ReadPlayer(100); }) &&
               refused(playerFile, [&] { (void)league.OpenReader(); }) &&
               refused(playerFile, [&] { (void)league.OpenReader(std::vector<std::uint16_t>{100}); }) &&
               refused(freeAgents, [&] { (void)league.HasFreeAgents(); }) &&
               refused(freeAgents, [&] { (void)league.FreeAgentIds(); });
    });
#endif
}

// AddressSanitizer reserves far more address space than the limit below leaves.
#if !defined(TRIVANE_ADDRESS_SANITIZER)
// A 4 GB player file, almost all of it a hole, under a 1 GB address-space
// limit: the league reads the records ids can address and notes the rest.
TEST(LargeFiles, APlayerFileLargerThanIdsCanAddressIsReadOnlyAsFarAsThey)
{
#if defined(_WIN32)
    GTEST_SKIP() << "needs an address-space limit (setrlimit) and fork";
#else
    LeagueFiles files;
    const fs::path playerFile = files.dir.path() / "LEAGUE.PYR";
    // Growing the file keeps its records at the front and fills the rest with zeros. The constant
    // is typed because 4 << 30 does not fit a 32-bit int.
    fs::resize_file(playerFile, std::uintmax_t{4} << 30);
    expectPromptly([&] {
        // Set inside the child, so the limit ends with it and the test process keeps its own
        // address space.
        rlimit limit{};
        limit.rlim_cur = limit.rlim_max = rlim_t{1} << 30;
        if (::setrlimit(RLIMIT_AS, &limit) != 0) return false;
        const Tleague league(files.league.string());
        const auto& notes = league.Notes();
        // The bound follows from 16-bit ids: record 100 starts at byte 60, so 65535 starts at
        // 65,436 * 60 = 3,926,160 and ends at 3,926,220.
        const bool noted = notes.size() == 1 && contains(notes.front(), playerFile.string()) &&
                           contains(notes.front(), "3,926,220 bytes");
        if (!noted)
            for (const std::string& note : notes) std::fprintf(stderr, "note: %s\n", note.c_str());
        // Ids 100 to 65535 make 65,436 players.
        const bool bounded = league.PlayerCount() == 65436 && league.Players().size() == 65436;
        const bool readable = league.OpenReader().ReadPlayer(100) == league.entryOf(100)->Player;
        return noted && bounded && readable;
    });
#endif
}
#endif

TEST(LargeFiles, LeagueAndListFilesPastTheirBoundAreNotedAndStillRead)
{
    LeagueFiles files;
    // Loaded before the files grow, as the baseline for the comparisons below.
    const Tleague plain(files.league.string());
    EXPECT_TRUE(plain.Notes().empty());

    // Both files keep their content and gain zeros after it, 16 MiB and 1 MiB in total size, so
    // what is read from the front should be unchanged.
    fs::resize_file(files.league, std::uintmax_t{16} << 20);
    fs::resize_file(files.dir.path() / "LEAGUE.PYF", std::uintmax_t{1} << 20);
    const Tleague league(files.league.string());
    // ASSERT rather than EXPECT, as the lines below index both notes. The league file's note comes
    // before the free-agent list's.
    ASSERT_EQ(league.Notes().size(), 2U);
    EXPECT_TRUE(contains(league.Notes()[0], "league file") && contains(league.Notes()[0], files.league.string()))
        << league.Notes()[0];
    EXPECT_TRUE(contains(league.Notes()[1], "free-agent list") && contains(league.Notes()[1], "LEAGUE.PYF"))
        << league.Notes()[1];
    EXPECT_EQ(league.TeamCount(), plain.TeamCount());
    EXPECT_EQ(league.TeamName(1), plain.TeamName(1));
    // The zeros added to the free-agent list must not move a player to another section.
    for (std::size_t i = 0; i < plain.Players().size(); ++i)
        EXPECT_EQ(league.Players()[i].Section, plain.Players()[i].Section) << i;
}

} // namespace
} // namespace trivane
