#pragma once

// Save journals written here from their format, not by SaveJournal, so that
// the reader and this writer check each other: for tests, fuzz seeds and the
// journal fuzzer. The digest too is computed here from its definition
// (league/Digest64.h), a byte at a time.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <tuple>
#include <vector>

namespace trivane::testing {

// Digest64 as its header defines it.
inline std::uint64_t digest64(std::span<const std::uint8_t> bytes)
{
    constexpr std::uint64_t kSeed = 0x243F6A8885A308D3ULL;
    constexpr std::uint64_t kStep = 0x13198A2E03707345ULL;
    constexpr std::uint64_t kMulA = 0x9E3779B97F4A7C15ULL;
    constexpr std::uint64_t kMulB = 0xD6E8FEB86659FD93ULL;
    constexpr std::uint64_t kMulC = 0xA0761D6478BD642FULL;
    std::uint64_t lanes[4];
    for (int l = 0; l < 4; ++l) lanes[l] = kSeed + static_cast<std::uint64_t>(l) * kStep;
    const std::size_t words = (bytes.size() + 7) / 8;
    for (std::size_t i = 0; i < words; ++i) {
        std::uint64_t word = 0;
        for (std::size_t b = 0; b < 8; ++b)
            if (8 * i + b < bytes.size()) word |= std::uint64_t{bytes[8 * i + b]} << (8 * b);
        std::uint64_t& lane = lanes[i % 4];
        lane = std::rotl(lane + word * kMulA, 31);
    }
    std::uint64_t h = bytes.size() * kMulC;
    for (const std::uint64_t lane : lanes) h = std::rotl(h ^ lane, 27) * kMulA + kStep;
    h ^= h >> 33;
    h *= kMulB;
    h ^= h >> 29;
    h *= kMulC;
    h ^= h >> 32;
    return h;
}

// The journal's checksum: the digest of every byte before it.
inline std::uint64_t journalChecksum(std::span<const std::uint8_t> bytes)
{
    return digest64(bytes);
}

// One changed record of a journal: its part at `start`, before and after.
struct JournalPart {
    std::uint16_t id = 0;
    std::uint8_t start = 0;
    std::vector<std::uint8_t> old;
    std::vector<std::uint8_t> now;
};

// A journal of this version for a player file named `name` that the save
// found holding `found` (its whole bytes, of a file no larger than a league
// addresses): kind 3 holds every part's old and new bytes, kind 1 names the
// backup `backup` and holds their new bytes.
inline std::vector<std::uint8_t> journalBytes(std::uint32_t kind, std::span<const std::uint8_t> found,
                                              std::uint32_t recordSize, const std::vector<JournalPart>& parts,
                                              const std::string& name = "LEAGUE.PYR", const std::string& backup = "")
{
    std::vector<std::uint8_t> out{'T', 'R', 'V', 'J', 'R', 'N', 'L', 0};
    const auto put = [&](std::uint64_t value, int size) {
        for (int i = 0; i < size; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    };
    const auto append = [&](std::span<const std::uint8_t> bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); };
    put(2, 4);
    put(kind, 4);
    put(found.size(), 8);
    put(recordSize, 4);
    put(parts.size(), 4);
    put(name.size(), 2);
    out.insert(out.end(), name.begin(), name.end());
    put(backup.size(), 2);
    out.insert(out.end(), backup.begin(), backup.end());
    std::vector<std::uint8_t> header(recordSize, 0);
    std::copy_n(found.begin(), std::min<std::size_t>(recordSize, found.size()), header.begin());
    append(header);
    // Bytes 0 and 1 of every record from record 1 on, as far as the file goes.
    std::vector<std::uint8_t> ids;
    for (std::size_t at = recordSize; recordSize != 0 && at < found.size(); at += recordSize)
        for (std::size_t b = at; b < at + 2 && b < found.size(); ++b) ids.push_back(found[b]);
    put(digest64(ids), 8);
    put(digest64(found), 8);
    for (const JournalPart& part : parts) {
        put(part.id, 2);
        put(part.start, 1);
        put(part.now.size(), 1);
        if (kind == 3) append(part.old);
        append(part.now);
    }
    put(journalChecksum(out), 8);
    return out;
}

// A journal as earlier releases wrote it (version 1, no identity, FNV-1a
// checksum): kind 2 holds whole old records, kind 3 a part of each.
// `parts` are (id, start in the record, old bytes).
inline std::vector<std::uint8_t> earlierJournalBytes(
    std::uint32_t kind, std::size_t fileSize, std::uint32_t recordSize,
    const std::vector<std::tuple<std::uint16_t, std::uint8_t, std::vector<std::uint8_t>>>& parts,
    const std::string& name = "LEAGUE.PYR")
{
    std::vector<std::uint8_t> out{'T', 'R', 'V', 'J', 'R', 'N', 'L', 0};
    const auto put = [&](std::uint64_t value, int size) {
        for (int i = 0; i < size; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    };
    put(1, 4);
    put(kind, 4);
    put(fileSize, 8);
    put(recordSize, 4);
    put(parts.size(), 4);
    put(name.size(), 2);
    out.insert(out.end(), name.begin(), name.end());
    put(0, 2); // no backup's name
    for (const auto& [id, start, old] : parts) {
        put(id, 2);
        if (kind == 3) {
            put(start, 1);
            put(old.size(), 1);
        }
        out.insert(out.end(), old.begin(), old.end());
    }
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const std::uint8_t byte : out) hash = (hash ^ byte) * 0x100000001b3ULL;
    put(hash, 8);
    return out;
}

} // namespace trivane::testing
