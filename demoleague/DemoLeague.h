#pragma once

// The demo league: 30 teams with full rosters of plausible players, a
// free-agent and a college list, deterministic, up to the formats' largest
// size. `trivane-cli demo` writes it; the tests and benchmarks read it too.

#include "demoleague/LeagueFiles.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace trivane::demoleague {

// A seeded permutation of 0..255 with no fixed point at 0, so that a codec
// that forgets to substitute a byte shows in every test.
std::array<std::uint8_t, 256> makeSubstitution(std::uint32_t seed);

// A plausible player with id `id`, deterministic in (id, position, seed):
// invented first and last names (some with Latin-1 accents), ratings 20..99
// shaped by the position, potential at or above actual except for the odd
// rating of a veteran (Years >= 10), years 1..15, carried values with
// MiscB below 255 (so that MiscB + 1 is stored), Name = first + " " + last.
TPlayer makePlayer(std::uint16_t id, std::uint8_t position, std::uint32_t seed);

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
LeagueFiles makeDemoLeague(std::size_t playerCount = 0, std::uint32_t seed = 1);

} // namespace trivane::demoleague
