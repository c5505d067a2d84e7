/*
 * Measures how well two colours can be told apart and shifts or blends colours to suit a
 * background. readableOn steps a colour until contrast(), built on luminance(), is high enough.
 */
#include "ui/chart/ChartColours.h"

#include <algorithm>
#include <cmath>

namespace trivane::ui {

double luminance(const QColor& c)
{
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    // The 0.05 keeps black from dividing by zero: white on black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableOn(QColor colour, const QColor& background, double wanted)
{
    const bool darkBackground = luminance(background) < 0.18;
    // The limit ends the loop for colours that cannot get there, such as black, which scaling
    // leaves black.
    for (int i = 0; i < 20 && contrast(colour, background) < wanted; ++i)
        colour = darkBackground ? colour.lighter(112) : colour.darker(112);
    return colour;
}

QColor mix(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(static_cast<float>(a.redF() * t + b.redF() * (1 - t)),
                            static_cast<float>(a.greenF() * t + b.greenF() * (1 - t)),
                            static_cast<float>(a.blueF() * t + b.blueF() * (1 - t)));
}

} // namespace trivane::ui
