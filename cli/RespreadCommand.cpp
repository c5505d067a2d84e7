#include "cli/RespreadCommand.h"

#include "cli/Arguments.h"
#include "cli/CliError.h"
#include "cli/DecimalRange.h"
#include "cli/JsonOutput.h"
#include "cli/JsonWriter.h"
#include "cli/LeagueOpener.h"
#include "view/CurveSelection.h"
#include "view/CurveSession.h"
#include "view/ListRowStore.h"

#include <map>

namespace trivane::cli {

RespreadCommand::RespreadCommand(CLI::App& parent)
    : Command(parent.add_subcommand("respread", "Re-spread one rating over a group of players and save it"))
{
    m_app->add_option("LEAGUE", m_league, "The league file (.LGE)")->required();
    m_app
        ->add_option("--group", m_group,
                     "Position group 0.." + std::to_string(view::kPositionGroupCount - 1) + ": " +
                         positionGroupChoices())
        ->required()
        ->transform(DecimalRange(0, view::kPositionGroupCount - 1));
    m_app->add_option("--players", m_players, "Kinds of players, any of starters,free-agents,college")->required();
    m_app->add_option("--rating", m_rating, "The rating: 1..8 or " + ratingNames(", "))->required();
    m_app->add_flag("--potential", m_potential, "Re-spread the potential rating instead of the actual one");
    m_app->add_option("--min", m_min, "Value of the last row (0..99)")->required()->transform(DecimalRange(0, 99));
    m_app->add_option("--max", m_max, "Value of the first row (0..99)")->required()->transform(DecimalRange(0, 99));
    m_app->add_option("--curve", m_curve, "The curve to save: straight, bell, log or exp")
        ->required()
        ->check(CLI::IsMember({"straight", "bell", "log", "exp"}));
    m_app->add_flag("--dry-run", m_dryRun, "List the rows and values only; change no file");
    m_app->add_flag("--no-backup", m_noBackup, "Do not copy the player file to a .bak beside it before writing");
    m_app->footer("Exit status 3: every record was saved, but the output could not be written; stderr says "
                  "so and names the backup. Do not run it again as if it had failed.");
}

void RespreadCommand::run(std::ostream& out, std::ostream& err)
{
    const PlayerKinds kinds = parsePlayerKinds(m_players, "--players");
    const int ratingIndex = parseRating(m_rating, "--rating");
    static const std::map<std::string, view::CurveKind> curves{{"straight", view::CurveKind::Straight},
                                                               {"bell", view::CurveKind::Bell},
                                                               {"log", view::CurveKind::Log},
                                                               {"exp", view::CurveKind::Exp}};
    const view::CurveKind curve = curves.at(m_curve);

    const auto league = openLeague(m_league, err);

    // The Options dialog disables the box of a list the league lacks, and
    // Finished needs one checked box.
    view::CurveSelection selection;
    selection.UseStarters = kinds.starters;
    selection.UseFreeAgents = kinds.freeAgents && league->HasFreeAgents();
    selection.UseCollege = kinds.college && league->HasCollege();
    selection.UseActual = !m_potential;
    selection.PositionGroup = static_cast<std::uint8_t>(m_group);
    selection.RatingIndex = static_cast<std::uint8_t>(ratingIndex);
    if (!selection.UseStarters && !selection.UseFreeAgents && !selection.UseCollege)
        throw CliError::usage("--players: the league \"" + m_league +
                              "\" has no list of the kinds of players asked for");

    // A fresh list, as on the first re-spread of a run: its pending re-sort
    // after the fill is by Name ascending.
    view::ListRowStore rows(true);
    view::CurveSession session(rows);
    session.fill(*league, selection);
    session.apply(static_cast<std::uint8_t>(m_min), static_cast<std::uint8_t>(m_max));

    view::SaveOutcome saved;
    if (!m_dryRun) {
        if (m_noBackup) league->setBackupEnabled(false);
        saved = session.save(*league, curve);
    }

    // Written as it is made: a tree of every row would cost more than the
    // rest of the re-spread together.
    JsonWriter json(out);
    json.beginObject();
    json.key("count");
    json.value(session.curveCount());
    json.key("rows");
    json.beginArray();
    for (const view::CurveRowSummary& row : session.summary(curve)) {
        json.beginObject();
        json.key("id");
        json.value(row.id);
        json.key("name");
        json.latin1Text(row.name);
        json.key("pos");
        json.latin1Text(row.position);
        json.key("old");
        json.value(row.rating);
        json.key("new");
        json.value(row.value);
        json.endObject();
    }
    json.endArray();
    json.key("written");
    json.value(saved.written);
    json.key("backup");
    if (const auto& backup = league->BackupPath())
        json.text(pathUtf8(*backup));
    else
        json.null();
    // "written" alone cannot tell a save whose records all went out but did
    // not read back as written from one that worked.
    json.key("saved");
    json.value(!m_dryRun && saved.ok() ? 1 : 0);
    json.endObject();
    json.finish();

    if (!saved.ok()) throw CliError::files(saved.errorText());
    out.flush();
    if (!out && !m_dryRun) {
        // A script that took this for a failure might save again over the
        // saved records; say what was done instead.
        const auto& backup = league->BackupPath();
        throw CliError(ExitStatus::SavedWithoutOutput,
                       "The save was done: " + std::to_string(saved.written) + " of " +
                           std::to_string(saved.listed) + " listed players were saved (" +
                           (backup ? "backup \"" + backup->string() + "\"" : std::string("no backup")) +
                           "), but the output could not be written.");
    }
}

} // namespace trivane::cli
