#pragma once

#include <filesystem>

namespace trivane::testing {

// A fresh empty folder under the system temp dir, removed by the destructor
// (permissions inside are restored first, so read-only leftovers go too).
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

} // namespace trivane::testing
