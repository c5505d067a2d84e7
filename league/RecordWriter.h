#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace trivane {

// The one place a record reaches the player file. A seam so that tests can
// make a write fail partway and check that nothing is left half-written.
class RecordWriter {
public:
    virtual ~RecordWriter() = default;
    // Writes `bytes` at byte `offset` of `file` and flushes them to the system;
    // false when any of it failed.
    virtual bool writeAt(const std::filesystem::path& file, std::uint64_t offset,
                         std::span<const std::uint8_t> bytes) = 0;
};

// Positioned write through the standard file streams.
class FileRecordWriter final : public RecordWriter {
public:
    bool writeAt(const std::filesystem::path& file, std::uint64_t offset,
                 std::span<const std::uint8_t> bytes) override;
};

} // namespace trivane
