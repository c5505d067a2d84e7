#pragma once

namespace trivane {

class RecordWriter;

// Whether a save backs the player file up first. With Make, the first save
// since the league was opened copies the file beside itself before it writes
// (the league's later saves need no copy); with Skip it goes without one (a
// scripted run's --no-backup, or the user's answer when none can be made).
enum class Backup { Make, Skip };

// What a save does with a journal in its way: a save cut short and not put
// back, or a file under the journal's name that is not followed. Refuse
// stops the save, nothing written. SetAside is for a restore, which puts a
// backup over whatever the file holds: the journal is renamed aside
// (SaveJournal::setAsideFor) just before the save's own journal takes its
// name, and given its name back should the save end with the file as it
// found it.
enum class InTheWay { Refuse, SetAside };

// How one save goes, chosen by its caller for that save alone: nothing of it
// stays on for the saves after it.
struct SaveOptions {
    Backup backup = Backup::Make;
    InTheWay journalInTheWay = InTheWay::Refuse;
    // Where the records go: straight to the player file, unless a test hands
    // in a writer of its own (one that fails partway, say). Not owned.
    RecordWriter* writer = nullptr;
};

} // namespace trivane
