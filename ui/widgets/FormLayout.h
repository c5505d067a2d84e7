#pragma once

// Small helpers the windows share: their fonts, their sizes and their
// placement on the screen.

#include <QFont>
#include <QSize>
#include <QString>

class QFontMetrics;
class QWidget;

namespace trivane::ui {

// Whether the font database draws `family` at a character height of
// `pixels`: a scalable face at any height, a bitmap face only at a height it
// was made in (and at a device pixel ratio of 1, where a logical pixel is a
// pixel). False for a face that is not installed.
bool drawsAt(const QString& family, int pixels);

// `family` with a character height of `pixels` where it draws at that
// height; otherwise the face the system puts in its place at the same
// height, so the fixed control sizes still hold their texts: "Microsoft Sans
// Serif" (the scalable successor of the bitmap "MS Sans Serif" on Windows),
// else the system's UI face. The bitmap "MS Sans Serif" of Windows is made
// in 13, 16 and 20 pixels only; shrunk to 9 it loses strokes.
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
