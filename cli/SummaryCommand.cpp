/*
 * Measures how ratings are spread in each position group of a league and prints the figures as
 * JSON, optionally beside those of a second source. The arguments are first gathered into a
 * respread step, which the opened league turns into a selection of players. That one selection is
 * then applied to the league and to the reference, so both sides cover the same kinds of players
 * and the same choice of actual or potential ratings. Nothing is printed until both have been read
 * and measured.
 */
#include "cli/SummaryCommand.h"

#include "cli/Arguments.h"
#include "cli/CliError.h"
#include "cli/DecimalRange.h"
#include "cli/JsonOutput.h"
#include "cli/LeagueOpener.h"
#include "logic/CurveSession.h"
#include "logic/RatingOverview.h"
#include "logic/Reference.h"
#include "logic/RespreadStep.h"

#include <memory>
#include <optional>

namespace trivane::cli {

namespace {

// {"count", "ratings": {"SP": {"min", ..., "mean"}, ...}}; a rating of a
// group without players is null: it has no minimum, median or mean.
Json spreadJson(const logic::GroupSpread& group)
{
    Json ratings = Json::object();
    // `shown` indexes the display order and group.ratings alike, so the figures must be held in
    // display order too.
    for (std::size_t shown = 0; shown < kDisplayRatingOrder.size(); ++shown) {
        const std::string name(ratingShortName(kDisplayRatingOrder[shown]));
        const logic::RatingSpread& spread = group.ratings[shown];
        if (group.count == 0) {
            ratings[name] = nullptr;
            continue;
        }
        Json figures = Json::object();
        for (int k = 0; k < logic::kSpreadFigures; ++k) {
            const auto figure = static_cast<logic::SpreadFigure>(k);
            const std::string key(logic::spreadFigureKey(figure));
            if (figure == logic::SpreadFigure::Count) continue; // the group's, given once
            // The mean keeps its fraction: ratings 80 and 81 give 80.5.
            if (figure == logic::SpreadFigure::Mean)
                figures[key] = spread.mean(); // the nearest double, in its shortest round-trip digits
            else
                figures[key] = logic::spreadValue(spread, figure);
        }
        ratings[name] = std::move(figures);
    }
    return Json{{"count", group.count}, {"ratings", std::move(ratings)}};
}

} // namespace

SummaryCommand::SummaryCommand(CLI::App& parent)
    : Command(parent.add_subcommand("summary", "Show how each position group's ratings are spread, beside another "
                                               "league's or a backup's"))
{
    m_app->add_option("LEAGUE", m_league, "The league file (.LGE)")->required();
    m_app->add_option("--players", m_players,
                      "Kinds of players, any of starters,free-agents,college (default starters)");
    m_app->add_flag("--potential", m_potential, "The potential ratings instead of the actual ones");
    // run uses this number as an index without testing it again, so it relies on the range given
    // here.
    m_app
        ->add_option("--group", m_group,
                     "Only position group 0.." + std::to_string(logic::kPositionGroupCount - 1) + " (default every "
                         "group): " + positionGroupChoices())
        ->transform(DecimalRange(0, logic::kPositionGroupCount - 1));
    m_app->add_option("--like", m_like,
                      "Beside each group the same of OTHER: another league (a name ending in .LGE) or a backup of "
                      "this league's player file that restore would take")
        ->type_name("OTHER");
    m_app->footer("Prints {\"groups\": [{\"group\", \"name\", \"count\", \"ratings\": {\"SP\": {\"min\", "
                  "\"p10\", \"p25\", \"median\", \"p75\", \"p90\", \"max\", \"mean\"}, ...}, \"like\": "
                  "{\"count\", \"ratings\"} or null}]}, the ratings in the list's order SP AC AG ST HA EN IN DI. "
                  "The p-th percentile of n values sorted ascending is value number ceil(p * n / 100), counted from "
                  "1 (the minimum when that is 0); the mean is the sum over n as the nearest double, in the fewest "
                  "digits that read back as it (80.0, 82.14285714285714). A group without players has null "
                  "ratings. Exit status: 0 done; 1 LEAGUE or OTHER could not be read; 2 a usage error, or OTHER is "
                  "neither a league nor a backup that fits this league.");
}

void SummaryCommand::run(std::ostream& out, std::ostream& err)
{
    // The kinds as respread reads them; its step carries them to the selection.
    logic::RespreadStep step;
    parsePlayerKinds(m_players, "--players", step);
    step.potential = m_potential;
    // Further down an empty m_like means that no comparison was asked for, so an option given with
    // an empty value has to be caught here or it would be silently ignored.
    if (m_app->count("--like") != 0 && m_like.empty()) throw CliError::usage("--like: no file named");

    const auto league = openLeague(m_league, err);
    const auto kinds = logic::selectionFor(step, *league);
    // No selection means the league lacks a list that --players named; this counts as a usage
    // error, not as a file that failed to read.
    if (!kinds)
        throw CliError::usage("--players: the league \"" + m_league +
                              "\" has no list of the kinds of players asked for");

    std::unique_ptr<logic::Reference> like;
    if (!m_like.empty()) {
        try {
            like = logic::Reference::open(*league, m_like);
        } catch (const logic::ReferenceError& error) {
            // An unreadable file and an unsuitable one get different exit statuses, 1 and 2, so a
            // script can tell them apart.
            if (error.cause() == logic::ReferenceError::Cause::Unreadable) throw CliError::files(error.what());
            throw CliError::usage(error.what());
        }
    }

    // The spreads of all groups are computed even when --group asks for one; the loop below only
    // picks what to print.
    const logic::GroupSpreads own = logic::spreadsOf(*league, *kinds);
    std::optional<logic::GroupSpreads> other;
    if (like) other = logic::spreadsOf(*like, *kinds);

    Json groups = Json::array();
    // The option is counted because m_group is 0 both by default and for --group 0. With --group 3
    // the loop runs from 3 to 3, without it from 0 to the last group.
    const bool one = m_app->count("--group") != 0;
    for (int group = one ? m_group : 0; group <= (one ? m_group : logic::kPositionGroupCount - 1); ++group) {
        const logic::GroupSpread& spread = own[static_cast<std::size_t>(group)];
        // The object is taken apart so that count and ratings stand beside the group's number and
        // name, while "like" keeps the same object whole.
        Json entry = spreadJson(spread);
        Json document = Json::object();
        document["group"] = group;
        document["name"] = std::string(logic::positionGroupName(group));
        document["count"] = std::move(entry["count"]);
        document["ratings"] = std::move(entry["ratings"]);
        document["like"] = other ? spreadJson((*other)[static_cast<std::size_t>(group)]) : Json(nullptr);
        groups.push_back(std::move(document));
    }
    writeJson(out, Json{{"groups", std::move(groups)}});
}

} // namespace trivane::cli
