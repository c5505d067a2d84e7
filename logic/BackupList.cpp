#include "logic/BackupList.h"

#include "league/FileIO.h"
#include "league/LeagueError.h"

#include <algorithm>
#include <cstring>

namespace trivane::logic {

namespace fs = std::filesystem;

namespace {

bool allDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The part of a backup name after "<player file>.", before ".bak": "YYYYMMDD-HHMMSS" or "YYYYMMDD-HHMMSS-N".
std::optional<std::string_view> stampOf(std::string_view name, std::string_view playerFileName)
{
    constexpr std::string_view kSuffix = ".bak";
    if (name.size() <= playerFileName.size() + 1 + kSuffix.size()) return std::nullopt;
    if (name.substr(0, playerFileName.size()) != playerFileName || name[playerFileName.size()] != '.')
        return std::nullopt;
    if (name.substr(name.size() - kSuffix.size()) != kSuffix) return std::nullopt;
    const std::string_view stamp =
        name.substr(playerFileName.size() + 1, name.size() - playerFileName.size() - 1 - kSuffix.size());
    if (stamp.size() < 15 || !allDigits(stamp.substr(0, 8)) || stamp[8] != '-' || !allDigits(stamp.substr(9, 6)))
        return std::nullopt;
    if (stamp.size() > 15 && (stamp[15] != '-' || !allDigits(stamp.substr(16)))) return std::nullopt;
    return stamp;
}

std::string readableTime(std::string_view stamp)
{
    std::string t;
    t.append(stamp.substr(0, 4)).append("-").append(stamp.substr(4, 2)).append("-").append(stamp.substr(6, 2));
    t.append(" ").append(stamp.substr(9, 2)).append(":").append(stamp.substr(11, 2)).append(":");
    t.append(stamp.substr(13, 2));
    return t;
}

// Sort key: the time, then the number a second backup of the same second got.
struct Age {
    std::string stamp;
    unsigned long long sequence = 0;
    bool operator<(const Age& other) const
    {
        return stamp != other.stamp ? stamp < other.stamp : sequence < other.sequence;
    }
};

Age ageOf(std::string_view stamp)
{
    Age age{std::string(stamp.substr(0, 15)), 0};
    if (stamp.size() > 16) {
        const std::string_view digits = stamp.substr(16, std::min<std::size_t>(stamp.size() - 16, 18));
        for (const char c : digits) age.sequence = age.sequence * 10 + static_cast<unsigned>(c - '0');
    }
    return age;
}

std::string bytesText(std::uintmax_t n)
{
    return std::to_string(n) + (n == 1 ? " byte" : " bytes");
}

} // namespace

std::string backupSizeMisfit(std::uintmax_t current, std::uintmax_t backup, std::size_t recordSize)
{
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
    const fs::file_status status = fs::symlink_status(backup, ec);
    if (ec || status.type() == fs::file_type::not_found) return {};
    if (fs::is_symlink(status)) return "it is a symbolic link: only a regular file is taken as a backup";
    // A FIFO or a device would block the read or never end.
    if (!fs::is_regular_file(status)) return "it is not a regular file";
    if (fs::equivalent(backup, playerFile, ec)) return "it is the player file itself";
    return {};
}

bool isBackupName(const std::string& name, const std::string& playerFileName)
{
    return stampOf(name, playerFileName).has_value();
}

std::string backupMisfit(std::span<const std::uint8_t> current, std::span<const std::uint8_t> backup,
                         std::size_t recordSize)
{
    if (std::string bySize = backupSizeMisfit(current.size(), backup.size(), recordSize); !bySize.empty())
        return bySize;
    if (current.size() < recordSize) return "the player file holds no record";
    const std::size_t whole = current.size() / recordSize * recordSize;
    // The header record and any bytes after the last whole record are never
    // written by a save, so a copy of this file holds them unchanged.
    if (!std::equal(current.begin(), current.begin() + static_cast<std::ptrdiff_t>(recordSize), backup.begin()) ||
        !std::equal(current.begin() + static_cast<std::ptrdiff_t>(whole), current.end(),
                    backup.begin() + static_cast<std::ptrdiff_t>(whole)))
        return "its header differs: it is not a player file of this league";
    // Nor are the ids in the first two bytes of every record.
    for (std::size_t offset = recordSize; offset + recordSize <= current.size(); offset += recordSize) {
        if (current[offset] != backup[offset] || current[offset + 1] != backup[offset + 1])
            return "its record " + std::to_string(offset / recordSize) +
                   " holds another player: it is not a player file of this league";
    }
    return {};
}

int differingRecords(std::span<const std::uint8_t> current, std::span<const std::uint8_t> backup,
                     std::size_t recordSize)
{
    int differing = 0;
    const std::size_t size = std::min(current.size(), backup.size());
    for (std::size_t offset = recordSize; offset + recordSize <= size; offset += recordSize) {
        if (std::memcmp(current.data() + offset, backup.data() + offset, recordSize) != 0) ++differing;
    }
    return differing;
}

namespace {

// The backups of `playerFile` in its folder, newest first, none of them
// read: each with its time, its size and, against a player file of
// `currentSize` bytes, what the size alone says of it.
std::vector<BackupInfo> foundBackups(const fs::path& playerFile, std::uintmax_t currentSize, std::size_t recordSize)
{
    const std::string playerFileName = playerFile.filename().string();
    std::vector<std::pair<Age, BackupInfo>> found;
    std::error_code ec;
    fs::path folder = playerFile.parent_path();
    if (folder.empty()) folder = ".";
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const auto stamp = stampOf(name, playerFileName);
        if (!stamp || !backupFileMisfit(it->path(), playerFile).empty()) continue;
        std::error_code statusError;
        BackupInfo info;
        info.path = it->path();
        info.time = readableTime(*stamp);
        info.size = it->file_size(statusError);
        if (statusError) continue;
        // One of another size is not read at all.
        info.misfit = backupSizeMisfit(currentSize, info.size, recordSize);
        found.emplace_back(ageOf(*stamp), std::move(info));
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        if (b.first < a.first) return true;
        if (a.first < b.first) return false;
        return a.second.path < b.second.path;
    });
    std::vector<BackupInfo> backups;
    backups.reserve(found.size());
    for (auto& [age, info] : found) backups.push_back(std::move(info));
    return backups;
}

} // namespace

