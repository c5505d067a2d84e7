#pragma once

// Running a recipe on an open league: every step in order, as the Apply Curve
// dialog would run it, on one hold of the save lock and one backup, all or
// nothing. When a step fails, every record the earlier steps (and the failed
// one) wrote is put back as it was before the first step.

#include "league/Tleague.h"
#include "view/Recipe.h"
#include "view/RespreadRun.h"

#include <optional>
#include <string>
#include <vector>

namespace trivane::view {

// The selections of the recipe's steps on `league`. Throws RecipeError naming
// the step and field "players" for a step whose kinds of players are all
// lists the league lacks (the Options dialog could not check them).
std::vector<CurveSelection> recipeSelections(const Tleague& league, const Recipe& recipe);

// How many players each step lists, before anything is run.
std::vector<int> recipeStepCounts(const Tleague& league, const Recipe& recipe);

struct RecipeOutcome {
    std::vector<StepResult> steps; // the steps run, in order; the last one the failed step, if any
    int failedStep = 0;            // counted from 1; 0 when every step worked (or only a look was asked)
    std::string error;             // the failed step's reason (UTF-8)
    bool putBack = false;          // records were written before the failure and were put back
    std::string putBackError;      // when putting them back failed too: why (the file is then mixed)

    bool saved() const noexcept { return failedStep == 0 && !steps.empty() && steps.front().saveTried; }
    // The report's sentence for a failed run (UTF-8); empty when none failed.
    std::string failureText(const std::optional<std::filesystem::path>& backup) const;
};

// Runs every step of `recipe` (checked with recipeSelections first) on
// `league`. With `save` false the league's files are not written: the recipe
// runs on a scratch copy of them (in the system's temporary folder, removed
// afterwards), so each step still sees what the steps before it would have
// saved. Throws std::runtime_error when no such copy can be made.
RecipeOutcome runRecipe(Tleague& league, const Recipe& recipe, bool save);

} // namespace trivane::view
