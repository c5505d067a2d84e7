/*
 * Builds a small deterministic league in memory and predicts what a player looks like after a trip
 * through its stored record, so tests can compare a decoder's output with decodedForm() instead of
 * the raw input. Ids are handed out in one ascending run from 100: rosters first, then free
 * agents, college players and filler. Invalid team counts, record sizes and unreadable files are
 * reported by exceptions.
 */
#include "testing/LeagueFixture.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace trivane::testing {

namespace {

using demoleague::lowByte;

std::string cutName(const std::string& name)
{
    std::string cut = name.substr(0, std::min(name.size(), kNameFieldLength));
    const auto zero = cut.find('\0');
    if (zero != std::string::npos) cut.resize(zero);
    return cut;
}

void clearExtras(std::vector<TPlayer>& players)
{
    for (auto& player : players) {
        player.ExtraByte = 0;
        player.ExtraValue = 0;
    }
}

// Lets decodedForm() treat every size other than 60 as 51.
void checkRecordSize(std::size_t recordSize)
{
    if (recordSize != 51 && recordSize != 60) throw std::invalid_argument("player records are 51 or 60 bytes");
}

} // namespace

LeagueFixture makeSmallLeague(std::uint8_t version, int teamCount, bool withFreeAgents, bool withCollege)
{
    if (teamCount < 0 || teamCount > 30) throw std::invalid_argument("a small league holds 0..30 teams");
    LeagueFixture fx;
    fx.version = version;
    fx.encodeTable = makeSubstitution(7U + version);
    constexpr std::string_view header = "TRIVANE SMALL LEAGUE HEADER";
    fx.playerFileHeader.assign(header.begin(), header.end());

    const auto teams = static_cast<unsigned>(teamCount);
    for (unsigned t = 1; t <= teams; ++t) {
        FixtureTeam team;
        team.index = lowByte(t);
        team.name = "Team " + std::to_string(t);
        for (unsigned s = 0; s < 10; ++s) {
            team.rosterIds[s] = static_cast<std::uint16_t>(100 + 10 * (t - 1) + s);
            team.rosterNumbers[s] = lowByte(10 + s);
        }
        fx.teams.push_back(team);
    }
    const unsigned firstFreeAgent = 100 + 10 * teams;
    // The five free-agent ids stay reserved even when that list is not asked for, so college ids
    // do not depend on withFreeAgents.
    const unsigned firstCollege = firstFreeAgent + 5;
    // With 30 teams this gives 310 players, ids 100 to 409, and the college list ends exactly at
    // 409; up to 25 teams the floor of 260 decides.
    const unsigned total = std::max(260U, 10 * teams + 10);
    for (unsigned i = 0; i < total; ++i) {
        fx.players.push_back(makePlayer(static_cast<std::uint16_t>(100 + i), lowByte(i % 15), 7));
    }
    if (version != 2) clearExtras(fx.players);
    if (withFreeAgents) {
        fx.freeAgents.emplace();
        for (unsigned i = 0; i < 5; ++i) fx.freeAgents->push_back(static_cast<std::uint16_t>(firstFreeAgent + i));
    }
    if (withCollege) {
        fx.college.emplace();
        for (unsigned i = 0; i < 5; ++i) fx.college->push_back(static_cast<std::uint16_t>(firstCollege + i));
    }
    return fx;
}

TPlayer decodedForm(const TPlayer& player, std::size_t recordSize)
{
    checkRecordSize(recordSize);
    TPlayer out = player;
    out.FirstName = cutName(player.FirstName);
    out.LastName = cutName(player.LastName);
    out.Name = out.FirstName + " " + out.LastName;
    out.Spare = 0;
    // The stored byte is MiscB + 1 and wraps: 255 is stored as 0 and reads back as 0, while 254 is
    // stored as 255 and survives.
    const std::uint8_t stored = lowByte(player.MiscB + 1U);
    out.MiscB = stored == 0 ? 0 : lowByte(stored - 1U);
    if (recordSize == 60) {
        // Only the low 16 bits survive, without sign: -1 reads back as 65535.
        out.ExtraValue = static_cast<std::int32_t>(static_cast<unsigned>(player.ExtraValue) & 0xFFFFU);
    } else {
        out.ExtraByte = 0;
        out.ExtraValue = 0;
    }
    return out;
}

Bytes readBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path.string());
    // The extra parentheses keep this from being parsed as a function declaration.
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw std::runtime_error("cannot read " + path.string());
    return bytes;
}

} // namespace trivane::testing
