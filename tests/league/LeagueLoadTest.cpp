// Loading a league: the queries, where each player is found, the sibling
// files, and player files, paths and list files that must not break it.

#include "LeagueTestSupport.h"

#include "league/FileIO.h"
#include "league/LeagueError.h"
#include "league/SaveTransaction.h"
#include "league/Tleague.h"
#include "testing/SaveTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace trivane::testing {
namespace {

namespace fs = std::filesystem;

// Writes small leagues to a temporary folder, loads them with Tleague and compares what its
// queries return with what was written. A LeagueFixture must be changed before writeTo puts it on
// disk, while damage to single files comes after writeTo and before the Tleague is constructed.
// Where a player was found is described by a Placement and checked by expectPlacement. The later
// tests cover base paths, list files, unusable or read-only files, and siblings whose names differ
// in case.
struct Placement {
    std::uint8_t team = 0;
    // The default is 1, so a Placement left at its defaults describes a player found on no roster
    // and in no list; the other placements set it to 0.
    std::uint8_t unlisted = 1;
    std::uint8_t college = 0;
    std::uint8_t freeAgent = 0;
    std::uint8_t number = 0;
    std::uint8_t section = kSectionNowhere;
};

// Compares the whole placement, so a mark left over from an earlier pass fails too. The ASSERT
// leaves only this function when the id has no entry; the calling test carries on, which is why
// the messages carry the id.
void expectPlacement(const Tleague& league, std::uint16_t id, const Placement& p)
{
    const auto entry = league.entryOf(id);
    ASSERT_TRUE(entry.has_value()) << "id " << id;
    EXPECT_EQ(entry->Team, p.team) << "id " << id;
    EXPECT_EQ(entry->Unlisted, p.unlisted) << "id " << id;
    EXPECT_EQ(entry->College, p.college) << "id " << id;
    EXPECT_EQ(entry->FreeAgent, p.freeAgent) << "id " << id;
    EXPECT_EQ(entry->Number, p.number) << "id " << id;
    EXPECT_EQ(entry->Section, p.section) << "id " << id;
    EXPECT_EQ(entry->Player.Id, id);
}

// The values follow the field order team, unlisted, college, freeAgent, number, section. They are
// all small integers, so swapping the college and free-agent marks would still compile.
const Placement kFreeAgent{kTeamFreeAgents, 0, 0, 1, 0, kSectionFreeAgent};
const Placement kCollege{kTeamCollege, 0, 1, 0, 0, kSectionCollege};
const Placement kUnlisted{};

// The argument order is team, number, section, unlike Placement, where the three marks stand
// between team and number.
Placement onTeam(std::uint8_t team, std::uint8_t number, std::uint8_t section)
{
    return Placement{team, 0, 0, 0, number, section};
}

TEST(LeagueLoad, LoadsTheFixtureLeague)
{
    struct Case {
        std::uint8_t version;
        bool leagueRecord;
    };
    // The last case drops the league record, so the expected version and record size are asked of
    // the fixture rather than taken from c.version.
    for (const Case c : {Case{0, true}, Case{1, true}, Case{2, true}, Case{2, false}}) {
        SCOPED_TRACE("version " + std::to_string(c.version) + (c.leagueRecord ? "" : " without L record"));
        LeagueFixture fx = makeSmallLeague(c.version, 4);
        fx.writeLeagueRecord = c.leagueRecord;
        TempDir dir;
        const fs::path path = fx.writeTo(dir.path());
        const Tleague league(path.string());

        EXPECT_EQ(league.Version(), fx.effectiveVersion());
        EXPECT_EQ(league.RecordSize(), fx.recordSize());
        EXPECT_EQ(league.Path(), path.string());
        EXPECT_EQ(league.BasePath(), (dir.path() / "LEAGUE").string());
        ASSERT_EQ(league.TeamCount(), 4);
        for (const FixtureTeam& team : fx.teams) {
            // Teams are looked up by their own index, which starts at 1, not by their position in
            // the fixture.
            EXPECT_EQ(league.TeamName(team.index), team.name);
            EXPECT_EQ(league.RosterIds(team.index), team.rosterIds);
            for (std::size_t s = 0; s < 63; ++s) EXPECT_EQ(league.RosterNumbers(team.index)[s], team.rosterNumbers[s]);
        }
        EXPECT_EQ(league.Tables().encode, fx.encodeTable);
        // Both counts are asserted first because the loop below indexes Players() by the fixture's
        // positions.
        ASSERT_EQ(league.PlayerCount(), fx.players.size());
        ASSERT_EQ(league.Players().size(), fx.players.size());
        for (std::size_t i = 0; i < fx.players.size(); ++i) {
            // The comparison is with the form a player has after decoding at this record size, not
            // with the fixture's player as it stands.
            ASSERT_EQ(league.Players()[i].Player, decodedForm(fx.players[i], fx.recordSize())) << "entry " << i;
        }
        EXPECT_TRUE(league.HasFreeAgents());
        EXPECT_TRUE(league.HasCollege());
        EXPECT_EQ(league.FreeAgentIds(), *fx.freeAgents);
        EXPECT_EQ(league.CollegeIds(), *fx.college);
        // The fixture gives each team ten players numbered from 10, with ids running on from 100.
        // Id 139 is thus the tenth player of team 4: 100 + 3 * 10 + 9, number 19.
        expectPlacement(league, 100, onTeam(1, 10, kSectionRoster0));
        expectPlacement(league, 139, onTeam(4, 19, kSectionRoster0));
        expectPlacement(league, fx.freeAgents->front(), kFreeAgent);
        expectPlacement(league, fx.college->back(), kCollege);
        expectPlacement(league, 300, kUnlisted);
    }
}

TEST(LeagueLoad, NamesOutsideTheirRangeAreEmpty)
{
    TempDir dir;
    LeagueFixture fx = makeSmallLeague(2, 3);
    fx.teams[1].name = "Bramble Hill Bees"; // all 17 bytes
    const Tleague league(fx.writeTo(dir.path()).string());
    EXPECT_EQ(league.TeamName(2), "Bramble Hill Bees");
    // With three teams, 4 is the first index without a team and 0 lies below the first; 255 is the
    // largest value the parameter's type holds.
    for (const std::uint8_t t : {std::uint8_t{0}, std::uint8_t{4}, std::uint8_t{30}, std::uint8_t{31}, std::uint8_t{255}}) {
        EXPECT_EQ(league.TeamName(t), "") << int(t);
    }
    EXPECT_EQ(league.RosterIds(4), (std::array<std::uint16_t, 63>{})); // no "R" record for team 4
    EXPECT_EQ(league.RosterIds(0), (std::array<std::uint16_t, 63>{}));
    EXPECT_EQ(league.RosterIds(31), (std::array<std::uint16_t, 63>{}));
    EXPECT_EQ(league.RosterNumbers(255), (std::array<std::uint16_t, 63>{}));

    const char* names[] = {"QB", "FB", "HB", "TE", "WR", "C", "G", "T", "DE", "DT", "LB", "CB", "S", "K", "P"};
    // The array index is the position code, so the order of the names matters. Code 15 is the
    // first one without a name.
    for (std::uint8_t code = 0; code < 15; ++code) EXPECT_EQ(Tleague::PositionName(code), names[code]);
    EXPECT_EQ(Tleague::PositionName(15), "");
    EXPECT_EQ(Tleague::PositionName(255), "");
}

TEST(LeagueLoad, RosterSlotGivesTheSection)
{
    struct Case {
        std::size_t slot;
        std::uint8_t section;
    };
    // The slots are the first and last of each section: 0 to 33 is section 0, 34 to 45 is 1, 46 to
    // 52 is 2 and 53 to 62 is 3. Moving a boundary by one slot fails a case.
    const Case cases[] = {{0, 0}, {33, 0}, {34, 1}, {45, 1}, {46, 2}, {52, 2}, {53, 3}, {62, 3}};
    LeagueFixture fx = makeSmallLeague(2, 1, false, false);
    // Clearing the roster leaves only the slots under test filled.
    fx.teams[0].rosterIds = {};
    for (const Case& c : cases) {
        // Id and number are both derived from the slot: slot 34 holds id 234 with number 35. An
        // entry filled from the wrong slot therefore shows in its number as well as its section.
        fx.teams[0].rosterIds[c.slot] = static_cast<std::uint16_t>(200 + c.slot);
        fx.teams[0].rosterNumbers[c.slot] = static_cast<std::uint8_t>(c.slot + 1);
    }
    TempDir dir;
    const Tleague league(fx.writeTo(dir.path()).string());
    for (const Case& c : cases) {
        SCOPED_TRACE("slot " + std::to_string(c.slot));
        expectPlacement(league, static_cast<std::uint16_t>(200 + c.slot),
                        onTeam(1, static_cast<std::uint8_t>(c.slot + 1), c.section));
    }
    // Slots holding 0 change nothing; the players the fixture put there are unlisted now.
    for (std::uint16_t id = 100; id < 110; ++id) expectPlacement(league, id, kUnlisted);
}

// The passes run rosters (by team number), free agents, college; a later
// place overwrites an earlier one.
TEST(LeagueLoad, TheLastPlaceAPlayerIsFoundInWins)
{
    using Setup = std::function<void(LeagueFixture&)>;
    // Puts player 200 in one slot of the team with this index. It searches by index because one
    // case swaps the teams' order in the file. The other places are left alone, so calling it
    // twice lists the player twice.
    const auto onRoster = [](LeagueFixture& fx, std::uint8_t team, std::size_t slot, std::uint8_t number) {
        for (FixtureTeam& t : fx.teams) {
            if (t.index == team) {
                t.rosterIds[slot] = 200;
                t.rosterNumbers[slot] = number;
            }
        }
    };
    struct Case {
        const char* what;
        Setup setup;
        Placement expected;
    };
    const Case cases[] = {
        {"free-agent list only", [](LeagueFixture& fx) { fx.freeAgents = std::vector<std::uint16_t>{200}; }, kFreeAgent},
        {"college list only", [](LeagueFixture& fx) { fx.college = std::vector<std::uint16_t>{200}; }, kCollege},
        {"team 2 and the free-agent list",
         [&](LeagueFixture& fx) {
             // Number 15 must be gone from the result: kFreeAgent expects number 0, so the later
             // pass has to replace the whole placement and not just the team.
             onRoster(fx, 2, 5, 15);
             fx.freeAgents = std::vector<std::uint16_t>{150, 200};
         },
         kFreeAgent},
        {"both lists",
         [](LeagueFixture& fx) {
             fx.freeAgents = std::vector<std::uint16_t>{200};
             fx.college = std::vector<std::uint16_t>{200};
         },
         kCollege},
        {"team 1 and the college list",
         [&](LeagueFixture& fx) {
             onRoster(fx, 1, 3, 11);
             fx.college = std::vector<std::uint16_t>{200};
         },
         kCollege},
        {"teams 1 and 3", [&](LeagueFixture& fx) { onRoster(fx, 1, 3, 11), onRoster(fx, 3, 40, 44); }, onTeam(3, 44, 1)},
        {"teams 3 and 1, team 3 first in the file",
         [&](LeagueFixture& fx) {
             // Team 3 now comes before team 1 in the file, yet team 3 must still win. This tells a
             // pass in team-number order from one in file order.
             std::swap(fx.teams[0], fx.teams[2]);
             onRoster(fx, 3, 40, 44);
             onRoster(fx, 1, 3, 11);
         },
         onTeam(3, 44, 1)},
        {"twice on team 2", [&](LeagueFixture& fx) { onRoster(fx, 2, 10, 21), onRoster(fx, 2, 60, 88); }, onTeam(2, 88, 3)},
        {"nowhere", [](LeagueFixture&) {}, kUnlisted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The two false arguments leave out the free-agent and college lists, so player 200 stands
        // only where the case's setup puts it.
        LeagueFixture fx = makeSmallLeague(2, 3, false, false);
        c.setup(fx);
        TempDir dir;
        const Tleague league(fx.writeTo(dir.path()).string());
        expectPlacement(league, 200, c.expected);
    }
}

TEST(LeagueLoad, PlayerCountCountsWholeRecordsAfterTheHeader)
{
    struct Case {
        std::uint8_t version;
        std::size_t fileSize;
        std::uint16_t expected;
    };
    // The header takes up one record's length, and a partial record at the end does not count. For
    // version 2, 60 * 101 + 30 bytes hold 101 whole records, which is the header and 100 players;
    // the last 30 bytes are ignored. Versions 0 and 1 use 51-byte records.
    const Case cases[] = {{0, 51 * 101, 100},      {1, 51 * 101, 100},     {2, 60 * 101 + 30, 100}, {2, 60 * 101 + 59, 100},
                          {0, 51 * 101 + 50, 100}, {2, 60 * 101, 100},     {2, 60, 0},              {0, 51, 0},
                          {1, 51 + 50, 0},         {2, 60 * 2, 1},         {0, 51 * 261, 260}};
    for (const Case& c : cases) {
        SCOPED_TRACE("version " + std::to_string(c.version) + ", " + std::to_string(c.fileSize) + " bytes");
        const LeagueFixture fx = makeSmallLeague(c.version);
        TempDir dir;
        const fs::path path = fx.writeTo(dir.path());
        Bytes file = readBytes(dir.path() / "LEAGUE.PYR");
        file.resize(c.fileSize, 0x5A);
        writeBytes(dir.path() / "LEAGUE.PYR", file);
        const Tleague league(path.string());
        EXPECT_EQ(league.PlayerCount(), c.expected);
        ASSERT_EQ(league.Players().size(), c.expected);
        // A league without players is valid here, and back() must not be called on its empty list.
        if (c.expected > 0) {
            // Ids start at 100, so the last of n players has id 99 + n: 100 players end at 199.
            EXPECT_EQ(league.Players().back().Player.Id, 99 + c.expected);
        }
    }
}

// Ids are 16-bit: ids 100..65535 are the most players a file can hold, and
// a longer file must not wrap the count around to a small number.
TEST(LeagueLoad, PlayerCountStopsAtTheLargestId)
{
    LeagueFixture fx = makeSmallLeague(0, 1, false, false);
    fx.players.clear();
    for (std::size_t i = 0; i < kMaxPlayers; ++i) {
        fx.players.push_back(makePlayer(static_cast<std::uint16_t>(100 + i), static_cast<std::uint8_t>(i % 15), 4));
        fx.players.back().ExtraByte = 0;
        fx.players.back().ExtraValue = 0;
    }
    // Puts the largest id on a roster, so the test also shows that the placing passes reach the
    // last entry.
    fx.teams[0].rosterIds[0] = 65535;
    fx.teams[0].rosterNumbers[0] = 7;
    TempDir dir;
    const fs::path path = fx.writeTo(dir.path());
    const Bytes whole = readBytes(dir.path() / "LEAGUE.PYR");
    // One header plus the 65,436 players with ids 100 to 65535 makes 65,437 records of 51 bytes.
    ASSERT_EQ(whole.size(), 51 * 65437U);
    // 65,537 and 65,538 records would wrap a 16-bit count to 0 and 1.
    for (const std::size_t records : {std::size_t{65437}, std::size_t{65537}, std::size_t{65538}}) {
        SCOPED_TRACE(std::to_string(records) + " records");
        // The file grows in a copy because the loop inserts bytes 51 to 101, the first player's
        // record, from whole. Inserting a vector's own range into itself is not allowed.
        Bytes file = whole;
        while (file.size() < records * 51) file.insert(file.end(), whole.begin() + 51, whole.begin() + 102);
        writeBytes(dir.path() / "LEAGUE.PYR", file);
        const Tleague league(path.string());
        // The surplus records are dropped, so the count and the last id are the same for all three
        // file lengths.
        EXPECT_EQ(league.PlayerCount(), kMaxPlayers);
        ASSERT_EQ(league.Players().size(), kMaxPlayers);
        EXPECT_EQ(league.Players().back().Player.Id, 65535);
        EXPECT_EQ(league.ReadPlayer(65535).Id, 65535);
        expectPlacement(league, 65535, onTeam(1, 7, kSectionRoster0));
    }
}

TEST(BasePath, IsThePathWithoutTheFileNamesExtension)
{
    struct Case {
        const char* path;
        const char* base;
    };
    // Only a dot after the last separator starts an extension, and both slash and backslash count
    // as separators on every platform. In C:\GAME.V2\LEAGUE1 the dot belongs to the folder, so
    // nothing is cut. Just the last extension goes, and a bare dot at the end goes too.
    const Case cases[] = {
        {"C:\\LEAGUES\\LEAGUE1.LGE", "C:\\LEAGUES\\LEAGUE1"},
        {"C:\\GAME.V2\\LEAGUE1.LGE", "C:\\GAME.V2\\LEAGUE1"},
        {"C:\\GAME.V2\\LEAGUE1", "C:\\GAME.V2\\LEAGUE1"},
        {"/home/a.b/league.tar.lge", "/home/a.b/league.tar"},
        {"/home/a.b/league", "/home/a.b/league"},
        {"/home/a.b\\c/league", "/home/a.b\\c/league"},
        {"C:\\x.y/LEAGUE", "C:\\x.y/LEAGUE"},
        {"LEAGUE1.LGE", "LEAGUE1"},
        {"LEAGUE1", "LEAGUE1"},
        {"dir/name.", "dir/name"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(basePathOf(c.path), c.base) << c.path;
}

// The siblings are found through BasePath also when folder names hold dots
// or the league file has no extension.
TEST(BasePath, FindsTheSiblingFiles)
{
    struct Case {
        const char* folder;
        const char* leagueFile;
        const char* base;
    };
    const Case cases[] = {
        {"game.v2", "LEAGUE1.LGE", "LEAGUE1"},
        {"game.v2", "LEAGUE1", "LEAGUE1"},
        {"a.b.c", "league.tar.lge", "league.tar"},
        {"plain", "LEAGUE", "LEAGUE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + "/" + c.leagueFile);
        TempDir dir;
        const fs::path folder = dir.path() / c.folder;
        fs::create_directories(folder);
        const LeagueFixture fx = makeSmallLeague(2);
        fx.writeTo(folder, c.base);
        const fs::path league = folder / c.leagueFile;
        // The fixture writes its league file as base + ".LGE". Renaming only that file leaves the
        // siblings under the base name, where the load has to find them.
        if (league != folder / (std::string(c.base) + ".LGE")) fs::rename(folder / (std::string(c.base) + ".LGE"), league);
        const Tleague loaded(league.string());
        EXPECT_EQ(loaded.BasePath(), (folder / c.base).string());
        EXPECT_EQ(loaded.TeamCount(), fx.teams.size());
        EXPECT_EQ(loaded.PlayerCount(), fx.players.size());
        EXPECT_TRUE(loaded.HasFreeAgents());
        EXPECT_TRUE(loaded.HasCollege());
    }
}

// Covers the cases where a list file's count and its length disagree. A count above 0 makes it a
// list even with no ids behind it; the ids read end at the count or at the last whole id,
// whichever comes first.
TEST(ListFiles, CountAndIdsDecideTheListAndItsPass)
{
    struct Case {
        const char* what;
        std::optional<Bytes> file;
        bool has;
        std::vector<std::uint16_t> ids; // the ids read, each marked
    };
    const auto list = [](std::vector<std::uint16_t> ids, std::optional<std::uint16_t> count = std::nullopt) {
        return LeagueFixture::listFileBytes(ids, count);
    };
    // The count says three, but only two ids and half of a third follow. The half must not become
    // an id.
    Bytes oddTail = list({300, 301}, 3);
    oddTail.push_back(0x2E);
    const Case cases[] = {
        {"missing", std::nullopt, false, {}},
        {"count 3", list({300, 301, 302}), true, {300, 301, 302}},
        {"count 0 with ids behind it", list({150, 151}, 0), false, {}},
        {"count 5, two ids", list({300, 301}, 5), true, {300, 301}},
        {"count 3, two ids and a byte", oddTail, true, {300, 301}},
        {"count 1, no ids", list({}, 1), true, {}},
        {"nine bytes", Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9}, false, {}},
        {"empty file", Bytes{}, false, {}},
        {"ids past the count are not read", list({300, 301, 302}, 2), true, {300, 301}},
    };
    for (const bool college : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (college ? " (college)" : " (free agents)"));
            // The fixture writes no lists, so the file written below is the only one, and the
            // other kind must be reported as absent.
            LeagueFixture fx = makeSmallLeague(2, 2, false, false);
            TempDir dir;
            const fs::path path = fx.writeTo(dir.path());
            if (c.file) writeBytes(dir.path() / (college ? "LEAGUE.PYC" : "LEAGUE.PYF"), *c.file);
            const Tleague league(path.string());
            EXPECT_EQ(college ? league.HasCollege() : league.HasFreeAgents(), c.has);
            EXPECT_FALSE(college ? league.HasFreeAgents() : league.HasCollege());
            if (c.has) {
                EXPECT_EQ(college ? league.CollegeIds() : league.FreeAgentIds(), c.ids);
            }
            for (std::uint16_t id = 100; id < 100 + league.PlayerCount(); ++id) {
                const bool listed = std::find(c.ids.begin(), c.ids.end(), id) != c.ids.end();
                // Two teams of ten hold ids 100 to 119. They are skipped because their placement
                // comes from the roster and none of the cases lists them.
                const bool rostered = id < 120;
                if (rostered) continue;
                // Unlisted players are checked as well, so ids that should not be read, such as
                // 150 behind a count of 0 or 302 past a count of 2, fail here if they are marked.
                expectPlacement(league, id, listed ? (college ? kCollege : kFreeAgent) : kUnlisted);
            }
        }
    }
}

// Ids the player file does not hold are ignored wherever they appear.
TEST(LeagueLoad, IdsOutsideThePlayerFileAreIgnored)
{
    LeagueFixture fx = makeSmallLeague(2, 2, false, false);
    ASSERT_EQ(fx.players.size(), 260U); // ids 100..359
    // 99 and 360 lie just outside the ids held, 100 to 359. The valid 359 comes last, in slot 25
    // with number 45, so an ignored id must not end the pass.
    const std::uint16_t rosterIds[] = {1, 99, 360, 361, 65535, 359};
    for (std::size_t s = 0; s < std::size(rosterIds); ++s) {
        fx.teams[0].rosterIds[20 + s] = rosterIds[s];
        fx.teams[0].rosterNumbers[20 + s] = static_cast<std::uint8_t>(40 + s);
    }
    fx.freeAgents = std::vector<std::uint16_t>{0, 50, 360, 65535, 358, 9999};
    fx.college = std::vector<std::uint16_t>{99, 1000, 357, 360};
    TempDir dir;
    const Tleague league(fx.writeTo(dir.path()).string());
    ASSERT_EQ(league.Players().size(), 260U);
    expectPlacement(league, 359, onTeam(1, 45, kSectionRoster0));
    expectPlacement(league, 358, kFreeAgent);
    expectPlacement(league, 357, kCollege);
    std::size_t listed = 0;
    for (const TPlayerDB& entry : league.Players()) listed += entry.Unlisted == 0 ? 1U : 0U;
    // The 20 players the fixture put on its two teams, plus 359, 358 and 357 from the places
    // above. A higher total would mean that an outside id had marked some entry.
    EXPECT_EQ(listed, 20U + 3U);
    EXPECT_FALSE(league.entryOf(99).has_value());
    EXPECT_FALSE(league.entryOf(360).has_value());
    EXPECT_FALSE(league.entryOf(65535).has_value());
}

// The one failure that stops a load: no usable player file. The error names
// the file and says why.
TEST(LeagueLoad, UnusablePlayerFileFailsWithTheFileNamed)
{
    struct Case {
        const char* what;
        std::uint8_t version;
        std::function<void(const fs::path&)> spoil;
    };
    const Case cases[] = {
        {"missing", 2, [](const fs::path& pyr) { fs::remove(pyr); }},
        {"empty", 2, [](const fs::path& pyr) { fs::resize_file(pyr, 0); }},
        {"shorter than a 60-byte record", 2, [](const fs::path& pyr) { fs::resize_file(pyr, 59); }},
        {"shorter than a 51-byte record", 0, [](const fs::path& pyr) { fs::resize_file(pyr, 50); }},
        {"a folder", 2,
         [](const fs::path& pyr) {
             // The name still exists but is now a folder, so a check for existence alone would not
             // catch this case.
             fs::remove(pyr);
             fs::create_directory(pyr);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path path = makeSmallLeague(c.version).writeTo(dir.path());
        c.spoil(dir.path() / "LEAGUE.PYR");
        try {
            const Tleague league(path.string());
            // ADD_FAILURE does not return from the test, so the remaining cases still run.
            ADD_FAILURE() << "the league loaded";
        } catch (const LeagueError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("LEAGUE.PYR"), std::string::npos) << message;
            // The message must be more than ten characters longer than the path, which leaves room
            // for a reason beside the name.
            EXPECT_GT(message.size(), (dir.path() / "LEAGUE.PYR").string().size() + 10) << message;
        }
    }
}

TEST(LeagueLoad, UnreadablePlayerFileFailsWithTheFileNamed)
{
#if defined(_WIN32)
    GTEST_SKIP() << "needs permission bits that keep a file's owner from reading it";
#else
    TempDir dir;
    const fs::path path = makeSmallLeague(2).writeTo(dir.path());
    fs::permissions(dir.path() / "LEAGUE.PYR", fs::perms::none);
    // Root may read a file whatever its permission bits, so the check runs without root. The
    // callback reports through its return value and stderr instead of test macros.
    expectWithoutRoot([&] {
        try {
            const Tleague league(path.string());
            std::fputs("the league loaded\n", stderr);
            return false;
        } catch (const LeagueError& error) {
            const bool named = std::string(error.what()).find("LEAGUE.PYR") != std::string::npos;
            if (!named) std::fprintf(stderr, "error without the file: %s\n", error.what());
            return named;
        }
    });
#endif
}

TEST(LeagueLoad, MissingLeagueFileGivesALeagueWithoutTeams)
{
    // Version 0 is chosen because that is what the league reports without its league file; the
    // player file's 51-byte records then match it.
    const LeagueFixture fx = makeSmallLeague(0);
    TempDir dir;
    const fs::path path = fx.writeTo(dir.path());
    fs::remove(path);
    const Tleague league(path.string());
    EXPECT_EQ(league.Version(), 0);
    EXPECT_EQ(league.TeamCount(), 0);
    EXPECT_EQ(league.TeamName(1), "");
    EXPECT_EQ(league.PlayerCount(), fx.players.size());
    // The rosters went with the league file, so a former team player is unlisted. The lists are
    // files of their own and still place their players.
    expectPlacement(league, 100, kUnlisted);
    expectPlacement(league, fx.freeAgents->front(), kFreeAgent);
}

// The league file is only read: a read-only file in a read-only folder opens.
TEST(LeagueLoad, ReadOnlyLeagueFileAndFolderOpen)
{
#if defined(_WIN32)
    GTEST_SKIP() << "needs a read-only folder and a process that gives up root";
#else
    const LeagueFixture fx = makeSmallLeague(2, 3);
    TempDir dir;
    const fs::path folder = dir.path() / "readonly";
    fs::create_directory(folder);
    const fs::path path = fx.writeTo(folder);
    makeReadOnly(path);
    // The folder is made read-only last, since nothing could be created in it afterwards.
    makeReadOnly(folder);
    expectWithoutRoot([&] {
        // Proves first that writes really are refused; otherwise a load that needed write access
        // would pass unnoticed.
        if (!fileWritesRefused(path) || !folderWritesRefused(folder)) {
            std::fputs("permissions are not enforced\n", stderr);
            return false;
        }
        const Tleague league(path.string());
        const bool loaded = league.TeamCount() == 3 && league.TeamName(3) == "Team 3" &&
                            league.PlayerCount() == fx.players.size();
        const bool untouched = readBytes(path) == fx.leagueFileBytes();
        if (!loaded || !untouched) std::fprintf(stderr, "loaded %d, untouched %d\n", loaded, untouched);
        return loaded && untouched;
    });
#endif
}

// The game's home platform ignores letter case in file names; here the
// siblings are found whatever their case, by the file system itself where it
// ignores case too.
TEST(SiblingFiles, AreFoundWhateverTheirCase)
{
    struct Case {
        const char* league;
        const char* pyr;
        const char* pyf;
        const char* pyc;
    };
    const Case cases[] = {
        {"league.lge", "LEAGUE.PYR", "League.Pyf", "league.PYC"},
        {"LEAGUE.LGE", "league.pyr", "league.pyf", "LEAGUE.pyc"},
        {"Mixed.Lge", "mIXED.pYr", "MIXED.PYF", "mixed.pyc"},
        {"game.v2.lge", "GAME.V2.PYR", "game.V2.pyf", "Game.v2.Pyc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.league);
        TempDir dir;
        const bool caseApart = tellsCaseApart(dir.path());
        const LeagueFixture fx = makeSmallLeague(2);
        // The files are written one by one, not by writeTo, because each name has its own mix of
        // letter case.
        writeBytes(dir.path() / c.league, fx.leagueFileBytes());
        writeBytes(dir.path() / c.pyr, fx.playerFileBytes());
        writeBytes(dir.path() / c.pyf, LeagueFixture::listFileBytes(*fx.freeAgents));
        writeBytes(dir.path() / c.pyc, LeagueFixture::listFileBytes(*fx.college));
        Tleague league((dir.path() / c.league).string());
        // equivalent compares the files themselves, not the spelling of their paths. The spelling
        // is checked only where the file system tells case apart.
        EXPECT_TRUE(fs::equivalent(league.PlayerFilePath(), dir.path() / c.pyr));
        if (caseApart) {
            EXPECT_EQ(league.PlayerFilePath().filename(), c.pyr);
        }
        EXPECT_EQ(league.PlayerCount(), fx.players.size());
        EXPECT_TRUE(league.HasFreeAgents());
        EXPECT_TRUE(league.HasCollege());
        expectPlacement(league, fx.freeAgents->front(), kFreeAgent);
        expectPlacement(league, fx.college->front(), kCollege);

        // Writes go to the file found, not to a new file of the expected case.
        TPlayer player = league.ReadPlayer(140);
        player.Years = 15;
        ASSERT_TRUE(savePlayers(league, {player}, testing::withoutBackup()).ok());
        EXPECT_EQ(league.ReadPlayer(140).Years, 15);
        // The four are the league file, the player file and the two lists. A fifth entry would
        // mean that the save had left another file behind.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 4);
    }
}

TEST(SiblingFiles, TheExactNameIsPreferred)
{
    TempDir dir;
    // Without distinct cases, the two player files below would be one file, the second overwriting
    // the first.
    if (!tellsCaseApart(dir.path())) GTEST_SKIP() << "this file system does not tell letter case apart";
    const LeagueFixture fx = makeSmallLeague(2);
    LeagueFixture other = fx;
    // With 256 players against 260, the player count alone tells which of the two files was
    // loaded.
    other.players.resize(256);
    writeBytes(dir.path() / "league.lge", fx.leagueFileBytes());
    writeBytes(dir.path() / "LEAGUE.PYR", other.playerFileBytes()); // first in byte order
    writeBytes(dir.path() / "league.PYR", fx.playerFileBytes());    // BasePath + ".PYR" exactly
    const Tleague league((dir.path() / "league.lge").string());
    EXPECT_EQ(league.PlayerFilePath().filename(), "league.PYR");
    EXPECT_EQ(league.PlayerCount(), fx.players.size());
    // Neither file matches this name exactly, so the first in byte order is taken; capitals sort
    // before small letters.
    EXPECT_EQ(resolveCaseInsensitive(dir.path() / "LEAGUE.pyr").filename(), "LEAGUE.PYR");
    // With no match in any case, the path comes back unchanged.
    EXPECT_EQ(resolveCaseInsensitive(dir.path() / "missing.pyr"), dir.path() / "missing.pyr");
}

} // namespace
} // namespace trivane::testing
