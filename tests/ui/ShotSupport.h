#pragma once

// What the screenshot tools (trivane-shots, trivane-curve-shots and the rest) share: the
// command line, the demo league they open, and writing a window to a PNG.

#include "tests/ui/ScopedPrompts.h"

#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

namespace trivane::ui {

// Grabs `window` into DIR/NAME.png and says on stdout whether it was written.
bool saveShot(QWidget& window, const QString& dir, const char* name);

// Grabs `window` as it is and enlarged by half, as NAME.png and NAME_enlarged.png.
bool saveShotAndEnlarged(QWidget& window, const QString& dir, const char* name);

// Shows `text` in a message box as the program's prompts do (fitted to its
// title and paths) and grabs it into DIR/NAME.png.
bool saveMessageShot(const QString& text, QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                     const QString& dir, const char* name);

// What a tool's shots start from: the main window is shown, no league open.
struct ShotRun {
    QString dir;              // where the PNGs go
    QString league;           // the demo league's .LGE, freshly written
    ScriptedPrompts& prompts; // answers every prompt, so nothing blocks
};

// The main of a screenshot tool called `tool`:
//   TOOL DIR [--dark] [--players N]
// writes the demo league (of N players when given) into a temp folder, takes
// the program's dark look (as on Windows set to dark) when asked, installs scripted prompts and scratch settings,
// creates the main window, shows it and runs `shoot`. The scale is the
// caller's, through QT_SCALE_FACTOR. Returns the exit code: 0 when `shoot`
// says every shot was written, 1 when one was not or an error stopped the
// run, 2 for a wrong command line.
int runShots(int argc, char** argv, const char* tool, const std::function<bool(ShotRun&)>& shoot);

} // namespace trivane::ui
