#include "curves/Curves.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <functional>
#include <cstdint>

namespace trivane {
namespace {

// Half-to-even rounding that does not depend on the floating-point environment: floor and
// the subtraction below are exact whatever rounding mode a caller may have left set.
long long roundHalfEven(long double x)
{
    const long double whole = std::floor(x);
    const long double fraction = x - whole;
    auto result = static_cast<long long>(whole);
    if (fraction > 0.5L || (fraction == 0.5L && result % 2 != 0)) {
        ++result;
    }
    return result;
}

// round(numerator / denominator), halves to even, for denominator > 0. Computed exactly in
// integers; this equals dividing in floating point and rounding, since the denominators used
// here are far too small for a quotient to come within a rounding error of a half without
// being one.
long long divideRoundHalfEven(long long numerator, long long denominator)
{
    long long quotient = numerator / denominator;
    long long remainder = numerator % denominator;
    if (remainder < 0) {  // make it a floor division
        --quotient;
        remainder += denominator;
    }
    if (2 * remainder > denominator || (2 * remainder == denominator && quotient % 2 != 0)) {
        ++quotient;
    }
    return quotient;
}

std::int16_t toEntry(long long value)
{
    return static_cast<std::int16_t>(value);
}

// round((Max - Min) * entry / 699 + Min); 699 is odd, so no exact half can occur.
int scaleEntry(int entry, std::uint8_t Min, std::uint8_t Max)
{
    const long long span = static_cast<long long>(Max) - static_cast<long long>(Min);
    const long long numerator = span * entry + static_cast<long long>(Min) * kCurveScaleTop;
    return static_cast<int>(divideRoundHalfEven(numerator, kCurveScaleTop));
}

// Rows read table entry curvePosition(i, N) + offset.
template <std::size_t Size>
std::vector<int> spread(const std::array<std::int16_t, Size>& table, std::size_t offset,
                        std::uint16_t N, std::uint8_t Min, std::uint8_t Max)
{
    std::vector<int> values;
    values.reserve(N);
    for (std::uint16_t i = 0; i < N; ++i) {
        const auto index = static_cast<std::size_t>(curvePosition(i, N)) + offset;
        values.push_back(scaleEntry(table.at(index), Min, Max));
    }
    return values;
}

}  // namespace

std::array<std::int16_t, 700> straightTable()
{
    std::array<std::int16_t, 700> table{};
    for (std::size_t k = 0; k < table.size(); ++k) {
        table[k] = toEntry(kCurveScaleTop - static_cast<long long>(k));
    }
    return table;
}

std::array<std::int16_t, 702> bellTable()
{
    // Plateau lengths, top of the bell first; together they fill entries 1..499.
    constexpr std::array<int, 26> counts{1,  2,  4,  7,  8,  13, 18, 23, 27, 33, 36, 38, 39,
                                         39, 38, 36, 33, 27, 23, 18, 13, 9,  7,  4,  2,  1};
    std::array<std::int16_t, 702> table{};
    std::size_t entry = 1;
    for (std::size_t b = 0; b < counts.size(); ++b) {
        const auto value = toEntry(700 - 20 * static_cast<long long>(b));
        for (int n = 0; n < counts[b]; ++n) {
            table.at(entry++) = value;
        }
    }
    // Below the last plateau the bell keeps falling by one per entry (214 at 500, 14 at 700).
    for (; entry <= 700; ++entry) {
        table[entry] = toEntry(714 - static_cast<long long>(entry));
    }
    table[701] = 0;
    return table;
}

std::array<std::int16_t, 700> logTable()
{
    const long double coefficient = 700.0L / std::log(701.0L);
    std::array<std::int16_t, 700> table{};
    for (std::size_t k = 0; k < table.size(); ++k) {
        const long double x = static_cast<long double>(k + 1);
        table[k] = toEntry(roundHalfEven(kCurveScaleTop - coefficient * std::log(x)));
    }
    return table;
}

std::array<std::int16_t, 701> expTable()
{
    // The exponent's step is deliberately held at single precision; its stored value is then
    // multiplied exactly (a 24-bit mantissa times k < 1024 fits a double's mantissa).
    const auto step = static_cast<float>(std::log(701.0L) / 700.0L);
    std::array<std::int16_t, 701> table{};
    for (std::size_t k = 0; k < table.size(); ++k) {
        const long double exponent = static_cast<long double>(step) * static_cast<long double>(k);
        table[k] = toEntry(roundHalfEven(700.0L - std::exp(exponent)));
    }
    return table;
}

int curvePosition(std::uint16_t i, std::uint16_t N)
{
    if (N <= 1) {
        return 0;  // a lone row is the top of the list; N - 1 would be a zero divisor
    }
    return static_cast<int>(divideRoundHalfEven(static_cast<long long>(i) * kCurveScaleTop,
                                                static_cast<long long>(N) - 1));
}

std::vector<int> StraightCurve(std::uint16_t N, std::uint8_t Min, std::uint8_t Max)
{
    return spread(straightTable(), 0, N, Min, Max);
}

std::vector<int> BellCurve(std::uint16_t N, std::uint8_t Min, std::uint8_t Max)
{
    // The bell is read one entry further on: row 0 reads entry 1, the last row entry 700.
    std::vector<int> values = spread(bellTable(), 1, N, Min, Max);
    if (N > 1) {
        values.back() = Min;  // a lone row is the top and keeps Max
    }
    return values;
}

std::vector<int> LogCurve(std::uint16_t N, std::uint8_t Min, std::uint8_t Max)
{
    return spread(logTable(), 0, N, Min, Max);
}

std::vector<int> ExpCurve(std::uint16_t N, std::uint8_t Min, std::uint8_t Max)
{
    return spread(expTable(), 0, N, Min, Max);
}

std::vector<int> MatchCurve(std::uint16_t N, std::span<const std::uint8_t> reference)
{
    std::vector<int> values;
    if (N == 0) return values;
    assert(!reference.empty());
    std::vector<std::uint8_t> ranked(reference.begin(), reference.end());
    std::sort(ranked.begin(), ranked.end(), std::greater<>());
    const std::uint64_t M = ranked.size();
    values.reserve(N);
    // (2i + 1) < 2N, so every index is below M.
    for (std::uint64_t i = 0; i < N; ++i) values.push_back(ranked[(2 * i + 1) * M / (2 * std::uint64_t{N})]);
    return values;
}

CurveSet ApplyCurves(std::uint16_t N, std::uint8_t Min, std::uint8_t Max)
{
    CurveSet set;
    set.straight = StraightCurve(N, Min, Max);
    set.bell = BellCurve(N, Min, Max);
    set.log = LogCurve(N, Min, Max);
    set.exp = ExpCurve(N, Min, Max);
    return set;
}

}  // namespace trivane
