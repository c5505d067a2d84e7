#pragma once

// Running a recipe on an open league: every step in order, as the Apply Curve
// dialog would run it, saved as one, all or nothing.

#include "league/SaveOptions.h"
#include "league/Tleague.h"
#include "logic/Recipe.h"
#include "logic/RecipeReferences.h"
#include "logic/RespreadRun.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace trivane::logic {

// The selections of the recipe's steps on `league`. Throws RecipeError naming
// the step and field "players" for a step whose kinds of players are all
// lists the league lacks (the Options dialog could not check them).
std::vector<CurveSelection> recipeSelections(const Tleague& league, const Recipe& recipe);

// How many players each step lists, before anything is run.
std::vector<int> recipeStepCounts(const Tleague& league, const Recipe& recipe);

struct RecipeOutcome {
    std::vector<StepResult> steps; // the steps, in order (when the run was given no sink for them)
    int stepsRun = 0;              // steps computed and reported
    bool saveTried = false;
    bool savedAll = false;         // the recipe's one save went through
    bool saveFailed = false;       // the failure is the save's (every step was computed)
    int failedStep = 0;            // counted from 1; 0 when nothing failed. A failed save names the last step.
    std::string error;             // the failure's reason (UTF-8)
    bool fileAsItWas = true;       // after a failure: the player file holds what it held before the recipe

    bool saved() const noexcept { return savedAll; }
    // The report's sentence for a failed run (UTF-8); empty when none failed.
    std::string failureText(const std::optional<std::filesystem::path>& backup) const;
};

// Receives each step's result as it is made, so a long recipe's results
// need not all be held at once.
using StepSink = std::function<void(StepResult&&)>;

// Runs `recipe` (checked with recipeSelections first) on `league` as one
// save: every step is computed in memory on one working copy of the
// player file's records, each step seeing what the ones before it changed,
// and the records that end up different are written once through one
// SaveTransaction: one lock, one backup, one journal, all or nothing.
// Memory is the league, that working copy and the largest step's list,
// whatever the number of steps. With `save` false nothing is written; the
// save goes as `options` say. Each step's result goes to `sink` (after the
// save, so it can tell whether it was saved), or into the outcome's steps
// without one. The Match steps' references are read first, once (see
// RecipeReferences, whose ReferenceError this throws before anything is
// written).
RecipeOutcome runRecipe(Tleague& league, const Recipe& recipe, bool save, const SaveOptions& options = {},
                        const StepSink& sink = {});
// The same with the references read already (by a caller that refuses a
// recipe before it asks to run it): `references` must be of `recipe` on `league`.
RecipeOutcome runRecipe(Tleague& league, const Recipe& recipe, const RecipeReferences& references, bool save,
                        const SaveOptions& options = {}, const StepSink& sink = {});

} // namespace trivane::logic
