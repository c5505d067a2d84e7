#pragma once

#include <ostream>

namespace trivane::cli {

// The whole tool: parses the command line, runs the chosen subcommand and
// maps every failure to one "trivane-cli: " line on `err` and the exit
// status (ExitStatus: 0 done, 1 the files failed, 2 a usage error, 3 a
// respread saved but its output could not be written).
int runCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

} // namespace trivane::cli
