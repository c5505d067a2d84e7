#pragma once

// trivane-cli run under strace with one kind of system call on one file made
// to fail (strace's fault injection): the N-th read of the league file, the
// N-th flush. Linux only, as the stress tests are.

#include "tests/cli/CliRunner.h"

#include <filesystem>
#include <string>
#include <vector>

namespace trivane::stress {

struct Injection {
    std::string call;            // "pread64", "read", "fsync"
    std::string fault;           // what strace makes of it: "error=EIO", "retval=0"
    int when = 1;                // the when-th such call fails, the others run
    std::filesystem::path file;  // only calls on this file count; empty: every call
};

struct TracedRun {
    cli::test::CliResult result;
    std::vector<std::string> injected; // strace's lines of the calls it made fail; none past the last call
    std::string toolErr;               // the tool's stderr without strace's own lines
};

// Whether strace is here and may trace (a container may forbid ptrace).
bool straceCanTrace();

// Runs trivane-cli `args` with `injection`; strace's trace goes to a file in `scratch`.
TracedRun runInjected(const std::vector<std::string>& args, const Injection& injection,
                      const std::filesystem::path& scratch);

} // namespace trivane::stress
