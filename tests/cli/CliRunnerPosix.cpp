// Starting and waiting for trivane-cli on POSIX: fork, limits, exec, wait4.

#include "tests/cli/CliRunner.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace trivane::cli::test {

namespace fs = std::filesystem;

namespace {

constexpr uid_t kNobody = 65534;

// The exit status as CliResult tells it, from what waitpid reported.
int exitStatus(int wstatus)
{
    if (WIFEXITED(wstatus)) return WEXITSTATUS(wstatus);
    // Negative, so that signal 9 (-9) differs from exit status 9.
    if (WIFSIGNALED(wstatus)) return -WTERMSIG(wstatus);
    return -1;
}

// Where `name` is found on PATH, looked up before the fork: the child may
// only call what is safe between fork and exec.
std::string programOnPath(const std::string& name)
{
    if (name.find('/') != std::string::npos) return name;
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    for (std::size_t start = 0; start <= dirs.size();) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const fs::path candidate = fs::path(dirs.substr(start, end - start)) / name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
        start = end + 1;
    }
    return name;
}

bool setLimit(int resource, unsigned long long value)
{
    rlimit limit{};
    // Lowering the hard limit too keeps an unprivileged process from raising the soft one again.
    limit.rlim_cur = static_cast<rlim_t>(value);
    limit.rlim_max = static_cast<rlim_t>(value);
    return setrlimit(resource, &limit) == 0;
}

} // namespace

CliProcess::CliProcess(const std::vector<std::string>& args, const CliOptions& options)
{
    const fs::path outFile = m_capture.path() / "stdout";
    const fs::path errFile = m_capture.path() / "stderr";
    const std::string tool = cliPath().string();
    // Under a tracer the tracer is what runs, the tool's path its argument.
    const std::string program = options.tracer.empty() ? tool : programOnPath(options.tracer.front());

    std::vector<std::string> argvStrings = options.tracer;
    argvStrings.push_back(tool);
    argvStrings.insert(argvStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : argvStrings) argv.push_back(arg.data());
    argv.push_back(nullptr);

    // Under a file size limit stdout goes to a pipe, which the limit does not
    // cover, so the document is not cut where a record write fails. Such runs
    // print little: the pipe, made large, holds it all until the end.
    int outPipe[2] = {-1, -1};
    if (options.fileSizeLimit && !options.stdoutPath) {
        if (::pipe2(outPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
        (void)::fcntl(outPipe[0], F_SETPIPE_SZ, 1 << 20);
        m_outPipe = outPipe[0];
    }

    m_started = std::chrono::steady_clock::now();
    m_pid = fork();
    if (m_pid < 0) throw std::runtime_error("fork failed");
    if (m_pid != 0) {
        if (outPipe[1] >= 0) ::close(outPipe[1]);
        return;
    }

    // The child: only async-signal-safe calls from here to the exec.
    const int outFd = outPipe[1] >= 0         ? outPipe[1]
                      : options.stdoutPath ? open(options.stdoutPath->c_str(), O_WRONLY)
                                           : open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int errFd = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (outFd < 0 || errFd < 0 || dup2(outFd, STDOUT_FILENO) < 0 || dup2(errFd, STDERR_FILENO) < 0) _exit(126);
    if (options.workingDir && chdir(options.workingDir->c_str()) != 0) _exit(126);
    if (options.fileSizeLimit) {
        std::signal(SIGXFSZ, SIG_DFL);
        if (!setLimit(RLIMIT_FSIZE, *options.fileSizeLimit)) _exit(126);
    }
    if (options.addressSpaceLimit && !setLimit(RLIMIT_AS, *options.addressSpaceLimit)) _exit(126);
    if (options.dropRoot && ::geteuid() == 0 &&
        (::setgid(static_cast<gid_t>(kNobody)) != 0 || ::setuid(kNobody) != 0))
        _exit(126);
    if (options.startGate >= 0) {
        char go = 0;
        while (::read(options.startGate, &go, 1) < 0)
            if (errno != EINTR) _exit(126);
    }
    execv(program.c_str(), argv.data());
    _exit(127);
}

// Copies the pipe into the file that collect reads, so it must run before collect. Does nothing
// when stdout did not go to a pipe.
void CliProcess::drainStdout()
{
    if (m_outPipe < 0) return;
    const int file = ::open((m_capture.path() / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(m_outPipe, buffer, sizeof buffer);
        // If the file could not be opened, the output is still read but dropped. An interrupted
        // read passes both checks and is tried again.
        if (got > 0 && file >= 0 && ::write(file, buffer, static_cast<std::size_t>(got)) != got) break;
        if (got == 0 || (got < 0 && errno != EINTR)) break;
    }
    if (file >= 0) ::close(file);
    ::close(m_outPipe);
    m_outPipe = -1;
}

CliProcess::~CliProcess()
{
    if (m_outPipe >= 0) ::close(m_outPipe);
    // -1 means already reaped. The check matters: kill with pid -1 would signal every process the
    // tests may signal.
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGKILL);
    int wstatus = 0;
    while (waitpid(m_pid, &wstatus, 0) < 0 && errno == EINTR) {
    }
}

std::optional<CliResult> CliProcess::waitFor(std::chrono::milliseconds timeout)
{
    if (m_pid <= 0) throw std::logic_error("the process was already waited for");
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (true) {
        int wstatus = 0;
        rusage usage{};
        // WNOHANG makes this return 0 at once while the process still runs.
        const pid_t done = wait4(m_pid, &wstatus, WNOHANG, &usage);
        if (done == m_pid) {
            // Cleared before collect, which may throw: the system can reuse a reaped pid, and the
            // destructor must not signal it.
            m_pid = -1;
            drainStdout();
            return collect(exitStatus(wstatus), usage.ru_maxrss);
        }
        if (done < 0 && errno != EINTR) throw std::runtime_error("waitpid failed");
        // Checked after the poll, so even a zero timeout notices a process that has ended.
        if (std::chrono::steady_clock::now() >= until) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

CliResult CliProcess::wait()
{
    if (m_pid <= 0) throw std::logic_error("the process was already waited for");
    int wstatus = 0;
    rusage usage{};
    // Blocks until the process ends, and starts over when a signal interrupts the call.
    while (wait4(m_pid, &wstatus, 0, &usage) < 0)
        if (errno != EINTR) throw std::runtime_error("waitpid failed");
    m_pid = -1;
    drainStdout();
    return collect(exitStatus(wstatus), usage.ru_maxrss);
}

CliResult CliProcess::kill()
{
    if (m_pid <= 0) throw std::logic_error("the process was already waited for");
    ::kill(m_pid, SIGKILL);
    // A process that had ended before the signal keeps its own exit status; otherwise the result's
    // status is -SIGKILL.
    return wait();
}

} // namespace trivane::cli::test
