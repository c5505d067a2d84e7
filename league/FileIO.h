#pragma once

#include "league/ByteBuffer.h"
#include "league/SystemFile.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace trivane {

// The first bytes of a file, read once, and whether the file holds more.
struct FileSnapshot {
    ByteBuffer bytes;
    bool cut = false; // the file holds more than the bound let the read take
};

// Reads at most `maxBytes` of a regular file in one read, into a buffer no
// larger than the file. Memory is bounded by `maxBytes`, never by the size the
// file claims. Nothing (with the reason in `ec`) when the file cannot be
// opened or read, or is not a regular file: a FIFO or device is refused
// before a byte is read, so the read never waits.
std::optional<FileSnapshot> readBounded(const std::filesystem::path& path, std::size_t maxBytes, std::error_code& ec);
std::optional<FileSnapshot> readBounded(SystemFile& file, std::size_t maxBytes, std::error_code& ec);

// Whole-file read; nothing, with the reason in `ec`, when the file cannot be
// opened or read.
std::optional<std::vector<std::uint8_t>> readWholeFile(const std::filesystem::path& path, std::error_code& ec);

// The first `maxBytes` bytes of a file (fewer when it is shorter); nothing,
// with the reason in `ec`, when it cannot be opened or read.
std::optional<std::vector<std::uint8_t>> readFilePrefix(const std::filesystem::path& path, std::size_t maxBytes,
                                                        std::error_code& ec);

// Whether a failed open or read says there is no file of that name: a file
// that may be left out (a list) is then absent, where any other failure is
// a file there that could not be read.
bool isMissingFile(const std::error_code& ec);

// "the <what> "<path>" cannot be read (<the system's reason>)": how every
// reader names a file it could not read.
std::string unreadableText(const std::string& what, const std::filesystem::path& path, const std::error_code& ec);

// Finds `wanted` or, on a file system that tells case apart, the one entry of
// its folder whose name matches it without regard to ASCII letter case (the
// game's home platform matches names that way). Prefers the exact name; among
// several case variants takes the first in byte order. Returns `wanted` itself
// when nothing matches, so the caller's open reports the missing file. On
// Windows `wanted` itself: the system already matches names that way.
std::filesystem::path resolveCaseInsensitive(const std::filesystem::path& wanted);

// Copies the open `source` (whose name is `file`) to a new
// `<file name>.<YYYYMMDD-HHMMSS>[-N].bak` beside it (local time). The copy is
// written under a temporary name of our own, put on the disk, and only then
// given its backup name, never replacing anything: a taken name (a dangling
// link included) moves on to the next N. So a backup name only ever holds a
// complete copy. Abandoned temporary files of ours in the folder are removed
// first; nothing else is. Returns the backup's path, or nothing with the
// reason in `ec`.
// With `syncName` false the folder is not flushed after the rename: for a
// caller that flushes the same folder next anyway (a save's journal).
// The copy is created with `file`'s permission bits (SystemFile::createNewLike).
std::optional<std::filesystem::path> backupBeside(SystemFile& source, const std::filesystem::path& file,
                                                  std::error_code& ec, bool syncName = true);
// The same, the copy being `bytes`: the file as the caller read it whole
// (under its save lock), so that the copy costs no second read of it.
std::optional<std::filesystem::path> backupBeside(std::span<const std::uint8_t> bytes,
                                                  const std::filesystem::path& file, std::error_code& ec,
                                                  bool syncName = true);

// A new file of ours in `folder` under a name no other has:
// `<prefix><16 hex digits>.tmp`, created as SystemFile::createNewLike(path,
// like) creates it, open for writing. Nothing, with the reason in `ec`, when
// none could be made.
struct TempFile {
    std::filesystem::path path;
    SystemFile file;
};
std::optional<TempFile> createTempFile(const std::filesystem::path& folder, std::string_view prefix,
                                       const std::filesystem::path& like, std::error_code& ec);

// Whether `name` is exactly the name backupBeside gives its temporary files.
bool isBackupTempName(const std::string& name);

// The characters of `path` before the last "." of its file name; a file name
// without a "." gives the path unchanged. Both "/" and "\\" end a folder name.
std::string basePathOf(const std::string& path);

} // namespace trivane
