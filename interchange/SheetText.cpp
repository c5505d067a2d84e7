/*
 * Checks whether bytes are UTF-8 and turns Windows-1252 bytes into UTF-8. isUtf8 walks the text
 * sequence by sequence through utf8SequenceLength and stops at the first malformed one.
 * windows1252ToUtf8 takes every byte as a character and has appendUtf8 encode it, so the check
 * must come first: text already in UTF-8 would be encoded twice.
 */
#include "interchange/SheetText.h"

#include <cstring>

namespace trivane::interchange {

namespace {

// Code points of 0x80..0x9F in Windows-1252; the rest of the code page is Latin-1.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Three bytes at most, so `code` must not exceed 0xFFFF, which kHigh and Latin-1 keep to. 0x20AC
// becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

} // namespace

std::size_t utf8SequenceLength(std::string_view bytes) noexcept
{
    if (bytes.empty()) return 0;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const unsigned char c = b[0];
    if (c < 0x80) return 1;
    std::size_t length = 0;
    // Bounds of the second byte, narrowed after four lead bytes: E0 80 would begin an overlong
    // form, ED A0 a surrogate, F4 90 a code point past U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        if (c == 0xE0) low = 0xA0;
        if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        if (c == 0xF0) low = 0x90;
        if (c == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // A sequence cut short by the end counts as malformed; this also keeps the reads below within
    // `bytes`.
    if (bytes.size() < length) return 0;
    if (b[1] < low || b[1] > high) return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (b[k] < 0x80 || b[k] > 0xBF) return 0;
    return length;
}

bool isUtf8(std::string_view bytes) noexcept
{
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    std::size_t i = 0;
    while (i < size) {
        // Eight ASCII bytes at a time, as most of a sheet is.
        if (size - i >= 8) {
            std::uint64_t eight = 0;
            // Copied because b + i may be unaligned; the mask tests each byte's top bit, so byte
            // order does not matter.
            std::memcpy(&eight, b + i, 8);
            if ((eight & 0x8080808080808080ULL) == 0) {
                i += 8;
                continue;
            }
        }
        const std::size_t length = utf8SequenceLength(bytes.substr(i));
        if (length == 0) return false;
        i += length;
    }
    return true;
}

std::string windows1252ToUtf8(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 8);
    for (const char byte : bytes) {
        const auto c = static_cast<unsigned char>(byte);
        if (c >= 0x80 && c < 0xA0)
            appendUtf8(text, kHigh[c - 0x80]);
        else
            appendUtf8(text, c);
    }
    return text;
}

} // namespace trivane::interchange
