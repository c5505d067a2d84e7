#pragma once

#include <cstddef>
#include <cstdio>

namespace trivane::bench {

// Adds the league core's and the application logic's steps to the table.
void declareCoreSteps();
// Registers their benchmarks (each baseline right before its step) for one size.
void registerCoreBenchmarks(std::size_t players);

#if defined(TRIVANE_BENCH_GUI)
// The GUI measures: the start with a league and a team change in the main
// window, each to the first complete paint of the list's visible rows, headless.
void declareGuiSteps();
void registerGuiBenchmarks(std::size_t players);
// The program's peak memory with the largest league against an empty start,
// beside its limit; returns 1 when the limit was missed.
int printGuiMemory(std::FILE* out);
inline constexpr double kGuiMemoryLimitMiB = 10.0;
#endif

} // namespace trivane::bench
