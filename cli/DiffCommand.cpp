/*
 * Compares the ratings of a league with those of a backup or a second league and prints the
 * differences as one JSON object. The reference is opened against the league already open, and the
 * whole comparison is done before a JsonWriter is set on `out`, so a failure caught here leaves no
 * half document behind. The differences carry entry numbers and values; the names are decoded
 * afterwards from the open league's own records.
 */
#include "cli/DiffCommand.h"

#include "cli/ChangeJson.h"
#include "cli/CliError.h"
#include "cli/JsonWriter.h"
#include "cli/LeagueOpener.h"
#include "league/PlayerCodec.h"
#include "logic/RatingDiff.h"
#include "logic/Reference.h"

#include <filesystem>

namespace trivane::cli {

DiffCommand::DiffCommand(CLI::App& parent)
    : Command(parent.add_subcommand("diff", "List every rating that differs between a league and a backup of it "
                                            "or another league with the same player ids"))
{
    m_app->add_option("LEAGUE", m_league, "The league file (.LGE)")->required();
    m_app
        ->add_option("OTHER", m_other,
                     "A backup of the league's player file (as restore takes it: a regular file of the same "
                     "size, header and players), or another league file (a name ending in .LGE, any case) whose "
                     "player file holds as many players, each record with the same id as this league's")
        ->required();
    m_app->footer("Prints {\"changes\": [{\"id\", \"name\", \"rating\", \"potential\", \"old\", \"new\"}], "
                  "\"players_changed\"}: old is OTHER's value, new this league's, name this league's; in order of "
                  "id, then rating in the list's order (SP AC AG ST HA EN IN DI), a rating's actual before its "
                  "potential. Only ratings are compared. Nothing is written. Exit status 1 when OTHER is missing "
                  "or cannot be read, 2 when it is neither a fitting backup nor a league with the same ids.");
}

void DiffCommand::run(std::ostream& out, std::ostream& err)
{
    const auto league = openLeague(m_league, err);
    // Declared outside the try block because the reference is released at its end: nothing in the
    // result may point into the reference.
    logic::RatingDiff diff;
    try {
        const auto reference = logic::Reference::open(*league, std::filesystem::path(m_other));
        diff = logic::diffRatings(*league, *reference);
    } catch (const logic::ReferenceError& e) {
        // Only an unreadable OTHER counts as a file failure (status 1); each other cause means the
        // argument does not fit this league (status 2).
        if (e.cause() == logic::ReferenceError::Cause::Unreadable) throw CliError::files(e.what());
        throw CliError::usage(e.what());
    }

    const PlayerDatabase players = league->Players();
    JsonWriter json(out);
    json.beginObject();
    json.key("changes");
    json.beginArray();
    // All bits set stands for "no entry named yet", so the first change decodes its player even
    // when its entry is 0.
    std::uint32_t named = ~std::uint32_t{0};
    ListedPlayer player;
    for (const logic::RatingDifference& change : diff.changes) {
        // A player's several changes are named by one decode.
        if (change.entry != named) {
            named = change.entry;
            player = decodeListed(players.record(change.entry), players.tables());
        }
        writeChange(json, {change.id(), player.Name(), change.ratingIndex, change.potential, change.old, change.now});
    }
    json.endArray();
    json.key("players_changed");
    json.value(static_cast<std::int64_t>(diff.playersChanged));
    json.endObject();
    json.finish();
}

} // namespace trivane::cli
