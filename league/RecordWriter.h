#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

namespace trivane {

// A file opened for reading and writing at byte positions, closed when
// destroyed: one opening serves a whole batch of record reads and writes.
class RecordFile {
public:
    explicit RecordFile(const std::filesystem::path& path);
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    bool isOpen() const noexcept { return m_fd >= 0; }
    // Reads up to bytes.size() bytes at `offset`: how many it read (fewer at
    // the end of the file), or nothing when the read failed.
    std::optional<std::size_t> readAt(std::uint64_t offset, std::span<std::uint8_t> bytes);
    // Writes all of `bytes` at `offset`; false when any of it failed.
    bool writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes);

private:
    int m_fd = -1;
};

// The one place a record reaches the player file. A seam so that tests can
// make a write fail partway and check that nothing is left half-written.
class RecordWriter {
public:
    virtual ~RecordWriter() = default;
    // Writes `bytes` at byte `offset` of `file` and flushes them to the system;
    // false when any of it failed.
    virtual bool writeAt(const std::filesystem::path& file, std::uint64_t offset,
                         std::span<const std::uint8_t> bytes) = 0;
    // The same write while the caller holds `file` open as `open`. By default
    // it goes through writeAt above, so a writer that only knows paths still
    // sees every write.
    virtual bool writeHeldAt(RecordFile& open, const std::filesystem::path& file, std::uint64_t offset,
                             std::span<const std::uint8_t> bytes)
    {
        (void)open;
        return writeAt(file, offset, bytes);
    }
};

// Positioned write through the standard file streams, or through the held
// file when there is one.
class FileRecordWriter final : public RecordWriter {
public:
    bool writeAt(const std::filesystem::path& file, std::uint64_t offset,
                 std::span<const std::uint8_t> bytes) override;
    bool writeHeldAt(RecordFile& open, const std::filesystem::path& file, std::uint64_t offset,
                     std::span<const std::uint8_t> bytes) override;
};

} // namespace trivane
