#include "league/SystemFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__linux__)
#include <sys/syscall.h>
#endif

namespace trivane {

namespace {

std::error_code lastError() noexcept
{
    return {errno, std::generic_category()};
}

int closeKeepingErrno(int fd) noexcept
{
    const int saved = errno;
    const int rc = ::close(fd);
    errno = saved;
    return rc;
}

// Opens without blocking (a FIFO's open would otherwise wait for a writer)
// and refuses anything but a regular file before a byte is read; the file
// then behaves as a plain blocking one.
int openRegular(const std::filesystem::path& path, int flags, std::error_code& ec)
{
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // A folder opened for writing fails before fstat could tell what it is.
        ec = errno == EISDIR ? make_error_code(FileError::IsFolder) : lastError();
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ec = lastError();
        closeKeepingErrno(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        ec = S_ISDIR(st.st_mode) ? make_error_code(FileError::IsFolder) : make_error_code(FileError::NotRegular);
        ::close(fd);
        return -1;
    }
    const int status = ::fcntl(fd, F_GETFL);
    if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
        ec = lastError();
        closeKeepingErrno(fd);
        return -1;
    }
    ec.clear();
    return fd;
}

} // namespace

std::string errorText(const std::error_code& ec)
{
    return ec.message();
}

SystemFile::~SystemFile()
{
    if (m_fd >= 0) ::close(m_fd); // closing drops the lock with the file description
}

SystemFile::SystemFile(SystemFile&& other) noexcept : m_fd(other.m_fd)
{
    other.m_fd = -1;
}

SystemFile& SystemFile::operator=(SystemFile&& other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

SystemFile SystemFile::open(const std::filesystem::path& path, Access access, std::error_code& ec)
{
    SystemFile file;
    file.m_fd = openRegular(path, access == Access::Read ? O_RDONLY : O_RDWR, ec);
    return file;
}

SystemFile SystemFile::createNew(const std::filesystem::path& path, std::error_code& ec)
{
    SystemFile file;
    // O_EXCL fails on any existing name, a dangling link included, and never follows one.
    file.m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (file.m_fd < 0)
        ec = lastError();
    else
        ec.clear();
    return file;
}

SystemFile SystemFile::createNewLike(const std::filesystem::path& path, const std::filesystem::path& like,
                                     std::error_code& ec)
{
    constexpr mode_t kOwner = S_IRWXU;
    constexpr mode_t kGroup = S_IRWXG;
    constexpr mode_t kOthers = S_IRWXO;
    struct stat model {};
    const bool known = ::stat(like.c_str(), &model) == 0;
    mode_t bits = known ? model.st_mode & (kOwner | kGroup | kOthers) : mode_t{S_IRUSR | S_IWUSR};
    SystemFile file;
    // The owner's bits alone at first: the group the file is created with
    // may not be `like`'s. The umask may only take bits away; fchmod below
    // gives the file exactly its bits.
    file.m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, bits & kOwner);
    if (file.m_fd < 0) {
        ec = lastError();
        return file;
    }
    struct stat created {};
    if (::fstat(file.m_fd, &created) != 0) {
        bits &= kOwner;
    } else if (known && (created.st_uid != model.st_uid || created.st_gid != model.st_gid)) {
        // `like`'s owner and group where we may give them (root may, as may
        // a member of the group); else its group alone, else neither.
        constexpr uid_t kSameOwner = static_cast<uid_t>(-1);
        const bool grouped = ::fchown(file.m_fd, model.st_uid, model.st_gid) == 0 ||
                             created.st_gid == model.st_gid ||
                             ::fchown(file.m_fd, kSameOwner, model.st_gid) == 0;
        // Members of another group must not gain what `like` gave its own
        // group alone: that group may do only what everybody may.
        if (!grouped) bits = (bits & ~kGroup) | (bits & kGroup & static_cast<mode_t>((bits & kOthers) << 3));
    }
    // Should this fail the file keeps the owner's bits alone: narrower still.
    (void)::fchmod(file.m_fd, bits);
    ec.clear();
    return file;
}

bool SystemFile::isOpen() const noexcept
{
    return m_fd >= 0;
}

std::optional<std::uint64_t> SystemFile::size(std::error_code& ec) const
{
    struct stat st {};
    if (m_fd < 0) {
        ec = std::make_error_code(std::errc::bad_file_descriptor);
        return std::nullopt;
    }
    if (::fstat(m_fd, &st) != 0) {
        ec = lastError();
        return std::nullopt;
    }
    ec.clear();
    return static_cast<std::uint64_t>(st.st_size);
}

