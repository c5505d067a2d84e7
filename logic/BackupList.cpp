#include "logic/BackupList.h"

#include "league/FileIO.h"
#include "league/LeagueError.h"

#include <algorithm>
#include <cstring>

namespace trivane::logic {

namespace fs = std::filesystem;

namespace {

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

} // namespace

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
        const auto stamp = backupStamp(name, playerFileName);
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
