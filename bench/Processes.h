#pragma once

// Runs a program as a process of its own, for the steps measured from a
// new process's start: its wall time and its peak memory.

#include <string>
#include <vector>

namespace trivane::bench {

struct ProcessRun {
    double milliseconds = 0;
    long peakKiB = 0; // the process's largest resident set
};

// Runs `argv` (argv[0] a path) with stdout and stderr on /dev/null; throws
// when it cannot be started or does not exit with 0.
ProcessRun runProcess(const std::vector<std::string>& argv);

} // namespace trivane::bench
