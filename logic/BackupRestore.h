#pragma once

// Putting a backup of the player file back: the records that differ from the
// file are written from the backup through the league's locked, checked and
// verified save, after the file as it is has been backed up in turn.

#include "league/SaveOptions.h"
#include "league/Tleague.h"

#include <filesystem>
#include <optional>
#include <string>

namespace trivane::logic {

struct RestoreOutcome {
    bool ok = false;
    bool refused = false; // the backup does not fit the league, or cannot be read: nothing was written
    std::string error;    // when not ok: what went wrong, naming the files
    int written = 0;      // player records put back as the backup holds them
    std::optional<std::filesystem::path> backup; // the copy of the file as it was before, once made
    std::optional<std::filesystem::path> journalSetAside; // a journal that was in the way, kept under this name
};

// Restores `backup` into `league`'s player file. A backup that does not fit
// (see backupMisfit) is refused and nothing changes. A backup that holds what
// the file holds writes nothing (and makes no copy). A save journal in the
// way (a save cut short, or one that is not followed) is set aside, kept
// under another name (SaveJournal::setAsideFor): the backup is what the
// file then holds. The league's database holds the restored players
// afterwards. The save goes as `options` say.
RestoreOutcome restoreBackup(Tleague& league, const std::filesystem::path& backup, const SaveOptions& options = {});

} // namespace trivane::logic
