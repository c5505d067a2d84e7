#pragma once

// What a save's journal records of the player file as the save found it,
// and how it is taken: enough to tell the file from another league's, and
// from this one after another save or another program changed it.

#include "league/Digest64.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace trivane {

struct FileIdentity {
    std::vector<std::uint8_t> header; // the header record (record 0), which no save writes
    std::uint64_t ids = 0;            // Digest64 of the stored ids: bytes 0 and 1 of every record from record 1 on
    std::uint64_t digest = 0;         // Digest64 of the file's first identityExtent bytes
    bool operator==(const FileIdentity&) const = default;
};

// How much of a file of `fileSize` bytes its identity covers: all of it that
// the records of ids 100..65,535 address (a league reads no more).
std::size_t identityExtent(std::uint64_t fileSize, std::size_t recordSize) noexcept;

// Takes a file's first identityExtent bytes in order, in as many pieces as
// the caller has them, and gives their identity.
class FileIdentifier {
public:
    explicit FileIdentifier(std::size_t recordSize) : m_recordSize(recordSize) {}

    void add(std::span<const std::uint8_t> bytes);
    FileIdentity identity();

    // Of bytes held whole.
    static FileIdentity of(std::span<const std::uint8_t> file, std::size_t recordSize)
    {
        FileIdentifier identifier(recordSize);
        identifier.add(file);
        return identifier.identity();
    }

private:
    void takeId(std::uint8_t byte);
    void flushIds();

    std::size_t m_recordSize;
    std::size_t m_at = 0; // how many bytes were taken
    std::vector<std::uint8_t> m_header;
    Digest64 m_digest;
    Digest64 m_ids;
    std::array<std::uint8_t, 4096> m_idBytes{}; // gathered, then digested a block at a time
    std::size_t m_idHeld = 0;
};

} // namespace trivane
