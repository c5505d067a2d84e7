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
    const SheetTeams teams;
    for (const CsvCells cells : {CsvCells::Guarded, CsvCells::Raw}) {
        std::ostringstream out;
        CsvWriter csv(out, cells);
        writePlayerSheetHeader(csv);
        writePlayerSheetRow(csv, teams, entry);
        csv.finish();
        const std::string sheet = out.str();
        if (cells == CsvCells::Raw) {
            // The raw export keeps the control character, which no text file holds.
            EXPECT_THROW(readPlayerSheet(std::span(reinterpret_cast<const std::uint8_t*>(sheet.data()), sheet.size()),
                                         lookup, teams),
                         SheetError);
            continue;
        }
        const SheetImport read =
            readPlayerSheet(std::span(reinterpret_cast<const std::uint8_t*>(sheet.data()), sheet.size()), lookup, teams);
        EXPECT_TRUE(read.changes.empty());
        EXPECT_TRUE(read.ignored.empty()) << read.ignored.front().column;
    }
}

// What a read gives: the result, or the refusal's message.
struct Outcome {
    std::vector<TPlayer> players;
    std::vector<SheetChange> changes;
    std::vector<RaisedPotential> raised;
    std::vector<IgnoredCell> ignored;
    std::string refused;

    bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& outcome, std::ostream* out)
{
    *out << outcome.players.size() << " players, " << outcome.changes.size() << " changes, "
         << outcome.raised.size() << " raised, " << outcome.ignored.size() << " ignored"
         << (outcome.refused.empty() ? "" : ", refused: ") << outcome.refused;
}

template <typename Players>
Outcome outcomeOf(const std::string& sheet, const Players& players, const SheetOptions& options,
                  const SheetTeams& teams = VariedDatabase::teams())
{
    try {
        SheetImport read = readPlayerSheet(
            std::span(reinterpret_cast<const std::uint8_t*>(sheet.data()), sheet.size()), players, teams, options);
        return {std::move(read.players), std::move(read.changes), std::move(read.raised), std::move(read.ignored), {}};
    } catch (const SheetError& e) {
        return {{}, {}, {}, {}, e.what()};
    }
}

std::string exportedSheet(const PlayerDatabase& players)
{
    std::ostringstream out;
    CsvWriter csv(out, CsvCells::Guarded);
    writePlayerSheetHeader(csv);
    const SheetTeams teams = VariedDatabase::teams();
    for (std::size_t i = 0; i < players.size(); ++i) writePlayerSheetRow(csv, teams, players.fields(i));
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
        // Rows 1.. are the players from id 100; columns 0 id, 1..3 the
        // names, 4 pos, 6 team_name, 14.. the actual ratings, 31 misc_a.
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
            {"a rating raised on every seventh row", everySeventh(14, "99")},
            {"a rating lowered on every seventh row", everySeventh(14, "0")},
            {"a potential lowered on every seventh row", everySeventh(22, "0")},
            {"misc_a changed on every seventh row", everySeventh(31, "1")},
            {"pos changed on every seventh row", everySeventh(4, "K")},
            {"team_name changed on every seventh row", everySeventh(6, "Other")},
            {"an id with a leading zero", edited([](auto& rows) { rows[3] = "0" + rows[3]; })},
            {"a row repeated", edited([](auto& rows) { rows.push_back(rows[9]); })},
            {"a row of another player's id", joined(otherPlayer)},
            {"a blank line among the rows", edited([](auto& rows) { rows.insert(rows.begin() + 4, ""); })},
            {"blank cells after the last column", edited([](auto& rows) { rows[2] += ",,"; })},
            {"the rows in reverse order", joined(reversed)},
            {"the header in capitals", edited([&](auto& rows) { rows[0] = upperHeader; })},
            {"a name changed", edited([](auto& rows) { rows[4].insert(rows[4].find(',') + 1, "X"); })},
            {"a first name changed", edited([](auto& rows) { rows[4] = withCell(rows[4], 2, "X"); })},
            {"a byte that is not UTF-8", edited([](auto& rows) { rows[20] = withCell(rows[20], 31, "\xE9"); })},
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
                  "line 2, column 2 (first_name): the byte \\xF6 is not UTF-8, but the file starts with the UTF-8 "
                  "byte-order mark");
        for (const auto& [control, escaped] :
             std::vector<std::pair<char, std::string>>{{'\x01', "\\x01"}, {'\x1F', "\\x1F"}, {'\0', "\\x00"}})
            EXPECT_EQ(read(header + id + "Bj\xC3\xB6rk\r\n" + id + "Bj" + control + "rk\r\n").refused,
                      "line 3, column 2 (first_name): a control character (" + escaped +
                          "): the file is not a text file");
    }
}

