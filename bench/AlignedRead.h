#pragma once

// The raw cost of a league's bytes: a whole file read once into fresh,
// uninitialised, 64-byte-aligned memory with the system's own calls. The
// baselines of Open (in the bench and as a process of its own) use it.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

namespace trivane::bench {

struct AlignedFree {
    void operator()(std::uint8_t* p) const { ::operator delete[](p, std::align_val_t{64}); }
};
using AlignedBytes = std::unique_ptr<std::uint8_t[], AlignedFree>;

// The file's bytes and their count; nothing when it cannot be read whole.
inline AlignedBytes readAligned(const char* path, std::size_t& size)
{
    size = 0;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat info {};
    AlignedBytes bytes;
    if (::fstat(fd, &info) == 0 && info.st_size >= 0) {
        const auto want = static_cast<std::size_t>(info.st_size);
        bytes.reset(static_cast<std::uint8_t*>(::operator new[](want, std::align_val_t{64})));
        std::size_t got = 0;
        while (got < want) {
            const ssize_t n = ::read(fd, bytes.get() + got, want - got);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        if (got == want)
            size = want;
        else
            bytes.reset();
    }
    ::close(fd);
    return bytes;
}

} // namespace trivane::bench
