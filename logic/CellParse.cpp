#include "logic/CellParse.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace trivane::logic {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads exactly `width` digits at `pos`.
std::optional<int> fixedDigits(std::string_view s, std::size_t pos, std::size_t width)
{
    if (pos + width > s.size())
        return std::nullopt;
    int value = 0;
    for (std::size_t i = pos; i < pos + width; ++i) {
        if (!isDigit(s[i]))
            return std::nullopt;
        value = value * 10 + (s[i] - '0');
    }
    return value;
}

bool isLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeapYear(y) ? 29 : kDays[m - 1];
}

// Days from 0000-03-01 of the proleptic Gregorian calendar, shifted so that
// 0000-01-01 is day 1 and day 0 is free for times without a date.
std::int64_t dayNumber(int y, int m, int d)
{
    const int yy = m <= 2 ? y - 1 : y;
    const int era = (yy >= 0 ? yy : yy - 399) / 400;
    const int yoe = yy - era * 400;
    const int mp = m > 2 ? m - 3 : m + 9;
    const int doy = (153 * mp + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 0000-01-01 lies 60 days before 0000-03-01 (year 0 is a leap year).
    return static_cast<std::int64_t>(era) * 146097 + doe + 60 + 1;
}

// "H:MM", "HH:MM", optionally ":SS"; the whole of `s`.
std::optional<std::int64_t> parseTime(std::string_view s)
{
    std::size_t hourDigits = 0;
    while (hourDigits < s.size() && hourDigits < 3 && isDigit(s[hourDigits]))
        ++hourDigits;
    if (hourDigits < 1 || hourDigits > 2)
        return std::nullopt;
    const auto hour = fixedDigits(s, 0, hourDigits);
    if (s.size() < hourDigits + 3 || s[hourDigits] != ':')
        return std::nullopt;
    const auto minute = fixedDigits(s, hourDigits + 1, 2);
    if (!hour || !minute || *hour > 23 || *minute > 59)
        return std::nullopt;
    int second = 0;
    const std::size_t afterMinutes = hourDigits + 3;
    if (s.size() != afterMinutes) {
        if (s.size() != afterMinutes + 3 || s[afterMinutes] != ':')
            return std::nullopt;
        const auto sec = fixedDigits(s, afterMinutes + 1, 2);
        if (!sec || *sec > 59)
            return std::nullopt;
        second = *sec;
    }
    return static_cast<std::int64_t>(*hour) * 3600 + *minute * 60 + second;
}

} // namespace

std::optional<std::int64_t> parseDateTime(std::string_view text)
{
    const std::string_view s = trimBlanks(text);
    const bool looksLikeDate = s.size() >= 10 && s[4] == '-' && s[7] == '-';
    if (!looksLikeDate)
        return parseTime(s);

    const auto year = fixedDigits(s, 0, 4);
    const auto month = fixedDigits(s, 5, 2);
    const auto day = fixedDigits(s, 8, 2);
    if (!year || !month || !day || *month < 1 || *month > 12 || *day < 1
        || *day > daysInMonth(*year, *month))
        return std::nullopt;
    std::int64_t seconds = dayNumber(*year, *month, *day) * 86400;
    if (s.size() == 10)
        return seconds;
    if (s[10] != ' ')
        return std::nullopt;
    const auto time = parseTime(s.substr(11));
    if (!time)
        return std::nullopt;
    return seconds + *time;
}

namespace {

// A decimal number's text cut into its parts: [+-]digits[.digits], blanks
// around it trimmed.
struct NumberText {
    bool negative = false;
    std::string_view digits;     // the integer part, the point and the fraction, as written
    std::string_view intDigits;  // the integer part without its leading zeros
    std::string_view fracDigits; // the fraction without its trailing zeros

