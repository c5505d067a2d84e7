/*
 * Puts a player file back after an interrupted save and reports the outcome as JSON. The league is
 * opened only to learn the path of its player file; SaveTransaction::recover() does the work, and
 * its status decides between a document and an error.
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
                  "or {\"recovered\": false} when no save was cut short. A journal that is not this program's, or "
                  "is damaged, is refused (exit 1) and left as it is; so is one whose save is still running.");
}

void RecoverCommand::run(std::ostream& out, std::ostream& /*err*/)
{
    // The note every other command gives is this command's subject.
    std::ostringstream notes;
    // The load's own notes end in this unread stream too; a league that cannot be opened still
    // throws.
    const auto league = openLeague(m_league, notes);
    const RecoverOutcome outcome = SaveTransaction::recover(league->PlayerFilePath());
    Json document = Json::object();
    switch (outcome.status) {
    // Finding no interrupted save counts as success, so a script may run this command at any time.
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
        // Leaves before writeJson(), so a failed recovery prints no document.
        throw CliError::files(outcome.message);
    }
    writeJson(out, document);
}

} // namespace trivane::cli
