#include "view/RecipeRun.h"

#include "league/FileIO.h"

#include <algorithm>

namespace trivane::view {

namespace {

std::uint8_t& ratingOf(TPlayer& player, const CurveSelection& selection)
{
    return selection.UseActual ? player.Actual[selection.RatingIndex] : player.Potential[selection.RatingIndex];
}

// The first `rows` rows' values into the database as a save writes them into
// the records (potential raised to actual), so that the next step ranks the
// players as a fresh run over the saved file would.
void keepAsWritten(Tleague& league, const StepResult& result, const CurveSelection& selection, int rows)
{
    for (int i = 0; i < rows && i < static_cast<int>(result.rows.size()); ++i) {
        const CurveRowSummary& row = result.rows[static_cast<std::size_t>(i)];
        TPlayerDB* entry = league.entryOf(row.id);
        if (entry == nullptr) continue;
        ratingOf(entry->Player, selection) = static_cast<std::uint8_t>(row.value);
        for (int r = 1; r <= kRatingCount; ++r)
            entry->Player.Potential[r] = std::max(entry->Player.Potential[r], entry->Player.Actual[r]);
    }
}

} // namespace

std::vector<CurveSelection> recipeSelections(const Tleague& league, const Recipe& recipe)
{
    validateRecipe(recipe);
    std::vector<CurveSelection> selections;
    int number = 0;
    for (const RespreadStep& step : recipe.steps) {
        ++number;
        const auto selection = selectionFor(step, league);
        if (!selection)
            throw RecipeError(number, "players", "the league has no list of the kinds of players asked for");
        selections.push_back(*selection);
    }
    return selections;
}

std::vector<int> recipeStepCounts(const Tleague& league, const Recipe& recipe)
{
    // Who a step lists depends on lists and positions only, which no step changes.
    std::vector<int> counts;
    for (const CurveSelection& selection : recipeSelections(league, recipe))
        counts.push_back(static_cast<int>(curveRows(league, selection).size()));
    return counts;
}

std::string RecipeOutcome::failureText(const std::optional<std::filesystem::path>& backup) const
{
    if (failedStep == 0) return {};
    std::string text = "Step " + std::to_string(failedStep) + " of the recipe failed: " + error;
    if (!putBackError.empty()) {
        text += "\nThe records the recipe wrote could not all be put back: " + putBackError;
        text += backup ? "\nThe backup \"" + backup->string() + "\" holds the file as it was before the first step."
                       : std::string("\nNo backup was made.");
    } else if (putBack) {
        text += "\nNothing was kept: the player file was put back as it was before the first step.";
    } else {
        text += "\nNothing was kept: no record had been written.";
    }
    return text;
}

RecipeOutcome runRecipe(Tleague& league, const Recipe& recipe, bool save)
{
    const std::vector<CurveSelection> selections = recipeSelections(league, recipe);
    RecipeOutcome outcome;
    const auto failBeforeAnyStep = [&](std::string why) {
        outcome.failedStep = 1;
        outcome.error = std::move(why);
        return outcome;
    };

    // One hold of the lock for every step and the putting back, and the
    // bytes to put back, read under it: the file as it is before the first
    // step, which is also what the one backup copies.
    std::optional<std::vector<std::uint8_t>> before;
    if (save) {
        const std::string file = "\"" + league.PlayerFilePath().string() + "\"";
        if (!league.BeginWrites())
            return failBeforeAnyStep("Cannot save now: " + file +
                                     " cannot be opened for writing, or another program is saving it; nothing was "
                                     "written.");
        before = readWholeFile(league.PlayerFilePath());
        if (!before) {
            (void)league.CommitWrites();
            return failBeforeAnyStep("Cannot save: " + file + " cannot be read; nothing was written.");
        }
    }

    std::vector<std::uint16_t> written;
    for (std::size_t k = 0; k < recipe.steps.size(); ++k) {
        StepResult result = runRespreadStep(league, selections[k], recipe.steps[k], save);
        const int kept = save ? result.saved.written : result.count;
        keepAsWritten(league, result, selections[k], kept);
        for (int i = 0; i < kept && save; ++i) written.push_back(result.rows[static_cast<std::size_t>(i)].id);
        const bool failed = save && !result.saved.ok();
        if (failed) {
            outcome.failedStep = static_cast<int>(k) + 1;
            outcome.error = result.saved.errorText();
        }
        outcome.steps.push_back(std::move(result));
        if (failed) break;
    }

    if (outcome.failedStep != 0 && !written.empty()) {
        // The span of every record written, from the bytes before the first step;
        // the records between them are as they were, so writing them changes nothing.
        const auto [lo, hi] = std::minmax_element(written.begin(), written.end());
        const std::size_t recordSize = league.RecordSize();
        const std::size_t from = (static_cast<std::size_t>(*lo) - (kFirstPlayerId - 1)) * recordSize;
        const std::size_t to = (static_cast<std::size_t>(*hi) - (kFirstPlayerId - 1) + 1) * recordSize;
        outcome.putBack = true;
        if (to > before->size()) {
            outcome.putBackError = "the file was shorter before the first step";
        } else {
            const SaveResult putBack =
                league.WriteRecords(*lo, std::span<const std::uint8_t>(*before).subspan(from, to - from));
            if (!putBack.ok()) outcome.putBackError = putBack.outcome.message;
        }
    }
    // Each save was read back as it went; this only gives the hold up.
    if (save) (void)league.CommitWrites();
    return outcome;
}

} // namespace trivane::view
