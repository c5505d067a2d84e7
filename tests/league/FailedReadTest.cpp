// A read that fails is a failure, never a file read in part: the file layer
// says so (an I/O error, a read that stops before the end the file's size
// gives), and every reader of the league's files fails naming the file. Only
// a list or league file that is not there at all is read as none.

#include "LeagueTestSupport.h"

#include "league/FileIO.h"
#include "league/ListFile.h"
#include "league/Tleague.h"
#include "testing/FailingReads.h"
#include "testing/SaveTesting.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace trivane::testing {
namespace {

namespace fs = std::filesystem;

std::string describe(const std::error_code& ec)
{
    return ec ? std::string(ec.category().name()) + " " + std::to_string(ec.value()) + ": " + ec.message() : "none";
}

// The league's file `name` made a link to `failing`.
void replaceWithLink(const fs::path& dir, const std::string& name, const FailingRead& failing)
{
    fs::remove(dir / name);
    ASSERT_TRUE(makeSymlink(failing.target, dir / name));
}

TEST(FailedReads, TheFileLayerReportsThemAndReadsNothing)
{
    const auto cases = failingReads();
    if (cases.empty()) GTEST_SKIP() << "no file here whose reads fail";
    for (const FailingRead& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        SystemFile file = SystemFile::open(c.target, SystemFile::Access::Read, ec);
        ASSERT_TRUE(file.isOpen()) << describe(ec);
        std::vector<std::uint8_t> buffer(4096);
        EXPECT_FALSE(file.readAt(0, buffer, ec).has_value());
        EXPECT_EQ(ec, c.error) << describe(ec);

        EXPECT_FALSE(readBounded(c.target, 1 << 20, ec).has_value());
        EXPECT_EQ(ec, c.error) << describe(ec);
        EXPECT_FALSE(readWholeFile(c.target, ec).has_value());
        EXPECT_FALSE(isMissingFile(ec));
        EXPECT_FALSE(readListFile(c.target, ec).has_value()) << "a list that cannot be read is no empty list";
        EXPECT_EQ(ec, c.error) << describe(ec);
    }
    // Only a name with no file is a missing one; it reads as an empty list.
    TempDir dir;
    std::error_code ec;
    const auto none = readListFile(dir.path() / "NONE.PYF", ec);
    ASSERT_TRUE(none.has_value()) << describe(ec);
    EXPECT_TRUE(none->empty());
}

struct LeagueFile {
    const char* name;
    const char* role;
};
const LeagueFile kLeagueFiles[] = {{"LEAGUE.LGE", "league file"},
                                   {"LEAGUE.PYR", "player file"},
                                   {"LEAGUE.PYF", "free-agent list"},
                                   {"LEAGUE.PYC", "college list"}};

TEST(FailedReads, EachFileOfTheLeagueThatCannotBeReadFailsTheLoadNamingIt)
{
    const auto cases = failingReads();
    if (cases.empty()) GTEST_SKIP() << "no file here whose reads fail";
    for (const FailingRead& c : cases) {
        for (const LeagueFile& file : kLeagueFiles) {
            SCOPED_TRACE(std::string(c.what) + " in the " + file.role);
            SmallLeagueOnDisk league;
            replaceWithLink(league.dir.path(), file.name, c);
            expectReadRefused([&] { const Tleague opened(league.league.string()); }, league.dir.path() / file.name,
                              {"Cannot open the league", file.role, c.says});
        }
    }
}

// What the league reads anew after the load: the lists at each look, the
// player file for each fill. One that cannot be read then is no empty list
// and no list of empty players.
TEST(FailedReads, AFileReadAnewAfterTheLoadThatCannotBeReadThrowsNamingIt)
{
    const auto cases = failingReads();
    if (cases.empty()) GTEST_SKIP() << "no file here whose reads fail";
    using Reads = std::vector<std::function<void(const Tleague&)>>;
    std::vector<std::uint16_t> many;
    for (std::uint16_t id = 100; id < 100 + Tleague::kRecordsReadOneByOne + 1; ++id) many.push_back(id);
    const struct {
        const char* name;
        const char* role;
        Reads reads;
    } files[] = {
        {"LEAGUE.PYR",
         "player file",
         {[](const Tleague& l) { (void)l.ReadPlayer(100); }, [](const Tleague& l) { (void)l.OpenReader(); },
          [](const Tleague& l) { (void)l.OpenReader(std::vector<std::uint16_t>{100, 150}); },
          [&](const Tleague& l) { (void)l.OpenReader(many); }}},
        {"LEAGUE.PYF",
         "free-agent list",
         {[](const Tleague& l) { (void)l.HasFreeAgents(); }, [](const Tleague& l) { (void)l.FreeAgentIds(); }}},
        {"LEAGUE.PYC",
         "college list",
         {[](const Tleague& l) { (void)l.HasCollege(); }, [](const Tleague& l) { (void)l.CollegeIds(); }}},
    };
    for (const FailingRead& c : cases) {
        for (const auto& file : files) {
            SmallLeagueOnDisk on;
            const Tleague league(on.league.string());
            replaceWithLink(on.dir.path(), file.name, c);
            for (std::size_t r = 0; r < file.reads.size(); ++r) {
                SCOPED_TRACE(std::string(c.what) + " in the " + file.role + ", read " + std::to_string(r));
                expectReadRefused([&] { file.reads[r](league); }, on.dir.path() / file.name, {file.role, c.says});
            }
        }
    }
}

// A list removed since the load is no list, as one missing at the load is.
TEST(FailedReads, AListRemovedAfterTheLoadIsNoList)
{
    SmallLeagueOnDisk on;
    const Tleague league(on.league.string());
    ASSERT_TRUE(league.HasFreeAgents() && league.HasCollege());
    fs::remove(on.dir.path() / "LEAGUE.PYF");
    fs::remove(on.dir.path() / "LEAGUE.PYC");
    EXPECT_FALSE(league.HasFreeAgents());
    EXPECT_FALSE(league.HasCollege());
    EXPECT_TRUE(league.FreeAgentIds().empty());
    EXPECT_TRUE(league.CollegeIds().empty());
}

} // namespace
} // namespace trivane::testing
