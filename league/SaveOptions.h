#pragma once

namespace trivane {

class RecordWriter;

// Whether a save backs the player file up first. With Make, the first save
// since the league was opened copies the file beside itself before it writes
// (the league's later saves need no copy); with Skip it goes without one (a
// scripted run's --no-backup, or the user's answer when none can be made).
enum class Backup { Make, Skip };

// How one save goes, chosen by its caller for that save alone: nothing of it
// stays on for the saves after it.
struct SaveOptions {
    Backup backup = Backup::Make;
    // Where the records go: straight to the player file, unless a test hands
    // in a writer of its own (one that fails partway, say). Not owned.
    RecordWriter* writer = nullptr;
};

} // namespace trivane