    // No magnitude digits: zero, whatever its sign.
    bool zero() const { return intDigits.empty() && fracDigits.empty(); }
};

std::optional<NumberText> splitNumber(std::string_view text)
{
    const std::string_view s = trimBlanks(text);
    NumberText parts;
    std::size_t pos = 0;
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
        parts.negative = s[pos] == '-';
        ++pos;
    }
    const std::size_t intBegin = pos;
    while (pos < s.size() && isDigit(s[pos]))
        ++pos;
    const std::size_t intEnd = pos;
    if (intEnd == intBegin)
        return std::nullopt;
    std::size_t fracBegin = pos;
    std::size_t fracEnd = pos;
    if (pos < s.size() && s[pos] == '.') {
        fracBegin = ++pos;
        while (pos < s.size() && isDigit(s[pos]))
            ++pos;
        fracEnd = pos;
        if (fracEnd == fracBegin)
            return std::nullopt;
    }
    if (pos != s.size())
        return std::nullopt;

    // Magnitude digits without leading zeros of the integer part and without
    // trailing zeros of the fraction: equal values get equal digits.
    parts.digits = s.substr(intBegin, fracEnd - intBegin);
    parts.intDigits = s.substr(intBegin, intEnd - intBegin);
    while (!parts.intDigits.empty() && parts.intDigits.front() == '0')
        parts.intDigits.remove_prefix(1);
    parts.fracDigits = s.substr(fracBegin, fracEnd - fracBegin);
    while (!parts.fracDigits.empty() && parts.fracDigits.back() == '0')
        parts.fracDigits.remove_suffix(1);
    if (parts.zero())
        parts.negative = false;
    return parts;
}

// The number's magnitude, the nearest double.
std::optional<double> magnitudeOf(const NumberText& parts, bool shortForm)
{
    if (shortForm) {
        // Both operands are exact doubles, so the one division rounds correctly.
        static constexpr double kPowers[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                               1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        std::uint64_t mantissa = 0;
        for (const char c : parts.intDigits)
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
        for (const char c : parts.fracDigits)
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
        return static_cast<double>(mantissa) / kPowers[parts.fracDigits.size()];
    }
    double magnitude = 0.0;
    const std::string_view digits = parts.digits;
    const auto [end, ec] =
        std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, std::chars_format::fixed);
    if (ec == std::errc::result_out_of_range)
        return std::numeric_limits<double>::infinity();
    if (ec != std::errc() || end != digits.data() + digits.size())
        return std::nullopt; // cannot happen for the digits checked above
    return magnitude;
}

// Class byte, then the integer digit count (big-endian), then the digits.
// A negative value complements count and digits and ends with 0xFF, so a
// larger magnitude sorts lower and "-0.5" above "-0.55".
void appendExactEncoding(const NumberText& parts, std::string& exact)
{
    if (parts.zero()) {
        exact.push_back('\x02');
        return;
    }
    const bool negative = parts.negative;
    exact.push_back(negative ? '\x01' : '\x03');
    std::uint32_t count = static_cast<std::uint32_t>(parts.intDigits.size());
    if (negative)
        count = ~count;
    for (int shift = 24; shift >= 0; shift -= 8)
        exact.push_back(static_cast<char>((count >> shift) & 0xFFu));
    auto put = [&](std::string_view part) {
        for (const char c : part)
            exact.push_back(negative ? static_cast<char>('9' - c + '0') : c);
    };
    put(parts.intDigits);
    put(parts.fracDigits);
    if (negative)
        exact.push_back('\xFF');
}

} // namespace

std::optional<ParsedNumber> parseNumber(std::string_view text, std::string* exact)
{
    const auto parts = splitNumber(text);
    if (!parts)
        return std::nullopt;
    // Leading zeros of a fraction below one are not significant either, but
    // counting them keeps the test simple and only errs towards "long".
    const bool shortForm = parts->intDigits.size() + parts->fracDigits.size() <= 15;
    const auto magnitude = magnitudeOf(*parts, shortForm);
    if (!magnitude)
        return std::nullopt;
    if (exact != nullptr)
        appendExactEncoding(*parts, *exact);
    return ParsedNumber{parts->negative ? -*magnitude : *magnitude, shortForm};
}

} // namespace trivane::logic
