#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <string_view>

namespace trivane::interchange {

namespace detail {

// The decimal digits of each byte value in four bytes, the last of which
// holds how many of the first three are digits.
inline constexpr std::array<std::array<char, 4>, 256> kByteDigits = [] {
    std::array<std::array<char, 4>, 256> table{};
    for (int v = 0; v < 256; ++v) {
        auto& entry = table[static_cast<std::size_t>(v)];
        int length = 0;
        if (v >= 100) entry[static_cast<std::size_t>(length++)] = static_cast<char>('0' + v / 100);
        if (v >= 10) entry[static_cast<std::size_t>(length++)] = static_cast<char>('0' + v / 10 % 10);
        entry[static_cast<std::size_t>(length++)] = static_cast<char>('0' + v % 10);
        entry[3] = static_cast<char>(length);
    }
    return table;
}();

// "00" .. "99": two digits at a time, the way numbers are written fastest.
inline constexpr char kDigitPairs[] = "0001020304050607080910111213141516171819"
                                      "2021222324252627282930313233343536373839"
                                      "4041424344454647484950515253545556575859"
                                      "6061626364656667686970717273747576777879"
                                      "8081828384858687888990919293949596979899";

} // namespace detail

// Bytes for a stream, gathered in one block and handed to the stream when it
// fills, so a large document never sits in memory whole and a small piece
// costs a copy into the block, not a stream call. Writers reserve room for a
// piece, write it through the pointer they get, and commit its end.
class OutputBuffer {
public:
    // Once this much is gathered, drainIfFull() hands it over.
    static constexpr std::size_t kDrainAt = 64 * 1024;

    explicit OutputBuffer(std::ostream& out);
    // Whatever is still gathered goes out.
    ~OutputBuffer() { drain(); }

    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;

    // Where the next `n` bytes go; valid until the next call on the buffer.
    char* reserve(std::size_t n)
    {
        if (m_capacity - m_size < n) makeRoom(n);
        return m_data.get() + m_size;
    }
    // The bytes up to `end` (reserved just before) are written.
    void commit(const char* end) noexcept { m_size = static_cast<std::size_t>(end - m_data.get()); }

    void put(char c)
    {
        *reserve(1) = c;
        ++m_size;
    }
    void put(std::string_view bytes)
    {
        std::memcpy(reserve(bytes.size()), bytes.data(), bytes.size());
        m_size += bytes.size();
    }
    // The digits of a byte value at `at`, which has room for four bytes
    // (the one after the digits is overwritten by the next piece); returns
    // the end of the digits. For rows of bytes written with one reserve().
    static char* byteDigitsAt(char* at, std::uint8_t value) noexcept
    {
        const auto& digits = detail::kByteDigits[value];
        std::memcpy(at, digits.data(), 4);
        return at + digits[3];
    }

    // The digits of a 16-bit value (an id, a word) at `at`, which has room
    // for five bytes; returns the end of the digits.
    static char* wordDigitsAt(char* at, std::uint16_t value) noexcept
    {
        if (value < 256) return byteDigitsAt(at, static_cast<std::uint8_t>(value));
        const unsigned v = value;
        const std::size_t length = v >= 10000 ? 5 : v >= 1000 ? 4 : 3;
        char* const end = at + length;
        std::memcpy(end - 2, detail::kDigitPairs + (v % 100) * 2, 2);
        const unsigned rest = v / 100; // 2..655
        if (length == 3) {
            *at = static_cast<char>('0' + rest);
        } else {
            std::memcpy(end - 4, detail::kDigitPairs + (rest % 100) * 2, 2);
            if (length == 5) *at = static_cast<char>('0' + rest / 100);
        }
        return end;
    }

    // The two bytes of UTF-8 of a Latin-1 byte from 0x80 at `at`; returns their end.
    static char* latin1HighAt(char* at, unsigned char c) noexcept
    {
        at[0] = static_cast<char>(0xC0 | (c >> 6));
        at[1] = static_cast<char>(0x80 | (c & 0x3F));
        return at + 2;
    }

    // The decimal digits of `value`, with a '-' before a negative one.
    void putNumber(std::int64_t value)
    {
        // Most numbers written are bytes or ids: digits without a call.
        if (value >= 0 && value < 1000) {
            const auto v = static_cast<unsigned>(value);
            char* at = reserve(3);
            if (v >= 100) *at++ = static_cast<char>('0' + v / 100);
            if (v >= 10) *at++ = static_cast<char>('0' + v / 10 % 10);
            *at++ = static_cast<char>('0' + v % 10);
            commit(at);
            return;
        }
        putLongNumber(value);
    }

    void drainIfFull()
    {
        if (m_size >= kDrainAt) drain();
    }
    // Hands every gathered byte to the stream.
    void drain();

private:
    void makeRoom(std::size_t n);
    void putLongNumber(std::int64_t value);

    std::ostream& m_out;
    std::unique_ptr<char[]> m_data;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

} // namespace trivane::interchange
