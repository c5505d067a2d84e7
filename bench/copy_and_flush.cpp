// trivane-bench-copy SOURCE TARGET: the least a process can do to save a
// player file: read it, write it whole to TARGET and put it on the disk.
// The baseline of a whole command-line re-spread.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: trivane-bench-copy SOURCE TARGET\n", stderr);
        return 2;
    }
    const int in = ::open(argv[1], O_RDONLY | O_CLOEXEC);
    const int out = ::open(argv[2], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (in < 0 || out < 0) return 1;
    // A buffer of the file's size, read into at once: no pages touched twice.
    struct stat status {};
    if (::fstat(in, &status) != 0) return 1;
    std::unique_ptr<char[]> buffer(new char[static_cast<std::size_t>(status.st_size) + 1]);
    const std::size_t capacity = static_cast<std::size_t>(status.st_size) + 1;
    while (true) {
        const ssize_t got = ::read(in, buffer.get(), capacity);
        if (got < 0) return 1;
        if (got == 0) break;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(out, buffer.get() + done, static_cast<std::size_t>(got - done));
            if (put <= 0) return 1;
            done += put;
        }
    }
    return ::fsync(out) == 0 && ::close(out) == 0 && ::close(in) == 0 ? 0 : 1;
}
