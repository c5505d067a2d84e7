#pragma once

// Which of a player's two rating sets a list shows, an edit changes or a
// sort goes by: the actual ratings or the potentials.

#include <cstdint>

namespace trivane::logic {

enum class RatingMode : std::uint8_t { Actual = 0, Potential = 1 };

} // namespace trivane::logic
