#pragma once

#include <string_view>

namespace trivane::view {

// Compares two cell texts the way the report lists sort: as date/time when
// both read as one, else numerically when both read as numbers, else as
// text (case-sensitive, in a Western European collation of Latin-1 text;
// see CellParse.h and TextCollation.h for what each reading accepts).
// Returns < 0, 0 or > 0. Equal numbers ("7", "07") and equal times compare
// equal; distinct texts never do.
//
// Mixing kinds in one column makes this no strict weak ordering ("9" < "10"
// as numbers, "10" < "1a" and "1a" < "9" as text), so sorts must use an
// algorithm that stays sound with any comparator (see StableSort.h).
int smartCompare(std::string_view a, std::string_view b);

} // namespace trivane::view
