#pragma once

// A fast 64-bit digest of our own, for telling files apart (an accident,
// another league's file, another save's), not for keeping secrets: the
// journal's checksum and its record of the player file as a save found it.
// Exactly this, so that another implementation can be checked against it:
//   the bytes are taken as little-endian 64-bit words, the last one padded
//   with zero bytes; word i goes into lane i % 4, lane l starting at
//   kSeed + l * kStep, as  lane = rotl(lane + word * kMulA, 31);
//   the digest starts at the number of bytes times kMulC, takes each lane in
//   turn (0 to 3) as  h = rotl(h ^ lane, 27) * kMulA + kStep,  and ends with
//   h ^= h >> 33; h *= kMulB; h ^= h >> 29; h *= kMulC; h ^= h >> 32.
// Each step is one-to-one in its lane and in its word, so a change of any
// one word always changes the digest; the rotation carries each word's high
// bits down into the next multiply. One multiply a word, four in flight:
// the largest player file (3.9 MB) takes about 0.25 ms.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace trivane {

class Digest64 {
public:
    static constexpr std::uint64_t kSeed = 0x243F6A8885A308D3ULL;
    static constexpr std::uint64_t kStep = 0x13198A2E03707345ULL;
    static constexpr std::uint64_t kMulA = 0x9E3779B97F4A7C15ULL;
    static constexpr std::uint64_t kMulB = 0xD6E8FEB86659FD93ULL;
    static constexpr std::uint64_t kMulC = 0xA0761D6478BD642FULL;

    // Takes the next bytes: the digest of several calls is that of their
    // bytes one after another.
    void add(std::span<const std::uint8_t> bytes) noexcept;
    // The digest of every byte taken so far.
    std::uint64_t value() const noexcept;

    static std::uint64_t of(std::span<const std::uint8_t> bytes) noexcept
    {
        Digest64 digest;
        digest.add(bytes);
        return digest.value();
    }

private:
    static constexpr std::size_t kBlock = 32; // one word for each lane

    std::array<std::uint64_t, 4> m_lanes{kSeed, kSeed + kStep, kSeed + 2 * kStep, kSeed + 3 * kStep};
    std::uint64_t m_count = 0;
    std::array<std::uint8_t, kBlock> m_pending{}; // the bytes after the last whole block
    std::size_t m_held = 0;
};

} // namespace trivane
