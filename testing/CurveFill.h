#pragma once

// A test's or a benchmark's whole fill of a re-spread list, as the Apply
// Curve dialog fills it in its two steps (addRows, then rank). Header only:
// for the tests and benchmarks that link the logic.

#include "league/Tleague.h"
#include "logic/CurveSelection.h"
#include "logic/CurveSession.h"

namespace trivane::testing {

// Lists what `selection` admits of `league` in `session`, ranked; how many rows.
inline int fillCurveList(logic::CurveSession& session, const Tleague& league, const logic::CurveSelection& selection)
{
    const int rows = session.addRows(league, selection);
    session.rank();
    return rows;
}

} // namespace trivane::testing
