/*
 * Collects the ratings a selection admits from a reference's players, and turns an empty result
 * into an Unfit error that names the reference, the position group and the kinds of players asked
 * for.
 */
#include "logic/MatchValues.h"

#include "league/QuotedPath.h"
#include "logic/CurveSession.h"
#include "logic/RespreadStep.h"

#include <string>

namespace trivane::logic {

std::vector<std::uint8_t> matchValues(const Reference& reference, const CurveSelection& selection)
{
    std::vector<std::uint8_t> values =
        admittedRatings(reference.players(), reference.league().PlayerCount(), selection);
    if (values.empty()) {
        const std::string kinds =
            playerKindsText(selection.UseStarters, selection.UseFreeAgents, selection.UseCollege);
        throw ReferenceError(ReferenceError::Cause::Unfit,
                             "Cannot match " + quoted(reference.path()) + ": it holds no players of the selection (" +
                                 std::string(positionGroupName(selection.PositionGroup)) + ": " + kinds +
                                 "), so there is nothing to match.");
    }
    // Never empty here, so a caller can take a lowest or highest value without testing first.
    return values;
}

} // namespace trivane::logic
