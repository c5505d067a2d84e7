#pragma once

// What the Match curve takes from a reference: the values of the same
// selection there, listed as the Apply Curve list lists its rows.

#include "logic/CurveSelection.h"
#include "logic/Reference.h"

#include <cstdint>
#include <vector>

namespace trivane::logic {

// The chosen rating (Actual or Potential at RatingIndex) of every player of
// `reference` that `selection` admits (its kinds of players and position
// group), in the reference's database order. Throws ReferenceError (Unfit)
// naming the reference when it admits no one: there is nothing to match.
std::vector<std::uint8_t> matchValues(const Reference& reference, const CurveSelection& selection);

} // namespace trivane::logic
