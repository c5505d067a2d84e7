#include "logic/CurveHistogram.h"

#include <algorithm>

namespace trivane::logic {

Histogram countValues(std::span<const int> values)
{
    Histogram counts{};
    for (const int value : values) ++counts[histogramBin(value)];
    return counts;
}

CurveHistogram curveHistogram(const CurveSession& session)
{
    CurveHistogram histogram;
    histogram.current = countValues(session.columnValues(kRatingColumn));
    histogram.matched = session.matchApplied();
    // Match is counted once it holds a reference's values; before, it holds no curve.
    for (int k = 0; k < (histogram.matched ? kCurveKinds : kBoundedCurveKinds); ++k) {
        const auto kind = static_cast<CurveKind>(k);
        histogram.curves[static_cast<std::size_t>(k)] = countValues(session.columnValues(curveColumn(kind)));
    }
    return histogram;
}

} // namespace trivane::logic
