#pragma once

// Helpers for tests of saving, shared by the core and GUI tests: the backups
// a save left behind, and a writer whose damage only a read-back can see.

#include "league/RecordWriter.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace trivane::testing {

// The backup copies (*.bak) in `dir`, in directory order.
inline std::vector<std::filesystem::path> backupsIn(const std::filesystem::path& dir)
{
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().extension() == ".bak") found.push_back(entry.path());
    return found;
}

// Reports success but flips a bit of what reaches the file.
class CorruptingWriter final : public RecordWriter {
public:
    bool writeAt(const std::filesystem::path& file, std::uint64_t offset, std::span<const std::uint8_t> bytes) override
    {
        std::vector<std::uint8_t> damaged(bytes.begin(), bytes.end());
        damaged[42] ^= 0x10; // actual rating 1
        return m_real.writeAt(file, offset, damaged);
    }

private:
    FileRecordWriter m_real;
};

} // namespace trivane::testing
