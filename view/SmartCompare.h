#pragma once

#include <string_view>

namespace trivane::view {

// Compares two cell texts the way the report lists sort: as date/time when
// both read as one, else numerically when both read as numbers, else as
// text (case-sensitive, in a Western European collation of Latin-1 text).
// Returns < 0, 0 or > 0.
int smartCompare(std::string_view a, std::string_view b);

} // namespace trivane::view
