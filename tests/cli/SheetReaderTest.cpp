// The sheet reader on what only a direct call shows: a name written with a
// control character replaced reads back as that name, and what counts as
// UTF-8 before the reader falls back to Windows-1252.

#include "interchange/PlayerSheet.h"
#include "interchange/SheetReader.h"
#include "interchange/SheetText.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace trivane::cli::test {
namespace {

using namespace interchange;

TEST(SheetReader, ANameWithAControlCharacterReadsBackFromBothExports)
{
    TPlayerDB entry;
    entry.Player.Id = 100;
    entry.Player.FirstName = "=A\x01";
    entry.Player.LastName = "B\"";
    entry.Player.Name = entry.Player.FirstName + " " + entry.Player.LastName;
    const PlayerLookup lookup = [&](std::uint16_t id) -> std::optional<TPlayerDB> {
        if (id == 100) return entry;
        return std::nullopt;
    };
    for (const CsvCells cells : {CsvCells::Guarded, CsvCells::Raw}) {
        std::ostringstream out;
        CsvWriter csv(out, cells);
        writePlayerSheetHeader(csv);
        writePlayerSheetRow(csv, entry);
        csv.finish();
        const std::string sheet = out.str();
        if (cells == CsvCells::Raw) {
            // The raw export keeps the control character, which no text file holds.
            EXPECT_THROW(readPlayerSheet(std::span(reinterpret_cast<const std::uint8_t*>(sheet.data()), sheet.size()),
                                         lookup),
                         SheetError);
            continue;
        }
        const SheetImport read =
            readPlayerSheet(std::span(reinterpret_cast<const std::uint8_t*>(sheet.data()), sheet.size()), lookup);
        EXPECT_TRUE(read.changes.empty());
        EXPECT_TRUE(read.ignored.empty()) << read.ignored.front().column;
    }
}

TEST(SheetText, Utf8IsWellFormedOrNot)
{
    const std::vector<std::pair<std::string, bool>> cases{
        {"plain", true},          {"\xC3\xA9", true},        {"\xE2\x82\xAC", true}, {"\xF0\x9F\x98\x80", true},
        {"\xC0\x80", false},      {"\xE0\x80\x80", false},   {"\xED\xA0\x80", false}, {"\xF4\x90\x80\x80", false},
        {"\xC3", false},          {"\xE9t\xE9", false},      {"\x80", false},        {"\xF5\x80\x80\x80", false},
    };
    for (const auto& [bytes, utf8] : cases) EXPECT_EQ(isUtf8(bytes), utf8) << bytes;
    EXPECT_EQ(windows1252ToUtf8("\x80 \xE9 \x9F \x81"), "\xE2\x82\xAC \xC3\xA9 \xC5\xB8 \xC2\x81");
}

} // namespace
} // namespace trivane::cli::test
