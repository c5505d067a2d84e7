/*
 * Collects the values each Match step needs and hands them out by step. The constructor walks the
 * steps once, opening files and storing values as it meets them, and records for each step an
 * index into m_values; of() only follows that index. The opened references are released when the
 * constructor ends.
 */
#include "logic/RecipeReferences.h"

#include "logic/MatchValues.h"
#include "logic/Reference.h"

#include <map>
#include <memory>
#include <string>
#include <tuple>

namespace trivane::logic {

RecipeReferences::RecipeReferences(const Tleague& league, const Recipe& recipe,
                                   const std::vector<CurveSelection>& selections)
    : m_valuesOf(recipe.steps.size(), kNone)
{
    // Every reference named, opened once; held only while the values are
    // taken. Steps of one reference and one selection share their values,
    // so a long recipe holds no more than its distinct selections.
    std::map<std::filesystem::path, std::unique_ptr<Reference>> opened;
    using Key = std::tuple<std::filesystem::path, std::uint8_t, bool, bool, bool, bool, std::uint8_t>;
    std::map<Key, std::size_t> taken;
    for (std::size_t k = 0; k < recipe.steps.size(); ++k) {
        const RespreadStep& step = recipe.steps[k];
        if (step.curve != CurveKind::Match) continue;
        const CurveSelection& selection = selections.at(k);
        // The step's min and max are left out because matchValues doesn't take them: steps
        // differing only there share one entry.
        const Key key{step.like,           selection.PositionGroup, selection.UseStarters, selection.UseFreeAgents,
                      selection.UseCollege, selection.UseActual,     selection.RatingIndex};
        if (const auto found = taken.find(key); found != taken.end()) {
            m_valuesOf[k] = found->second;
            continue;
        }
        try {
            // A path's first use inserts a null pointer, which is then filled; another selection
            // on that path reuses it.
            std::unique_ptr<Reference>& reference = opened[step.like];
            if (!reference) reference = Reference::open(league, step.like, "match");
            m_values.push_back(matchValues(*reference, selection));
        } catch (const ReferenceError& error) {
            throw ReferenceError(error.cause(), "Recipe step " + std::to_string(k + 1) + ": " + error.what());
        }
        // For Match, Straight, Match on one file and selection, m_valuesOf ends as 0, kNone, 0.
        m_valuesOf[k] = taken[key] = m_values.size() - 1;
    }
}

std::span<const std::uint8_t> RecipeReferences::of(std::size_t step) const
{
    // The returned span views m_values, so it must not outlive this object.
    if (step >= m_valuesOf.size() || m_valuesOf[step] == kNone) return {};
    return m_values[m_valuesOf[step]];
}

} // namespace trivane::logic
