#pragma once

// Small helpers the fixed-layout windows share: their fonts and their
// placement on the screen.

#include <QFont>
#include <QString>

class QLabel;
class QWidget;

namespace trivane::ui {

// `family` with a character height of `pixels`; where that family is not
// installed, the system's sans-serif face at the same height, so the fixed
// control sizes still hold their texts.
QFont formFont(const QString& family, int pixels);

// The face the windows are laid out for ("MS Sans Serif", or its stand-in).
QFont defaultFormFont(int pixels);

// Widens `label` to its text where the stand-in face needs more room than
// the layout gave it, keeping the label's centre and staying inside its parent.
void fitLabelToText(QLabel& label);

// Moves `window` so that its frame (or its own rectangle, before the window
// system gave it a frame) is centred on the screen it is on.
void centreOnScreen(QWidget& window);

} // namespace trivane::ui
