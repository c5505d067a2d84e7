#pragma once

// The four candidate distributions of one rating over an ordered list of N rows.
// Row 0 is the top of the list and receives Max; the last row receives (as a rule) Min.
// Each shape is a table on a 0..699 scale (699 = Max, 0 = Min); a row's place in the list
// picks an entry, which is scaled to Min..Max and rounded half-to-even.
//
// The generators only compute: each returns its N values and writes nothing, so the
// caller decides where they go. Nothing is kept between calls.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace trivane {

inline constexpr int kCurveScaleTop = 699;  // table value that maps to Max

// Shape tables, built afresh on every call. Element k is entry k.
// Straight: entries 0..699, entry k = 699 - k.
std::array<std::int16_t, 700> straightTable();
// Bell: rows read entries 1..700; entry 701 is 0 and never read; entry 0 is unused (0).
// Entries 1..499 are 26 plateaus falling by 20 from 700 to 200; entries 500..700 hold 714 - k.
std::array<std::int16_t, 702> bellTable();
// Log: entries 0..699, entry k = round(699 - (700 / ln 701) * ln(k + 1)).
std::array<std::int16_t, 700> logTable();
// Exp: entries 0..700 (entry 700 is never read), entry k = round(700 - e^(k * c)),
// c = ln 701 / 700 held as a 32-bit float.
std::array<std::int16_t, 701> expTable();

// Table entry read by row i of an N-row list: round(i * 699 / (N - 1)), halves to even.
// A lone row (N = 1) is the top of the list and maps to 0. Requires i < N.
int curvePosition(std::uint16_t i, std::uint16_t N);

// Each returns exactly N values, row 0 first. Every value lies between Min and Max inclusive
// (Max may be below Min, which turns the curve upside down).
std::vector<int> StraightCurve(std::uint16_t N, std::uint8_t Min, std::uint8_t Max);
std::vector<int> BellCurve(std::uint16_t N, std::uint8_t Min, std::uint8_t Max);
std::vector<int> LogCurve(std::uint16_t N, std::uint8_t Min, std::uint8_t Max);
std::vector<int> ExpCurve(std::uint16_t N, std::uint8_t Min, std::uint8_t Max);

struct CurveSet {
    std::vector<int> straight;
    std::vector<int> bell;
    std::vector<int> log;
    std::vector<int> exp;
};

// All four curves over the same list, computed independently of one another.
CurveSet ApplyCurves(std::uint16_t N, std::uint8_t Min, std::uint8_t Max);

// Match: the values of a reference group (another league's, a backup's),
// mapped onto N rows by rank, with no Min or Max. With the M reference values
// (given in any order) sorted highest first as r[0..M-1], row i receives
// r[floor((2i + 1) * M / (2N))]: the reference value at the middle of the
// row's share of the ranks, so that N rows take the reference's spread
// whether N is below, equal to or above M. Returns exactly N values; none
// when N is 0. Requires M >= 1 when N >= 1.
std::vector<int> MatchCurve(std::uint16_t N, std::span<const std::uint8_t> reference);

}  // namespace trivane
