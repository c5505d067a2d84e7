#pragma once

// Starts a program with its output in files and waits for it: the one part
// of running trivane-cli that differs between POSIX and Windows.

#include "tests/cli/CliRunner.h"

#include <filesystem>
#include <string>
#include <vector>

namespace trivane::cli::test {

// Runs `program` with `args`, stdout to `outFile` (or options.stdoutPath) and
// stderr to `errFile`, and returns its exit status (-signal when killed by
// one). Throws when the program cannot be started.
int runChildProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                    const CliOptions& options, const std::filesystem::path& outFile,
                    const std::filesystem::path& errFile);

} // namespace trivane::cli::test
