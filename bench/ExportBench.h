#pragma once

#include <cstddef>
#include <cstdio>

namespace trivane::bench {

// The command-line exports (players and list, JSON and CSV) against
// `trivane-cli info` on the same league, an import of a whole sheet
// with 1,000 changes against its export, a diff against a backup
// after a re-spread of the largest group against info on that league, and
// the summary of every group against info.
void declareExportSteps();
void registerExportBenchmarks(std::size_t players);
// Each export's peak memory at the largest league against info's, beside
// its limit; returns the number of limits missed.
int printExportMemory(std::FILE* out);
inline constexpr double kExportMemoryLimitMiB = 16.0;

} // namespace trivane::bench
