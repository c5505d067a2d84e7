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

TEST(GameText, CsvQuotesWhatASpreadsheetWouldSplit)
{
    WrittenLeague w = everyByteLeague();

    const CliResult players = runCli({"players", w.path(), "--format", "csv"});
    ASSERT_EQ(players.status, 0) << players.err;
    const std::vector<CsvRecord> rows = parseCsv(players.out);
    ASSERT_EQ(rows.size(), w.fx.players.size() + 1);
    for (const CsvRecord& row : rows) ASSERT_EQ(row.size(), rows[0].size()) << "every record has every field";
    for (std::uint16_t id = 100; id < 110; ++id) {
        const TPlayer p = w.decoded(id);
        const CsvRecord& row = rows[id - 99];
        EXPECT_EQ(row[0], std::to_string(id));
        EXPECT_EQ(row[1], utf8(p.FirstName)) << id;
        EXPECT_EQ(row[2], utf8(p.LastName)) << id;
        EXPECT_EQ(row[3], utf8(p.Name)) << id;
    }

    const CliResult list = runCli({"list", w.path(), "--format", "csv"});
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

    const std::vector<std::string> subcommands{"info", "players", "read", "list", "curves", "respread", "demo"};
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