// Player 100, Jos\xE9 Cole (Latin-1) of college 1, with SP 60 and potential
// SP 70, AC 50 and potential AC 50, as a lookup gives it.
PlayerLookup josePlayer()
{
    TPlayerDB entry;
    entry.College = 1;
    entry.Player.Id = 100;
    entry.Player.FirstName = "Jos\xE9";
    entry.Player.LastName = "Cole";
    entry.Player.Name = "Jos\xE9 Cole";
    entry.Player.Actual[kSpeed] = 60;
    entry.Player.Potential[kSpeed] = 70;
    entry.Player.Actual[kAcceleration] = 50;
    entry.Player.Potential[kAcceleration] = 50;
    return [entry](std::uint16_t id) -> std::optional<TPlayerDB> {
        if (id == 100) return entry;
        return std::nullopt;
    };
}

// A sheet that is not UTF-8 is read as Windows-1252, which leaves five bytes
// undefined: each refuses the sheet wherever it falls, naming its line and
// cell; the text of both codes is read, and messages are UTF-8 with a
// cell's control characters escaped.
TEST(SheetReader, BytesThatAreNoCharacterRefuseTheSheetAtTheirCell)
{
    const PlayerLookup players = josePlayer();
    const std::string header = "id,actual_SP,college,first_name\r\n";
    // Column 2 a rating, column 3 a column only compared (ignored when it differs).
    const auto row = [](const std::string& speed, const std::string& college) {
        return "100," + speed + "," + college + ",Jos\xE9\r\n";
    };
    const auto refusal = [](const std::string& where, char byte) {
        constexpr std::string_view kHex = "0123456789ABCDEF";
        const auto c = static_cast<unsigned char>(byte);
        return where + ": the byte \\x" + kHex[c >> 4] + kHex[c & 0xF] +
               " is a character neither in UTF-8 nor in Windows-1252; save the sheet as CSV in UTF-8";
    };
    for (const char undefined : {'\x81', '\x8D', '\x8F', '\x90', '\x9D'}) {
        const std::string b(1, undefined);
        const std::vector<std::pair<std::string, std::string>> cases{
            {header + row(b + "60", "1"), "line 2, column 2 (actual_SP)"},
            {header + row("6" + b + "0", "1"), "line 2, column 2 (actual_SP)"},
            {header + row("60" + b, "1"), "line 2, column 2 (actual_SP)"},
            {header + row("60", b + "1"), "line 2, column 3 (college)"},
            {header + row("60", "1" + b), "line 2, column 3 (college)"},
            {header + row("60", "\"1" + b + "\""), "line 2, column 3 (college)"},
            {"id,actual_SP" + b + "\r\n100,60\r\n", "line 1, column 2"},
            // A quoted cell over two lines, with separators and quotes inside, before it.
            {header + "100,60,1,\"J,\"\"o\"\"\r\n\xE9\"\r\n101,6" + b + "0,1,X\r\n", "line 4, column 2 (actual_SP)"},
            {"\r\n" + header + "\r\n" + row("60", "1") + "\n" + row("6" + b, "1"), "line 6, column 2 (actual_SP)"},
        };
        for (const auto& [sheet, where] : cases)
            EXPECT_EQ(outcomeOf(sheet, players, {}).refused, refusal(where, undefined)) << sheet;
    }

    // Read as text, the same rows in both codes: the name matches, SP changes, the college is ignored.
    const Outcome taken{{}, {{100, kSpeed, false, 60, 61}}, {}, {{2, "college"}}, {}};
    const std::vector<std::pair<std::string, std::string>> texts{
        {"UTF-8", "id,actual_SP,college,first_name\r\n100,61,2,Jos\xC3\xA9\r\n"},
        {"Windows-1252", "id,actual_SP,college,first_name\r\n100,61,2,Jos\xE9\r\n"},
        {"Windows-1252 with \xE2\x82\xAC", "id,actual_SP,college,first_name\r\n100,61,\x80" "2,Jos\xE9\r\n"},
    };
    for (const auto& [what, sheet] : texts) {
        Outcome read = outcomeOf(sheet, players, {});
        read.players.clear();
        EXPECT_EQ(read, taken) << what;
    }
    // The refusals' texts in UTF-8: the sheet's euro sign, the player's name converted from Latin-1.
    EXPECT_EQ(outcomeOf("id,name\r\n100,Jos\xE9 \x80\r\n", players, {}).refused,
              "line 2, column 2 (name): \"Jos\xC3\xA9 \xE2\x82\xAC\" is not the name of the player 100 "
              "(\"Jos\xC3\xA9 Cole\"); the sheet may be of another league");
    // Control characters (C0, DEL and C1 of UTF-8) escaped byte by byte, none dropped.
    const std::vector<std::pair<std::string, std::string>> cells{
        {"6\t0", "\"6\\x090\""},
        {"6\x7F" "0", "\"6\\x7F0\""},
        {"6\xC2\x9D" "0", "\"6\\xC2\\x9D0\""},
        {"\xC3\xA9" + std::string(45, '9'), "\"\xC3\xA9" + std::string(39, '9') + "...\""},
    };
    for (const auto& [cell, quoted] : cells)
        EXPECT_EQ(outcomeOf("id,actual_SP\r\n100,\"" + cell + "\"\r\n", players, {}).refused,
                  "line 2, column 2 (actual_SP): " + quoted + " is not a rating (a whole number 0..99)");
}

