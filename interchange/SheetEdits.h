#pragma once

// The players' sheet and the main list's unsaved edits, both ways. An
// export writes the players as the list shows them: the edits laid over the
// file's ratings. An import's changes become edits made forward: the one
// route of an import, which the window takes in as one undo step and the
// command line saves at once (logic::playersChangedBy).

#include "interchange/SheetReader.h"
#include "league/Tleague.h"
#include "logic/PlayerEdits.h"

#include <cstdint>
#include <ostream>
#include <span>
#include <vector>

namespace trivane::interchange {

// The sheet's changes as edits: each cell from the file's value (the
// change's old value) to the sheet's, in the sheet's order.
std::vector<logic::RatingChange> ratingChanges(const SheetImport& sheet);

// Writes the sheet of the players of `ids` (every player of the league, in
// its order, when empty; an id it does not hold is left out), each with
// `edits` laid over it, as the export writes it: a byte-order mark (so that
// spreadsheets read the names' accents as UTF-8), the header, cells guarded
// against formulas. A failed write shows in `out`'s state.
void writeShownSheet(std::ostream& out, const Tleague& league, const logic::PlayerEdits& edits,
                     std::span<const std::uint16_t> ids);

} // namespace trivane::interchange
