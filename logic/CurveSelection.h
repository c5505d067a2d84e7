#pragma once

// What the Options dialog asked for: which players a re-spread lists and
// which value of theirs it changes. The dialog writes it, the Apply Curve
// dialog (and the command-line tool) read it.

#include <cstdint>

namespace trivane::logic {

struct CurveSelection {
    bool UseStarters = false;   // admit players on a team roster (Section 0..3)
    bool UseFreeAgents = false; // admit the free-agent list (Section 4)
    bool UseCollege = false;    // admit the college list (Section 5)
    bool UseActual = true;      // the actual rating; false: the potential one
    std::uint8_t PositionGroup = 0; // 0..14 single positions, 15..20 combined groups
    std::uint8_t RatingIndex = 1;   // 1..8
    bool EditCancelled = false;     // the Options dialog was left with Cancel

    bool operator==(const CurveSelection&) const = default;
};

} // namespace trivane::logic
