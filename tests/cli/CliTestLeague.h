#pragma once

// Leagues written to a temp folder for the command-line tests, with the
// fixture they came from, so expectations come from the fixture's values
// and not from the code under test.

#include "league/PlayerRecords.h"
#include "testing/LeagueFixture.h"
#include "testing/TempDir.h"
#include "testing/TestLeagues.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace trivane::cli::test {

struct WrittenLeague {
    testing::TempDir dir;
    testing::LeagueFixture fx;
    std::filesystem::path lge;

    explicit WrittenLeague(testing::LeagueFixture fixture, const std::string& baseName = "LEAGUE")
        : fx(std::move(fixture))
    {
        lge = fx.writeTo(dir.path(), baseName);
    }
    std::filesystem::path pyr() const
    {
        std::filesystem::path p = lge;
        return p.replace_extension(".PYR");
    }
    std::string path() const { return lge.string(); }
    // The player as a faithful decoder reads it from the written file.
    TPlayer decoded(std::uint16_t id) const
    {
        return testing::decodedForm(fx.players.at(static_cast<std::size_t>(id - 100)), fx.recordSize());
    }
    TPlayer& player(std::uint16_t id) { return fx.players.at(static_cast<std::size_t>(id - 100)); }
};

// Where the load places a player of the fixture: rosters in team order, then
// the free-agent list, then the college list, each later place winning.
struct Placement {
    int team = 0;
    int unlisted = 1;
    int college = 0;
    int freeAgent = 0;
    int number = 0;
    int section = 6;
};

inline Placement placementOf(const testing::LeagueFixture& fx, std::uint16_t id)
{
    Placement p;
    for (const testing::FixtureTeam& team : fx.teams) {
        for (int s = 0; s < 63; ++s) {
            if (team.rosterIds[static_cast<std::size_t>(s)] != id) continue;
            p = Placement{team.index, 0, 0, 0, team.rosterNumbers[static_cast<std::size_t>(s)],
                          s <= 33 ? 0 : s <= 45 ? 1 : s <= 52 ? 2 : 3};
        }
    }
    const auto onList = [id](const auto& list) {
        return list && std::find(list->begin(), list->end(), id) != list->end();
    };
    if (onList(fx.freeAgents) && !fx.freeAgents->empty()) p = Placement{98, 0, 0, 1, 0, 4};
    if (onList(fx.college) && !fx.college->empty()) p = Placement{99, 0, 1, 0, 0, 5};
    return p;
}

// The re-spread league the core and GUI tests use too.
using testing::linemenLeague;

// Names of the files in `dir`, sorted.
inline std::vector<std::string> fileNames(const std::filesystem::path& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The game's single-byte text as UTF-8, spelled out byte by byte for the tests.
inline std::string utf8(std::string_view latin1)
{
    std::string s;
    for (const char c : latin1) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            s += c;
        } else {
            s += static_cast<char>(b < 0xC0 ? 0xC2 : 0xC3);
            s += static_cast<char>(0x80 + (b & 0x3F));
        }
    }
    return s;
}

} // namespace trivane::cli::test
