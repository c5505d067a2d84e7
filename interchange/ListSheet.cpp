/*
 * Streams a report list out as guarded CSV through one CsvWriter, captions first, then row by row.
 */
#include "interchange/ListSheet.h"

#include "interchange/CsvWriter.h"

namespace trivane::interchange {

void writeListSheet(std::ostream& out, const std::vector<std::string>& captions, const logic::ListRowStore& rows)
{
    CsvWriter csv(out, CsvCells::Guarded);
    csv.byteOrderMark();
    csv.writeRow(captions);
    const int columns = static_cast<int>(captions.size());
    for (int row = 0; row < rows.rowCount(); ++row) {
        for (int column = 0; column < columns; ++column) {
            const logic::ListCell cell = rows.cellAt(row, column);
            // A negative number is guarded as well: -5 goes out as "'-5", quotes included.
            if (cell.isNumber())
                csv.number(cell.numberValue());
            else
                csv.latin1Cell(cell.textValue());
        }
        csv.endRow();
    }
    // Drains and flushes here, so a failed write already shows in `out` on return.
    csv.finish();
}

} // namespace trivane::interchange
