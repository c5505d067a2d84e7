// The sheet reader on what only a direct call shows: a name written with a
// control character replaced reads back as that name, and what counts as
// UTF-8 before the reader falls back to Windows-1252.

#include "VariedDatabase.h"

#include "interchange/PlayerSheet.h"
#include "interchange/SheetReader.h"
#include "interchange/SheetText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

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

// What a read gives: the result, or the refusal's message.
struct Outcome {
    std::vector<TPlayer> players;
    std::vector<SheetChange> changes;
    std::vector<IgnoredCell> ignored;
    std::string refused;

    bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& outcome, std::ostream* out)
{
    *out << outcome.players.size() << " players, " << outcome.changes.size() << " changes, "
         << outcome.ignored.size() << " ignored" << (outcome.refused.empty() ? "" : ", refused: ") << outcome.refused;
}

template <typename Players>
Outcome outcomeOf(const std::string& sheet, const Players& players, const SheetOptions& options)
{
    try {
        SheetImport read = readPlayerSheet(
            std::span(reinterpret_cast<const std::uint8_t*>(sheet.data()), sheet.size()), players, options);
        return {std::move(read.players), std::move(read.changes), std::move(read.ignored), {}};
    } catch (const SheetError& e) {
        return {{}, {}, {}, e.what()};
    }
}

std::string exportedSheet(const PlayerDatabase& players)
{
    std::ostringstream out;
    CsvWriter csv(out, CsvCells::Guarded);
    writePlayerSheetHeader(csv);
    for (std::size_t i = 0; i < players.size(); ++i) writePlayerSheetRow(csv, players.fields(i));
    csv.finish();
    return out.str();
}

