#pragma once

// The leagues the suite measures: demo leagues (version 2, 30 full rosters,
// the rest split between the free-agent and the college list) written once
// per size into a temporary folder and kept until the program ends, so their
// files sit in the page cache for every measurement.

#include "league/Tleague.h"
#include "testing/LeagueFixture.h"
#include "logic/CurveSelection.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace trivane::bench {

// The sizes measured: a common league, a large one, and the largest the
// formats allow (ids 100..65535).
inline constexpr std::array<std::size_t, 3> kSizes{2500, 16000, testing::kMaxPlayers};

struct BenchLeague {
    std::size_t players = 0;
    std::filesystem::path leagueFile; // .LGE
    std::filesystem::path playerFile; // .PYR
    std::filesystem::path freeAgentFile;
    std::filesystem::path collegeFile;
    // A copy of the player file that baselines may write to without
    // disturbing the league's own file.
    std::filesystem::path scratchPlayerFile;
};

// The league of `players` players, written on first use.
const BenchLeague& benchLeague(std::size_t players);

// Whole file in one read (one open, one read of its size, one close).
std::vector<std::uint8_t> readInOneGo(const std::filesystem::path& path);

// The group (0..20, every kind of player admitted, the actual rating
// `ratingIndex`) that lists the most players: the largest save there is.
logic::CurveSelection largestGroup(const Tleague& league, std::uint8_t ratingIndex);

// One positioned write per record, as a save did before it was batched: the
// record at each of `offsets` from `bytes` into the file at `path`, then,
// with `flush`, the flush to the disk.
void writeEachRecord(const std::string& path, const std::vector<std::uint8_t>& bytes,
                     const std::vector<std::uint64_t>& offsets, std::size_t recordSize, bool flush);

// Iterations per run: enough for a stable mean at small sizes, few at the
// largest so that the whole suite stays short.
std::int64_t iterationsFor(std::size_t players);

// The suite runs in rounds: every round runs each benchmark once, baselines
// right before their steps, so that a step and its baseline see the same
// load on a shared machine; medians are taken over the rounds.
inline constexpr int kRounds = 9;

// Registers benchmark family `family` for one size: one run of
// iterationsFor(players) iterations, wall time, in milliseconds.
void addBenchmark(const char* family, std::size_t players, void (*body)(benchmark::State&, std::size_t));

} // namespace trivane::bench
