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
        for (std::size_t i = 0; i < players.size(); ++i) interchange::writePlayerSheetRow(csv, players.fields(i));
        csv.finish();
        return;
    }

    JsonWriter json(out);
    json.beginObject();
    json.key("players");
    json.beginArray();
    for (std::size_t i = 0; i < players.size(); ++i) writeEntry(json, players.fields(i));
    json.endArray();
    json.endObject();
    json.finish();
}

} // namespace trivane::cli
