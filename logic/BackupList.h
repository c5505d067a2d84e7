#pragma once

// The backups a save leaves beside a player file, and whether one can stand
// in for the file: a restore puts back only a copy of this league's player
// file, of the same size, record for record.

#include "league/Tleague.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace trivane::logic {

struct BackupInfo {
    std::filesystem::path path;
    std::string time;                    // "YYYY-MM-DD HH:MM:SS", the local time in its name
    std::uintmax_t size = 0;             // bytes
    std::optional<int> differingRecords; // player records unlike the current file's; nothing when it does not fit
    std::string misfit;                  // why it cannot be restored (see backupMisfit); empty when it can
};

// Whether `name` is a backup name of the player file named `playerFileName`:
// "<playerFileName>.<YYYYMMDD-HHMMSS>.bak" or "...-HHMMSS-<N>.bak".
bool isBackupName(const std::string& name, const std::string& playerFileName);

// Why the file `backup` cannot be a backup of `playerFile` at all, before a
// byte is read: a symbolic link (even one to a backup: it is no copy of its
// own, and one to the player file would pass as a backup with no
// differences), anything but a regular file, or the player file itself under
// another name. Empty when it may be one, or when it is not there (the read
// says so).
std::string backupFileMisfit(const std::filesystem::path& backup, const std::filesystem::path& playerFile);

// The backups of `playerFile` in its folder (files with a backup name that
// backupFileMisfit takes), newest first, each compared with `current`, the
// player file's bytes.
std::vector<BackupInfo> listBackups(const std::filesystem::path& playerFile, std::span<const std::uint8_t> current,
                                    std::size_t recordSize);

// The backups of `league`'s player file as listBackups finds them, newest
// first, without reading one: their paths, times and sizes, and a misfit
// only for another size (differingRecords stays empty). For a choice of
// backups that reads only the one chosen.
std::vector<BackupInfo> backupFilesOf(const Tleague& league);

// The backups of `league`'s player file, compared with the file as it is on
// the disk now. Throws LeagueError naming the file when it cannot be read.
std::vector<BackupInfo> backupsOf(const Tleague& league);

// Why `backup` cannot stand in for the player file `current` of a league with
// records of `recordSize` bytes: another size, another record length, another
// header, or records of other players. Empty when it fits.
std::string backupMisfit(std::span<const std::uint8_t> current, std::span<const std::uint8_t> backup,
                         std::size_t recordSize);

// What the sizes alone say (see backupMisfit), before any byte is read.
std::string backupSizeMisfit(std::uintmax_t currentSize, std::uintmax_t backupSize, std::size_t recordSize);

// The player records (1..) whose bytes differ; both files must be of one size.
int differingRecords(std::span<const std::uint8_t> current, std::span<const std::uint8_t> backup,
                     std::size_t recordSize);

} // namespace trivane::logic