// A potential cell below the actual the row leaves is kept at the actual,
// as every save keeps it, and listed with the value the sheet asked for.
TEST(SheetReader, APotentialBelowItsActualIsListedAsRaised)
{
    // Player 100: SP 60, potential 70; AC 50, potential 50 (see josePlayer).
    const PlayerLookup players = josePlayer();
    struct Case {
        const char* what;
        std::string sheet;
        std::vector<SheetChange> changes;
        std::vector<RaisedPotential> raised;
    };
    const std::vector<Case> cases{
        {"a potential lowered below the actual", "id,potential_SP\n100,50\n",
         {{100, kSpeed, true, 70, 60}}, {{100, kSpeed, 50, 60}}},
        {"a potential lowered below the actual it equals: nothing changes", "id,potential_AC\n100,40\n", {},
         {{100, kAcceleration, 40, 50}}},
        {"a potential lowered below an actual raised", "id,actual_SP,potential_SP\n100,65,50\n",
         {{100, kSpeed, false, 60, 65}, {100, kSpeed, true, 70, 65}}, {{100, kSpeed, 50, 65}}},
        {"an actual raised above the sheet's potential", "id,actual_SP,potential_SP\n100,80,70\n",
         {{100, kSpeed, false, 60, 80}, {100, kSpeed, true, 70, 80}}, {{100, kSpeed, 70, 80}}},
        {"an actual raised where the sheet has no potential", "id,actual_SP\n100,80\n",
         {{100, kSpeed, false, 60, 80}, {100, kSpeed, true, 70, 80}}, {}},
        {"a potential raised back to the file's value", "id,actual_SP,potential_SP\n100,70,60\n",
         {{100, kSpeed, false, 60, 70}}, {{100, kSpeed, 60, 70}}},
        {"two raised, in rating index order", "id,potential_SP,potential_AC\n100,10,20\n",
         {{100, kSpeed, true, 70, 60}}, {{100, kAcceleration, 20, 50}, {100, kSpeed, 10, 60}}},
        {"a potential lowered to the actual", "id,potential_SP\n100,60\n", {{100, kSpeed, true, 70, 60}}, {}},
        {"both lowered, the potential still above", "id,actual_SP,potential_SP\n100,40,45\n",
         {{100, kSpeed, false, 60, 40}, {100, kSpeed, true, 70, 45}}, {}},
        {"the row as the file holds it", "id,actual_SP,potential_SP\n100,60,70\n", {}, {}},
    };
    for (const Case& c : cases) {
        const Outcome read = outcomeOf(c.sheet, players, {});
        EXPECT_EQ(read.refused, "") << c.what;
        EXPECT_EQ(read.changes, c.changes) << c.what;
        EXPECT_EQ(read.raised, c.raised) << c.what;
        EXPECT_EQ(read.players.size(), c.changes.empty() ? 0U : 1U) << c.what;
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
