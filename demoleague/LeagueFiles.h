#pragma once

// A league in the game's exact on-disk format: the league file, the player
// file and the list files, rendered from values. Deliberately independent of
// league/'s decoder: it encodes from the file layouts, so that the two check
// each other in the tests. The demo league is written with it.

#include "league/PlayerRecords.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace trivane::demoleague {

using Bytes = std::vector<std::uint8_t>;

// The low and the high byte of a value, as the files store 16-bit numbers.
constexpr std::uint8_t lowByte(unsigned value) { return static_cast<std::uint8_t>(value & 0xFFU); }
constexpr std::uint8_t highByte(unsigned value) { return static_cast<std::uint8_t>((value >> 8U) & 0xFFU); }

struct LeagueTeam {
    std::uint8_t index = 0;       // record index, normally 1..30
    std::string name;             // up to 17 bytes, Latin-1
    std::array<std::uint16_t, 63> rosterIds{};
    std::array<std::uint8_t, 63> rosterNumbers{};
};

// A whole league described as values; the *Bytes() members render the files.
struct LeagueFiles {
    std::uint8_t version = 2;                    // 0, 1 or 2, written as "L" tag characters
    bool writeLeagueRecord = true;               // false: no "L" record (version 0)
    std::vector<LeagueTeam> teams;               // one "T" and one "R" record each, in order
    std::vector<TPlayer> players;                // records 1.. in order; Id normally 100 + position
    std::optional<std::vector<std::uint16_t>> freeAgents; // nothing: no .PYF file
    std::optional<std::vector<std::uint16_t>> college;    // nothing: no .PYC file
    std::array<std::uint8_t, 256> encodeTable{};          // plain -> stored; see makeSubstitution
    std::vector<std::uint8_t> playerFileHeader;           // record 0; padded/cut to the record size

    // The version a reader finds: `version`, or 0 when the "L" record is left out.
    std::uint8_t effectiveVersion() const { return writeLeagueRecord ? version : 0; }
    std::size_t recordSize() const { return effectiveVersion() == 2 ? 60 : 51; }
    // Byte offset of the record of player `id` in the player file (see recordOffset).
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

// ---- The records the files are made of; tests build malformed files from them.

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
Bytes plainTeamPayload(const LeagueTeam& team, std::uint8_t version);
// Plain "R" payload: index, ids at 2 + 2s low byte first, numbers at 128 + s,
// deterministic bytes 1 and 191..294.
Bytes plainRosterPayload(const LeagueTeam& team);
// XOR every byte from offset 1 ("T") or 2 ("R") on with the record's mask;
// applying it twice gives the plain bytes back.
void scrambleTeamPayload(Bytes& payload, std::uint8_t index);
void scrambleRosterPayload(Bytes& payload, std::uint8_t index);
// Plain "T" payload for the version's layout, scrambled for index `team.index`.
Bytes teamPayload(const LeagueTeam& team, std::uint8_t version);
// Plain "R" payload (295 bytes), scrambled for index `team.index`.
Bytes rosterPayload(const LeagueTeam& team);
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

// Writes a whole file; throws std::runtime_error on failure.
void writeBytes(const std::filesystem::path& path, const Bytes& bytes);

} // namespace trivane::demoleague
