#pragma once

#include "league/SaveOptions.h"
#include "league/Tleague.h"

#include <ostream>
#include <string>

namespace trivane::cli {

// A command's save as its --no-backup flag asks.
inline SaveOptions saveOptions(bool noBackup)
{
    SaveOptions options;
    options.backup = noBackup ? Backup::Skip : Backup::Make;
    return options;
}

// After a save that was done: a script that took a saved run whose output
// was lost for a failure might save again over the saved records, so a
// failed output is exit status 3 with what was saved (`saved`, a sentence
// without its full stop) and the backup named.
void checkOutputOfSave(std::ostream& out, const Tleague& league, const std::string& saved);

} // namespace trivane::cli
