#pragma once

// Whether a file can be a backup of a player file: named as the backups a
// save leaves beside it are named, a copy of its own, and this league's
// player file record for record. A restore and a journal's backup are held
// to the same rules.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace trivane {

// The time stamp of a backup name of the player file named `playerFileName`:
// "<playerFileName>.<YYYYMMDD-HHMMSS>.bak" or "...-HHMMSS-<N>.bak" gives
// "YYYYMMDD-HHMMSS" or "YYYYMMDD-HHMMSS-N"; nothing for any other name.
std::optional<std::string_view> backupStamp(std::string_view name, std::string_view playerFileName);

// Whether `name` is a backup name of the player file named `playerFileName`.
bool isBackupName(const std::string& name, const std::string& playerFileName);

// Why the file `backup` cannot be a backup of `playerFile` at all, before a
// byte is read: a symbolic link (even one to a backup: it is no copy of its
// own, and one to the player file would pass as a backup with no
// differences), anything but a regular file, or the player file itself under
// another name. Empty when it may be one, or when it is not there (the read
// says so).
std::string backupFileMisfit(const std::filesystem::path& backup, const std::filesystem::path& playerFile);

// Why `backup` cannot stand in for the player file `current` of a league with
// records of `recordSize` bytes: another size, another record length, another
// header, or records of other players. Empty when it fits.
std::string backupMisfit(std::span<const std::uint8_t> current, std::span<const std::uint8_t> backup,
                         std::size_t recordSize);

// What the sizes alone say (see backupMisfit), before any byte is read.
std::string backupSizeMisfit(std::uintmax_t currentSize, std::uintmax_t backupSize, std::size_t recordSize);

} // namespace trivane