std::optional<std::size_t> SystemFile::readAt(std::uint64_t offset, std::span<std::uint8_t> bytes, std::error_code& ec)
{
    if (m_fd < 0) {
        ec = std::make_error_code(std::errc::bad_file_descriptor);
        return std::nullopt;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::pread(m_fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
        if (got < 0) {
            if (errno == EINTR) continue;
            ec = lastError();
            return std::nullopt;
        }
        if (got == 0) break; // the end of the file, or a read cut short
        done += static_cast<std::size_t>(got);
    }
    if (done < bytes.size()) {
        // The end only where the file ends now: one that shrank meanwhile
        // ends there, one whose size says more was not read whole.
        struct stat st {};
        if (::fstat(m_fd, &st) != 0) {
            ec = lastError();
            return std::nullopt;
        }
        if (static_cast<std::uint64_t>(st.st_size) > offset + done) {
            ec = make_error_code(FileError::ShortRead);
            return std::nullopt;
        }
    }
    ec.clear();
    return done;
}

bool SystemFile::writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes, std::error_code& ec)
{
    if (m_fd < 0) {
        ec = std::make_error_code(std::errc::bad_file_descriptor);
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put =
            ::pwrite(m_fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
        if (put < 0) {
            if (errno == EINTR) continue;
            ec = lastError();
            return false;
        }
        if (put == 0) {
            ec = std::make_error_code(std::errc::no_space_on_device);
            return false;
        }
        done += static_cast<std::size_t>(put);
    }
    ec.clear();
    return true;
}

bool SystemFile::flush(std::error_code& ec)
{
    if (m_fd < 0) {
        ec = std::make_error_code(std::errc::bad_file_descriptor);
        return false;
    }
#if defined(__APPLE__)
    // fsync on macOS leaves the data in the drive's cache; F_FULLFSYNC does not.
    if (::fcntl(m_fd, F_FULLFSYNC) == 0) {
        ec.clear();
        return true;
    }
#endif
    if (::fsync(m_fd) != 0) {
        ec = lastError();
        return false;
    }
    ec.clear();
    return true;
}

// flock locks belong to the open file description, so two opens of one file
// exclude each other even inside one process, and they work on a file opened
// for reading as well.
SystemFile::LockResult SystemFile::tryLockExclusive(std::error_code& ec)
{
    if (m_fd < 0) {
        ec = std::make_error_code(std::errc::bad_file_descriptor);
        return LockResult::Failed;
    }
    while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK) {
            ec.clear();
            return LockResult::Busy;
        }
        ec = lastError();
        return LockResult::Failed;
    }
    ec.clear();
    return LockResult::Locked;
}

void SystemFile::unlock() noexcept
{
    if (m_fd >= 0) (void)::flock(m_fd, LOCK_UN);
}

bool renameReplacing(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& ec)
{
    if (::rename(from.c_str(), to.c_str()) != 0) {
        ec = lastError();
        return false;
    }
    ec.clear();
    return true;
}

bool renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& ec)
{
#if defined(__linux__) && defined(SYS_renameat2)
    constexpr unsigned kNoReplace = 1U; // RENAME_NOREPLACE
    if (::syscall(SYS_renameat2, AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), kNoReplace) == 0) {
        ec.clear();
        return true;
    }
    // Only a file system or kernel without the flag falls through to the link.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
        ec = lastError();
        return false;
    }
#endif
    // link() never replaces: it fails with EEXIST on any name, a dangling link included.
    if (::link(from.c_str(), to.c_str()) != 0) {
        ec = lastError();
        return false;
    }
    if (::unlink(from.c_str()) != 0) {
        ec = lastError();
        // The file is under both names; leave `to` alone, it is complete.
        return false;
    }
    ec.clear();
    return true;
}

bool syncFolder(const std::filesystem::path& folder, std::error_code& ec)
{
    const std::filesystem::path where = folder.empty() ? std::filesystem::path(".") : folder;
    const int fd = ::open(where.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        ec = lastError();
        return false;
    }
    const bool synced = ::fsync(fd) == 0;
    // Some file systems cannot sync a folder; their entries need no such step.
    const bool unsupported = !synced && (errno == EINVAL || errno == ENOTSUP);
    if (!synced && !unsupported)
        ec = lastError();
    else
        ec.clear();
    ::close(fd);
    return synced || unsupported;
}

} // namespace trivane
