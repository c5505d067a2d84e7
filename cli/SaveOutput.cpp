/*
 * Flushes a command's output after its save and turns a failed stream into an exception with its
 * own exit status.
 */
#include "cli/SaveOutput.h"

#include "cli/CliError.h"
#include "league/QuotedPath.h"

namespace trivane::cli {

void checkOutputOfSave(std::ostream& out, const Tleague& league, const std::string& saved)
{
    // Buffered text may fail only when pushed out, so the stream is tested afterwards.
    out.flush();
    if (out) return;
    const auto& backup = league.BackupPath();
    throw CliError(ExitStatus::SavedWithoutOutput,
                   "The save was done: " + saved + " (" +
                       (backup ? "backup " + quoted(*backup) : std::string("no backup")) +
                       "), but the output could not be written.");
}

} // namespace trivane::cli
