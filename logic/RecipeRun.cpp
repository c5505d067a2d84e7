#include "logic/RecipeRun.h"

#include "league/QuotedPath.h"
#include "league/SaveJournal.h"
#include "league/SaveTransaction.h"
#include "logic/ListRowStore.h"
#include "logic/RespreadRows.h"

#include <algorithm>
#include <cstring>

namespace trivane::logic {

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
    for (const CurveSelection& selection : recipeSelections(league, recipe)) {
        ListRowStore rows;
        counts.push_back(addCurveRows(rows, league, selection));
    }
    return counts;
}

std::string RecipeOutcome::failureText(const std::optional<std::filesystem::path>& backup) const
{
    if (failedStep == 0) return {};
    std::string text = saveFailed ? "The recipe could not be saved: " + error
                                  : "Step " + std::to_string(failedStep) + " of the recipe failed: " + error;
    if (fileAsItWas)
        text += "\nNothing was kept: the player file is as it was before the recipe.";
    else if (backup)
        text += "\nThe backup " + quoted(*backup) + " holds the file as it was before the first save.";
    return text;
}

namespace {

// The most rows of step results a recipe keeps from its computing pass for
// its report, as many as the largest league has players (under 2 MB);
// beyond that the report computes them again.
constexpr std::size_t kKeptRows = 65436;

// One step on the working copy: its list, its curves, and its curve written
// into the copy for the steps after it.
StepResult computeStep(const Tleague& league, std::span<std::uint8_t> working, const CurveSelection& selection,
                       const RespreadStep& step, bool& encoded)
{
    // The rows a fresh Apply Curve list would show, without the list.
    RespreadRows rows(league, league.PlayersIn(working), league.PlayerCount(), selection);
    rows.apply(static_cast<std::uint8_t>(step.min), static_cast<std::uint8_t>(step.max));
    StepResult result;
    result.count = static_cast<int>(rows.size());
    result.histogram = rows.histogram();
    encoded = rows.writeInto(league, working, step.curve);
    result.curve = step.curve;
    result.listed = std::move(rows);
    return result;
}

} // namespace

RecipeOutcome runRecipe(Tleague& league, const Recipe& recipe, bool save, const StepSink& sink)
{
    const std::vector<CurveSelection> selections = recipeSelections(league, recipe);
    RecipeOutcome outcome;
    const std::span<const std::uint8_t> known = league.KnownBytes();
    ByteBuffer working = ByteBuffer::copyOf(known);
    const std::size_t recordSize = league.RecordSize();
    const std::string encodeError = "the player file's byte encoding is incomplete (it needs 256 player records "
                                    "with distinct codes), so no record could be written as meant.";

    // The old bytes of what the recipe changes, when the report computes the
    // steps again after the save: the league's records then hold the new.
    SaveJournal old;
    std::vector<StepResult> kept;
    std::size_t keptRows = 0;
    bool keeping = true;
    if (save) {
        outcome.saveTried = true;
        for (std::size_t k = 0; k < recipe.steps.size(); ++k) {
            bool encoded = true;
            StepResult result = computeStep(league, working.span(), selections[k], recipe.steps[k], encoded);
            // Kept for the report while they are few; past that they are made
            // again after the save, so memory does not grow with the steps.
            if (keeping) {
                keptRows += result.listed.size();
                keeping = keptRows <= kKeptRows;
                if (keeping)
                    kept.push_back(std::move(result));
                else
                    kept.clear();
            }
            if (!encoded) {
                outcome.failedStep = static_cast<int>(k) + 1;
                outcome.error = encodeError;
                break;
            }
        }
        if (outcome.failedStep == 0) {
            if (!keeping) {
                const std::size_t records = known.size() / recordSize;
                for (std::size_t n = 1; n < records && n - 1 < league.PlayerCount(); ++n) {
                    const std::size_t at = n * recordSize;
                    old.addChange(idOfRecord(n),
                                  known.subspan(at, recordSize), working.span().subspan(at, recordSize));
                }
            }
            // The working copy goes to the save whole, which reads the file into it.
            SaveTransaction transaction(league);
            transaction.addImage(working.span());
            const SaveResult saved = transaction.commit();
            if (saved.ok()) {
                outcome.savedAll = true;
            } else {
                outcome.failedStep = static_cast<int>(recipe.steps.size());
                outcome.saveFailed = true;
                outcome.error = saved.outcome.message;
                outcome.fileAsItWas = !saved.journal.has_value();
            }
        }
        // Back to the records before the first step, for the report: the
        // league's, which a save that worked made the new ones, with the old
        // bytes put back. The working copy is let go first: one copy at a time.
        if (!keeping || outcome.failedStep != 0) {
            working = ByteBuffer();
            working = ByteBuffer::copyOf(known);
            std::size_t from = 0;
            for (const SaveJournal::Piece& piece : old.pieces) {
                const std::size_t at = recordOffset(piece.id, recordSize);
                if (outcome.savedAll) std::copy_n(old.bytes.data() + from, piece.length, working.data() + at + piece.start);
                from += piece.length;
            }
        }
    }

    // The report: each step as it ran, from the records before the first.
    const bool reportKept = save && keeping && kept.size() == recipe.steps.size();
    for (std::size_t k = 0; k < recipe.steps.size(); ++k) {
        bool encoded = true;
        StepResult result = reportKept ? std::move(kept[k])
                                       : computeStep(league, working.span(), selections[k], recipe.steps[k], encoded);
        result.saveTried = save;
        if (save) {
            result.saved.listed = result.count;
            result.saved.written = outcome.savedAll ? result.count : 0;
            if (!outcome.savedAll) {
                result.saved.status = SaveStatus::WriteFailed;
                result.saved.reason = outcome.error;
            }
        }
        ++outcome.stepsRun;
        if (sink)
            sink(std::move(result));
        else
            outcome.steps.push_back(std::move(result));
        if (!encoded) break;
    }
    return outcome;
}

} // namespace trivane::logic
