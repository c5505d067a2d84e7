#pragma once

// Runs the built trivane-cli as a separate process and collects what it
// printed and how it ended.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace trivane::cli::test {

struct CliResult {
    int status = -1;  // exit status; -signal when it was killed by one
    std::string out;  // everything on stdout
    std::string err;  // everything on stderr

    // stdout as one JSON document (throws when it is not exactly one).
    nlohmann::json json() const { return nlohmann::json::parse(out); }
    // stderr split into lines (without their newline).
    std::vector<std::string> errLines() const;
};

struct CliOptions {
    // Largest file offset the process may write to (RLIMIT_FSIZE); writes at
    // or beyond it fail, so a save can be made to fail part of the way.
    // SIGXFSZ keeps its default (ending the process): the tool itself must
    // turn a write past the limit into a failure it reports. POSIX only
    // (see kHasFileSizeLimit).
    std::optional<unsigned long long> fileSizeLimit;
    // Where stdout goes instead of the captured file (e.g. /dev/full); `out` stays empty.
    std::optional<std::filesystem::path> stdoutPath;
    // Working folder of the process.
    std::optional<std::filesystem::path> workingDir;
    // Run as the unprivileged user "nobody" when the tests run as root, who
    // would otherwise ignore a file's permission bits. Nothing to drop on
    // Windows, where a read-only file refuses writes to everyone.
    bool dropRoot = false;
};

// What POSIX gives the tests and Windows does not: a per-process file-size
// limit, and permission bits that keep even a file's owner from reading it.
#if defined(_WIN32)
inline constexpr bool kHasFileSizeLimit = false;
inline constexpr bool kHasPermissionBits = false;
#else
inline constexpr bool kHasFileSizeLimit = true;
inline constexpr bool kHasPermissionBits = true;
#endif

// Runs trivane-cli with `args` (without the program name).
CliResult runCli(const std::vector<std::string>& args, const CliOptions& options = {});

// Path of the binary under test.
std::filesystem::path cliPath();

} // namespace trivane::cli::test
