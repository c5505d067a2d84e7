/*
 * Runs a program through fork and execv and turns its end into one number. The child redirects its
 * output, applies the options and then replaces itself with the program, while the parent waits.
 * The child reports its own failures through two reserved exit codes, which the parent turns into
 * an exception.
 */
#include "tests/cli/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace trivane::cli::test {

namespace {

constexpr uid_t kNobody = 65534;
constexpr int kCannotPrepare = 126;
constexpr int kCannotExec = 127;

} // namespace

int runChildProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                    const CliOptions& options, const std::filesystem::path& outFile,
                    const std::filesystem::path& errFile)
{
    std::vector<std::string> argvStrings;
    argvStrings.push_back(program.string());
    argvStrings.insert(argvStrings.end(), args.begin(), args.end());
    // These pointers lead into argvStrings, which must not change until execv has used them.
    std::vector<char*> argv;
    for (std::string& arg : argvStrings) argv.push_back(arg.data());
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        // A given stdoutPath is opened without O_CREAT, so it must exist already.
        const int outFd = options.stdoutPath ? open(options.stdoutPath->c_str(), O_WRONLY)
                                             : open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int errFd = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (outFd < 0 || errFd < 0 || dup2(outFd, STDOUT_FILENO) < 0 || dup2(errFd, STDERR_FILENO) < 0)
            _exit(kCannotPrepare);
        if (options.workingDir && chdir(options.workingDir->c_str()) != 0) _exit(kCannotPrepare);
        if (options.fileSizeLimit) {
            // An ignored signal would stay ignored across execv, so the default is put back first.
            std::signal(SIGXFSZ, SIG_DFL);
            rlimit limit{};
            limit.rlim_cur = static_cast<rlim_t>(*options.fileSizeLimit);
            limit.rlim_max = static_cast<rlim_t>(*options.fileSizeLimit);
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(kCannotPrepare);
        }
        // The group goes first, since after setuid the process may no longer change it. The output
        // files are open by now and need no further rights.
        if (options.dropRoot && ::geteuid() == 0 &&
            (::setgid(static_cast<gid_t>(kNobody)) != 0 || ::setuid(kNobody) != 0))
            _exit(kCannotPrepare);
        execv(argv[0], argv.data());
        _exit(kCannotExec);
    }

    int wstatus = 0;
    while (waitpid(pid, &wstatus, 0) < 0)
        if (errno != EINTR) throw std::runtime_error("waitpid failed");
    int status = -1;
    // An exit code is passed on as it is, and death by signal 9 gives -9.
    if (WIFEXITED(wstatus))
        status = WEXITSTATUS(wstatus);
    else if (WIFSIGNALED(wstatus))
        status = -WTERMSIG(wstatus);
    if (status == kCannotPrepare || status == kCannotExec)
        throw std::runtime_error("could not start " + program.string() + " (status " + std::to_string(status) + ")");
    return status;
}

} // namespace trivane::cli::test
