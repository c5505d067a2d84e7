#pragma once

// The one place the file layer meets the operating system. Everything that
// includes this header is portable; SystemFilePosix.cpp and
// SystemFileWin32.cpp implement it, one of them per build. Paths are
// std::filesystem paths, so they are wide on Windows and Latin-1 letters in
// a folder or file name work there.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <system_error>

namespace trivane {

// Errors of our own, beside the system's: what the system does not call an error.
enum class FileError {
    NotRegular = 1, // a FIFO, device, socket or other special file where a file's bytes were wanted
    IsFolder,       // a folder where a file was wanted
    TooLarge,       // larger than the formats can address
    ShortRead,      // a read that ended before the end the file's size gives
};
const std::error_category& fileErrorCategory() noexcept;
std::error_code make_error_code(FileError e) noexcept;

// The system's own text for an error, for messages ("No space left on device").
std::string errorText(const std::error_code& ec);

// An open file, closed (and unlocked) when destroyed. Only ever a regular file.
class SystemFile {
public:
    enum class Access { Read, ReadWrite };
    enum class LockResult { Locked, Busy, Failed };

    SystemFile() noexcept = default;
    ~SystemFile();
    SystemFile(SystemFile&& other) noexcept;
    SystemFile& operator=(SystemFile&& other) noexcept;
    SystemFile(const SystemFile&) = delete;
    SystemFile& operator=(const SystemFile&) = delete;

    // Opens an existing file. Never blocks: the open itself does not wait on a
    // FIFO or device, and anything but a regular file is refused with
    // FileError::NotRegular (or IsFolder) before a byte is read.
    static SystemFile open(const std::filesystem::path& path, Access access, std::error_code& ec);

    // Creates a file that must not exist yet (a dangling link at the name
    // counts as existing), open for writing. Fails with errc::file_exists when
    // the name is taken, so it never replaces or follows anything.
    static SystemFile createNew(const std::filesystem::path& path, std::error_code& ec);
    // The same for a copy of what `like` holds (a backup, a journal, a sheet
    // of its players). On POSIX the new file has `like`'s permission bits,
    // whatever the umask, and is never wider at any moment: it gets `like`'s
    // owner and group where the process may give them (root may); where its
    // group cannot be `like`'s, that group may do only what others may; and
    // where `like` cannot be looked at, only its owner may read or write it.
    // On Windows it inherits its folder's ACL, as any new file does.
    static SystemFile createNewLike(const std::filesystem::path& path, const std::filesystem::path& like,
                                    std::error_code& ec);

    bool isOpen() const noexcept;

    // The file's size now.
    std::optional<std::uint64_t> size(std::error_code& ec) const;

    // Reads up to bytes.size() bytes at `offset`, retrying short reads: how
    // many it read, or nothing on error. Fewer only at the end of the file:
    // a read that ends before the size the file has now fails with
    // FileError::ShortRead, so that no caller takes part of a file for all of it.
    std::optional<std::size_t> readAt(std::uint64_t offset, std::span<std::uint8_t> bytes, std::error_code& ec);

    // Writes all of `bytes` at `offset`; false (with the reason) when any of it failed.
    bool writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes, std::error_code& ec);

    // Puts what was written on the disk itself, not just in the system's cache.
    bool flush(std::error_code& ec);

    // An exclusive lock that keeps every other save out, in this process or
    // another, without waiting: Busy when someone else holds it. It is
    // advisory: it never stops a plain read or write of the file's bytes
    // (the game takes no lock and must still work). Held until unlock() or
    // until this object closes the file.
    LockResult tryLockExclusive(std::error_code& ec);
    void unlock() noexcept;

private:
#if defined(_WIN32)
    void* m_handle = nullptr; // HANDLE; nullptr when closed
    bool m_locked = false;
#else
    int m_fd = -1;
#endif
};

// Gives `from` the name `to`, replacing a file of that name: for a file the
// user chose to write over. `from` and `to` are in the same folder.
bool renameReplacing(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& ec);

// Gives `from` the name `to` only when no entry of that name exists (a
// dangling link included): fails with errc::file_exists instead of
// replacing. `from` and `to` are in the same folder.
bool renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& ec);

// Puts a folder's entries (a new or renamed name in it) on the disk. True
// where the system needs no such step.
bool syncFolder(const std::filesystem::path& folder, std::error_code& ec);

} // namespace trivane

template <>
struct std::is_error_code_enum<trivane::FileError> : std::true_type {};
