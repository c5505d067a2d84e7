#pragma once

#include "league/Tleague.h"

#include <memory>
#include <ostream>
#include <string>

namespace trivane::cli {

// Builds the league of the league file `path`. The file must exist (found
// without regard to letter case, as its sibling files are): a league file
// that is not there is a mistyped path, not a league without teams. Every
// failure is a CliError with exit status 1 naming the file, a save journal
// beside the player file that cannot be read among them. What the load
// noticed (a file larger than its format can address) goes to `err`, one
// "trivane-cli: note: " line each, before the command's output.
//
// The commands that lead out of such a journal (listing the backups, and
// restoring one, which sets the journal aside) ask for Note: the journal is
// then told on `err` and the league opened all the same.
enum class UnreadJournal { Refuse, Note };
std::unique_ptr<Tleague> openLeague(const std::string& path, std::ostream& err,
                                    UnreadJournal unread = UnreadJournal::Refuse);

} // namespace trivane::cli
