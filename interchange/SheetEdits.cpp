/*
 * Converts the changes read from a sheet into rating edits, and writes league players as CSV with
 * edits laid over them; the two functions share no state.
 */
#include "interchange/SheetEdits.h"

#include "interchange/CsvWriter.h"
#include "interchange/PlayerSheet.h"

namespace trivane::interchange {

std::vector<logic::RatingChange> ratingChanges(const SheetImport& sheet)
{
    std::vector<logic::RatingChange> changes;
    changes.reserve(sheet.changes.size());
    for (const SheetChange& change : sheet.changes) {
        // Neither cast loses anything: addChanges takes both values from RatingSet bytes.
        const auto oldValue = static_cast<std::uint8_t>(change.oldValue);
        changes.push_back({change.id, change.potential ? logic::RatingMode::Potential : logic::RatingMode::Actual,
                           change.ratingIndex, oldValue, oldValue, static_cast<std::uint8_t>(change.newValue)});
    }
    return changes;
}

void writeShownSheet(std::ostream& out, const Tleague& league, const logic::PlayerEdits& edits,
                     std::span<const std::uint16_t> ids)
{
    CsvWriter csv(out, CsvCells::Guarded);
    csv.byteOrderMark();
    writePlayerSheetHeader(csv);
    const SheetTeams teams(league);
    // The entry is taken by value, so layOver alters a copy and the const league keeps its own
    // ratings.
    const auto writeEntry = [&](TPlayerDB entry) {
        edits.layOver(entry.Player);
        writePlayerSheetRow(csv, teams, entry);
    };
    if (ids.empty()) {
        for (const TPlayerDB& entry : league.Players()) writeEntry(entry);
    } else {
        // Rows follow the order of `ids`; an id given twice gets two rows, which readRow refuses
        // on import.
        for (const std::uint16_t id : ids)
            if (const auto entry = league.entryOf(id)) writeEntry(*entry);
    }
    csv.finish();
}

} // namespace trivane::interchange
