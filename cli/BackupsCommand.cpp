/*
 * Prints one JSON document describing the backups of a league's player file. The constructor binds
 * the positional argument to m_league, so run depends on a finished parse. The whole document is
 * built before anything is written to out, so an exception while the backups are gathered leaves
 * no half-printed JSON.
 */
#include "cli/BackupsCommand.h"

#include "cli/JsonOutput.h"
#include "cli/LeagueOpener.h"
#include "logic/BackupList.h"

namespace trivane::cli {

BackupsCommand::BackupsCommand(CLI::App& parent)
    : Command(parent.add_subcommand("backups", "List the backups of a league's player file, newest first"))
{
    m_app->add_option("LEAGUE", m_league, "The league file (.LGE)")->required();
    m_app->footer("Each backup: path, time (local, from its name), size in bytes, differing_records (player "
                  "records unlike the current file; null when it does not fit) and refused (why a restore of it "
                  "would be refused; null when it fits).");
}

void BackupsCommand::run(std::ostream& out, std::ostream& err)
{
    const auto league = openLeague(m_league, err, UnreadJournal::Note);
    Json list = Json::array();
    for (const logic::BackupInfo& backup : logic::backupsOf(*league)) {
        Json item = Json::object();
        item["path"] = pathText(backup.path);
        item["time"] = backup.time;
        item["size"] = backup.size;
        // Tests whether there is a count, not its value: a backup with 0 differing records prints
        // 0, not null.
        item["differing_records"] = backup.differingRecords ? Json(*backup.differingRecords) : Json(nullptr);
        item["refused"] = backup.misfit.empty() ? Json(nullptr) : Json(backup.misfit);
        list.push_back(std::move(item));
    }
    Json document = Json::object();
    document["backups"] = std::move(list);
    writeJson(out, document);
}

} // namespace trivane::cli
