#include "view/SmartCompare.h"

#include "view/SmartKeys.h"

#include <array>

namespace trivane::view {

int smartCompare(std::string_view a, std::string_view b)
{
    // The sort's own keys, so a pair compares exactly as it does in a sort.
    const std::array<std::string_view, 2> cells{a, b};
    SmartKeys keys;
    keys.build(cells);
    return keys.compare(0, 1);
}

} // namespace trivane::view
