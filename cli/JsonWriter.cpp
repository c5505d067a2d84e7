#include "cli/JsonWriter.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstring>
#include <stdexcept>

namespace trivane::cli {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD"; // U+FFFD

constexpr bool needsEscape(unsigned char c) noexcept
{
    return c < 0x20 || c == '"' || c == '\\';
}

// The bytes a JSON string holds as they stand: ASCII but the controls, '"' and '\\'.
constexpr std::array<bool, 256> kPlainByte = [] {
    std::array<bool, 256> plain{};
    for (unsigned c = 0x20; c < 0x80; ++c) plain[c] = !needsEscape(static_cast<unsigned char>(c));
    return plain;
}();

// An ASCII byte as it stands in a JSON string, written at `at` (room for
// six bytes); returns the end.
char* escapedInto(char* at, unsigned char c) noexcept
{
    const auto two = [at](char second) {
        at[0] = '\\';
        at[1] = second;
        return at + 2;
    };
    switch (c) {
    case '"': return two('"');
    case '\\': return two('\\');
    case '\b': return two('b');
    case '\t': return two('t');
    case '\n': return two('n');
    case '\f': return two('f');
    case '\r': return two('r');
    default: break;
    }
    if (c >= 0x20) {
        *at = static_cast<char>(c);
        return at + 1;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::memcpy(at, "\\u00", 4);
    at[4] = kHex[c >> 4];
    at[5] = kHex[c & 0xF];
    return at + 6;
}

void appendEscaped(interchange::OutputBuffer& out, unsigned char c)
{
    char* at = out.reserve(6);
    out.commit(escapedInto(at, c));
}

// The length of the UTF-8 sequence led by `lead` and the range its second
// byte must lie in (later ones are 0x80..0xBF); length 0 for a byte that
// leads none. Overlong forms, surrogates and code points past U+10FFFF are
// not UTF-8.
struct Lead {
    int length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
};

Lead leadOf(unsigned char lead) noexcept
{
    if (lead >= 0xC2 && lead <= 0xDF) return {2, 0x80, 0xBF};
    if (lead == 0xE0) return {3, 0xA0, 0xBF};
    if (lead == 0xED) return {3, 0x80, 0x9F};
    if (lead >= 0xE1 && lead <= 0xEF) return {3, 0x80, 0xBF};
    if (lead == 0xF0) return {4, 0x90, 0xBF};
    if (lead >= 0xF1 && lead <= 0xF3) return {4, 0x80, 0xBF};
    if (lead == 0xF4) return {4, 0x80, 0x8F};
    return {};
}

} // namespace

JsonWriter::JsonWriter(std::ostream& out) : m_out(out), m_buffer(out) {}

JsonWriter::~JsonWriter() = default;

void JsonWriter::open(char bracket)
{
    beforeValue();
    put(bracket);
    m_outer.push_back(m_filled);
    m_filled = false;
}

void JsonWriter::close(char bracket)
{
    m_filled = m_outer.back() != 0;
    m_outer.pop_back();
    put(bracket);
    drainIfFull();
}

void JsonWriter::byteArray(std::span<const std::uint8_t> values)
{
    beforeValue();
    // The brackets, and each value's digits and comma.
    char* at = m_buffer.reserve(2 + 5 * values.size());
    *at++ = '[';
    for (std::size_t i = 0; i < values.size(); ++i) {
        *at = ',';
        at += i == 0 ? 0 : 1;
        at = interchange::OutputBuffer::byteDigitsAt(at, values[i]);
    }
    *at++ = ']';
    m_buffer.commit(at);
}

void JsonWriter::beginObject() { open('{'); }
void JsonWriter::endObject() { close('}'); }
void JsonWriter::beginArray() { open('['); }
void JsonWriter::endArray() { close(']'); }

JsonWriter::Key::Key(std::string_view name)
{
    m_text.push_back('"');
    for (const char c : name) {
        char escaped[6];
        const char* end = escapedInto(escaped, static_cast<unsigned char>(c));
        m_text.append(escaped, static_cast<std::size_t>(end - escaped));
    }
    m_text += "\":";
    m_size = m_text.size();
    if (m_size <= kBlock) std::memcpy(m_block.data(), m_text.data(), m_size);
}

void JsonWriter::key(std::string_view name)
{
    beforeValue();
    putString(name);
    put(':');
    m_afterKey = true;
}

void JsonWriter::null()
{
    beforeValue();
    put("null");
}

void JsonWriter::boolean(bool value)
{
    beforeValue();
    put(value ? "true" : "false");
}

void JsonWriter::text(std::string_view utf8)
{
    beforeValue();
    putString(utf8);
    drainIfFull();
}

void JsonWriter::putString(std::string_view utf8)
{
    put('"');
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t size = utf8.size();
    std::size_t i = 0;
    while (i < size) {
        const unsigned char c = bytes[i];
        if (c < 0x80) {
            // A run of plain ASCII goes in one append.
            std::size_t end = i;
            while (end < size && bytes[end] < 0x80 && !needsEscape(bytes[end])) ++end;
            if (end > i) {
                put(utf8.substr(i, end - i));
                i = end;
            } else {
                appendEscaped(m_buffer, c);
                ++i;
            }
            continue;
        }
        const Lead lead = leadOf(c);
        if (lead.length == 0) {
            put(kReplacement);
            ++i;
            continue;
        }
        // A sequence cut short is replaced as a whole, once; the byte that
        // broke it starts afresh.
        std::size_t k = 1;
        for (; k < static_cast<std::size_t>(lead.length) && i + k < size; ++k) {
            const unsigned char next = bytes[i + k];
            const unsigned char low = k == 1 ? lead.low : 0x80;
            const unsigned char high = k == 1 ? lead.high : 0xBF;
            if (next < low || next > high) break;
        }
        if (k == static_cast<std::size_t>(lead.length)) {
            put(utf8.substr(i, k));
        } else {
            put(kReplacement);
        }
        i += k;
    }
    put('"');
}

void JsonWriter::latin1Text(std::string_view latin1)
{
    beforeValue();
    char* at = m_buffer.reserve(latin1Room(latin1.size()) + 2);
    *at++ = '"';
    at = latin1At(at, latin1);
    *at++ = '"';
    m_buffer.commit(at);
    drainIfFull();
}

char* JsonWriter::latin1At(char* at, std::string_view latin1) noexcept
{
    for (const char byte : latin1) {
        const auto c = static_cast<unsigned char>(byte);
        if (kPlainByte[c]) {
            *at++ = byte;
        } else if (c >= 0x80) {
            at = interchange::OutputBuffer::latin1HighAt(at, c);
        } else {
            at = escapedInto(at, c);
        }
    }
    return at;
}

void JsonWriter::embed(const nlohmann::ordered_json& tree)
{
    beforeValue();
    put(tree.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    drainIfFull();
}

void JsonWriter::finish()
{
    // A document left open would read as cut short.
    if (!m_outer.empty()) throw std::logic_error("a JSON document was ended with an object or array open");
    put('\n');
    m_buffer.drain();
    m_out.flush();
}

} // namespace trivane::cli
