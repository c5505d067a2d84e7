#pragma once

// How many listed players hold each rating value, now and under each
// curve: what the Apply Curve chart draws and `respread` reports.

#include "logic/CurveSession.h"

#include <array>
#include <span>

namespace trivane::logic {

inline constexpr int kHistogramBins = 100; // values 0..99; anything above counts as 99

using Histogram = std::array<int, kHistogramBins>;

// The bin a value counts in: a value above 99 counts as 99, one below 0 as 0.
constexpr std::size_t histogramBin(int value) noexcept
{
    return static_cast<std::size_t>(value < 0 ? 0 : (value >= kHistogramBins ? kHistogramBins - 1 : value));
}

// Counts of `values` per value, each in its histogramBin.
Histogram countValues(std::span<const int> values);

struct CurveHistogram {
    Histogram current{};                        // the rating column as listed
    std::array<Histogram, kCurveKinds> curves{}; // by CurveKind: the curve columns' cells
    bool matched = false; // Match's counts are an Apply's from a reference (else all zero)

    const Histogram& of(CurveKind kind) const { return curves[static_cast<std::size_t>(kind)]; }
};

// Read from the session's cells, so it shows what Apply wrote (all zeros before).
CurveHistogram curveHistogram(const CurveSession& session);

} // namespace trivane::logic
