#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace trivane {

constexpr std::uint16_t kFirstPlayerId = 100;

// Record 0 of the player file is its header; record k holds the player with
// id k + 99. The byte offset of the record of `id` (100 or more).
constexpr std::size_t recordOffset(std::uint16_t id, std::size_t recordSize) noexcept
{
    return (static_cast<std::size_t>(id) - (kFirstPlayerId - 1)) * recordSize;
}
// The id of the player record `record` (1 or more) holds.
constexpr std::uint16_t idOfRecord(std::size_t record) noexcept
{
    return static_cast<std::uint16_t>(record + kFirstPlayerId - 1);
}
// Ids 100..65,535: the most players a player file can address.
constexpr std::size_t kMostPlayers = 65535 - kFirstPlayerId + 1;
// The header record and every record those ids address: all of a player
// file a league reads or writes.
constexpr std::size_t playerFileBound(std::size_t recordSize) noexcept
{
    return (kMostPlayers + 1) * recordSize;
}
constexpr std::size_t kNameFieldLength = 13;
constexpr int kRatingCount = 8;
constexpr int kPositionCount = 15;

// Rating indexes as the game numbers them (1..8).
enum RatingIndexValue : int {
    kAcceleration = 1,
    kAgility = 2,
    kDiscipline = 3,
    kEndurance = 4,
    kHands = 5,
    kIntelligence = 6,
    kSpeed = 7,
    kStrength = 8,
};

// Eight ratings addressed by rating index 1..8, so the game's numbering is
// used everywhere and an off-by-one cannot slip in at call sites.
struct RatingSet {
    std::array<std::uint8_t, kRatingCount> values{};

    std::uint8_t& operator[](int ratingIndex)
    {
        assert(ratingIndex >= 1 && ratingIndex <= kRatingCount);
        return values[static_cast<std::size_t>(ratingIndex - 1)];
    }
    std::uint8_t operator[](int ratingIndex) const
    {
        assert(ratingIndex >= 1 && ratingIndex <= kRatingCount);
        return values[static_cast<std::size_t>(ratingIndex - 1)];
    }
    bool operator==(const RatingSet&) const = default;
};

// One decoded player. Names are single-byte (Latin-1) text, at most 13 bytes each.
struct TPlayer {
    std::uint16_t Id = 0;
    std::string FirstName;
    std::string LastName;
    std::string Name; // FirstName + " " + LastName; built by the decoder, never stored
    RatingSet Actual;
    RatingSet Potential;
    std::uint8_t Years = 0;
    std::uint8_t Spare = 0;
    std::uint8_t MiscC = 0;
    std::uint8_t Position = 0;
    std::uint16_t MiscWord = 0;
    std::uint8_t MiscA = 0;
    std::uint8_t MiscB = 0; // held one lower than stored
    std::uint8_t ExtraByte = 0;
    std::int32_t ExtraValue = 0; // 0..65535

    bool operator==(const TPlayer&) const = default;
};

// A potential is never below its actual: the value a rating's potential is
// stored as, whoever changed either (a save, an edit, an import).
constexpr std::uint8_t storedPotential(std::uint8_t actual, std::uint8_t potential) noexcept
{
    return potential < actual ? actual : potential;
}
// Every rating's potential of `player` so.
inline void raisePotentials(TPlayer& player) noexcept
{
    for (int i = 1; i <= kRatingCount; ++i) player.Potential[i] = storedPotential(player.Actual[i], player.Potential[i]);
}

// Where a database entry was found by the load.
enum Section : std::uint8_t {
    kSectionRoster0 = 0,  // roster slots 0..33
    kSectionRoster1 = 1,  // slots 34..45
    kSectionRoster2 = 2,  // slots 46..52
    kSectionRoster3 = 3,  // slots 53..62
    kSectionFreeAgent = 4,
    kSectionCollege = 5,
    kSectionNowhere = 6,
};

constexpr std::uint8_t kTeamFreeAgents = 98;
constexpr std::uint8_t kTeamCollege = 99;

struct TPlayerDB {
    std::uint8_t Team = 0;
    std::uint8_t Unlisted = 0;
    std::uint8_t College = 0;
    std::uint8_t FreeAgent = 0;
    std::uint8_t Number = 0;
    std::uint8_t Section = 0;
    TPlayer Player;

    bool operator==(const TPlayerDB&) const = default;
};

// Short position name ("QB" .. "P") for codes 0..14; empty for any other code.
std::string_view positionShortName(std::uint8_t code) noexcept;
// Long position name ("Quarterbacks" .. "Punters") for codes 0..14; empty otherwise.
std::string_view positionLongName(std::uint8_t code) noexcept;
// "Acceleration" .. "Strength" for rating index 1..8; empty otherwise.
std::string_view ratingName(int ratingIndex) noexcept;
// "AC" .. "ST" for rating index 1..8; empty otherwise.
std::string_view ratingShortName(int ratingIndex) noexcept;

// The order in which the main list shows the ratings: SP AC AG ST HA EN IN DI.
inline constexpr std::array<int, kRatingCount> kDisplayRatingOrder{7, 1, 2, 8, 5, 4, 6, 3};

// Section of a roster slot 0..62.
constexpr std::uint8_t sectionOfSlot(int slot) noexcept
{
    if (slot <= 33) return kSectionRoster0;
    if (slot <= 45) return kSectionRoster1;
    if (slot <= 52) return kSectionRoster2;
    return kSectionRoster3;
}

} // namespace trivane
