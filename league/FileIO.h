#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace trivane {

// Whole-file read; nothing when the file cannot be opened or read.
std::optional<std::vector<std::uint8_t>> readWholeFile(const std::filesystem::path& path);

// The first `maxBytes` bytes of a file (fewer when it is shorter).
std::optional<std::vector<std::uint8_t>> readFilePrefix(const std::filesystem::path& path, std::size_t maxBytes);

// Finds `wanted` or, on a file system that tells case apart, the one entry of
// its folder whose name matches it without regard to ASCII letter case (the
// game's home platform matches names that way). Prefers the exact name; among
// several case variants takes the first in byte order. Returns `wanted` itself
// when nothing matches, so the caller's open reports the missing file. On
// Windows `wanted` itself: the system already matches names that way.
std::filesystem::path resolveCaseInsensitive(const std::filesystem::path& wanted);

// Asks the system to put a file's written data on the disk itself (not just
// in its cache). False when the file cannot be opened or the sync failed.
bool syncFileToDisk(const std::filesystem::path& path);

// Copies `file` to `<file name>.<YYYYMMDD-HHMMSS>.bak` beside it (local time),
// never overwriting an existing file. Returns the copy's path, or nothing.
std::optional<std::filesystem::path> backupBeside(const std::filesystem::path& file);

// The characters of `path` before the last "." of its file name; a file name
// without a "." gives the path unchanged. Both "/" and "\\" end a folder name.
std::string basePathOf(const std::string& path);

} // namespace trivane
