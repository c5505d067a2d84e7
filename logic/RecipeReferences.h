#pragma once

// The references of a recipe's Match steps, read once for a run: each
// file the steps name is opened once, before anything is written, and
// each Match step keeps the values of its selection there. A backup named
// as a reference stays the file it was: the run's own backup is another.

#include "league/Tleague.h"
#include "logic/CurveSelection.h"
#include "logic/Recipe.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace trivane::logic {

class RecipeReferences {
public:
    RecipeReferences() = default; // a recipe without Match steps

    // For `recipe` on `league`, `selections` being recipeSelections(league,
    // recipe). Throws ReferenceError for the first reference that cannot be
    // read or does not fit, or that holds no players of its step's
    // selection; the message names the step.
    RecipeReferences(const Tleague& league, const Recipe& recipe, const std::vector<CurveSelection>& selections);

    // Step `step`'s (counted from 0) values for Match; none for another step.
    std::span<const std::uint8_t> of(std::size_t step) const;

private:
    std::vector<std::vector<std::uint8_t>> m_values; // each reference's and selection's, once
    std::vector<std::size_t> m_valuesOf;              // by step: its index in m_values, or kNone
    static constexpr std::size_t kNone = SIZE_MAX;
};

} // namespace trivane::logic
