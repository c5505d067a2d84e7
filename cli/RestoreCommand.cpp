/*
 * Restoring runs in one pass: the two paths and the flag are bound to the parser, the opened
 * league and the backup path go to the restorer, and its outcome becomes a JSON document on `out`,
 * a note on `err` or an exception. A refusal ends the run with no document, while a restore that
 * went ahead and ended in an error still prints one before it throws.
 */
#include "cli/RestoreCommand.h"

#include "cli/CliError.h"
#include "cli/JsonOutput.h"
#include "cli/LeagueOpener.h"
#include "cli/SaveOutput.h"
#include "logic/BackupRestore.h"

namespace trivane::cli {

RestoreCommand::RestoreCommand(CLI::App& parent)
    : Command(parent.add_subcommand("restore", "Put a backup of a league's player file back"))
{
    m_app->add_option("LEAGUE", m_league, "The league file (.LGE)")->required();
    m_app->add_option("BACKUP", m_backup, "The backup to put back (see backups LEAGUE)")->required();
    m_app->add_flag("--no-backup", m_noBackup, "Do not copy the player file to a .bak beside it before writing");
    m_app->footer("Prints {\"restored\": BACKUP, \"backup\": the copy of the file as it was (or null), \"written\": "
                  "player records put back}. A backup of another size or record length, or not of this league's "
                  "player file, is refused (exit 1) and nothing changes. A save journal in the way (a save cut "
                  "short, or one recover refuses) is set aside under another name, told on stderr.");
}

void RestoreCommand::run(std::ostream& out, std::ostream& err)
{
    const auto league = openLeague(m_league, err, UnreadJournal::Note);
    const logic::RestoreOutcome outcome = logic::restoreBackup(*league, m_backup, saveOptions(m_noBackup));
    if (outcome.refused) throw CliError::files(outcome.error);
    if (outcome.journalSetAside)
        err << kMessagePrefix << "note: the save journal in the way was set aside as "
            << outcome.journalSetAside->string() << '\n';

    Json document = Json::object();
    document["restored"] = pathText(std::filesystem::path(m_backup));
    // An absent backup path becomes an explicit null, so the key is there either way.
    document["backup"] = outcome.backup ? pathText(*outcome.backup) : Json(nullptr);
    document["written"] = outcome.written;
    writeJson(out, document);
    // Thrown after the document is written, so that the backup's path and the record count still
    // reach the caller.
    if (!outcome.ok) throw CliError::files(outcome.error);
}

} // namespace trivane::cli
