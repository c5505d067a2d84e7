#pragma once

#include <cstdint>

namespace trivane {

// The game forms every 16-bit value from two bytes by writing "$HHLL" and
// reading it back as hexadecimal; that is exactly high * 256 + low.
constexpr std::uint16_t HexPairWord(std::uint8_t low, std::uint8_t high) noexcept
{
    return static_cast<std::uint16_t>(high * 256U + low);
}

constexpr std::uint8_t lowByte(std::uint16_t value) noexcept
{
    return static_cast<std::uint8_t>(value & 0xFFU);
}

constexpr std::uint8_t highByte(std::uint16_t value) noexcept
{
    return static_cast<std::uint8_t>(value >> 8U);
}

} // namespace trivane
