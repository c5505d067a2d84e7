#pragma once

// A re-spread recipe: re-spreads to run one after the other on a league, so
// that a re-spread that worked can be run again next season. The document
// form lives in interchange/; this is the model and its rules.

#include "logic/RespreadStep.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace trivane::logic {

inline constexpr int kRecipeVersion = 1;

struct Recipe {
    std::vector<RespreadStep> steps;

    bool operator==(const Recipe&) const = default;
};

// A recipe that cannot be run, with the place of the fault: the step
// (counted from 1; 0 for the document itself) and the field.
class RecipeError : public std::runtime_error {
public:
    RecipeError(int step, std::string field, const std::string& problem);

    int step() const noexcept { return m_step; }
    const std::string& field() const noexcept { return m_field; }

private:
    int m_step;
    std::string m_field;
};

// Throws RecipeError for the first value a step cannot take: a group beyond
// 0..20, a rating beyond 1..8, a bound beyond 0..99, no kind of player, a
// Match step without "like" or another step with one; and for a recipe
// without steps.
void validateRecipe(const Recipe& recipe);

} // namespace trivane::logic
