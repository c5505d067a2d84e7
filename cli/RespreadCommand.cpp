#include "cli/RespreadCommand.h"

#include "cli/Arguments.h"
#include "cli/CliError.h"
#include "cli/DecimalRange.h"
#include "cli/JsonOutput.h"
#include "cli/JsonWriter.h"
#include "cli/LeagueOpener.h"
#include "cli/SaveOutput.h"
#include "interchange/RecipeJson.h"
#include "logic/MatchValues.h"
#include "logic/RecipeRun.h"
#include "logic/Reference.h"
#include "logic/RespreadRun.h"

#include <filesystem>
#include <vector>

namespace trivane::cli {

RespreadCommand::RespreadCommand(CLI::App& parent)
    : Command(parent.add_subcommand("respread", "Re-spread one rating over a group of players and save it"))
{
    m_app->add_option("LEAGUE", m_league, "The league file (.LGE)")->required();
    // Each is needed unless --recipe names the re-spreads instead.
    m_stepOptions = {
        m_app
            ->add_option("--group", m_group,
                         "Position group 0.." + std::to_string(logic::kPositionGroupCount - 1) + ": " +
                             positionGroupChoices())
            ->transform(DecimalRange(0, logic::kPositionGroupCount - 1)),
        m_app->add_option("--players", m_players, "Kinds of players, any of starters,free-agents,college"),
        m_app->add_option("--rating", m_rating, "The rating: 1..8 or " + ratingNames(", ")),
        m_app->add_option("--min", m_min, "Value of the last row (0..99)")->transform(DecimalRange(0, 99)),
        m_app->add_option("--max", m_max, "Value of the first row (0..99)")->transform(DecimalRange(0, 99)),
        m_app->add_option("--curve", m_curve, "The curve to save: straight, bell, log, exp or match (needs --like)")
            ->check(CLI::IsMember({"straight", "bell", "log", "exp", "match"})),
    };
    CLI::Option* potential =
        m_app->add_flag("--potential", m_potential, "Re-spread the potential rating instead of the actual one");
    CLI::Option* like = m_app->add_option(
        "--like", m_like,
        "The league (.LGE) or backup of this league's player file whose players of the same group, kinds and "
        "rating Match takes, by rank (Min and Max do not bound it); the histogram gains \"match\"");
    CLI::Option* recipe = m_app->add_option(
        "--recipe", m_recipe,
        "Run the re-spreads of a recipe file instead, in order, as one save, all or nothing: each step sees the "
        "ones before, and the records they change are written once (see the README for the format). Prints {\"steps\": [each "
        "step's document], \"saved\", \"backup\", \"failed_step\"}");
    for (CLI::Option* option : m_stepOptions) recipe->excludes(option);
    recipe->excludes(potential);
    recipe->excludes(like);
    m_app->add_flag("--dry-run", m_dryRun, "List the rows and values only; change no file");
    m_app->add_flag("--no-backup", m_noBackup, "Do not copy the player file to a .bak beside it before writing");
    m_app->footer("Exit status 3: every record was saved, but the output could not be written; stderr says "
                  "so and names the backup. Do not run it again as if it had failed.");
}

namespace {

// One re-spread's rows, counts and what its save wrote: members of an
// object the caller opens and closes. Written as they are made: a tree of
// every row would be the largest cost of re-spreading a large group.
void writeStep(JsonWriter& json, const logic::StepResult& step)
{
    json.key("count");
    json.value(step.count);
    json.key("rows");
    json.beginArray();
    // The keys of a row, escaped once for the many rows written.
    static const JsonWriter::Key id{"id"}, name{"name"}, pos{"pos"}, old{"old"}, now{"new"};
    const logic::RespreadRows& listed = step.listed;
    for (std::size_t i = 0; i < listed.size(); ++i) {
        json.beginObject();
        json.key(id);
        json.value(listed.rows()[i].id);
        json.key(name);
        json.latin1Text(listed.name(i));
        json.key(pos);
        json.latin1Text(listed.position(i));
        json.key(old);
        json.value(listed.rows()[i].rating);
        json.key(now);
        json.value(listed.value(i, step.curve));
        json.endObject();
    }
    json.endArray();
    json.key("histogram");
    json.embed(histogramJson(step.histogram));
    json.key("written");
    json.value(step.saved.written());
}

// A reference refused: one that cannot be read is the file's fault (exit
// 1), one that is no league, no fitting backup or has nobody to match is
// the caller's (exit 2).
CliError refused(const logic::ReferenceError& error)
{
    return error.cause() == logic::ReferenceError::Cause::Unreadable ? CliError::files(error.what())
                                                                     : CliError::usage(error.what());
}

void writeBackup(JsonWriter& json, const Tleague& league)
{
    json.key("backup");
    if (const auto& backup = league.BackupPath())
        json.text(pathUtf8(*backup));
    else
        json.null();
}

} // namespace

void RespreadCommand::run(std::ostream& out, std::ostream& err)
{
    if (m_app->count("--recipe") != 0) return runRecipe(out, err); // an empty name too, refused there
    for (const CLI::Option* option : m_stepOptions)
        if (option->count() == 0) throw CliError::usage(option->get_name() + " is required (or give --recipe)");

    logic::RespreadStep step;
    step.group = m_group;
    parsePlayerKinds(m_players, "--players", step);
    step.ratingIndex = parseRating(m_rating, "--rating");
    step.potential = m_potential;
    step.min = m_min;
    step.max = m_max;
    step.curve = *logic::curveFromName(m_curve); // checked by the option
    const bool liked = m_app->count("--like") != 0;
    if (step.curve == logic::CurveKind::Match && !liked)
        throw CliError::usage("--curve match needs --like: the league or backup to match");

    const auto league = openLeague(m_league, err);
    // The Options dialog disables the box of a list the league lacks, and
    // Finished needs one checked box.
    const auto selection = logic::selectionFor(step, *league);
    if (!selection)
        throw CliError::usage("--players: the league \"" + m_league +
                              "\" has no list of the kinds of players asked for");
    // The reference is read whole before anything is written.
    std::vector<std::uint8_t> match;
    if (liked) {
        try {
            const auto reference = logic::Reference::open(*league, std::filesystem::path(m_like), "match");
            match = logic::matchValues(*reference, *selection);
        } catch (const logic::ReferenceError& error) {
            throw refused(error);
        }
    }

    const logic::StepResult result =
        logic::runRespreadStep(*league, *selection, step, !m_dryRun, saveOptions(m_noBackup), match);

    JsonWriter json(out);
    json.beginObject();
    writeStep(json, result);
    writeBackup(json, *league);
    // "written" alone cannot tell a save whose records all went out but did
    // not read back as written from one that worked.
    json.key("saved");
    json.value(result.saveTried && result.saved.ok() ? 1 : 0);
    json.endObject();
    json.finish();

    if (!result.saved.ok()) throw CliError::files(result.saved.errorText());
    if (result.saveTried)
        checkOutputOfSave(out, *league,
                          std::to_string(result.saved.written()) + " of " + std::to_string(result.saved.listed) +
                              " listed players were saved");
}

void RespreadCommand::runRecipe(std::ostream& out, std::ostream& err)
{
    // A recipe that cannot be run is refused before the league is even read.
    logic::Recipe recipe;
    try {
        recipe = interchange::readRecipeFile(m_recipe);
    } catch (const logic::RecipeError& e) {
        throw CliError::usage(std::string("--recipe: ") + e.what());
    }
    const auto league = openLeague(m_league, err);
    // The Match steps' references, each read once, before anything is written.
    logic::RecipeReferences references;
    try {
        references = logic::RecipeReferences(*league, recipe, logic::recipeSelections(*league, recipe));
    } catch (const logic::RecipeError& e) {
        throw CliError::usage(std::string("--recipe: ") + e.what()); // a step the league cannot take
    } catch (const logic::ReferenceError& error) {
        throw refused(error);
    }
    // Each step's document is written as it is reported (after the save):
    // the steps' rows are never all held at once.
    JsonWriter json(out);
    bool opened = false;
    const auto open = [&] {
        if (opened) return;
        opened = true;
        json.beginObject();
        json.key("steps");
        json.beginArray();
    };
    logic::RecipeOutcome outcome;
    try {
        outcome = logic::runRecipe(*league, recipe, references, !m_dryRun, saveOptions(m_noBackup),
                                   [&](logic::StepResult&& step) {
            open();
            json.beginObject();
            writeStep(json, step);
            json.key("saved");
            json.value(step.saveTried && step.saved.ok() ? 1 : 0);
            json.endObject();
        });
    } catch (const logic::RecipeError& e) {
        throw CliError::usage(std::string("--recipe: ") + e.what()); // a step the league cannot take
    }

    open();
    json.endArray();
    json.key("saved");
    json.value(outcome.saved() ? 1 : 0);
    writeBackup(json, *league);
    json.key("failed_step");
    if (outcome.failedStep != 0)
        json.value(outcome.failedStep);
    else
        json.null();
    json.endObject();
    json.finish();
    if (outcome.failedStep != 0) throw CliError::files(outcome.failureText(league->BackupPath()));
    if (outcome.saved())
        checkOutputOfSave(out, *league, "every step of the recipe was saved");
}

} // namespace trivane::cli
