/*
 * Ranks the players a selection admits, lays the curves over them and, when asked, saves the
 * step's curve, then hands back rows and histogram in one result. Saving and counting both read
 * the applied curves, so the apply comes first.
 */
#include "logic/RespreadRun.h"

#include "logic/RespreadRows.h"

namespace trivane::logic {

StepResult runRespreadStep(Tleague& league, const CurveSelection& selection, const RespreadStep& step, bool save,
                           const SaveOptions& options, std::span<const std::uint8_t> match)
{
    // The rows a fresh Apply Curve list would show, without the list.
    RespreadRows rows(league, league.Players(), league.PlayerCount(), selection);
    StepResult result;
    result.count = static_cast<int>(rows.size());
    rows.apply(static_cast<std::uint8_t>(step.min), static_cast<std::uint8_t>(step.max), match);
    if (save) {
        result.saveTried = true;
        result.saved = rows.save(league, step.curve, options);
    }
    result.histogram = rows.histogram();
    result.curve = step.curve;
    // Count, save and histogram are taken before this move empties `rows`.
    result.listed = std::move(rows);
    return result;
}

} // namespace trivane::logic
