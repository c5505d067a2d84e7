#include "interchange/PlayerSheet.h"

#include <array>
#include <cstring>
#include <string_view>
#include <vector>

namespace trivane::interchange {

namespace {

std::vector<SheetColumn> makeColumns()
{
    std::vector<SheetColumn> columns{
        {SheetField::Id, 0, "id"},
        {SheetField::Name, 0, "name"},
        {SheetField::FirstName, 0, "first_name"},
        {SheetField::LastName, 0, "last_name"},
        {SheetField::PositionName, 0, "pos"},
        {SheetField::Position, 0, "position"},
        {SheetField::TeamName, 0, "team_name"},
        {SheetField::Team, 0, "team"},
        {SheetField::Unlisted, 0, "unlisted"},
        {SheetField::College, 0, "college"},
        {SheetField::FreeAgent, 0, "free_agent"},
        {SheetField::Number, 0, "number"},
        {SheetField::Section, 0, "section"},
        {SheetField::Years, 0, "years"},
    };
    for (const SheetField set : {SheetField::Actual, SheetField::Potential})
        for (const int i : kDisplayRatingOrder)
            columns.push_back({set, i, (set == SheetField::Actual ? "actual_" : "potential_") +
                                           std::string(ratingShortName(i))});
    columns.push_back({SheetField::MiscWord, 0, "misc_word"});
    columns.push_back({SheetField::MiscA, 0, "misc_a"});
    columns.push_back({SheetField::MiscB, 0, "misc_b"});
    columns.push_back({SheetField::MiscC, 0, "misc_c"});
    columns.push_back({SheetField::ExtraByte, 0, "extra_byte"});
    columns.push_back({SheetField::ExtraValue, 0, "extra_value"});
    return columns;
}

// The longest a cell of `column` can be as written: a number's digits and
// sign, a name's bytes each at its widest (a control character written as
// U+FFFD, three bytes), the formula guard, and the quotes around it.
std::size_t widestCell(const SheetColumn& column)
{
    constexpr std::size_t kQuotesAndGuard = 3;
    switch (column.field) {
    case SheetField::FirstName:
    case SheetField::LastName: return kQuotesAndGuard + 3 * kNameFieldLength;
    case SheetField::Name: return kQuotesAndGuard + 3 * (2 * kNameFieldLength + 1);
    case SheetField::TeamName: return kQuotesAndGuard + 3 * SheetTeams::kMostNameBytes;
    case SheetField::PositionName: return kQuotesAndGuard + 2;
    case SheetField::Id:
    case SheetField::MiscWord: return kQuotesAndGuard + 5;  // 0..65535
    case SheetField::ExtraValue: return kQuotesAndGuard + 11; // any 32-bit number
    default: return kQuotesAndGuard + 3;                   // a byte
    }
}

// The name cells of a row are copied in pieces of this many bytes, which
// the compiler makes a few moves rather than a call: the last piece may
// run past the cell's end, into room the row has for the cells after it.
constexpr std::size_t kPiece = 16;
constexpr std::size_t inPieces(std::size_t bytes) noexcept
{
    return (bytes + kPiece - 1) / kPiece * kPiece;
}

// Copies `cell` to `at`; `cell`'s bytes are readable up to inPieces(size).
char* putInPieces(char* at, std::string_view cell) noexcept
{
    for (std::size_t k = 0; k < cell.size(); k += kPiece) std::memcpy(at + k, cell.data() + k, kPiece);
    return at + cell.size();
}

// The pos cell: the position's short name, letters only (never quoted or
// guarded); empty for a code past them, as a view whose data is not null,
// so that it can be copied.
std::string_view positionCell(std::uint8_t code) noexcept
{
    const std::string_view name = positionShortName(code);
    return name.empty() ? std::string_view("") : name;
}

// A rating set's values in the sheet's (the list's) order.
std::array<std::uint8_t, kRatingCount> inSheetOrder(const RatingSet& set) noexcept
{
    std::array<std::uint8_t, kRatingCount> values{};
    for (std::size_t k = 0; k < values.size(); ++k) values[k] = set[kDisplayRatingOrder[k]];
    return values;
}

} // namespace

std::span<const SheetColumn> playerSheetColumns()
{
    static const std::vector<SheetColumn> columns = makeColumns();
    return columns;
}

std::string_view sheetText(const SheetColumn& column, const TPlayerDB& entry, const SheetTeams& teams)
{
    switch (column.field) {
    case SheetField::Name: return entry.Player.Name;
    case SheetField::FirstName: return entry.Player.FirstName;
    case SheetField::LastName: return entry.Player.LastName;
    case SheetField::PositionName: return positionShortName(entry.Player.Position);
    case SheetField::TeamName: return teams.name(entry.Team);
    default: return {};
    }
}

std::int64_t sheetNumber(const SheetColumn& column, const TPlayerDB& entry)
{
    const TPlayer& p = entry.Player;
    switch (column.field) {
    case SheetField::Id: return p.Id;
    case SheetField::Position: return p.Position;
    case SheetField::Team: return entry.Team;
    case SheetField::Unlisted: return entry.Unlisted;
    case SheetField::College: return entry.College;
    case SheetField::FreeAgent: return entry.FreeAgent;
    case SheetField::Number: return entry.Number;
    case SheetField::Section: return entry.Section;
    case SheetField::Years: return p.Years;
    case SheetField::Actual: return p.Actual[column.ratingIndex];
    case SheetField::Potential: return p.Potential[column.ratingIndex];
    case SheetField::MiscWord: return p.MiscWord;
    case SheetField::MiscA: return p.MiscA;
    case SheetField::MiscB: return p.MiscB;
    case SheetField::MiscC: return p.MiscC;
    case SheetField::ExtraByte: return p.ExtraByte;
    case SheetField::ExtraValue: return p.ExtraValue;
    case SheetField::Name:
    case SheetField::FirstName:
    case SheetField::LastName:
    case SheetField::PositionName:
    case SheetField::TeamName: break;
    }
    return 0;
}

void writePlayerSheetHeader(CsvWriter& csv)
{
    for (const SheetColumn& column : playerSheetColumns()) csv.cell(column.name);
    csv.endRow();
}

void writePlayerSheetRow(CsvWriter& csv, const SheetTeams& teams, const TPlayerDB& entry)
{
    // Cell by cell in the order of playerSheetColumns(), without asking the
    // table per cell: the largest league's sheet has 2.4 million cells.
    const TPlayer& p = entry.Player;
    csv.number(p.Id);
    csv.latin1Cell(p.Name);
    csv.latin1Cell(p.FirstName);
    csv.latin1Cell(p.LastName);
    csv.cell(positionCell(p.Position));
    csv.number(p.Position);
    csv.latin1Cell(teams.name(entry.Team));
    const std::array<std::uint8_t, 7> place{entry.Team,   entry.Unlisted, entry.College, entry.FreeAgent,
                                            entry.Number, entry.Section,  p.Years};
    csv.bytes(place);
    csv.bytes(inSheetOrder(p.Actual));
    csv.bytes(inSheetOrder(p.Potential));
    csv.number(p.MiscWord);
    const std::array<std::uint8_t, 4> carried{p.MiscA, p.MiscB, p.MiscC, p.ExtraByte};
    csv.bytes(carried);
    csv.number(p.ExtraValue);
    csv.endRow();
}

void writePlayerSheetRow(CsvWriter& csv, const SheetTeams& teams, const EntryFields& entry)
{
    csv.formattedRow(kPlayerSheetRowRoom,
                     [&](char* at) { return playerSheetRowAt(at, entry, teams, csv.cells()); });
}

char* playerSheetRowAt(char* at, const EntryFields& entry, const SheetTeams& teams, CsvCells cells)
{
    // The cells of writePlayerSheetRow above, in its order. Every number is
    // unsigned here, so none takes the guard of a negative one.
    const PlayerFields& p = entry.Player;
    const auto comma = [&at] { *at++ = ','; };
    const auto bytes = [&](std::span<const std::uint8_t> values) {
        for (const std::uint8_t value : values) {
            comma();
            at = OutputBuffer::byteDigitsAt(at, value);
        }
    };
    // The first and the last name's cells are made first: the whole name's
    // cell before them is theirs with a blank between, unless either is
    // quoted, which a name cell is for what it holds or for the formula
    // guard. Otherwise each byte was written for itself alone (a control
    // character replaced), as it is in the whole name.
    std::array<char, inPieces(CsvWriter::latin1CellRoom(kNameFieldLength))> firstCell;
    std::array<char, inPieces(CsvWriter::latin1CellRoom(kNameFieldLength))> lastCell;
    const std::string_view first(
        firstCell.data(),
        static_cast<std::size_t>(CsvWriter::latin1CellAt(firstCell.data(), p.FirstName(), cells) - firstCell.data()));
    const std::string_view last(
        lastCell.data(),
        static_cast<std::size_t>(CsvWriter::latin1CellAt(lastCell.data(), p.LastName(), cells) - lastCell.data()));

    at = OutputBuffer::wordDigitsAt(at, p.Id);
    comma();
    if (!first.starts_with('"') && !last.starts_with('"')) {
        at = putInPieces(at, first);
        *at++ = ' ';
        at = putInPieces(at, last);
    } else {
        at = CsvWriter::latin1CellAt(at, p.Name(), cells);
    }
    comma();
    at = putInPieces(at, first);
    comma();
    at = putInPieces(at, last);
    comma();
    const std::string_view pos = positionCell(p.Position);
    std::memcpy(at, pos.data(), pos.size());
    at += pos.size();
    comma();
    at = OutputBuffer::byteDigitsAt(at, p.Position);
    comma();
    at = putInPieces(at, teams.cell(entry.Team, cells));
    const std::array<std::uint8_t, 7> place{entry.Team,   entry.Unlisted, entry.College, entry.FreeAgent,
                                            entry.Number, entry.Section,  p.Years};
    bytes(place);
    bytes(inSheetOrder(p.Actual));
    bytes(inSheetOrder(p.Potential));
    comma();
    at = OutputBuffer::wordDigitsAt(at, p.MiscWord);
    const std::array<std::uint8_t, 4> carried{p.MiscA, p.MiscB, p.MiscC, p.ExtraByte};
    bytes(carried);
    comma();
    at = OutputBuffer::wordDigitsAt(at, p.ExtraValue);
    *at++ = '\r';
    *at++ = '\n';
    return at;
}

std::size_t widestPlayerSheet(std::size_t rows)
{
    constexpr std::size_t kByteOrderMark = 3;
    constexpr std::size_t kLineEnd = 2;
    const auto columns = playerSheetColumns();
    std::size_t header = kLineEnd + columns.size() - 1;
    std::size_t row = kLineEnd + columns.size() - 1;
    for (const SheetColumn& column : columns) {
        header += column.name.size() + 2;
        row += widestCell(column);
    }
    return kByteOrderMark + header + rows * row;
}

} // namespace trivane::interchange
