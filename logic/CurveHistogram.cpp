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
    for (int k = 0; k < kCurveKinds; ++k) {
        const auto kind = static_cast<CurveKind>(k);
        histogram.curves[static_cast<std::size_t>(k)] = countValues(session.columnValues(curveColumn(kind)));
    }
    return histogram;
}

} // namespace trivane::logic
