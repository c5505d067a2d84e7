#pragma once

// Permission bits for tests of the copies a save makes (POSIX only): the
// process's umask set for a scope, and the bits a file has.

#if !defined(_WIN32)

#include <filesystem>

#include <sys/stat.h>

namespace trivane::testing {

// Sets the umask of the whole process (and of the children it starts) until
// the scope ends. Tests run one at a time in a process, so none sees another's.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : m_before(::umask(mask)) {}
    ~ScopedUmask() { ::umask(m_before); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t m_before;
};

// The permission bits of `path` (following a link), or -1 when it cannot be looked at.
inline int permissionBits(const std::filesystem::path& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return -1;
    return static_cast<int>(st.st_mode & 0777);
}

} // namespace trivane::testing

#endif
