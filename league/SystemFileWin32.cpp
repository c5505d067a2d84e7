#include "league/SystemFile.h"

#include <algorithm>

#include <windows.h>

namespace trivane {

namespace {

std::error_code lastError() noexcept
{
    return {static_cast<int>(::GetLastError()), std::system_category()};
}

std::error_code notOpen() noexcept
{
    return std::make_error_code(std::errc::bad_file_descriptor);
}

HANDLE handleOf(void* handle) noexcept
{
    return static_cast<HANDLE>(handle);
}

// Other programs (the game among them) may read, write, rename and remove
// the file while it is open here, as they could on POSIX.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Windows range locks are mandatory: reads and writes of a locked range
// fail for every other handle. The save lock therefore covers one byte far
// beyond the end of any file the game writes, where it only keeps other
// locks out and never stands in the way of the file's bytes.
constexpr DWORD kLockOffsetLow = 0;
constexpr DWORD kLockOffsetHigh = DWORD{1} << 30; // offset 2^62
constexpr DWORD kLockLength = 1;

OVERLAPPED lockRange() noexcept
{
    OVERLAPPED range{};
    range.Offset = kLockOffsetLow;
    range.OffsetHigh = kLockOffsetHigh;
    return range;
}

OVERLAPPED at(std::uint64_t offset) noexcept
{
    OVERLAPPED position{};
    position.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFU);
    position.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return position;
}

// One ReadFile or WriteFile moves at most a DWORD's worth; stay well below it.
constexpr std::size_t kMaxTransfer = std::size_t{1} << 30;

DWORD transferSize(std::size_t remaining) noexcept
{
    return static_cast<DWORD>(std::min(remaining, kMaxTransfer));
}

// A disk file is the only kind whose bytes can be read at an offset; consoles,
// serial ports, NUL and pipes report another type and are closed unread.
std::error_code checkRegular(HANDLE h) noexcept
{
    ::SetLastError(ERROR_SUCCESS);
    const DWORD type = ::GetFileType(h);
    if (type == FILE_TYPE_UNKNOWN && ::GetLastError() != ERROR_SUCCESS) return lastError();
    if (type != FILE_TYPE_DISK) return make_error_code(FileError::NotRegular);
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(h, &info)) return lastError();
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return make_error_code(FileError::IsFolder);
    return {};
}

bool isFolder(const std::filesystem::path& path) noexcept
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Opens `path` with `disposition` and keeps the handle only for a regular file.
HANDLE openRegular(const std::filesystem::path& path, DWORD access, DWORD disposition, DWORD flags,
                   std::error_code& ec)
{
    const HANDLE h = ::CreateFileW(path.c_str(), access, kShareAll, nullptr, disposition, flags, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        ec = lastError();
        // A folder cannot be opened as a file at all; say what it is instead of "access denied".
        if (ec.value() == ERROR_ACCESS_DENIED && isFolder(path)) ec = make_error_code(FileError::IsFolder);
        return nullptr;
    }
    ec = checkRegular(h);
    if (ec) {
        ::CloseHandle(h);
        return nullptr;
    }
    return h;
}

// The system's message as UTF-8, without the line break and full stop it ends with.
std::string systemMessage(DWORD code)
{
    wchar_t buffer[512];
    const DWORD length = ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                                          0, buffer, static_cast<DWORD>(std::size(buffer)), nullptr);
    std::wstring_view text(buffer, length);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ' || text.back() == L'.'))
        text.remove_suffix(1);
    if (text.empty()) return "system error " + std::to_string(code);
    const int wideLength = static_cast<int>(text.size());
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), wideLength, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(std::max(size, 0)), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), wideLength, utf8.data(), size, nullptr, nullptr);
    return utf8;
}

} // namespace

std::string errorText(const std::error_code& ec)
{
    if (ec.category() == std::system_category()) return systemMessage(static_cast<DWORD>(ec.value()));
    return ec.message();
}

SystemFile::~SystemFile()
{
    unlock();
    if (m_handle != nullptr) ::CloseHandle(handleOf(m_handle));
}

SystemFile::SystemFile(SystemFile&& other) noexcept : m_handle(other.m_handle), m_locked(other.m_locked)
{
    other.m_handle = nullptr;
    other.m_locked = false;
}

SystemFile& SystemFile::operator=(SystemFile&& other) noexcept
{
    if (this != &other) {
        unlock();
        if (m_handle != nullptr) ::CloseHandle(handleOf(m_handle));
        m_handle = other.m_handle;
        m_locked = other.m_locked;
        other.m_handle = nullptr;
        other.m_locked = false;
    }
    return *this;
}

SystemFile SystemFile::open(const std::filesystem::path& path, Access access, std::error_code& ec)
{
    SystemFile file;
    const DWORD rights = access == Access::Read ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
    file.m_handle = openRegular(path, rights, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, ec);
    return file;
}

