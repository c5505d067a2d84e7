#pragma once

// Readings of a cell text that the lists' comparison tries before falling
// back to text: a date and/or time, or a decimal number. Both are strict on
// purpose; a plain integer such as "2024" is a number, never a date.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace trivane::logic {

// Seconds on one time line: "HH:MM[:SS]" alone is that time on day zero,
// which precedes every date; "YYYY-MM-DD" is midnight of that (proleptic
// Gregorian) day; "YYYY-MM-DD HH:MM[:SS]" that time on that day. Hours take
// one or two digits, every other field exactly its width; impossible dates
// and times (2023-02-29, 24:00) are rejected. Surrounding blanks (space,
// tab) are ignored.
std::optional<std::int64_t> parseDateTime(std::string_view text);

// An optional sign, one or more digits, then optionally '.' and one or more
// digits; surrounding blanks (space, tab) are ignored.
struct ParsedNumber {
    double approx = 0.0; // the nearest double
    // At most 15 significant digits: distinct numbers of this kind never
    // share a double, so for two of them equal doubles mean equal values.
    bool shortForm = false;
};
// When `exact` is given, appends to it an encoding of the value whose byte
// order is the numeric order, so numbers that a double cannot tell apart
// still compare exactly (and "-0" equals "0.00").
std::optional<ParsedNumber> parseNumber(std::string_view text, std::string* exact = nullptr);

// Strips the blanks parseDateTime and parseNumber ignore.
inline std::string_view trimBlanks(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace trivane::logic
