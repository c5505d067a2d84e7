#include "view/RespreadRun.h"

#include "view/ListRowStore.h"

namespace trivane::view {

StepResult runRespreadStep(Tleague& league, const CurveSelection& selection, const RespreadStep& step, bool save)
{
    // A fresh list, as on the first re-spread of a run: its pending re-sort
    // after the fill is by Name ascending.
    ListRowStore rows(true);
    CurveSession session(rows);
    StepResult result;
    result.count = session.fill(league, selection);
    session.apply(static_cast<std::uint8_t>(step.min), static_cast<std::uint8_t>(step.max));
    if (save) {
        result.saveTried = true;
        result.saved = session.save(league, step.curve);
    }
    result.rows = session.summary(step.curve);
    result.histogram = curveHistogram(session);
    return result;
}

} // namespace trivane::view
