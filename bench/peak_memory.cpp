// trivane-bench-peak PROGRAM [ARG...]: runs PROGRAM with its output on
// /dev/null and prints "peak-kib N", its peak resident memory. A child's
// ru_maxrss starts from the memory of the process that started it (the
// system carries it over at exec), so the bench, itself tens of megabytes,
// starts programs through this small one to measure them alone.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fputs("usage: trivane-bench-peak PROGRAM [ARG...]\n", stderr);
        return 2;
    }
    const pid_t pid = ::fork();
    if (pid < 0) return 1;
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        if (null < 0) ::_exit(127);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execv(argv[1], argv + 1);
        ::_exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (::wait4(pid, &status, 0, &usage) != pid) return 1;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return 1;
    std::printf("peak-kib %ld\n", usage.ru_maxrss);
    return 0;
}
