#pragma once

#include "PlayerRecords.h"

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace trivane {

constexpr std::size_t kRecordSizeShort = 51;
constexpr std::size_t kRecordSizeLong = 60;
// Where a record holds its position code (the one field a filter looks at).
constexpr std::size_t kPositionOffset = 41;

constexpr std::size_t recordSizeForVersion(std::uint8_t version) noexcept
{
    return version == 2 ? kRecordSizeLong : kRecordSizeShort;
}

// The player file's byte substitution, derived from byte 0 of records 1..256.
struct CodeTables {
    std::array<std::uint8_t, 256> encode{}; // plain -> stored
    std::array<std::uint8_t, 256> decode{}; // stored -> plain

    // True when every plain byte has a stored form of its own. Only then does
    // every value written read back as itself; a player file with fewer than
    // 256 players, or with two records sharing a first byte, falls short.
    bool complete() const noexcept
    {
        for (std::size_t j = 0; j < encode.size(); ++j)
            if (decode[encode[j]] != j) return false;
        return true;
    }
};

// Builds the tables from the whole player file. Records missing from a short
// file leave their entries at 0, as the game's own reader would.
CodeTables buildCodeTables(std::span<const std::uint8_t> playerFile, std::size_t recordSize);

// Decodes one stored record. `record` must hold at least `recordSize` bytes.
TPlayer decodeRecord(std::span<const std::uint8_t> record, std::size_t recordSize, const CodeTables& tables);

// What a list shows of a player, decoded from its record without a string:
// the fields a list row takes, the name as FirstName + " " + LastName.
struct ListedPlayer {
    std::uint16_t Id = 0;
    std::uint8_t Position = 0;
    std::uint8_t Years = 0;
    RatingSet Actual;
    RatingSet Potential;
    std::array<char, 2 * kNameFieldLength + 1> name{};
    std::uint8_t nameLength = 0;
    std::uint8_t firstNameLength = 0; // the first name's part of `name`, before the space

    std::string_view Name() const { return {name.data(), nameLength}; }
    std::string_view FirstName() const { return {name.data(), firstNameLength}; }
    std::string_view LastName() const
    {
        return {name.data() + firstNameLength + 1, static_cast<std::size_t>(nameLength - firstNameLength - 1)};
    }
};
ListedPlayer decodeListed(std::span<const std::uint8_t> record, const CodeTables& tables);

// The ratings of one stored record alone, as decodeListed reads them: what a
// comparison of two files' ratings looks at.
struct StoredRatings {
    RatingSet Actual;
    RatingSet Potential;
};
StoredRatings decodeRatings(std::span<const std::uint8_t> record, const CodeTables& tables);

// Every field decodeRecord reads, the names kept in place as ListedPlayer
// keeps them: what an export of every player writes from, without a string
// per name. decodeRecord is this with the names made strings.
struct PlayerFields : ListedPlayer {
    std::uint16_t MiscWord = 0;
    std::uint8_t MiscA = 0;
    std::uint8_t MiscB = 0; // held one lower than stored
    std::uint8_t MiscC = 0;
    std::uint8_t ExtraByte = 0;   // 0 in 51-byte records
    std::uint16_t ExtraValue = 0; // 0 in 51-byte records
};
// `record` must hold at least `recordSize` bytes.
PlayerFields decodeFields(std::span<const std::uint8_t> record, std::size_t recordSize, const CodeTables& tables);

// The position code of one stored record alone: a filter decodes the rest
// only of the players it keeps.
inline std::uint8_t decodePosition(std::span<const std::uint8_t> record, const CodeTables& tables)
{
    assert(record.size() > kPositionOffset);
    return tables.decode[record[kPositionOffset]];
}

// Overwrites the interpreted bytes of a stored record in place with `player`.
// `record` holds the stored bytes as read from the file: bytes behind a name's
// zero, bytes 54..59 and byte 39 (when MiscB is unchanged) keep what it holds.
// Potential is written as given; raising it to Actual is the caller's rule.
void encodeRecordInPlace(const TPlayer& player, std::span<std::uint8_t> record, std::size_t recordSize,
                         const CodeTables& tables);

// A re-spread changes one rating: the one an index into Actual (or
// Potential) names, 1..8. Sets it in a stored record alone, raising the
// potential to the actual as a save stores it; every other byte stays.
void setRatingInPlace(std::span<std::uint8_t> record, bool actual, int ratingIndex, std::uint8_t value,
                      const CodeTables& tables);

} // namespace trivane
