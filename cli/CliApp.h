#pragma once

#include <ostream>

namespace trivane::cli {

// The whole tool: parses the command line, runs the chosen subcommand and
// maps every failure to one "trivane-cli: " line on `err` and the exit
// status (0 done, 1 the files failed, 2 a usage error).
int runCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

} // namespace trivane::cli
