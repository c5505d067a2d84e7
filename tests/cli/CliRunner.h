#pragma once

// Runs the built trivane-cli as a separate process and collects what it
// printed and how it ended.

#include "testing/TempDir.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <sys/types.h>
#endif

namespace trivane::cli::test {

struct CliResult {
    int status = -1;  // exit status; -signal when it was killed by one
    std::string out;  // everything on stdout
    std::string err;  // everything on stderr
    std::chrono::steady_clock::duration took{}; // from the start to the end of the process
    long peakResidentKiB = 0; // the most memory the process had in use at once (POSIX only)

    // stdout as one JSON document (throws when it is not exactly one).
    nlohmann::json json() const { return nlohmann::json::parse(out); }
    // stderr split into lines (without their newline).
    std::vector<std::string> errLines() const;
};

struct CliOptions {
    // Largest file offset the process may write to (RLIMIT_FSIZE); writes at
    // or beyond it fail, so a save can be made to fail part of the way.
    // SIGXFSZ keeps its default (ending the process): the tool itself must
    // turn a write past the limit into a failure it reports. POSIX only, as
    // are the address-space limit and the start gate (see kHasFileSizeLimit).
    std::optional<unsigned long long> fileSizeLimit;
    // Most memory (address space, RLIMIT_AS) the process may map.
    std::optional<unsigned long long> addressSpaceLimit;
    // Where stdout goes instead of the captured file (e.g. /dev/full); `out` stays empty.
    std::optional<std::filesystem::path> stdoutPath;
    // Working folder of the process.
    std::optional<std::filesystem::path> workingDir;
    // Run as the unprivileged user "nobody" when the tests run as root, who
    // would otherwise ignore a file's permission bits. Nothing to drop on
    // Windows, where a read-only file refuses writes to everyone.
    bool dropRoot = false;
    // The read end of a pipe the process waits on for one byte before it
    // starts the tool, so that several can be let go at the same moment.
    int startGate = -1;
    // A program the tool runs under, with its arguments before the tool's
    // path (strace and how it traces); its exit status is the run's. POSIX.
    std::vector<std::string> tracer;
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

// A trivane-cli process, started by the constructor. One still running when
// the object goes is killed and reaped, so a failed test leaves no child.
class CliProcess {
public:
    CliProcess(const std::vector<std::string>& args, const CliOptions& options = {});
    ~CliProcess();
    CliProcess(const CliProcess&) = delete;
    CliProcess& operator=(const CliProcess&) = delete;

#if !defined(_WIN32)
    pid_t pid() const noexcept { return m_pid; }
#endif
    // Waits up to `timeout` for the end; nothing while it still runs.
    std::optional<CliResult> waitFor(std::chrono::milliseconds timeout);
    // Waits for the end, however long it takes.
    CliResult wait();
    // Ends the process with SIGKILL (TerminateProcess on Windows) if it
    // still runs, and waits for it.
    CliResult kill();

private:
    // The result of the ended process: its exit status (-signal when a
    // signal ended it), its peak memory and what it printed.
    CliResult collect(int status, long peakResidentKiB);

    testing::TempDir m_capture; // stdout and stderr go to files, so a large document never blocks on a pipe
    std::chrono::steady_clock::time_point m_started;
#if defined(_WIN32)
    void* m_process = nullptr; // its HANDLE until it is waited for
#else
    pid_t m_pid = -1;
    // Under a file size limit stdout's read end: the limit would cut a
    // document written to a file, not one written to a pipe.
    int m_outPipe = -1;
    void drainStdout();
#endif
};

// Runs trivane-cli with `args` (without the program name) to its end.
CliResult runCli(const std::vector<std::string>& args, const CliOptions& options = {});

// Path of the binary under test.
std::filesystem::path cliPath();

} // namespace trivane::cli::test
