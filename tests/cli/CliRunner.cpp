#include "tests/cli/CliRunner.h"

#include "testing/TempDir.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#ifndef TRIVANE_CLI_PATH
#error "TRIVANE_CLI_PATH must name the trivane-cli binary"
#endif

namespace trivane::cli::test {

namespace fs = std::filesystem;

namespace {

constexpr uid_t kNobody = 65534;

std::string slurp(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

fs::path cliPath()
{
    return fs::path(TRIVANE_CLI_PATH);
}

std::vector<std::string> CliResult::errLines() const
{
    std::vector<std::string> lines;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

CliResult runCli(const std::vector<std::string>& args, const CliOptions& options)
{
    // Output goes to files, so a large document cannot block on a full pipe.
    testing::TempDir capture;
    const fs::path outFile = capture.path() / "stdout";
    const fs::path errFile = capture.path() / "stderr";
    const std::string program = cliPath().string();

    std::vector<std::string> argvStrings;
    argvStrings.push_back(program);
    argvStrings.insert(argvStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : argvStrings) argv.push_back(arg.data());
    argv.push_back(nullptr);

    // Under a file size limit stdout goes through a pipe, which the limit
    // does not cover, so the document is not cut where a record write fails.
    int outPipe[2] = {-1, -1};
    const bool piped = options.fileSizeLimit && !options.stdoutPath;
    if (piped && pipe(outPipe) != 0) throw std::runtime_error("pipe failed");

    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        const int outFd = piped              ? outPipe[1]
                          : options.stdoutPath ? open(options.stdoutPath->c_str(), O_WRONLY)
                                               : open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (piped) close(outPipe[0]);
        const int errFd = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (outFd < 0 || errFd < 0 || dup2(outFd, STDOUT_FILENO) < 0 || dup2(errFd, STDERR_FILENO) < 0) _exit(126);
        if (options.workingDir && chdir(options.workingDir->c_str()) != 0) _exit(126);
        if (options.fileSizeLimit) {
            std::signal(SIGXFSZ, SIG_DFL);
            rlimit limit{};
            limit.rlim_cur = static_cast<rlim_t>(*options.fileSizeLimit);
            limit.rlim_max = static_cast<rlim_t>(*options.fileSizeLimit);
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
        }
        if (options.dropRoot && ::geteuid() == 0 &&
            (::setgid(static_cast<gid_t>(kNobody)) != 0 || ::setuid(kNobody) != 0))
            _exit(126);
        execv(program.c_str(), argv.data());
        _exit(127);
    }

    std::string pipedOut;
    if (piped) {
        close(outPipe[1]);
        char buffer[4096];
        for (;;) {
            const ssize_t got = read(outPipe[0], buffer, sizeof buffer);
            if (got > 0) pipedOut.append(buffer, static_cast<std::size_t>(got));
            else if (got == 0 || errno != EINTR) break;
        }
        close(outPipe[0]);
    }

    int wstatus = 0;
    while (waitpid(pid, &wstatus, 0) < 0)
        if (errno != EINTR) throw std::runtime_error("waitpid failed");
    CliResult result;
    if (WIFEXITED(wstatus))
        result.status = WEXITSTATUS(wstatus);
    else if (WIFSIGNALED(wstatus))
        result.status = -WTERMSIG(wstatus);
    result.out = piped ? pipedOut : slurp(outFile);
    result.err = slurp(errFile);
    if (result.status == 126 || result.status == 127)
        throw std::runtime_error("could not start " + program + " (status " + std::to_string(result.status) + ")");
    return result;
}

} // namespace trivane::cli::test
