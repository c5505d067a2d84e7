/*
 * Prints a league's paths, format, sizes, team box entries and rosters as one JSON document. The
 * lists are built first and moved into the document, whose keys appear in the order they are
 * assigned below, so moving an assignment changes the output.
 */
#include "cli/InfoCommand.h"

#include "cli/JsonOutput.h"
#include "cli/LeagueOpener.h"
#include "logic/PlayerBrowser.h"

namespace trivane::cli {

InfoCommand::InfoCommand(CLI::App& parent)
    : Command(parent.add_subcommand("info", "Show a league's format, teams and rosters"))
{
    m_app->add_option("LEAGUE", m_league, "The league file (.LGE)")->required();
}

void InfoCommand::run(std::ostream& out, std::ostream& err)
{
    const auto league = openLeague(m_league, err);

    Json entries = Json::array();
    for (const std::string& entry : logic::teamEntries(*league)) entries.push_back(gameText(entry));

    Json teams = Json::array();
    // Teams are numbered from 1. The counter is an int and narrowed inside the loop, so it cannot
    // wrap around at 255 as a byte counter would.
    for (int t = 1; t <= league->TeamCount(); ++t) {
        const auto team = static_cast<std::uint8_t>(t);
        const auto ids = league->RosterIds(team);
        const auto numbers = league->RosterNumbers(team);
        Json roster = Json::array();
        // The two lists run in parallel: slot 0 of one belongs to slot 0 of the other, so the
        // numbers must be at least as many as the ids.
        for (std::size_t slot = 0; slot < ids.size(); ++slot)
            roster.push_back(Json{{"id", ids[slot]}, {"number", numbers[slot]}});
        teams.push_back(Json{{"index", t}, {"name", gameText(league->TeamName(team))}, {"roster", std::move(roster)}});
    }

    Json document = Json::object();
    document["path"] = pathText(league->Path());
    document["base_path"] = pathText(league->BasePath());
    document["version"] = league->Version();
    document["record_size"] = league->RecordSize();
    document["team_count"] = league->TeamCount();
    document["player_count"] = league->PlayerCount();
    document["has_free_agents"] = league->HasFreeAgents();
    document["has_college"] = league->HasCollege();
    document["team_entries"] = std::move(entries);
    document["teams"] = std::move(teams);
    writeJson(out, document);
}

} // namespace trivane::cli
