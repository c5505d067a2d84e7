#pragma once

// A report list written as a sheet, as it is shown: its captions, then its
// rows in display order, each cell as the list shows it. The sheet's
// conventions are the players' sheet's: the UTF-8 byte-order mark first, and
// every cell guarded against being read as a formula (CsvWriter::Guarded).
// The ratings overview exports its table so.

#include "logic/ListRowStore.h"

#include <ostream>
#include <string>
#include <vector>

namespace trivane::interchange {

// Writes `captions` (UTF-8) as the first row, then each of `rows`' rows
// with one cell per caption: a number cell as its number, a text (Latin-1)
// as UTF-8, an absent cell empty. The stream's state tells whether it was written.
void writeListSheet(std::ostream& out, const std::vector<std::string>& captions, const logic::ListRowStore& rows);

} // namespace trivane::interchange
