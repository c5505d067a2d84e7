#pragma once

#include "logic/ColumnKeys.h"
#include "logic/ListCell.h"

#include <array>
#include <string_view>

namespace trivane::logic {

// How a list column orders two cells written as these texts: the keys a
// sort builds, compared pairwise. < 0, 0 or > 0.
inline int compareTexts(std::string_view a, std::string_view b)
{
    const std::array<ListCell, 2> cells{ListCell::fromText(a), ListCell::fromText(b)};
    ColumnKeys keys;
    keys.build(cells);
    return keys.compare(0, 1);
}

} // namespace trivane::logic
