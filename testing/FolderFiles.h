#pragma once

// What "every file as it was" compares: every file under a folder with its
// bytes, and the files two such snapshots disagree on. Header only.

#include "testing/LeagueFixture.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace trivane::testing {

using FolderFiles = std::map<std::filesystem::path, Bytes>;

// Every regular file under `dir` (in its folders too), by path. A file the
// test cannot read itself (one locked on purpose) is told by its size and
// time of last write instead of its bytes.
inline FolderFiles filesUnder(const std::filesystem::path& dir)
{
    FolderFiles all;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        if (std::ifstream(entry.path(), std::ios::binary)) {
            all[entry.path()] = readBytes(entry.path());
            continue;
        }
        const std::string stamp = std::to_string(entry.file_size()) + "@" +
                                  std::to_string(entry.last_write_time().time_since_epoch().count());
        all[entry.path()] = Bytes(stamp.begin(), stamp.end());
    }
    return all;
}

// The names of the files made, changed or gone ("NAME (gone)") from `before` to `after`.
inline std::vector<std::string> differingFiles(const FolderFiles& before, const FolderFiles& after)
{
    std::vector<std::string> names;
    for (const auto& [path, bytes] : after)
        if (const auto was = before.find(path); was == before.end() || was->second != bytes)
            names.push_back(path.filename().string());
    for (const auto& [path, bytes] : before)
        if (after.find(path) == after.end()) names.push_back(path.filename().string() + " (gone)");
    return names;
}

} // namespace trivane::testing