std::vector<BackupInfo> backupFilesOf(const Tleague& league)
{
    return foundBackups(league.PlayerFilePath(), league.KnownBytes().size(), league.RecordSize());
}

std::vector<BackupInfo> listBackups(const fs::path& playerFile, std::span<const std::uint8_t> current,
                                    std::size_t recordSize)
{
    std::vector<BackupInfo> backups = foundBackups(playerFile, current.size(), recordSize);
    for (BackupInfo& info : backups) {
        if (info.misfit.empty()) {
            std::error_code readError;
            // It may have grown since it was listed: one byte past the file's size tells.
            const auto bytes = readBounded(info.path, current.size() + 1, readError);
            // Listed, never compared: nothing of it was read.
            if (!bytes) info.misfit = "it cannot be read (" + errorText(readError) + ")";
            else info.misfit = backupMisfit(current, bytes->bytes.span(), recordSize);
            if (info.misfit.empty()) info.differingRecords = differingRecords(current, bytes->bytes.span(), recordSize);
        }
    }
    return backups;
}

std::vector<BackupInfo> backupsOf(const Tleague& league)
{
    const fs::path playerFile = league.PlayerFilePath();
    std::error_code ec;
    const auto current = readWholeFile(playerFile, ec);
    if (!current) throw LeagueError("Cannot list the backups: " + unreadableText("player file", playerFile, ec) + ".");
    return listBackups(playerFile, *current, league.RecordSize());
}

} // namespace trivane::logic