SystemFile SystemFile::createNew(const std::filesystem::path& path, std::error_code& ec)
{
    SystemFile file;
    // CREATE_NEW fails on any existing name; with FILE_FLAG_OPEN_REPARSE_POINT
    // a link at the name counts as the name, dangling or not, and is never followed.
    file.m_handle = openRegular(path, GENERIC_READ | GENERIC_WRITE, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, ec);
    return file;
}

SystemFile SystemFile::createNewLike(const std::filesystem::path& path, const std::filesystem::path& /*like*/,
                                     std::error_code& ec)
{
    // The folder's ACL, inherited as by any new file, says who may read it.
    return createNew(path, ec);
}

bool SystemFile::isOpen() const noexcept
{
    return m_handle != nullptr;
}

std::optional<std::uint64_t> SystemFile::size(std::error_code& ec) const
{
    if (m_handle == nullptr) {
        ec = notOpen();
        return std::nullopt;
    }
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(handleOf(m_handle), &size)) {
        ec = lastError();
        return std::nullopt;
    }
    ec.clear();
    return static_cast<std::uint64_t>(size.QuadPart);
}

std::optional<std::size_t> SystemFile::readAt(std::uint64_t offset, std::span<std::uint8_t> bytes, std::error_code& ec)
{
    if (m_handle == nullptr) {
        ec = notOpen();
        return std::nullopt;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        OVERLAPPED position = at(offset + done);
        DWORD got = 0;
        if (!::ReadFile(handleOf(m_handle), bytes.data() + done, transferSize(bytes.size() - done), &got, &position)) {
            if (::GetLastError() == ERROR_HANDLE_EOF) break; // a read at or past the end
            ec = lastError();
            return std::nullopt;
        }
        if (got == 0) break; // the end of the file, or a read cut short
        done += got;
    }
    if (done < bytes.size()) {
        // The end only where the file ends now: one that shrank meanwhile
        // ends there, one whose size says more was not read whole.
        LARGE_INTEGER size{};
        if (!::GetFileSizeEx(handleOf(m_handle), &size)) {
            ec = lastError();
            return std::nullopt;
        }
        if (static_cast<std::uint64_t>(size.QuadPart) > offset + done) {
            ec = make_error_code(FileError::ShortRead);
            return std::nullopt;
        }
    }
    ec.clear();
    return done;
}

bool SystemFile::writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes, std::error_code& ec)
{
    if (m_handle == nullptr) {
        ec = notOpen();
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        OVERLAPPED position = at(offset + done);
        DWORD put = 0;
        if (!::WriteFile(handleOf(m_handle), bytes.data() + done, transferSize(bytes.size() - done), &put, &position)) {
            ec = lastError();
            return false;
        }
        if (put == 0) {
            ec = std::make_error_code(std::errc::no_space_on_device);
            return false;
        }
        done += put;
    }
    ec.clear();
    return true;
}

bool SystemFile::flush(std::error_code& ec)
{
    if (m_handle == nullptr) {
        ec = notOpen();
        return false;
    }
    if (!::FlushFileBuffers(handleOf(m_handle))) {
        // Only a handle without write access is refused, and it has written nothing to flush.
        if (::GetLastError() == ERROR_ACCESS_DENIED) {
            ec.clear();
            return true;
        }
        ec = lastError();
        return false;
    }
    ec.clear();
    return true;
}

// LockFileEx locks belong to the handle, so two opens of one file exclude
// each other even inside one process, and they work on a file opened for
// reading as well.
SystemFile::LockResult SystemFile::tryLockExclusive(std::error_code& ec)
{
    if (m_handle == nullptr) {
        ec = notOpen();
        return LockResult::Failed;
    }
    ec.clear();
    if (m_locked) return LockResult::Locked; // a second lock on the same handle would only collide with itself
    OVERLAPPED range = lockRange();
    if (!::LockFileEx(handleOf(m_handle), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, kLockLength, 0,
                      &range)) {
        if (::GetLastError() == ERROR_LOCK_VIOLATION) return LockResult::Busy;
        ec = lastError();
        return LockResult::Failed;
    }
    m_locked = true;
    return LockResult::Locked;
}

void SystemFile::unlock() noexcept
{
    if (m_handle == nullptr || !m_locked) return;
    OVERLAPPED range = lockRange();
    (void)::UnlockFileEx(handleOf(m_handle), 0, kLockLength, 0, &range);
    m_locked = false;
}

bool renameReplacing(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& ec)
{
    if (!::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        ec = lastError();
        return false;
    }
    ec.clear();
    return true;
}

bool renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& ec)
{
    // Without MOVEFILE_REPLACE_EXISTING any entry at `to`, a link included, makes the move fail.
    if (!::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) {
        ec = lastError();
        return false;
    }
    ec.clear();
    return true;
}

bool syncFolder(const std::filesystem::path&, std::error_code& ec)
{
    // A folder's entries reach the disk with the file system's own journal;
    // MOVEFILE_WRITE_THROUGH already waited for the rename.
    ec.clear();
    return true;
}

} // namespace trivane
