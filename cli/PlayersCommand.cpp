/*
 * Registers the players command and writes the whole player database, in the order the league
 * holds it, as a CSV sheet or a JSON document. Both branches walk the same indices and decode one
 * entry at a time straight into a writer, so memory use does not grow with a finished document. A
 * league without players still gives a complete result: the header row alone, or {"players":[]}.
 */
#include "cli/PlayersCommand.h"

#include "cli/JsonOutput.h"
#include "cli/JsonWriter.h"
#include "cli/LeagueOpener.h"
#include "interchange/PlayerSheet.h"

namespace trivane::cli {

PlayersCommand::PlayersCommand(CLI::App& parent)
    : Command(parent.add_subcommand("players", "List every player of the league's player database"))
{
    m_app->add_option("LEAGUE", m_league, "The league file (.LGE)")->required();
    addFormatOption(*m_app, m_format);
    m_app->footer("With --format csv, the players' sheet that import reads back, in the list's order: id, name, "
                  "first_name, last_name, pos (the position's name, QB .. P) and position (its code), team_name "
                  "(the team's name, or Free Agents or Rookies) and team (its code), unlisted, college, "
                  "free_agent, number, section, years, the actual ratings actual_SP, actual_AC, actual_AG, "
                  "actual_ST, actual_HA, actual_EN, actual_IN, actual_DI, the potentials potential_SP .. "
                  "potential_DI in the same order, then misc_word, misc_a, misc_b, misc_c, extra_byte, "
                  "extra_value. The JSON document holds the same fields, the codes without their names and the "
                  "ratings as the arrays actual and potential in rating index order (AC AG DI EN HA IN SP ST).");
}

void PlayersCommand::run(std::ostream& out, std::ostream& err)
{
    const auto league = openLeague(m_league, err);
    const auto& players = league->Players();

    // Each row goes out as it is made: the largest league's document is
    // tens of megabytes, and a tree of it would be many times that. The
    // entries are decoded without strings, as nothing here keeps them.
    if (m_format.isCsv()) {
        interchange::CsvWriter csv(out, m_format.csvCells());
        if (m_format.byteOrderMark) csv.byteOrderMark();
        interchange::writePlayerSheetHeader(csv);
        // Built once, ahead of the loop, and shared by all rows for their team columns.
        const interchange::SheetTeams teams(*league);
        for (std::size_t i = 0; i < players.size(); ++i)
            interchange::writePlayerSheetRow(csv, teams, players.fields(i));
        csv.finish();
        return;
    }

    JsonWriter json(out);
    json.beginObject();
    json.key("players");
    json.beginArray();
    for (std::size_t i = 0; i < players.size(); ++i) writeEntry(json, players.fields(i));
    // The closing calls must mirror the opening ones, innermost first: the writer does not check
    // that a bracket fits, and finish() throws just when something is still open.
    json.endArray();
    json.endObject();
    json.finish();
}

} // namespace trivane::cli
