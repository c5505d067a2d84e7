// The tool's texts: the game's single-byte names as UTF-8 in JSON and CSV,
// CSV a spreadsheet reads back field for field, help and version.

#include "tests/cli/CliExpect.h"
#include "tests/cli/CsvParse.h"

#include <gtest/gtest.h>

#ifndef TRIVANE_VERSION
#error "TRIVANE_VERSION must be defined by the build"
#endif

namespace trivane::cli::test {
namespace {

namespace fs = std::filesystem;

// Team 1's players (ids 100..109) carry every byte 1..255 in their names,
// quotes, commas, CR and LF among them; team 1's name holds high bytes too.
WrittenLeague everyByteLeague()
{
    testing::LeagueFixture fx = testing::makeSmallLeague(2, 2, true, true);
    std::string bytes;
    for (int b = 1; b <= 255; ++b) bytes.push_back(static_cast<char>(b));
    for (std::size_t k = 0; k < 10; ++k) {
        TPlayer& p = fx.players[k];
        const std::size_t at = 26 * k;
        p.FirstName = bytes.substr(at, 13);
        p.LastName = at + 13 < bytes.size() ? bytes.substr(at + 13, 13) : std::string("\xE9");
        p.Name = p.FirstName + " " + p.LastName;
    }
    fx.teams[0].name = "\xC0\xE9\xFF\xA0\x80\x9F \"Q\",\x01Z";
    return WrittenLeague(std::move(fx));
}

TEST(GameText, NamesMapByteForByteOntoLatin1InEveryDocument)
{
    WrittenLeague w = everyByteLeague();
    // Every byte made it into a name the fixture writes.
    std::string all;
    for (std::uint16_t id = 100; id < 110; ++id) all += w.decoded(id).FirstName + w.decoded(id).LastName;
    for (int b = 1; b <= 255; ++b) ASSERT_NE(all.find(static_cast<char>(b)), std::string::npos) << b;

    const json players = runOk({"players", w.path()})["players"];
    const json list = runOk({"list", w.path()})["rows"];
    for (std::uint16_t id = 100; id < 110; ++id) {
        const TPlayer p = w.decoded(id);
        const json& entry = players[id - 100];
        EXPECT_EQ(entry["first_name"], utf8(p.FirstName)) << id;
        EXPECT_EQ(entry["last_name"], utf8(p.LastName)) << id;
        EXPECT_EQ(entry["name"], utf8(p.Name)) << id;
        EXPECT_EQ(runOk({"read", w.path(), std::to_string(id)})["player"]["name"], utf8(p.Name)) << id;
        EXPECT_EQ(list[id - 100]["name"], utf8(p.Name)) << id;
    }
    const json info = runOk({"info", w.path()});
    EXPECT_EQ(info["teams"][0]["name"], utf8(w.fx.teams[0].name));
    EXPECT_EQ(info["team_entries"][0], utf8(w.fx.teams[0].name));
    // U+00E9 is the two bytes C3 A9, U+00FF is C3 BF: one code point per byte.
    EXPECT_EQ(utf8("\xE9\xFF\x80"), "\xC3\xA9\xC3\xBF\xC2\x80");

    const json respread = runOk({"respread", w.path(), "--group", "0", "--players", "starters", "--rating", "SP",
                                 "--min", "35", "--max", "90", "--curve", "bell", "--dry-run"});
    ASSERT_FALSE(respread["rows"].empty());
    for (const json& row : respread["rows"])
        EXPECT_EQ(row["name"], utf8(w.decoded(static_cast<std::uint16_t>(row["id"].get<int>())).Name));
}

TEST(GameText, RawCsvQuotesWhatASpreadsheetWouldSplitAndKeepsEveryByte)
{
    WrittenLeague w = everyByteLeague();

    const CliResult players = runCli({"players", w.path(), "--format", "csv-raw"});
    ASSERT_EQ(players.status, 0) << players.err;
    const std::vector<CsvRecord> rows = parseCsv(players.out);
    ASSERT_EQ(rows.size(), w.fx.players.size() + 1);
    for (const CsvRecord& row : rows) ASSERT_EQ(row.size(), rows[0].size()) << "every record has every field";
    for (std::uint16_t id = 100; id < 110; ++id) {
        const TPlayer p = w.decoded(id);
        const CsvRecord& row = rows[id - 99];
        EXPECT_EQ(row[0], std::to_string(id));
        EXPECT_EQ(row[1], utf8(p.Name)) << id;
        EXPECT_EQ(row[2], utf8(p.FirstName)) << id;
        EXPECT_EQ(row[3], utf8(p.LastName)) << id;
        EXPECT_EQ(row[6], utf8(w.fx.teams[0].name)) << "team_name, " << id;
    }

    const CliResult list = runCli({"list", w.path(), "--format", "csv-raw"});
    ASSERT_EQ(list.status, 0) << list.err;
    const std::vector<CsvRecord> listed = parseCsv(list.out);
    ASSERT_EQ(listed.size(), 11U);
    for (std::size_t r = 1; r < listed.size(); ++r) {
        ASSERT_EQ(listed[r].size(), listed[0].size());
        EXPECT_EQ(listed[r][0], utf8(w.decoded(static_cast<std::uint16_t>(99 + r)).Name)) << r;
    }
    // Player 101's first name holds the quote (byte 34): the field is quoted, the quote doubled.
    std::string quoted = "\"";
    for (const char c : utf8(w.decoded(101).Name)) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    quoted += "\",";
    ASSERT_NE(w.decoded(101).Name.find('"'), std::string::npos);
    EXPECT_NE(list.out.find("\r\n" + quoted), std::string::npos) << list.out;
    EXPECT_EQ(listed[0][0], "name");
    EXPECT_EQ(list.out.rfind("name,number,pos,years,", 0), 0U) << "the header is not quoted";
}

// Names a spreadsheet would run or misread, and the cell --format csv gives
// each (UTF-8, after the quotes are taken off).
struct DangerousName {
    const char* first;
    const char* last;
    const char* firstCell;
    const char* lastCell;
    const char* nameCell;
};

#define FFFD "\xEF\xBF\xBD"
const std::vector<DangerousName>& dangerousNames()
{
    static const std::vector<DangerousName> names{
        {"=1+2", "Doe", "'=1+2", "Doe", "'=1+2 Doe"},
        {"+SUM(A1:A9)", "Doe", "'+SUM(A1:A9)", "Doe", "'+SUM(A1:A9) Doe"},
        {"-2+3", "Doe", "'-2+3", "Doe", "'-2+3 Doe"},
        // What a negative number would get: text, no longer a number.
        {"-5", "Doe", "'-5", "Doe", "'-5 Doe"},
        {"-", "Doe", "'-", "Doe", "'- Doe"},
        {"@A1", "Doe", "'@A1", "Doe", "'@A1 Doe"},
        {"\tTab", "Doe", "'\tTab", "Doe", "'\tTab Doe"},
        {"\rCR", "Doe", "'" FFFD "CR", "Doe", "'" FFFD "CR Doe"},
        {"Joe", "=HYPERLINK()", "Joe", "'=HYPERLINK()", "Joe =HYPERLINK()"},
        {"A\x01", "B\x1B[2J", "A" FFFD, "B" FFFD "[2J", "A" FFFD " B" FFFD "[2J"},
        {"Line\nBreak", "Doe\r\n", "Line" FFFD "Break", "Doe" FFFD FFFD, "Line" FFFD "Break Doe" FFFD FFFD},
        {"Del\x7F", "X\x1F", "Del" FFFD, "X" FFFD, "Del" FFFD " X" FFFD},
        // Harmless: the characters are only dangerous first, a tab inside is data.
        {"O'Neil", "Smith-Jones", "O'Neil", "Smith-Jones", "O'Neil Smith-Jones"},
        {"a=b", "c@d", "a=b", "c@d", "a=b c@d"},
        {"Tab\tIn", "+\"Q\",x", "Tab\tIn", "'+\"Q\",x", "Tab\tIn +\"Q\",x"},
        {"\xE9=x", "\x85", "\xC3\xA9=x", "\xC2\x85", "\xC3\xA9=x \xC2\x85"},
    };
    return names;
}
#undef FFFD

// Team 1 and team 2 (ids 100..119) carry the dangerous names in table order;
// team 1's name is a formula.
constexpr const char* kFormulaTeam = "=HYPERLINK(\"x\")";

WrittenLeague dangerousLeague()
{
    testing::LeagueFixture fx = testing::makeSmallLeague(2, 2, true, true);
    fx.teams[0].name = kFormulaTeam;
    const auto& names = dangerousNames();
    for (std::size_t k = 0; k < names.size(); ++k) {
        TPlayer& p = fx.players[k];
        p.FirstName = names[k].first;
        p.LastName = names[k].last;
        p.Name = p.FirstName + " " + p.LastName;
    }
    return WrittenLeague(std::move(fx));
}

TEST(GameText, CsvKeepsFormulasAndControlCharactersOutOfASpreadsheet)
{
    WrittenLeague w = dangerousLeague();
    const auto& names = dangerousNames();
    ASSERT_LE(names.size(), 20U) << "the names must fit on the two rosters";
    for (std::size_t k = 0; k < names.size(); ++k)
        ASSERT_EQ(w.decoded(static_cast<std::uint16_t>(100 + k)).FirstName, names[k].first) << "the fixture kept it";

    const CliResult players = runCli({"players", w.path(), "--format", "csv"});
    const CliResult team1 = runCli({"list", w.path(), "--team", "1", "--format", "csv"});
    const CliResult team2 = runCli({"list", w.path(), "--team", "2", "--format", "csv"});
    for (const CliResult* run : {&players, &team1, &team2}) {
        ASSERT_EQ(run->status, 0) << run->err;
        // Only tab and the records' CRLF are left of the control characters.
        std::string controls;
        for (std::size_t i = 0; i < run->out.size(); ++i) {
            const auto b = static_cast<unsigned char>(run->out[i]);
            const bool crlf = (b == '\r' && run->out.compare(i, 2, "\r\n") == 0) ||
                              (b == '\n' && i > 0 && run->out[i - 1] == '\r');
            if (((b < 0x20 && b != '\t') || b == 0x7F) && !crlf) controls += std::to_string(b) + " ";
        }
        EXPECT_EQ(controls, "");
    }
    const std::vector<CsvRecord> rows = parseCsv(players.out);
    std::vector<CsvRecord> listed = parseCsv(team1.out);
    const std::vector<CsvRecord> listed2 = parseCsv(team2.out);
    listed.insert(listed.end(), listed2.begin() + 1, listed2.end());
    ASSERT_EQ(listed.size(), 21U);
    for (std::size_t k = 0; k < names.size(); ++k) {
        const DangerousName& n = names[k];
        SCOPED_TRACE(::testing::PrintToString(std::string(n.first) + " " + n.last));
        EXPECT_EQ(rows[k + 1][1], n.nameCell);
        EXPECT_EQ(rows[k + 1][2], n.firstCell);
        EXPECT_EQ(rows[k + 1][3], n.lastCell);
        EXPECT_EQ(rows[k + 1][6], k < 10 ? std::string("'") + kFormulaTeam : std::string("Team 2"));
        EXPECT_EQ(listed[k + 1][0], n.nameCell);
        // The apostrophe is inside the quotes, where a spreadsheet keeps it as text.
        for (const char* cell : {n.firstCell, n.lastCell, n.nameCell})
            if (cell[0] == '\'') {
                std::string quoted = "\"";
                for (const char* c = cell; *c != 0; ++c) quoted += *c == '"' ? std::string("\"\"") : std::string(1, *c);
                EXPECT_NE(players.out.find("," + quoted + "\","), std::string::npos) << cell;
            }
    }

    // For scripts, the same rows with the names as the file holds them.
    const CliResult raw = runCli({"players", w.path(), "--format", "csv-raw"});
    ASSERT_EQ(raw.status, 0) << raw.err;
    const std::vector<CsvRecord> rawRows = parseCsv(raw.out);
    ASSERT_EQ(rawRows.size(), rows.size());
    EXPECT_EQ(rawRows[0], rows[0]);
    for (std::size_t k = 0; k < names.size(); ++k) {
        EXPECT_EQ(rawRows[k + 1][1], utf8(std::string(names[k].first) + " " + names[k].last)) << k;
        EXPECT_EQ(rawRows[k + 1][6], k < 10 ? kFormulaTeam : "Team 2") << k;
        // Only the name cells differ: the players' three and the team's.
        CsvRecord numbers = rawRows[k + 1];
        CsvRecord guarded = rows[k + 1];
        for (CsvRecord* row : {&numbers, &guarded}) {
            row->erase(row->begin() + 6);
            row->erase(row->begin() + 1, row->begin() + 4);
        }
        EXPECT_EQ(numbers, guarded) << k;
    }
}

// --help says exactly what the guard does.
TEST(GameText, FormatHelpNamesTheGuardedCharacters)
{
    for (const char* sub : {"players", "list"}) {
        const CliResult help = runCli({sub, "--help"});
        ASSERT_EQ(help.status, 0) << help.err;
        std::string text = help.out;
        // CLI11 wraps long descriptions; read them as one line.
        std::string flat;
        for (const char c : text) {
            if (c == '\n') continue;
            if (c == ' ' && !flat.empty() && flat.back() == ' ') continue;
            flat += c;
        }
        for (const char* part : {"csv-raw", "=, +, -, @, a tab or a carriage return", "leading '",
                                 "no number written here is negative", "U+FFFD"})
            EXPECT_NE(flat.find(part), std::string::npos) << sub << ": " << part << "\n" << text;
    }
}

// A folder name that is not UTF-8 still gives a document, not a crash.
TEST(GameText, APathThatIsNotUtf8StillGivesADocument)
{
    testing::TempDir dir;
    const fs::path folder = dir.path() / "caf\xE9";
    fs::create_directory(folder);
    const fs::path lge = testing::makeSmallLeague(2, 2, true, true).writeTo(folder, "LEAGUE");
    const json info = runOk({"info", lge.string()});
    EXPECT_EQ(info["team_count"], 2);
    const std::string path = info["path"];
#if defined(_WIN32)
    // There a narrow name is in the system's code page, where byte 0xE9 is "é".
    EXPECT_NE(path.find("caf\xC3\xA9"), std::string::npos) << "the letter comes out as UTF-8";
#else
    EXPECT_NE(path.find("caf\xEF\xBF\xBD"), std::string::npos) << "the stray byte becomes U+FFFD";
#endif
}

TEST(HelpAndVersion, PrintOnStdoutAndExitZero)
{
    const CliResult version = runCli({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("trivane-cli ") + TRIVANE_VERSION + "\n");
    EXPECT_EQ(version.err, "");

    const std::vector<std::string> subcommands{"info", "players", "read", "list", "curves", "respread", "recover", "demo"};
    for (const char* help : {"--help", "-h"}) {
        const CliResult top = runCli({help});
        EXPECT_EQ(top.status, 0) << top.err;
        EXPECT_EQ(top.err, "");
        EXPECT_NE(top.out.find("--version"), std::string::npos);
        for (const std::string& sub : subcommands) EXPECT_NE(top.out.find("  " + sub + " "), std::string::npos) << sub;
    }

    const std::vector<std::pair<std::string, std::vector<std::string>>> options{
        {"info", {"LEAGUE"}},
        {"players", {"LEAGUE", "--format"}},
        {"read", {"LEAGUE", "ID"}},
        {"list", {"LEAGUE", "--team", "--pos", "--potential", "--sort", "--sum", "--format"}},
        {"curves", {"N", "MIN", "MAX"}},
        {"respread",
         {"LEAGUE", "--group", "--players", "--rating", "--potential", "--min", "--max", "--curve", "--dry-run",
          "--no-backup"}},
        {"demo", {"DIR", "--players"}},
        {"diff", {"LEAGUE", "OTHER", "players_changed"}},
    };
    for (const auto& [sub, names] : options) {
        // Help wins over missing arguments.
        const CliResult help = runCli({sub, "--help"});
        EXPECT_EQ(help.status, 0) << sub << ": " << help.err;
        EXPECT_EQ(help.err, "") << sub;
        EXPECT_NE(help.out.find("Usage: trivane-cli " + sub), std::string::npos) << help.out;
        for (const std::string& name : names) EXPECT_NE(help.out.find(name), std::string::npos) << sub << " " << name;
    }
}

} // namespace
} // namespace trivane::cli::test
