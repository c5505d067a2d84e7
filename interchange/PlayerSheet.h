#pragma once

// The players' sheet: a header row, then one row per entry of the player
// database, in these columns: id, the names, where the load found the player
// (team, unlisted, college, free_agent, number, section), position, years,
// actual_XX and potential_XX for each rating (XX its short name, in rating
// index order), and the carried values. Written by the export, read back by
// the import (SheetReader), so both know one list of columns.

#include "interchange/CsvWriter.h"
#include "league/PlayerDatabase.h"
#include "league/PlayerRecords.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace trivane::interchange {

enum class SheetField {
    Id,
    FirstName,
    LastName,
    Name,
    Team,
    Unlisted,
    College,
    FreeAgent,
    Number,
    Section,
    Position,
    Years,
    Actual,    // one column per rating
    Potential, // one column per rating
    MiscWord,
    MiscA,
    MiscB,
    MiscC,
    ExtraByte,
    ExtraValue,
};

struct SheetColumn {
    SheetField field = SheetField::Id;
    int ratingIndex = 0; // 1..8 for Actual and Potential
    std::string name;    // as the header row names it

    bool isText() const noexcept
    {
        return field == SheetField::FirstName || field == SheetField::LastName || field == SheetField::Name;
    }
    bool isRating() const noexcept { return field == SheetField::Actual || field == SheetField::Potential; }
};

// Every column, in the order the sheet is written.
std::span<const SheetColumn> playerSheetColumns();

// A text column's value for `entry`: Latin-1, as the game stores it.
std::string_view sheetText(const SheetColumn& column, const TPlayerDB& entry);
// Any other column's value for `entry`.
std::int64_t sheetNumber(const SheetColumn& column, const TPlayerDB& entry);

void writePlayerSheetHeader(CsvWriter& csv);
void writePlayerSheetRow(CsvWriter& csv, const TPlayerDB& entry);
// The same row of an entry decoded without strings (an export of the whole
// database), written whole: the bytes are the ones of the row above.
void writePlayerSheetRow(CsvWriter& csv, const EntryFields& entry);

// That row, CRLF and all, at `at`, which has room for kPlayerSheetRowRoom
// bytes; returns its end.
char* playerSheetRowAt(char* at, const EntryFields& entry, CsvCells cells);
// The three names' cells at their widest; three 16-bit values of up to
// five digits and 28 bytes of up to three; 33 commas and CRLF.
inline constexpr std::size_t kPlayerSheetRowRoom = 2 * CsvWriter::latin1CellRoom(kNameFieldLength) +
                                                   CsvWriter::latin1CellRoom(2 * kNameFieldLength + 1) +
                                                   3 * 5 + 28 * 3 + 33 + 2;

// The most bytes a sheet of `rows` players can take as this program writes
// it (guarded, with a byte-order mark), even with every cell of it quoted,
// as some spreadsheets save them, and every name at its longest and made of
// the characters that take the most bytes.
std::size_t widestPlayerSheet(std::size_t rows);

} // namespace trivane::interchange
