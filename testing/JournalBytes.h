#pragma once

// Save journals written here from their format, not by SaveJournal, so that
// the reader and this writer check each other: for tests, fuzz seeds and the
// journal fuzzer.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <tuple>
#include <vector>

namespace trivane::testing {

// The journal's checksum: FNV-1a (64 bits) of `bytes`.
inline std::uint64_t journalChecksum(std::span<const std::uint8_t> bytes)
{
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const std::uint8_t byte : bytes) hash = (hash ^ byte) * 0x100000001b3ULL;
    return hash;
}

// A journal of old bytes for a player file named `name`: kind 2 holds whole
// records, kind 3 a part of each. `parts` are (id, start in the record, old bytes).
inline std::vector<std::uint8_t> journalBytes(std::uint32_t kind, std::size_t fileSize, std::uint32_t recordSize,
                                              const std::vector<std::tuple<std::uint16_t, std::uint8_t,
                                                                           std::vector<std::uint8_t>>>& parts,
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
    put(journalChecksum(out), 8);
    return out;
}

} // namespace trivane::testing