std::vector<std::string> linesOf(const std::string& sheet)
{
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < sheet.size();) {
        const std::size_t end = sheet.find("\r\n", at);
        lines.push_back(sheet.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

std::string joined(const std::vector<std::string>& lines, const std::string& end = "\r\n")
{
    std::string sheet;
    for (const std::string& line : lines) sheet += line + end;
    return sheet;
}

// An exported row with cell `column` (from 0) replaced by `text`.
std::string withCell(const std::string& line, std::size_t column, const std::string& text)
{
    std::vector<std::size_t> commas; // outside quotes: the cells' bounds
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        if (line[i] == ',' && !quoted) commas.push_back(i);
    }
    const std::size_t start = column == 0 ? 0 : commas[column - 1] + 1;
    const std::size_t end = column < commas.size() ? commas[column] : line.size();
    return line.substr(0, start) + text + line.substr(end);
}

// The database's read passes the rows the export wrote of their players
// whole; every sheet must read as the lookup's cell-by-cell read reads it,
// whatever a user did to it, changes, ignored cells and refusals alike.
TEST(SheetReader, TheDatabaseReadsEverySheetAsTheLookupDoes)
{
    for (const std::uint8_t version : {std::uint8_t{0}, std::uint8_t{2}}) {
        const VariedDatabase varied(version, 300, 99);
        const PlayerDatabase players = varied.database();
        const PlayerLookup lookup = [&](std::uint16_t id) -> std::optional<TPlayerDB> {
            if (id < kFirstPlayerId || id - kFirstPlayerId >= static_cast<int>(players.size())) return std::nullopt;
            return players[static_cast<std::size_t>(id - kFirstPlayerId)];
        };
        const std::string sheet = exportedSheet(players);
        const std::vector<std::string> lines = linesOf(sheet);
        // Rows 1.. are the players from id 100; the columns past the names
        // (4..) hold numbers: 13.. the actual ratings, 28 misc_a.
        const auto edited = [&](auto edit) {
            std::vector<std::string> copy = lines;
            edit(copy);
            return joined(copy);
        };
        const auto everySeventh = [&](std::size_t column, const std::string& text) {
            return edited([&](std::vector<std::string>& rows) {
                for (std::size_t r = 1; r < rows.size(); r += 7) rows[r] = withCell(rows[r], column, text);
            });
        };
        std::vector<std::string> reversed(lines.begin() + 1, lines.end());
        std::reverse(reversed.begin(), reversed.end());
        reversed.insert(reversed.begin(), lines.front());
        std::string upperHeader = lines.front();
        std::transform(upperHeader.begin(), upperHeader.end(), upperHeader.begin(),
                       [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
        std::vector<std::string> otherPlayer = lines;
        otherPlayer[5] = otherPlayer[6]; // the row of id 104 in place of the one of id 103

        const std::vector<std::pair<std::string, std::string>> cases{
            {"as exported", sheet},
            {"LF line ends", joined(lines, "\n")},
            {"the last line without its end", sheet.substr(0, sheet.size() - 2)},
            {"a rating raised on every seventh row", everySeventh(13, "99")},
            {"a rating lowered on every seventh row", everySeventh(13, "0")},
            {"misc_a changed on every seventh row", everySeventh(28, "1")},
            {"an id with a leading zero", edited([](auto& rows) { rows[3] = "0" + rows[3]; })},
            {"a row repeated", edited([](auto& rows) { rows.push_back(rows[9]); })},
            {"a row of another player's id", joined(otherPlayer)},
            {"a blank line among the rows", edited([](auto& rows) { rows.insert(rows.begin() + 4, ""); })},
            {"blank cells after the last column", edited([](auto& rows) { rows[2] += ",,"; })},
            {"the rows in reverse order", joined(reversed)},
            {"the header in capitals", edited([&](auto& rows) { rows[0] = upperHeader; })},
            {"a first name changed", edited([](auto& rows) { rows[4].insert(rows[4].find(',') + 1, "X"); })},
            {"a byte that is not UTF-8", edited([](auto& rows) { rows[20] = withCell(rows[20], 28, "\xE9"); })},
            {"rows the other way round", edited([](auto& rows) { std::swap(rows[1], rows[2]); })},
        };
        for (const bool ignoreNames : {false, true}) {
            SheetOptions options;
            options.ignoreNames = ignoreNames;
            for (const auto& [what, text] : cases) {
                const Outcome byLookup = outcomeOf(text, lookup, options);
                EXPECT_EQ(outcomeOf(text, players, options), byLookup)
                    << what << ", version " << int(version) << (ignoreNames ? ", names ignored" : "")
                    << (byLookup.refused.empty() ? "" : ", refused: " + byLookup.refused);
            }
        }
        EXPECT_TRUE(outcomeOf(sheet, players, {}) == Outcome{}) << outcomeOf(sheet, players, {}).refused;
    }
}

// A rating the file holds above 99 is refused from the export's own row too.
TEST(SheetReader, ARatingAbove99InTheFileIsRefusedFromTheExportedRow)
{
    const VariedDatabase varied(2);
    const PlayerDatabase players = varied.database();
    const std::string refused = outcomeOf(exportedSheet(players), players, {}).refused;
    EXPECT_NE(refused.find("is not a rating (a whole number 0..99)"), std::string::npos) << refused;
}

// The text is scanned eight bytes at a time: a control character, a
// Latin-1 byte or a UTF-8 letter must be seen wherever in those eight it
// falls, which blanks before the id move it through.
TEST(SheetReader, EveryByteOfTheTextIsSeenWhereverItFalls)
{
    TPlayerDB entry;
    entry.Player.Id = 100;
    entry.Player.FirstName = "Bj\xF6rk";
    const PlayerLookup lookup = [&](std::uint16_t id) -> std::optional<TPlayerDB> {
        if (id == 100) return entry;
        return std::nullopt;
    };
    const std::string header = "id,first_name\r\n";
    for (std::size_t blanks = 0; blanks < 16; ++blanks) {
        const std::string id = std::string(blanks, ' ') + "100,";
        const auto read = [&](const std::string& sheet) { return outcomeOf(sheet, lookup, {}); };
        SCOPED_TRACE(std::to_string(blanks) + " blanks before the id");
        EXPECT_TRUE(read(header + id + "Bj\xC3\xB6rk\r\n") == Outcome{}) << "UTF-8";
        EXPECT_TRUE(read(header + id + "Bj\xF6rk\r\n") == Outcome{}) << "Windows-1252";
        // Not UTF-8 as a whole: the UTF-8 letter is read as two Windows-1252 ones.
        EXPECT_EQ(read(header + id + "Bj\xC3\xB6rk\r\n" + id + "Bj\xF6rk\r\n").refused,
                  "line 3, column 1 (id): the player 100 is also on line 2");
        EXPECT_EQ(read("\xEF\xBB\xBF" + header + id + "Bj\xF6rk\r\n").refused,
                  "the file starts with the UTF-8 byte-order mark but is not UTF-8");
        for (const char control : {'\x01', '\x1F', '\0'})
            EXPECT_EQ(read(header + id + "Bj\xC3\xB6rk\r\n" + id + "Bj" + control + "rk\r\n").refused,
                      "line 3: a control character (byte " + std::to_string(int(control)) +
                          "): the file is not a text file");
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
