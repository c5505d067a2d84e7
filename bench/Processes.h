#pragma once

// Runs a program as a process of its own, for the steps measured from a
// new process's start: its wall time and its peak memory.

#include <functional>
#include <string>
#include <vector>

namespace trivane::bench {

struct ProcessRun {
    double milliseconds = 0;
    std::string out; // what it printed, when asked for
};

// Runs `argv` (argv[0] a path) with stderr on /dev/null and stdout there too,
// or into `out` when `keepOut` is set; throws when it cannot be started or
// does not exit with 0.
ProcessRun runProcess(const std::vector<std::string>& argv, bool keepOut = false);

// The median over five runs of the peak memory a program prints as
// "peak-kib N" when it ends (the GUI probe, the peak helper). `beforeEach`,
// when given, runs before each of them (to put back a file a run changes).
long medianPeakKiB(const std::vector<std::string>& argv, const std::function<void()>& beforeEach = {});

} // namespace trivane::bench
