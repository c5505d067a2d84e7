#pragma once

// One scripted re-spread on an open league, as the Apply Curve dialog does
// it on the first re-spread of a run: fill, Apply with the step's bounds and,
// unless it is only a look, Save of the step's curve.

#include "league/Tleague.h"
#include "view/CurveHistogram.h"
#include "view/CurveSelection.h"
#include "view/CurveSession.h"
#include "view/RespreadStep.h"

#include <vector>

namespace trivane::view {

struct StepResult {
    int count = 0;                     // rows listed
    std::vector<CurveRowSummary> rows; // display order; value: the step's curve
    CurveHistogram histogram;
    bool saveTried = false;            // false for a look only
    SaveOutcome saved;                 // when saveTried
};

// `selection` is selectionFor(step, league). With `save` the step's curve is
// written; the league's database then holds the values as the file does.
StepResult runRespreadStep(Tleague& league, const CurveSelection& selection, const RespreadStep& step, bool save);

} // namespace trivane::view
