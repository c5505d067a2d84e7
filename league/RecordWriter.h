#pragma once

#include "league/SystemFile.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

namespace trivane {

// The one place a save's bytes reach the player file. A seam so that tests
// can make a write fail partway and check that nothing is left half-written:
// a save writes through FileRecordWriter unless its SaveOptions name another.
// A save hands it a run of whole records at a time.
class RecordWriter {
public:
    virtual ~RecordWriter() = default;
    // Writes `bytes` at byte `offset` of `file` and hands them to the system;
    // false when any of it failed.
    virtual bool writeAt(const std::filesystem::path& file, std::uint64_t offset,
                         std::span<const std::uint8_t> bytes) = 0;
    // The same write while the save holds `file` open (and locked) as `open`.
    // By default it goes through writeAt above, so a writer that only knows
    // paths still sees every write.
    virtual bool writeHeldAt(SystemFile& open, const std::filesystem::path& file, std::uint64_t offset,
                             std::span<const std::uint8_t> bytes)
    {
        (void)open;
        return writeAt(file, offset, bytes);
    }
    // Puts what was written to the held file on the disk; false with the reason.
    virtual bool flushHeld(SystemFile& open, std::error_code& ec) { return open.flush(ec); }
};

// Positioned write to the file, through the held file when there is one.
class FileRecordWriter final : public RecordWriter {
public:
    bool writeAt(const std::filesystem::path& file, std::uint64_t offset,
                 std::span<const std::uint8_t> bytes) override;
    bool writeHeldAt(SystemFile& open, const std::filesystem::path& file, std::uint64_t offset,
                     std::span<const std::uint8_t> bytes) override;
};

} // namespace trivane
