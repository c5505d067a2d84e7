#pragma once

// How the charts pick colours from the palette: a hue made light or dark
// enough to read against the background in light and dark themes alike,
// and blends of two colours for what should stand back.

#include <QColor>

namespace trivane::ui {

// Relative luminance (0 black .. 1 white), as the contrast of text is measured.
double luminance(const QColor& colour);
// The contrast ratio of two colours, 1 (the same) to 21 (black on white).
double contrast(const QColor& a, const QColor& b);
// `colour`'s hue, made lighter on a dark background and darker on a light
// one until it reaches `wanted` contrast against `background`.
QColor readableOn(QColor colour, const QColor& background, double wanted);
// `a` weighed `t` (0..1) against `b`.
QColor mix(const QColor& a, const QColor& b, double t);

// Thin lines need the contrast text does, 4.5 to 1, to read against their background.
inline constexpr double kLineContrast = 4.5;

} // namespace trivane::ui
