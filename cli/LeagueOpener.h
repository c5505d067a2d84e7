#pragma once

#include "league/Tleague.h"

#include <memory>
#include <string>

namespace trivane::cli {

// Builds the league of the league file `path`. The file must exist (found
// without regard to letter case, as its sibling files are): a league file
// that is not there is a mistyped path, not a league without teams. Every
// failure is a CliError with exit status 1 naming the file.
std::unique_ptr<Tleague> openLeague(const std::string& path);

} // namespace trivane::cli
