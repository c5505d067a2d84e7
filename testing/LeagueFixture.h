#pragma once

// Writes leagues in the game's exact on-disk format for tests, benchmarks,
// fuzz seeds and the demo league. Deliberately independent of league/'s
// decoder: it encodes from the file layouts, so the two check each other.

#include "league/PlayerRecords.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace trivane::testing {

struct FixtureTeam {
    std::uint8_t index = 0;       // record index, normally 1..30
    std::string name;             // up to 17 bytes, Latin-1
    std::array<std::uint16_t, 63> rosterIds{};
    std::array<std::uint8_t, 63> rosterNumbers{};
};

// A whole league described as values; the *Bytes() members render the files.
struct LeagueFixture {
    std::uint8_t version = 2;                    // 0, 1 or 2, written as "L" tag characters
    bool writeLeagueRecord = true;               // false: no "L" record (version 0)
    std::vector<FixtureTeam> teams;              // one "T" and one "R" record each, in order
    std::vector<TPlayer> players;                // records 1.. in order; Id normally 100 + position
    std::optional<std::vector<std::uint16_t>> freeAgents; // nothing: no .PYF file
    std::optional<std::vector<std::uint16_t>> college;    // nothing: no .PYC file
    std::array<std::uint8_t, 256> encodeTable{};          // plain -> stored; see makeSubstitution
    std::vector<std::uint8_t> playerFileHeader;           // record 0; padded/cut to the record size

    std::size_t recordSize() const { return version == 2 ? 60 : 51; }

    std::vector<std::uint8_t> leagueFileBytes() const;   // "L", "C", "D", then "T"/"R" per team, an "S"
    std::vector<std::uint8_t> playerFileBytes() const;
    static std::vector<std::uint8_t> listFileBytes(const std::vector<std::uint16_t>& ids);

    // Writes <dir>/<baseName>.LGE, .PYR and the list files that exist; returns the .LGE path.
    std::filesystem::path writeTo(const std::filesystem::path& dir, const std::string& baseName = "LEAGUE") const;
};

// A seeded permutation of 0..255 with no fixed point at 0, so that a codec
// that forgets to substitute a byte shows in every test.
std::array<std::uint8_t, 256> makeSubstitution(std::uint32_t seed);

// A plausible player with id `id`, deterministic in `seed`.
TPlayer makePlayer(std::uint16_t id, std::uint8_t position, std::uint32_t seed);

// A small league: `teamCount` teams whose rosters hold the first players,
// filler players up to at least 256 records so the code tables are complete,
// optional list files. Deterministic.
LeagueFixture makeSmallLeague(std::uint8_t version = 2, int teamCount = 2, bool withFreeAgents = true,
                              bool withCollege = true);

// The bundled demo league: version 2, 30 named teams with full 63-slot rosters
// of a real positional make-up, a free-agent and a college list of a few
// hundred players each. `playerCount` (0: the demo's own size) may go up to
// the formats' largest (ids 100..65535).
LeagueFixture makeDemoLeague(std::size_t playerCount = 0, std::uint32_t seed = 1);

// ---- Building blocks for malformed files ---------------------------------

// An 8-byte header (kind, three tag characters, the length low byte first, two
// zero bytes) followed by the payload. `lengthOverride` writes another length.
std::vector<std::uint8_t> leagueRecord(char kind, const std::string& tags, const std::vector<std::uint8_t>& payload,
                                       std::optional<std::uint16_t> lengthOverride = std::nullopt);
// Plain "T" payload for the version's layout, scrambled for index `team.index`.
std::vector<std::uint8_t> teamPayload(const FixtureTeam& team, std::uint8_t version);
// Plain "R" payload (295 bytes), scrambled for index `team.index`.
std::vector<std::uint8_t> rosterPayload(const FixtureTeam& team);
// "L" tag characters that select `version` ("a1b", "x2y", "a3b").
std::string versionTags(std::uint8_t version);
// One stored player record of `recordSize` bytes, every interpreted byte
// through `encodeTable`; names zero-terminated, bytes 54..59 from `tail`.
std::vector<std::uint8_t> encodePlayer(const TPlayer& player, std::size_t recordSize,
                                       const std::array<std::uint8_t, 256>& encodeTable,
                                       const std::array<std::uint8_t, 6>& tail = {});

// A fresh empty folder under the system temp dir, removed by the destructor.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

} // namespace trivane::testing
