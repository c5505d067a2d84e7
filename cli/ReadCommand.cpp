/*
 * Reads one player record by its id and writes it as a JSON object under "player".
 */
#include "cli/ReadCommand.h"

#include "cli/DecimalRange.h"
#include "cli/JsonOutput.h"
#include "cli/JsonWriter.h"
#include "cli/LeagueOpener.h"

namespace trivane::cli {

ReadCommand::ReadCommand(CLI::App& parent)
    : Command(parent.add_subcommand("read", "Read one player record from the player file"))
{
    m_app->add_option("LEAGUE", m_league, "The league file (.LGE)")->required();
    m_app->add_option("ID", m_id, "The player id (ids below 100 give the empty player)")
        ->required()
        ->transform(DecimalRange(0, 65535));
}

void ReadCommand::run(std::ostream& out, std::ostream& err)
{
    const auto league = openLeague(m_league, err);
    JsonWriter json(out);
    json.beginObject();
    json.key("player");
    // The cast loses nothing, because the option's range is that of a 16-bit unsigned number:
    // 65535 gets here, 65536 is refused while parsing.
    writePlayer(json, league->ReadPlayer(static_cast<std::uint16_t>(m_id)));
    json.endObject();
    json.finish();
}

} // namespace trivane::cli
