/*
 * Mixes input into four lanes a 32-byte block at a time, then folds the lanes into one number.
 * add() keeps bytes short of a block in m_pending, and m_held is below kBlock whenever it returns.
 * value() works on copies, so more bytes can be added after it.
 */
#include "league/Digest64.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace trivane {

namespace {

std::uint64_t wordAt(const std::uint8_t* at) noexcept
{
    std::uint64_t word = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&word, at, sizeof word);
    } else {
        // Builds the same number from the highest byte down, so the digest does not depend on the
        // machine's byte order.
        for (int i = 7; i >= 0; --i) word = word << 8 | at[i];
    }
    return word;
}

constexpr std::uint64_t step(std::uint64_t lane, std::uint64_t word) noexcept
{
    return std::rotl(lane + word * Digest64::kMulA, 31);
}

} // namespace

void Digest64::add(std::span<const std::uint8_t> bytes) noexcept
{
    m_count += bytes.size();
    const std::uint8_t* at = bytes.data();
    std::size_t left = bytes.size();
    if (m_held != 0) {
        // With 20 bytes held and 50 arriving, 12 complete the block, 32 go through the loop below
        // and 6 are held.
        const std::size_t take = std::min(left, kBlock - m_held);
        std::memcpy(m_pending.data() + m_held, at, take);
        m_held += take;
        at += take;
        left -= take;
        if (m_held < kBlock) return;
        for (std::size_t l = 0; l < 4; ++l) m_lanes[l] = step(m_lanes[l], wordAt(m_pending.data() + 8 * l));
        m_held = 0;
    }
    // The four lanes in locals: the compiler keeps them in registers.
    std::uint64_t l0 = m_lanes[0], l1 = m_lanes[1], l2 = m_lanes[2], l3 = m_lanes[3];
    for (; left >= kBlock; at += kBlock, left -= kBlock) {
        l0 = step(l0, wordAt(at));
        l1 = step(l1, wordAt(at + 8));
        l2 = step(l2, wordAt(at + 16));
        l3 = step(l3, wordAt(at + 24));
    }
    m_lanes = {l0, l1, l2, l3};
    if (left != 0) std::memcpy(m_pending.data(), at, left);
    m_held = left;
}

std::uint64_t Digest64::value() const noexcept
{
    std::array<std::uint64_t, 4> lanes = m_lanes;
    // The words of the last, partial block, the last one padded with zeros.
    std::array<std::uint8_t, kBlock> tail{};
    std::memcpy(tail.data(), m_pending.data(), m_held);
    // With 17 bytes held, lanes 0 to 2 take a word and lane 3 stays as it is.
    for (std::size_t l = 0; 8 * l < m_held; ++l) lanes[l] = step(lanes[l], wordAt(tail.data() + 8 * l));
    // Zero padding can make inputs of different lengths leave the same lanes; starting from the
    // byte count tells them apart.
    std::uint64_t h = m_count * kMulC;
    for (const std::uint64_t lane : lanes) h = std::rotl(h ^ lane, 27) * kMulA + kStep;
    h ^= h >> 33;
    h *= kMulB;
    h ^= h >> 29;
    h *= kMulC;
    h ^= h >> 32;
    return h;
}

} // namespace trivane
