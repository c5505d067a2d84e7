#pragma once

// The contrast of two colours as the accessibility guidelines define it,
// worked out here apart from the code that picks the colours, so that the
// tests check that code against the definition rather than against itself.

#include <QColor>

#include <algorithm>
#include <cmath>

namespace trivane::ui::contrast_check {

inline double luminance(const QColor& c)
{
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// The contrast ratio of two colours, 1 (none) to 21 (black on white).
inline double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace trivane::ui::contrast_check
