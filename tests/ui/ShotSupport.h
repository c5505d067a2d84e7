#pragma once

// What the screenshot tools (trivane-shots, trivane-curve-shots) share: the
// command line, the demo league they open, and writing a window to a PNG.

#include "ui/Prompts.h"

#include <QString>

#include <cstddef>
#include <functional>

class QWidget;

namespace trivane::ui {

// Grabs `window` into DIR/NAME.png and says on stdout whether it was written.
bool saveShot(QWidget& window, const QString& dir, const char* name);

// What a tool's shots start from: the main window is shown, no league open.
struct ShotRun {
    QString dir;              // where the PNGs go
    QString league;           // the demo league's .LGE, freshly written
    ScriptedPrompts& prompts; // answers every prompt, so nothing blocks
};

// The main of a screenshot tool called `tool`: takes DIR from the command
// line, writes the demo league into a temp folder, installs scripted prompts,
// creates the forms, shows the main window and runs `shoot`. Returns the exit
// code: 0 when `shoot` says every shot was written, 1 when one was not or an
// error stopped the run, 2 for a wrong command line.
// `players`: the demo league's size (0: its default).
int runShots(int argc, char** argv, const char* tool, const std::function<bool(ShotRun&)>& shoot,
             std::size_t players = 0);

} // namespace trivane::ui
