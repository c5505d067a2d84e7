#pragma once

// Small helpers the windows share: their fonts, their sizes and their
// placement on the screen.

#include <QFont>
#include <QSize>
#include <QString>

class QFontMetrics;
class QWidget;

namespace trivane::ui {

// `family` with a character height of `pixels`; where that family is not
// installed, the system's sans-serif face at the same height, so the fixed
// control sizes still hold their texts.
QFont formFont(const QString& family, int pixels);

// The face the windows are laid out for ("MS Sans Serif", or its stand-in).
QFont defaultFormFont(int pixels);

// The longest player name the lists show uncut: this many of the widest letter.
inline constexpr int kNameLettersShown = 13;
// kNameLettersShown copies of the widest letter of `metrics`.
QString widestName(const QFontMetrics& metrics);
// The widest short position name ("QB" .. "P") in `metrics`.
QString widestPosition(const QFontMetrics& metrics);

// Keeps `control` at least `designed` big, and never below what its own
// contents need.
void setDesignedMinimum(QWidget& control, QSize designed);

// Resizes `window` to `designed`, or to what its layout needs where that is
// more; with `fixed` the window keeps that size.
void sizeToDesign(QWidget& window, QSize designed, bool fixed);

// Moves `window` so that its frame (or its own rectangle, before the window
// system gave it a frame) is centred on the screen it is on.
void centreOnScreen(QWidget& window);

// Centres `window` over `over`'s frame once `over` has been on screen (it
// may be hidden now: it keeps its place); on the screen before that.
void centreOver(QWidget& window, const QWidget* over);

} // namespace trivane::ui
