// Feeds arbitrary bytes to the league file walk, then opens them as the league
// file of a league whose player file is valid, and holds both to what their
// callers rely on: indexes stay inside the tables, the league reports what the
// walk took in, and every roster mark in the player database has its slot.

#include "fuzz/FuzzCheck.h"
#include "fuzz/ScratchFolder.h"
#include "league/LeagueError.h"
#include "league/LeagueFile.h"
#include "league/Tleague.h"
#include "testing/LeagueFixture.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace {

using namespace trivane;

bool sameContents(const LeagueFileContents& a, const LeagueFileContents& b)
{
    return a.version == b.version && a.values == b.values && a.conferences == b.conferences &&
           a.divisions == b.divisions && a.teams == b.teams && a.rosters == b.rosters && a.teamCount == b.teamCount;
}

template <typename Entry, std::size_t N>
void checkIndexes(const std::array<Entry, N>& table, const char* what)
{
    TRIVANE_FUZZ_CHECK(table[0] == Entry{}, what);
    for (std::size_t i = 1; i < N; ++i) TRIVANE_FUZZ_CHECK(table[i].index == 0 || table[i].index == i, what);
}

void checkWalk(const LeagueFileContents& walked)
{
    TRIVANE_FUZZ_CHECK(walked.version <= 2, "the version is 0, 1 or 2");
    TRIVANE_FUZZ_CHECK(walked.teamCount <= kMaxTeams, "team numbers stay inside the team table");
    checkIndexes(walked.conferences, "a C entry sits under its own index");
    checkIndexes(walked.divisions, "a D entry sits under its own index");
    checkIndexes(walked.teams, "a team sits under its own index");
    checkIndexes(walked.rosters, "a roster sits under its own index");
    for (const TeamEntry& team : walked.teams) TRIVANE_FUZZ_CHECK(team.name[17] == 0, "team names end in a zero");
}

void checkLeague(const Tleague& league, const LeagueFileContents& walked)
{
    TRIVANE_FUZZ_CHECK(sameContents(league.Contents(), walked), "the league holds what the walk took in");
    TRIVANE_FUZZ_CHECK(league.Version() == walked.version && league.TeamCount() == walked.teamCount,
                       "the league reports the walk's version and team count");

    for (unsigned t = 0; t <= kMaxTeams + 1; ++t) {
        const auto team = static_cast<std::uint8_t>(t);
        const std::string name = league.TeamName(team);
        if (t == 0 || t > league.TeamCount()) {
            TRIVANE_FUZZ_CHECK(name.empty(), "a team number outside 1..TeamCount has no name");
        } else {
            const auto& stored = walked.teams[t].name;
            const auto end = std::find(stored.begin(), stored.end(), std::uint8_t{0});
            TRIVANE_FUZZ_CHECK(name.size() <= 17 && std::equal(name.begin(), name.end(), stored.begin(), end,
                                                               [](char c, std::uint8_t b) {
                                                                   return static_cast<std::uint8_t>(c) == b;
                                                               }),
                               "a team name is its stored characters up to the first zero");
        }
        const auto ids = league.RosterIds(team);
        const auto numbers = league.RosterNumbers(team);
        if (t == 0 || t > kMaxTeams) {
            TRIVANE_FUZZ_CHECK(std::all_of(ids.begin(), ids.end(), [](std::uint16_t id) { return id == 0; }) &&
                                   std::all_of(numbers.begin(), numbers.end(), [](std::uint16_t n) { return n == 0; }),
                               "a roster number outside 1..30 has only empty slots");
        } else {
            TRIVANE_FUZZ_CHECK(ids == walked.rosters[t].ids, "roster ids are the stored slot ids");
            TRIVANE_FUZZ_CHECK(std::equal(numbers.begin(), numbers.end(), walked.rosters[t].numbers.begin()),
                               "roster numbers are the stored uniform numbers");
        }
    }

    // Every player the database marks as rostered sits in that team's roster,
    // in a slot of its section with its number.
    for (std::size_t i = 0; i < league.Players().size(); ++i) {
        const TPlayerDB& entry = league.Players()[i];
        const auto id = static_cast<std::uint16_t>(kFirstPlayerId + i);
        if (entry.Section > kSectionRoster3) continue;
        TRIVANE_FUZZ_CHECK(entry.Unlisted == 0 && entry.FreeAgent == 0 && entry.College == 0,
                           "a rostered player is on no list");
        TRIVANE_FUZZ_CHECK(entry.Team >= 1 && entry.Team <= league.TeamCount(), "a rostered player has a team");
        const auto& roster = walked.rosters[entry.Team];
        bool found = false;
        for (int s = 0; s < kRosterSlots && !found; ++s) {
            const auto slot = static_cast<std::size_t>(s);
            found = roster.ids[slot] == id && roster.numbers[slot] == entry.Number && sectionOfSlot(s) == entry.Section;
        }
        TRIVANE_FUZZ_CHECK(found, "a rostered player's team, number and section come from one of its slots");
    }
    // And every filled slot of a counted team marks its player, if the database holds it.
    for (unsigned t = 1; t <= league.TeamCount(); ++t) {
        for (const std::uint16_t id : walked.rosters[t].ids) {
            const auto entry = league.entryOf(id);
            if (entry) TRIVANE_FUZZ_CHECK(entry->Unlisted == 0, "a rostered player is listed");
        }
    }
}

struct Setup {
    trivane::fuzz::ScratchFolder folder{"league"};
    std::filesystem::path leagueFile;

    Setup()
    {
        // A valid player file and list files beside whatever league file the input is.
        leagueFile = testing::makeSmallLeague(2, 3).writeTo(folder.path(), "LEAGUE");
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Setup setup;
    const std::span<const std::uint8_t> bytes(data, size);

    const LeagueFileContents walked = walkLeagueFile(bytes);
    checkWalk(walked);
    TRIVANE_FUZZ_CHECK(sameContents(walkLeagueFile(bytes), walked), "the walk depends on the bytes alone");

    setup.folder.write(setup.leagueFile.filename().string(), bytes);
    try {
        const Tleague league(setup.leagueFile.string());
        checkLeague(league, walked);
    } catch (const LeagueError&) {
        // A refused league is a sound outcome; anything else escaping is a finding.
    }
    return 0;
}
