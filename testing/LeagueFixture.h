#pragma once

// Writes leagues in the game's exact on-disk format for tests, benchmarks,
// fuzz seeds and the demo league. Deliberately independent of league/'s
// decoder: it encodes from the file layouts, so the two check each other.

#include "league/PlayerRecords.h"
#include "testing/TempDir.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace trivane::testing {

using Bytes = std::vector<std::uint8_t>;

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

    // The version a reader finds: `version`, or 0 when the "L" record is left out.
    std::uint8_t effectiveVersion() const { return writeLeagueRecord ? version : 0; }
    std::size_t recordSize() const { return effectiveVersion() == 2 ? 60 : 51; }
    // Byte offset of the record of player `id` in the player file: (id - 99) * recordSize.
    std::size_t recordOffset(std::uint16_t id) const;
    // The decode table a faithful reader derives from `encodeTable`.
    std::array<std::uint8_t, 256> decodeTable() const;

    // "L" (unless left out), two "C", an "S", six "D", then "T" and "R" per team.
    Bytes leagueFileBytes() const;
    // Record 0 from `playerFileHeader`, then one record per player; bytes 54..59
    // of 60-byte records come from recordTail(k) for record k.
    Bytes playerFileBytes() const;
    // Count at bytes 8..9 (ids.size() unless `countOverride`), ids from byte 10.
    static Bytes listFileBytes(const std::vector<std::uint16_t>& ids,
                               std::optional<std::uint16_t> countOverride = std::nullopt);

    // Writes <dir>/<baseName>.LGE, .PYR and the list files that exist; returns the .LGE path.
    // Throws std::runtime_error when a file cannot be written.
    std::filesystem::path writeTo(const std::filesystem::path& dir, const std::string& baseName = "LEAGUE") const;
};

// A seeded permutation of 0..255 with no fixed point at 0, so that a codec
// that forgets to substitute a byte shows in every test.
std::array<std::uint8_t, 256> makeSubstitution(std::uint32_t seed);

// A plausible player with id `id`, deterministic in (id, position, seed):
// invented first and last names (some with Latin-1 accents), ratings 20..99
// shaped by the position, potential at or above actual except for the odd
// rating of a veteran (Years >= 10), years 1..15, carried values with
// MiscB below 255 (so that MiscB + 1 is stored), Name = first + " " + last.
TPlayer makePlayer(std::uint16_t id, std::uint8_t position, std::uint32_t seed);

// A small league, deterministic:
// - teams 1..teamCount (at most 30) named "Team 1".., team t's roster holding
//   ids 100 + 10(t - 1) + s in slots s = 0..9 with numbers 10 + s, other slots empty;
// - then 5 free agents and 5 college players (when asked for, else unlisted);
// - then unlisted filler players up to at least 260 records, so the code tables are complete;
// - for version 0 and 1 the players' ExtraByte and ExtraValue are 0 (51-byte records hold none).
LeagueFixture makeSmallLeague(std::uint8_t version = 2, int teamCount = 2, bool withFreeAgents = true,
                              bool withCollege = true);

// The demo league's size when no other is asked for: 30 rosters of 63, plus
// the free-agent and the college list.
constexpr std::size_t kDemoRosterPlayers = 30 * 63;
constexpr std::size_t kDemoDefaultPlayers = kDemoRosterPlayers + 300 + 300;
// The formats' largest league: ids 100..65535.
constexpr std::size_t kMaxPlayers = 65535 - 99;

// The positional make-up of each demo roster, slot order: position code per slot.
const std::array<std::uint8_t, 63>& demoRosterPositions();

// The bundled demo league: version 2, 30 named teams with full 63-slot rosters
// of a real positional make-up (demoRosterPositions) and numbers plausible by
// position, unique within a team; the players after the rosters are split
// between the free-agent list (first half) and the college list (second half).
// `playerCount` 0 gives kDemoDefaultPlayers; other values are clamped to
// kDemoRosterPlayers..kMaxPlayers. Deterministic in (playerCount, seed).
LeagueFixture makeDemoLeague(std::size_t playerCount = 0, std::uint32_t seed = 1);

// ---- Building blocks for malformed files ---------------------------------

// An 8-byte header (kind, three tag characters, the length low byte first, two
// zero bytes) followed by the payload. `lengthOverride` writes another length.
// `tags` shorter than 3 is padded with spaces, longer is cut.
Bytes leagueRecord(char kind, const std::string& tags, const Bytes& payload,
                   std::optional<std::uint16_t> lengthOverride = std::nullopt);

// Length of the "T" layout of `version`: 159 bytes (version 0) or 171 bytes.
std::size_t teamPayloadSize(std::uint8_t version);
// Offset of the 17-byte team name: 43 (version 0) or 55.
std::size_t teamNameOffset(std::uint8_t version);
constexpr std::size_t kRosterPayloadSize = 295;

// Plain (unscrambled) "T" payload: index, deterministic non-zero fields, the
// name zero-padded to 17 bytes (cut when longer).
Bytes plainTeamPayload(const FixtureTeam& team, std::uint8_t version);
// Plain "R" payload: index, ids at 2 + 2s low byte first, numbers at 128 + s,
// deterministic bytes 1 and 191..294.
Bytes plainRosterPayload(const FixtureTeam& team);
// XOR every byte from offset 1 ("T") or 2 ("R") on with the record's mask;
// applying it twice gives the plain bytes back.
void scrambleTeamPayload(Bytes& payload, std::uint8_t index);
void scrambleRosterPayload(Bytes& payload, std::uint8_t index);
// Plain "T" payload for the version's layout, scrambled for index `team.index`.
Bytes teamPayload(const FixtureTeam& team, std::uint8_t version);
// Plain "R" payload (295 bytes), scrambled for index `team.index`.
Bytes rosterPayload(const FixtureTeam& team);
// The 87-byte plain "L" payload the fixture writes (deterministic values).
Bytes leaguePayload();
// A 29-byte "C"/"D" payload: index, three bytes, a 25-byte zero-padded name.
Bytes conferencePayload(std::uint8_t index, const std::string& name);
// "L" tag characters that select `version` ("a1b", "x2y", "a3b").
std::string versionTags(std::uint8_t version);

// The non-zero stored bytes 54..59 the fixture gives record k.
std::array<std::uint8_t, 6> recordTail(std::size_t recordIndex);
// The non-zero stored byte the fixture puts at `offset` of a name field behind
// the name's zero byte, for the player `id`.
std::uint8_t nameFillByte(std::uint16_t id, std::size_t offset);

// One stored player record of `recordSize` bytes, every interpreted byte
// through `encodeTable`; names zero-terminated (fill from nameFillByte behind
// the zero), byte 39 = MiscB + 1, bytes 54..59 from `tail`.
Bytes encodePlayer(const TPlayer& player, std::size_t recordSize, const std::array<std::uint8_t, 256>& encodeTable,
                   const std::array<std::uint8_t, 6>& tail = {});

// What a faithful decoder gives for the record encodePlayer() makes of
// `player`: names cut at 13 bytes and at a zero, Name rebuilt, Spare 0,
// MiscB as stored + 1 reads back, Extra fields 0 for 51-byte records.
TPlayer decodedForm(const TPlayer& player, std::size_t recordSize);

// Whole-file helpers; both throw std::runtime_error on failure.
void writeBytes(const std::filesystem::path& path, const Bytes& bytes);
Bytes readBytes(const std::filesystem::path& path);

} // namespace trivane::testing
