/*
 * Starts a child process, waits for it and turns the span between into wall time, with every
 * detected failure raised as an exception. The peak-memory median is built on the same call: it
 * runs the program with its output kept and parses the figure out of that text. Nothing is shared
 * between calls, and the child inherits the caller's environment.
 */
#include "bench/Processes.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

extern char** environ;

namespace trivane::bench {

ProcessRun runProcess(const std::vector<std::string>& argv, bool keepOut)
{
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    // posix_spawn finds the end of the list by this null. The other pointers lead into argv's own
    // strings, which outlive the call.
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // A small output (a line) fits the pipe, so it is read after the exit.
    int pipeEnds[2] = {-1, -1};
    if (keepOut && ::pipe(pipeEnds) != 0) throw std::runtime_error("cannot make a pipe");
    if (keepOut) {
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

    // The clock starts after the pipe and the redirections are set up, so they stay out of the
    // measured time.
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot start " + argv[0]);
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) throw std::runtime_error("cannot wait for " + argv[0]);
    const auto end = std::chrono::steady_clock::now();
    ProcessRun run{std::chrono::duration<double, std::milli>(end - start).count(), {}};
    // The parent's write end has to be closed before the loop, since read() reports the end of the
    // data only once no write end is open.
    if (keepOut) {
        ::close(pipeEnds[1]);
        char buffer[4096];
        for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
            run.out.append(buffer, static_cast<std::size_t>(n));
        ::close(pipeEnds[0]);
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(argv[0] + " failed");
    return run;
}

long medianPeakKiB(const std::vector<std::string>& argv, const std::function<void()>& beforeEach)
{
    std::vector<long> peaks;
    for (int run = 0; run < 5; ++run) {
        if (beforeEach) beforeEach();
        const std::string out = runProcess(argv, true).out;
        // The number starts 9 characters on, the length of the searched text: "peak-kib 20480"
        // yields 20480.
        const auto at = out.find("peak-kib ");
        if (at == std::string::npos) throw std::runtime_error(argv[0] + " did not tell its peak memory");
        peaks.push_back(std::stol(out.substr(at + 9)));
    }
    std::sort(peaks.begin(), peaks.end());
    return peaks[peaks.size() / 2];
}

} // namespace trivane::bench
