// The bundled demo league, read back through the league reader: a full,
// plausible league, deterministic, up to the formats' largest size.

#include "LeagueTestSupport.h"

#include "league/Tleague.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>

namespace trivane::testing {
namespace {

namespace fs = std::filesystem;

// Builds the demo league in memory, writes it to a temporary folder and loads it again through
// Tleague, so what is checked is what a reader of the files would get. The checks cover roster
// make-up, jersey numbers, ids and ratings, then sameness for one seed, the limits on size and the
// largest league. Where the demo program's path is compiled in, it is also run through the shell.
// Jersey rules go by position code with both ends of a range included, and a code above 14 is
// never plausible.
bool plausibleNumber(std::uint8_t position, int n)
{
    const auto in = [n](int lo, int hi) { return n >= lo && n <= hi; };
    switch (position) {
    case 0: case 13: case 14: return in(1, 19);            // QB K P
    case 1: case 2: case 11: case 12: return in(20, 49);   // FB HB CB S
    case 3: return in(40, 49) || in(80, 89);               // TE
    case 4: return in(10, 19) || in(80, 89);               // WR
    case 5: case 6: case 7: return in(50, 79);             // C G T
    case 8: case 9: return in(50, 79) || in(90, 99);       // DE DT
    case 10: return in(40, 59) || in(90, 99);              // LB
    default: return false;
    }
}

TEST(DemoLeague, IsAFullPlausibleLeague)
{
    const LeagueFixture fx = makeDemoLeague();
    TempDir dir;
    const Tleague league(fx.writeTo(dir.path(), "DEMO").string());
    // These three stop the test on failure, because the loops below count on teams 1 to 30 being
    // there.
    ASSERT_EQ(league.Version(), 2);
    ASSERT_EQ(league.TeamCount(), 30);
    ASSERT_EQ(league.PlayerCount(), kDemoDefaultPlayers);

    // The counts add up to 63, one player for each roster slot. Comparing the whole map also
    // catches a position that is missing or one that should not occur.
    const std::map<std::uint8_t, int> makeUp{{0, 3}, {1, 2}, {2, 4},  {3, 3},  {4, 7},  {5, 3},  {6, 5}, {7, 5},
                                             {8, 5}, {9, 4}, {10, 7}, {11, 6}, {12, 5}, {13, 2}, {14, 2}};
    std::set<std::string> names;
    // Shared by the rosters and both lists below, so an id that turns up in two places anywhere in
    // the league fails its insert.
    std::set<std::uint16_t> seen;
    for (std::uint8_t t = 1; t <= 30; ++t) {
        SCOPED_TRACE("team " + std::to_string(t));
        const std::string name = league.TeamName(t);
        EXPECT_FALSE(name.empty());
        EXPECT_LE(name.size(), 17U);
        names.insert(name);
        const auto ids = league.RosterIds(t);
        const auto numbers = league.RosterNumbers(t);
        std::map<std::uint8_t, int> positions;
        // Starts anew for each team: two teams may use the same number, two teammates may not.
        std::set<std::uint16_t> teamNumbers;
        for (std::size_t s = 0; s < 63; ++s) {
            // An id of 0 is an empty slot. The test stops here because such an id has no entry to
            // look up below.
            ASSERT_NE(ids[s], 0) << "slot " << s;
            EXPECT_TRUE(seen.insert(ids[s]).second) << "id " << ids[s] << " on two rosters";
            EXPECT_TRUE(teamNumbers.insert(numbers[s]).second) << "number " << numbers[s] << " twice";
            const TPlayerDB entry = *league.entryOf(ids[s]);
            EXPECT_EQ(entry.Team, t);
            EXPECT_EQ(entry.Number, numbers[s]);
            EXPECT_EQ(entry.Section, sectionOfSlot(static_cast<int>(s)));
            EXPECT_EQ(entry.Player.Position, demoRosterPositions()[s]);
            EXPECT_TRUE(plausibleNumber(entry.Player.Position, numbers[s]))
                << league.PositionName(entry.Player.Position) << " wearing " << numbers[s];
            ++positions[entry.Player.Position];
        }
        EXPECT_EQ(positions, makeUp);
    }
    EXPECT_EQ(names.size(), 30U);

    ASSERT_TRUE(league.HasFreeAgents());
    ASSERT_TRUE(league.HasCollege());
    const auto freeAgents = league.FreeAgentIds();
    const auto college = league.CollegeIds();
    EXPECT_EQ(freeAgents.size(), 300U);
    EXPECT_EQ(college.size(), 300U);
    for (const auto id : freeAgents) EXPECT_TRUE(seen.insert(id).second) << id;
    for (const auto id : college) EXPECT_TRUE(seen.insert(id).second) << id;
    // 30 rosters of 63 give 1890 ids and the lists add 600, so 2490 distinct ids have to account
    // for all entries.
    EXPECT_EQ(seen.size(), league.Players().size()) << "every player is on a roster or a list";

    std::size_t ratings = 0;
    std::size_t grown = 0;
    std::size_t accented = 0;
    for (const TPlayerDB& entry : league.Players()) {
        const TPlayer& p = entry.Player;
        EXPECT_NE(entry.Unlisted, 1);
        EXPECT_GE(p.Years, 1);
        EXPECT_LE(p.Years, 15);
        EXPECT_LE(p.Position, 14);
        EXPECT_FALSE(p.FirstName.empty());
        EXPECT_FALSE(p.LastName.empty());
        // Ratings are indexed from 1, so the loop includes kRatingCount and leaves out index 0.
        for (int i = 1; i <= kRatingCount; ++i) {
            EXPECT_GE(p.Actual[i], 20);
            EXPECT_LE(p.Actual[i], 99);
            EXPECT_GE(p.Potential[i], 20);
            EXPECT_LE(p.Potential[i], 99);
            ++ratings;
            grown += p.Potential[i] >= p.Actual[i] ? 1U : 0U;
        }
        // Counts a player once, at the first byte outside ASCII. The cast matters where char is
        // signed, since such bytes would then be negative and never reach 0x80.
        for (const char ch : p.Name) {
            if (static_cast<unsigned char>(ch) >= 0x80) {
                ++accented;
                break;
            }
        }
    }
    // Multiplying both sides keeps the 95 percent test in whole numbers: of 1000 ratings, at least
    // 950 must not fall from actual to potential.
    EXPECT_GE(grown * 100, ratings * 95) << "potential is mostly at or above actual";
    EXPECT_LT(grown, ratings) << "a few veterans have passed their best";
    EXPECT_GT(accented, 10U);
}

TEST(DemoLeague, IsDeterministicInItsSeed)
{
    const LeagueFixture a = makeDemoLeague();
    const LeagueFixture b = makeDemoLeague();
    EXPECT_EQ(a.leagueFileBytes(), b.leagueFileBytes());
    EXPECT_EQ(a.playerFileBytes(), b.playerFileBytes());
    EXPECT_EQ(a.freeAgents, b.freeAgents);
    EXPECT_EQ(a.college, b.college);
    // Size 0 asks for the default size, so the league differs from the first two by its seed
    // alone.
    const LeagueFixture other = makeDemoLeague(0, 2);
    EXPECT_NE(a.playerFileBytes(), other.playerFileBytes());
    EXPECT_NE(a.encodeTable, other.encodeTable);
}

TEST(DemoLeague, SizeIsClampedToTheRostersAndTheLargestId)
{
    struct Case {
        std::size_t asked;
        std::size_t players;
        std::size_t freeAgents;
    };
    // With 1890 players on rosters, asking for 2001 leaves 111 for the lists: 55 free agents and,
    // as the odd one goes to college, 56 there. Asking for 10 still gives full rosters and two
    // empty lists.
    const Case cases[] = {{0, kDemoDefaultPlayers, 300}, {10, kDemoRosterPlayers, 0}, {2001, 2001, 55},
                          {100000, kMaxPlayers, (kMaxPlayers - kDemoRosterPlayers) / 2}};
    for (const Case& c : cases) {
        const LeagueFixture fx = makeDemoLeague(c.asked);
        EXPECT_EQ(fx.players.size(), c.players) << c.asked;
        EXPECT_EQ(fx.freeAgents->size(), c.freeAgents) << c.asked;
        // College has no column in the cases; this sum fixes its size.
        EXPECT_EQ(fx.freeAgents->size() + fx.college->size() + kDemoRosterPlayers, c.players) << c.asked;
    }
}

TEST(DemoLeague, LargestLeagueLoads)
{
    const LeagueFixture fx = makeDemoLeague(kMaxPlayers);
    TempDir dir;
    const Tleague league(fx.writeTo(dir.path(), "DEMO").string());
    // The file starts with a header as long as one record, hence the one added to the player
    // count.
    EXPECT_EQ(fs::file_size(dir.path() / "DEMO.PYR"), 60 * (kMaxPlayers + 1));
    ASSERT_EQ(league.PlayerCount(), kMaxPlayers);
    EXPECT_EQ(league.Players().back().Player.Id, 65535);
    EXPECT_EQ(league.ReadPlayer(65535), decodedForm(fx.players.back(), 60));
    std::size_t unlisted = 0;
    for (const TPlayerDB& entry : league.Players()) unlisted += entry.Unlisted == 0 ? 0U : 1U;
    EXPECT_EQ(unlisted, 0U);
    // The highest id belongs to the college list, so this also shows that the list was read to its
    // end in the largest league.
    EXPECT_EQ(league.entryOf(65535)->Team, kTeamCollege);
}

#ifdef TRIVANE_DEMO_EXE
std::string readText(const fs::path& path)
{
    const Bytes bytes = readBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// std::system hands the line to the shell. cmd.exe drops the first and the
// last quote of a line that starts with one, so there it gets a pair more.
int runShell(const std::string& line)
{
#if defined(_WIN32)
    return std::system(("\"" + line + "\"").c_str());
#else
    return std::system(line.c_str());
#endif
}

TEST(DemoProgram, WritesTheDemoOnceAndPrintsItsPath)
{
    TempDir dir;
    // The space in the name puts the quoting to the test, and the folder does not exist until the
    // program makes it.
    const fs::path target = dir.path() / "demo folder";
    const fs::path out = dir.path() / "out.txt";
    const std::string command = std::string("\"") + TRIVANE_DEMO_EXE + "\" \"" + target.string() + "\" > \"" + out.string() + "\"";
    ASSERT_EQ(runShell(command), 0);
    const fs::path league = target / "DEMO.LGE";
    EXPECT_EQ(readText(out), league.string() + "\n");
    for (const char* ext : {".LGE", ".PYR", ".PYF", ".PYC"}) EXPECT_TRUE(fs::exists(target / (std::string("DEMO") + ext))) << ext;
    EXPECT_EQ(Tleague(league.string()).PlayerCount(), kDemoDefaultPlayers);

    // A second run keeps what is there (a saved curve, here a changed byte).
    Bytes pyr = readBytes(target / "DEMO.PYR");
    // Flips one bit in record 5, the header being record 0. A fresh demo would not hold this byte,
    // so a second run that wrote the file again would be noticed.
    pyr[60 * 5 + 45] ^= 0x01;
    writeBytes(target / "DEMO.PYR", pyr);
    ASSERT_EQ(runShell(command), 0);
    EXPECT_EQ(readText(out), league.string() + "\n");
    EXPECT_EQ(readBytes(target / "DEMO.PYR"), pyr);

    // Without a target folder the program must fail and explain itself on the error stream, which
    // is why stream 2 is redirected here.
    const std::string usage = std::string("\"") + TRIVANE_DEMO_EXE + "\" 2> \"" + out.string() + "\"";
    EXPECT_NE(runShell(usage), 0);
    EXPECT_NE(readText(out).find("usage"), std::string::npos);
}
#endif

} // namespace
} // namespace trivane::testing
