/*
 * Registers the recover command, which opens the league to learn its player file's path, has
 * SaveTransaction put that file back, and reports the outcome as one JSON document. The league was
 * loaded before the recovery, so its players may be out of date afterwards; nothing but the path
 * is taken from it.
 */
#include "cli/RecoverCommand.h"

#include "cli/CliError.h"
#include "cli/JsonOutput.h"
#include "cli/LeagueOpener.h"
#include "league/SaveTransaction.h"

#include <sstream>

namespace trivane::cli {

RecoverCommand::RecoverCommand(CLI::App& parent)
    : Command(parent.add_subcommand("recover", "Put the player file back as it was before a save that was cut short"))
{
    m_app->add_option("LEAGUE", m_league, "The league file (.LGE)")->required();
    m_app->footer("Prints {\"recovered\": true, \"from\": the backup or \"journal\", \"written\": records put back}, "
                  "or {\"recovered\": false} when no save was cut short. A journal is followed only when the "
                  "player file holds, record by record, what its save found or wrote; one of another league or "
                  "another save, one of a file changed since, one naming a backup that is not this file's, and "
                  "one that is damaged or not this program's are refused (exit 1) and left as they are, as is one "
                  "whose save or recover is still running.");
}

void RecoverCommand::run(std::ostream& out, std::ostream& /*err*/)
{
    // The note every other command gives is this command's subject.
    std::ostringstream notes;
    // Notes are collected and dropped, but errors still get through: with the default Refuse, an
    // unreadable journal throws here, before recover() is tried.
    const auto league = openLeague(m_league, notes);
    const RecoverOutcome outcome = SaveTransaction::recover(league->PlayerFilePath());
    Json document = Json::object();
    switch (outcome.status) {
    case RecoverOutcome::Status::NothingToDo:
        document["recovered"] = false;
        break;
    case RecoverOutcome::Status::Recovered:
        document["recovered"] = true;
        document["from"] = outcome.from;
        document["written"] = outcome.written;
        break;
    case RecoverOutcome::Status::Busy:
    case RecoverOutcome::Status::Refused:
    case RecoverOutcome::Status::Failed:
        // Throwing skips writeJson below, so a failed recovery prints no document, while having
        // nothing to recover counts as success.
        throw CliError::files(outcome.message);
    }
    writeJson(out, document);
}

} // namespace trivane::cli
