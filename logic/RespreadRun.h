#pragma once

// One scripted re-spread on an open league, as the Apply Curve dialog does
// it on the first re-spread of a run: fill, Apply with the step's bounds and,
// unless it is only a look, Save of the step's curve.

#include "league/Tleague.h"
#include "logic/CurveHistogram.h"
#include "logic/CurveSelection.h"
#include "logic/CurveSession.h"
#include "logic/RespreadRows.h"
#include "logic/RespreadStep.h"

#include <cstdint>
#include <span>
#include <vector>

namespace trivane::logic {

struct StepResult {
    int count = 0;        // rows listed
    RespreadRows listed;  // the rows in display order, with their curves
    CurveKind curve = CurveKind::Straight; // the step's curve
    CurveHistogram histogram;
    bool saveTried = false; // false for a look only
    SaveOutcome saved;      // when saveTried

    // The rows with the step's curve as their value.
    std::vector<CurveRowSummary> rows() const { return listed.summary(curve); }
};

// `selection` is selectionFor(step, league). With `save` the step's curve is
// written as `options` say; the league's database then holds the values as
// the file does. `match`: the reference's values (matchValues) that fill
// Match, which a Match step needs.
StepResult runRespreadStep(Tleague& league, const CurveSelection& selection, const RespreadStep& step, bool save,
                           const SaveOptions& options = {}, std::span<const std::uint8_t> match = {});

} // namespace trivane::logic
