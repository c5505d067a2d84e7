#pragma once

#include <cstddef>
#include <cstdio>

namespace trivane::bench {

// Saving at the largest league: the largest group's save against one write
// per record, and a whole command-line re-spread against a process that
// copies the player file and flushes it.
void declareSaveSteps();
// Registers their benchmarks for one size.
void registerSaveBenchmarks(std::size_t players);
// Prints a recipe's peak memory with few and with many steps; returns the targets missed.
int printRecipeMemory(std::FILE* out);

} // namespace trivane::bench
