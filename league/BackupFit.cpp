/*
 * Judges whether a file may serve as a backup, by its name, its kind on disk, its size and its
 * bytes. The misfit functions return a reason as text, and an empty string means no objection.
 * backupMisfit runs the size check itself before it compares bytes, because those comparisons
 * count on both spans being equally long.
 */
#include "league/BackupFit.h"

#include <algorithm>

namespace trivane {

namespace fs = std::filesystem;

namespace {

bool allDigits(std::string_view text)
{
    // all_of is true for an empty range, so empty text is refused separately.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string bytesText(std::uintmax_t n)
{
    return std::to_string(n) + (n == 1 ? " byte" : " bytes");
}

} // namespace

std::optional<std::string_view> backupStamp(std::string_view name, std::string_view playerFileName)
{
    constexpr std::string_view kSuffix = ".bak";
    // Strictly longer than the name, the dot and the suffix together, so the index and substr
    // calls below stay in range and the stamp is not empty.
    if (name.size() <= playerFileName.size() + 1 + kSuffix.size()) return std::nullopt;
    if (name.substr(0, playerFileName.size()) != playerFileName || name[playerFileName.size()] != '.')
        return std::nullopt;
    if (name.substr(name.size() - kSuffix.size()) != kSuffix) return std::nullopt;
    // For a 30-character name and a 10-character player file name, 30 - 10 - 1 - 4 leaves a stamp
    // of 15.
    const std::string_view stamp =
        name.substr(playerFileName.size() + 1, name.size() - playerFileName.size() - 1 - kSuffix.size());
    if (stamp.size() < 15 || !allDigits(stamp.substr(0, 8)) || stamp[8] != '-' || !allDigits(stamp.substr(9, 6)))
        return std::nullopt;
    // A bare dash at the end fails here, as allDigits refuses empty text.
    if (stamp.size() > 15 && (stamp[15] != '-' || !allDigits(stamp.substr(16)))) return std::nullopt;
    return stamp;
}

std::string backupSizeMisfit(std::uintmax_t current, std::uintmax_t backup, std::size_t recordSize)
{
    // Remainders come first to give the more telling reason. With 100-byte records, 1050 bytes
    // against 1000 leave 50 against 0 and are reported as other records; 1100 against 1000 pass
    // here and fail on size below. recordSize must not be zero.
    if (backup % recordSize != current % recordSize)
        return "it is not made of this league's " + std::to_string(recordSize) + "-byte player records (" +
               bytesText(backup) + ")";
    if (backup != current)
        return "it holds " + bytesText(backup) + ", the player file " + bytesText(current) +
               ": it is not a copy of this player file";
    return {};
}

std::string backupFileMisfit(const fs::path& backup, const fs::path& playerFile)
{
    std::error_code ec;
    // symlink_status looks at the link itself; status would follow it and hide that it is one.
    const fs::file_status status = fs::symlink_status(backup, ec);
    if (ec || status.type() == fs::file_type::not_found) return {};
    if (fs::is_symlink(status)) return "it is a symbolic link: only a regular file is taken as a backup";
    // A FIFO or a device would block the read or never end.
    if (!fs::is_regular_file(status)) return "it is not a regular file";
    // Compares the files, not the spelling of the paths, so a hard link to the player file is
    // caught too.
    if (fs::equivalent(backup, playerFile, ec)) return "it is the player file itself";
    return {};
}

bool isBackupName(const std::string& name, const std::string& playerFileName)
{
    return backupStamp(name, playerFileName).has_value();
}

std::string backupMisfit(std::span<const std::uint8_t> current, std::span<const std::uint8_t> backup,
                         std::size_t recordSize)
{
    if (std::string bySize = backupSizeMisfit(current.size(), backup.size(), recordSize); !bySize.empty())
        return bySize;
    // The sizes are equal by now, so this one test makes sure that both spans have a full header
    // record to compare.
    if (current.size() < recordSize) return "the player file holds no record";
    // With 100-byte records and 1050 bytes this is 1000, and the last 50 bytes are compared as the
    // tail.
    const std::size_t whole = current.size() / recordSize * recordSize;
    // The header record and any bytes after the last whole record are never
    // written by a save, so a copy of this file holds them unchanged.
    if (!std::equal(current.begin(), current.begin() + static_cast<std::ptrdiff_t>(recordSize), backup.begin()) ||
        !std::equal(current.begin() + static_cast<std::ptrdiff_t>(whole), current.end(),
                    backup.begin() + static_cast<std::ptrdiff_t>(whole)))
        return "its header differs: it is not a player file of this league";
    // Nor are the ids in the first two bytes of every record.
    for (std::size_t offset = recordSize; offset + recordSize <= current.size(); offset += recordSize) {
        // The header is record 0, so the first player's record is reported as 1.
        if (current[offset] != backup[offset] || current[offset + 1] != backup[offset + 1])
            return "its record " + std::to_string(offset / recordSize) +
                   " holds another player: it is not a player file of this league";
    }
    return {};
}

} // namespace trivane
