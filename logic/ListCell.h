#pragma once

// One cell of a report list as a value: a whole number, a text (single-byte
// Latin-1, as the game's files hold it) or nothing at all. A list keeps its
// numbers as numbers and makes their decimal text only when a cell is shown
// or read as text. A text cell does not own its bytes: it is a view into the
// caller's string or the store's, valid until that changes.

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

namespace trivane::logic {

class ListCell {
public:
    enum class Kind : std::uint8_t { Absent, Number, Text };

    // A cell that was never written: reads as the empty text.
    constexpr ListCell() = default;

    static constexpr ListCell number(std::uint32_t value) { return ListCell(Kind::Number, value, nullptr); }
    static constexpr ListCell text(std::string_view latin1)
    {
        // No list cell holds 4 GiB of text; a longer view is cut rather than wrapped.
        const auto length = latin1.size() < 0xFFFFFFFFu ? static_cast<std::uint32_t>(latin1.size()) : 0xFFFFFFFEu;
        return ListCell(Kind::Text, length, latin1.data());
    }
    // What a text written into a list becomes: the decimal text of a number
    // (digits only, no leading zero, below 2^32) is that number, anything
    // else stays text. Either way the cell reads back as exactly `latin1`.
    static ListCell fromText(std::string_view latin1)
    {
        const auto digits = latin1.size();
        if (digits == 0 || digits > 10 || (latin1[0] == '0' && digits > 1)) return text(latin1);
        std::uint32_t value = 0;
        const auto [end, error] = std::from_chars(latin1.data(), latin1.data() + digits, value);
        if (error != std::errc() || end != latin1.data() + digits) return text(latin1);
        return number(value);
    }

    constexpr Kind kind() const { return m_kind; }
    constexpr bool isNumber() const { return m_kind == Kind::Number; }
    constexpr std::uint32_t numberValue() const { return m_kind == Kind::Number ? m_value : 0; }
    // The bytes of a text cell; empty for the others.
    constexpr std::string_view textValue() const
    {
        return m_kind == Kind::Text ? std::string_view(m_text, m_value) : std::string_view();
    }

    // The cell as the list shows it: decimal for a number, "" when absent.
    std::string toText() const
    {
        if (m_kind != Kind::Number) return std::string(textValue());
        char buffer[10];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, m_value).ptr;
        return std::string(buffer, end);
    }

private:
    constexpr ListCell(Kind kind, std::uint32_t value, const char* text) : m_text(text), m_value(value), m_kind(kind) {}

    // 16 bytes, as rows of them are handed to a list whole (ListRowStore::addRow).
    const char* m_text = nullptr;
    std::uint32_t m_value = 0; // the number, or the text's length
    Kind m_kind = Kind::Absent;
};

} // namespace trivane::logic
