#pragma once

#include <cstddef>

namespace trivane::bench {

// Adds the league core's and the view logic's steps to the table.
void declareCoreSteps();
// Registers their benchmarks (each baseline right before its step) for one size.
void registerCoreBenchmarks(std::size_t players);

#if defined(TRIVANE_BENCH_GUI)
// The GUI measure: a team change in the main window to the first complete
// paint of the list's visible rows, headless.
void declareGuiSteps();
void registerGuiBenchmarks(std::size_t players);
#endif

} // namespace trivane::bench
