#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace trivane {

constexpr std::size_t kRecordHeaderSize = 8;
constexpr std::size_t kWorkAreaSize = 1700;
constexpr int kMaxTeams = 30;
constexpr int kRosterSlots = 63;

// Values of the "L" record: held for completeness, interpreted by nothing.
struct LeagueValues {
    std::uint8_t byte0 = 0;
    std::uint8_t byte1 = 0;
    std::array<std::uint8_t, 4> bytes2to5{};
    std::uint16_t word6 = 0;
    std::uint16_t word8 = 0;
    std::uint16_t word10 = 0;
    std::array<std::uint8_t, 3> bytes12to14{};
    std::array<std::uint8_t, 25> block15{};
    std::array<std::uint8_t, 25> block40{};
    std::array<std::uint8_t, 17> block65{};
    std::array<std::uint8_t, 3> bytes84to86{};
    bool operator==(const LeagueValues&) const = default;
};

// "C" and "D" records share one layout; held, not interpreted.
struct ConferenceEntry {
    std::uint8_t index = 0;
    std::array<std::uint8_t, 3> bytes{};
    std::array<std::uint8_t, 25> block{};
    bool operator==(const ConferenceEntry&) const = default;
};

struct TeamEntry {
    std::uint8_t index = 0;
    std::array<std::uint8_t, 9> singles{};
    // Fifteen 3-byte fields; in version 0 leagues triples 8..11 are absent and stay zero.
    std::array<std::array<std::uint8_t, 3>, 15> triples{};
    std::array<std::uint8_t, 18> name{}; // 17 bytes of the record plus a terminating zero
    std::array<std::uint8_t, 17> block1{};
    std::array<std::uint8_t, 5> block2{};
    std::array<std::uint8_t, 17> block3{};
    // The last 60 bytes of the layout, kept raw: the game's six fields there overlap.
    std::array<std::uint8_t, 60> rest{};
    bool operator==(const TeamEntry&) const = default;
};

struct RosterEntry {
    std::uint8_t index = 0;
    std::array<std::uint16_t, kRosterSlots> ids{};
    std::array<std::uint8_t, kRosterSlots> numbers{};
    std::array<std::uint8_t, 10> misc{};
    std::array<std::array<std::uint8_t, 8>, 8> blocks{};
    std::array<std::uint16_t, 15> words{};
    bool operator==(const RosterEntry&) const = default;
};

// Everything the walk takes from a league file. Tables are indexed by the
// record's own index; entry 0 of each is unused so that index i is entry i.
struct LeagueFileContents {
    std::uint8_t version = 0;
    LeagueValues values;
    std::array<ConferenceEntry, 3> conferences{}; // "C", 1..2
    std::array<ConferenceEntry, 7> divisions{};   // "D", 1..6
    std::array<TeamEntry, kMaxTeams + 1> teams{};
    std::array<RosterEntry, kMaxTeams + 1> rosters{};
    std::uint8_t teamCount = 0;
};

// XOR mask of a "T" payload byte at offset k (k >= 1) for team index t.
constexpr std::uint8_t teamMask(std::uint8_t index, std::size_t offset) noexcept
{
    return static_cast<std::uint8_t>((105U * index + offset - 1U) & 0xFFU);
}

// XOR mask of an "R" payload byte at offset k (k >= 2) for roster index r.
constexpr std::uint8_t rosterMask(std::uint8_t index, std::size_t offset) noexcept
{
    return static_cast<std::uint8_t>((105U * index + offset - 2U) & 0xFFU);
}

// Walks the records of a league file held in memory. Never reads outside
// `bytes`; see the definition for how damaged files are handled.
LeagueFileContents walkLeagueFile(std::span<const std::uint8_t> bytes);

} // namespace trivane
