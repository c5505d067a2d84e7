#pragma once

// The backups a save leaves beside a player file, and whether one can stand
// in for the file: a restore puts back only a copy of this league's player
// file, of the same size, record for record.

#include "league/BackupFit.h"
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

// The player records (1..) whose bytes differ; both files must be of one size.
int differingRecords(std::span<const std::uint8_t> current, std::span<const std::uint8_t> backup,
                     std::size_t recordSize);

} // namespace trivane::logic
