#include "tests/stress/SaveLockHolder.h"

#include "league/SystemFile.h"

#include <array>
#include <cerrno>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace trivane::stress {

namespace {

// One byte from `fd`: 1, or 0 at its end (the writer gone), or -1 on error.
ssize_t readByte(int fd, char& byte)
{
    ssize_t got = 0;
    do {
        got = ::read(fd, &byte, 1);
    } while (got < 0 && errno == EINTR);
    return got;
}

} // namespace

SaveLockHolder::SaveLockHolder(const std::filesystem::path& playerFile)
{
    std::array<int, 2> held{};
    std::array<int, 2> release{};
    if (::pipe2(held.data(), O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category(), "pipe2");
    if (::pipe2(release.data(), O_CLOEXEC) != 0) {
        ::close(held[0]);
        ::close(held[1]);
        throw std::system_error(errno, std::generic_category(), "pipe2");
    }
    m_pid = ::fork();
    if (m_pid < 0) throw std::system_error(errno, std::generic_category(), "fork");
    if (m_pid == 0) {
        // The holder: its own open of the file, so the lock is its own, as
        // another program's would be. It answers whether it holds the lock,
        // then waits until the test closes the other end of `release`.
        ::close(held[0]);
        ::close(release[1]);
        std::error_code ec;
        SystemFile file = SystemFile::open(playerFile, SystemFile::Access::ReadWrite, ec);
        const char answer = file.isOpen() && file.tryLockExclusive(ec) == SystemFile::LockResult::Locked ? 'L' : 'N';
        if (::write(held[1], &answer, 1) != 1) ::_exit(1);
        char byte = 0;
        (void)readByte(release[0], byte);
        ::_exit(0); // nothing of the test's process runs here: no destructors, no exit handlers
    }
    ::close(held[1]);
    ::close(release[0]);
    m_release = release[1];
    char answer = 0;
    m_held = readByte(held[0], answer) == 1 && answer == 'L';
    ::close(held[0]);
}

SaveLockHolder::~SaveLockHolder()
{
    release();
}

void SaveLockHolder::release()
{
    if (m_release >= 0) ::close(m_release);
    m_release = -1;
    if (m_pid > 0) {
        int status = 0;
        while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {}
    }
    m_pid = -1;
    m_held = false;
}

} // namespace trivane::stress
