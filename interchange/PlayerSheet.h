#pragma once

// The players' sheet: a header row, then one row per entry of the player
// database, in the main list's order of things: id, the names (the whole
// name first), the position by its name (pos) and its code, the team by its
// name (team_name) and where the load found the player (team, unlisted,
// college, free_agent, number, section), years, actual_XX for each rating
// in the list's order (SP AC AG ST HA EN IN DI), potential_XX in the same
// order, and the carried values. Written by the export, read back by the
// import (SheetReader), so both know one list of columns.

#include "interchange/CsvWriter.h"
#include "interchange/SheetTeams.h"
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
    Name,
    FirstName,
    LastName,
    PositionName,
    Position,
    TeamName,
    Team,
    Unlisted,
    College,
    FreeAgent,
    Number,
    Section,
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
        switch (field) {
        case SheetField::Name:
        case SheetField::FirstName:
        case SheetField::LastName:
        case SheetField::PositionName:
        case SheetField::TeamName: return true;
        default: return false;
        }
    }
    bool isRating() const noexcept { return field == SheetField::Actual || field == SheetField::Potential; }
};

// Every column, in the order the sheet is written.
std::span<const SheetColumn> playerSheetColumns();

// A text column's value for `entry`: Latin-1, as the game stores it.
std::string_view sheetText(const SheetColumn& column, const TPlayerDB& entry, const SheetTeams& teams);
// Any other column's value for `entry`.
std::int64_t sheetNumber(const SheetColumn& column, const TPlayerDB& entry);

void writePlayerSheetHeader(CsvWriter& csv);
void writePlayerSheetRow(CsvWriter& csv, const SheetTeams& teams, const TPlayerDB& entry);
// The same row of an entry decoded without strings (an export of the whole
// database), written whole: the bytes are the ones of the row above.
void writePlayerSheetRow(CsvWriter& csv, const SheetTeams& teams, const EntryFields& entry);

// That row, CRLF and all, at `at`, which has room for kPlayerSheetRowRoom
// bytes; returns its end.
char* playerSheetRowAt(char* at, const EntryFields& entry, const SheetTeams& teams, CsvCells cells);
// The three names' cells at their widest, the team's name at its widest and
// the position's two letters; three 16-bit values of up to five digits and
// 28 bytes of up to three; 35 commas and CRLF.
inline constexpr std::size_t kPlayerSheetRowRoom =
    2 * CsvWriter::latin1CellRoom(kNameFieldLength) + CsvWriter::latin1CellRoom(2 * kNameFieldLength + 1) +
    CsvWriter::latin1CellRoom(SheetTeams::kMostNameBytes) + 2 + 3 * 5 + 28 * 3 + 35 + 2;

// The most bytes a sheet of `rows` players can take as this program writes
// it (guarded, with a byte-order mark), even with every cell of it quoted,
// as some spreadsheets save them, and every name at its longest and made of
// the characters that take the most bytes.
std::size_t widestPlayerSheet(std::size_t rows);

} // namespace trivane::interchange
