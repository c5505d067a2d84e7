/*
 * Checks a recipe's steps in order and reports the first fault as an exception that says where it
 * lies. validateRecipe stops at that fault, so later ones stay unreported; the error's constructor
 * has placeOf put the location before the problem.
 */
#include "logic/Recipe.h"

namespace trivane::logic {

namespace {

// Step 3 with field "min" gives: Recipe step 3, field "min". Step 0 leaves the number out.
std::string placeOf(int step, const std::string& field)
{
    std::string place = step > 0 ? "Recipe step " + std::to_string(step) : std::string("Recipe");
    if (!field.empty()) place += ", field \"" + field + "\"";
    return place;
}

void inRange(int value, int low, int high, int step, const char* field)
{
    if (value < low || value > high)
        throw RecipeError(step, field,
                          std::to_string(value) + " is not " + std::to_string(low) + ".." + std::to_string(high));
}

} // namespace

// The base class is initialised first, so placeOf reads the field before it is moved into m_field.
RecipeError::RecipeError(int step, std::string field, const std::string& problem)
    : std::runtime_error(placeOf(step, field) + ": " + problem), m_step(step), m_field(std::move(field))
{
}

void validateRecipe(const Recipe& recipe)
{
    if (recipe.steps.empty()) throw RecipeError(0, "steps", "a recipe needs at least one step");
    int number = 0;
    for (const RespreadStep& step : recipe.steps) {
        ++number;
        inRange(step.group, 0, kPositionGroupCount - 1, number, "group");
        if (!step.starters && !step.freeAgents && !step.college)
            throw RecipeError(number, "players", "no kind of player (starters, free-agents, college)");
        inRange(step.ratingIndex, 1, kRatingCount, number, "rating");
        inRange(step.min, 0, 99, number, "min");
        inRange(step.max, 0, 99, number, "max");
        // Tested before the comparisons with Match below, because the enum can hold a number that
        // names no curve.
        const int curve = static_cast<int>(step.curve);
        if (curve < 0 || curve >= kCurveKinds) throw RecipeError(number, "curve", "no curve");
        if (step.curve == CurveKind::Match && step.like.empty())
            throw RecipeError(number, "like", "missing: a match step names the league or backup it matches");
        if (step.curve != CurveKind::Match && !step.like.empty())
            throw RecipeError(number, "like", "only a match step takes a league or backup to match");
    }
}

} // namespace trivane::logic
