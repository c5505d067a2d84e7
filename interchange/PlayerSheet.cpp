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
        {SheetField::Id, 0, "id"},           {SheetField::FirstName, 0, "first_name"},
        {SheetField::LastName, 0, "last_name"}, {SheetField::Name, 0, "name"},
        {SheetField::Team, 0, "team"},       {SheetField::Unlisted, 0, "unlisted"},
        {SheetField::College, 0, "college"}, {SheetField::FreeAgent, 0, "free_agent"},
        {SheetField::Number, 0, "number"},   {SheetField::Section, 0, "section"},
        {SheetField::Position, 0, "position"}, {SheetField::Years, 0, "years"},
    };
    for (const SheetField set : {SheetField::Actual, SheetField::Potential})
        for (int i = 1; i <= kRatingCount; ++i)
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
    case SheetField::Id:
    case SheetField::MiscWord: return kQuotesAndGuard + 5;  // 0..65535
    case SheetField::ExtraValue: return kQuotesAndGuard + 11; // any 32-bit number
    default: return kQuotesAndGuard + 3;                   // a byte
    }
}

} // namespace

std::span<const SheetColumn> playerSheetColumns()
{
    static const std::vector<SheetColumn> columns = makeColumns();
    return columns;
}

std::string_view sheetText(const SheetColumn& column, const TPlayerDB& entry)
{
    switch (column.field) {
    case SheetField::FirstName: return entry.Player.FirstName;
    case SheetField::LastName: return entry.Player.LastName;
    case SheetField::Name: return entry.Player.Name;
    default: return {};
    }
}

std::int64_t sheetNumber(const SheetColumn& column, const TPlayerDB& entry)
{
    const TPlayer& p = entry.Player;
    switch (column.field) {
    case SheetField::Id: return p.Id;
    case SheetField::Team: return entry.Team;
    case SheetField::Unlisted: return entry.Unlisted;
    case SheetField::College: return entry.College;
    case SheetField::FreeAgent: return entry.FreeAgent;
    case SheetField::Number: return entry.Number;
    case SheetField::Section: return entry.Section;
    case SheetField::Position: return p.Position;
    case SheetField::Years: return p.Years;
    case SheetField::Actual: return p.Actual[column.ratingIndex];
    case SheetField::Potential: return p.Potential[column.ratingIndex];
    case SheetField::MiscWord: return p.MiscWord;
    case SheetField::MiscA: return p.MiscA;
    case SheetField::MiscB: return p.MiscB;
    case SheetField::MiscC: return p.MiscC;
    case SheetField::ExtraByte: return p.ExtraByte;
    case SheetField::ExtraValue: return p.ExtraValue;
    case SheetField::FirstName:
    case SheetField::LastName:
    case SheetField::Name: break;
    }
    return 0;
}

void writePlayerSheetHeader(CsvWriter& csv)
{
    for (const SheetColumn& column : playerSheetColumns()) csv.cell(column.name);
    csv.endRow();
}

void writePlayerSheetRow(CsvWriter& csv, const TPlayerDB& entry)
{
    // Cell by cell in the order of playerSheetColumns(), without asking the
    // table per cell: the largest league's sheet has 2.4 million cells.
    const TPlayer& p = entry.Player;
    csv.number(p.Id);
    csv.latin1Cell(p.FirstName);
    csv.latin1Cell(p.LastName);
    csv.latin1Cell(p.Name);
    const std::array<std::uint8_t, 8> place{entry.Team,    entry.Unlisted, entry.College,  entry.FreeAgent,
                                            entry.Number, entry.Section,  p.Position, p.Years};
    csv.bytes(place);
    csv.bytes(p.Actual.values);
    csv.bytes(p.Potential.values);
    csv.number(p.MiscWord);
    const std::array<std::uint8_t, 4> carried{p.MiscA, p.MiscB, p.MiscC, p.ExtraByte};
    csv.bytes(carried);
    csv.number(p.ExtraValue);
    csv.endRow();
}

void writePlayerSheetRow(CsvWriter& csv, const EntryFields& entry)
{
    csv.formattedRow(kPlayerSheetRowRoom, [&](char* at) { return playerSheetRowAt(at, entry, csv.cells()); });
}

char* playerSheetRowAt(char* at, const EntryFields& entry, CsvCells cells)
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
    at = OutputBuffer::wordDigitsAt(at, p.Id);
    comma();
    const std::string_view first(at, static_cast<std::size_t>(CsvWriter::latin1CellAt(at, p.FirstName(), cells) - at));
    at += first.size();
    comma();
    const std::string_view last(at, static_cast<std::size_t>(CsvWriter::latin1CellAt(at, p.LastName(), cells) - at));
    at += last.size();
    comma();
    // The name is the first name, a blank and the last name. Unless either
    // cell is quoted, which a name cell is for what it holds or for the
    // formula guard, each byte was written for itself alone (a control
    // character replaced), and the name's cell is the two with the blank.
    if (!first.starts_with('"') && !last.starts_with('"')) {
        std::memcpy(at, first.data(), first.size());
        at += first.size();
        *at++ = ' ';
        std::memcpy(at, last.data(), last.size());
        at += last.size();
    } else {
        at = CsvWriter::latin1CellAt(at, p.Name(), cells);
    }
    const std::array<std::uint8_t, 8> place{entry.Team,    entry.Unlisted, entry.College,  entry.FreeAgent,
                                            entry.Number, entry.Section,  p.Position, p.Years};
    bytes(place);
    bytes(p.Actual.values);
    bytes(p.Potential.values);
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
