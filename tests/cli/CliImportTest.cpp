// import: a players' sheet exported by the tool, edited as a script or a
// spreadsheet would edit it, written back; and every sheet it must refuse.

#include "interchange/CsvWriter.h"
#include "tests/cli/CliExpect.h"
#include "tests/cli/CsvParse.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <tuple>

namespace trivane::cli::test {
namespace {

namespace fs = std::filesystem;
using interchange::CsvCells;
using interchange::CsvWriter;

// Opened in binary mode so that "\r\n", a lone CR and a byte-order mark reach the disk as given on
// every platform. An existing file is replaced, so a test can write its sheet a second time under
// the same name.
void writeText(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Turns parsed records back into a sheet, so a test can edit cells by row and column and import
// the result. The line end follows every record, the last one too.
std::string csvText(const std::vector<CsvRecord>& records, char separator = ',', const std::string& lineEnd = "\r\n")
{
    std::string text;
    for (const CsvRecord& record : records) {
        for (std::size_t i = 0; i < record.size(); ++i) {
            if (i != 0) text += separator;
            // CsvWriter::field settles the quoting for a comma sheet. With ';' as separator, a
            // cell such as a;b becomes "a;b", while one that already starts with a quote is not
            // wrapped twice.
            std::string cell = CsvWriter::field(record[i], CsvCells::Raw);
            // A ';' sheet quotes what holds a ';' instead.
            if (separator == ';' && cell.find(';') != std::string::npos && cell.front() != '"') cell = '"' + cell + '"';
            text += cell;
        }
        text += lineEnd;
    }
    return text;
}

// The match is exact and case-sensitive. The name must be in the header: otherwise the result is
// header.size(), one past the last cell, which r.at() turns into an exception but r[] does not
// check.
std::size_t columnIndex(const CsvRecord& header, const std::string& name)
{
    return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) - header.begin());
}

using ChangeKey = std::tuple<int, std::string, bool, int, int>; // id, rating, potential, old, new

// A set makes the comparison independent of the order in which the changes are printed. It also
// merges equal entries, so a test that needs the exact number must check the size of
// doc["changes"] as well.
std::set<ChangeKey> changesOf(const json& doc)
{
    std::set<ChangeKey> keys;
    for (const json& c : doc["changes"])
        keys.insert({c["id"].get<int>(), c["rating"].get<std::string>(), c["potential"].get<bool>(),
                     c["old"].get<int>(), c["new"].get<int>()});
    return keys;
}

// The same edits go into the sheet and into a copy of the fixture, so the file after the import
// can be compared byte for byte with what the fixture would write.
TEST(Import, AnExportedSheetWithFiftyRatingsChangedWritesExactlyThoseFifty)
{
    WrittenLeague w(testing::makeDemoLeague());
    std::vector<CsvRecord> sheet = parseCsv(runCli({"players", w.path(), "--format", "csv"}).out);
    const CsvRecord header = sheet.front();
    const fs::path file = w.dir.path() / "edited.csv";

    // Unchanged, the sheet changes nothing, even where a stored potential is below its actual.
    writeText(file, csvText(sheet));
    json doc = runOk({"import", w.path(), file.string()});
    EXPECT_EQ(doc["changes"], json::array());
    EXPECT_EQ(doc["players_changed"], 0);
    EXPECT_EQ(doc["written"], 0);

    // Fifty players whose potentials are all at or above their actuals: an
    // actual lowered or a potential raised by one, alternately.
    testing::LeagueFixture expected = w.fx;
    // Its size is also the loop's counter: it chooses the next rating and side, and ends the loop
    // at fifty.
    std::set<ChangeKey> wanted;
    // Row 0 is the header, so the player of a row is at row - 1 in the fixture. Steps of 37 take
    // rows 1, 38, 75 and so on, which spreads the edits over the league.
    for (std::size_t row = 1; row < sheet.size() && wanted.size() < 50; row += 37) {
        TPlayer& p = expected.players.at(row - 1);
        bool ordered = true;
        // A changed player also gets his other potentials raised to their actuals, which would add
        // changes beyond the one made here. Players with such a pair are passed over.
        for (int i = 1; i <= kRatingCount; ++i) ordered = ordered && p.Potential[i] >= p.Actual[i];
        // With 0 entries so far this is rating 1 and an actual, with 1 it is rating 2 and a
        // potential, and with 8 it is rating 1 and an actual again.
        const int rating = static_cast<int>(wanted.size() % kRatingCount) + 1;
        const bool potential = wanted.size() % 2 == 1;
        std::uint8_t& value = (potential ? p.Potential : p.Actual)[rating];
        // A potential of 99 cannot go up and an actual of 0 cannot go down. A skipped row adds
        // nothing to wanted, so the next row tries the same rating and side.
        if (!ordered || (potential ? value >= 99 : value == 0)) continue;
        // Copied before the write, because value refers into the expected fixture and the old
        // number is still needed for the wanted change.
        const int old = value;
        value = static_cast<std::uint8_t>(potential ? old + 1 : old - 1);
        const std::string name = std::string(ratingShortName(rating));
        sheet[row][columnIndex(header, (potential ? "potential_" : "actual_") + name)] = std::to_string(value);
        wanted.insert({p.Id, name, potential, old, value});
    }
    // The loop can also end because the rows ran out, and then the counts of 50 below would fail
    // for the wrong reason.
    ASSERT_EQ(wanted.size(), 50U);
    writeText(file, csvText(sheet));

    doc = runOk({"import", w.path(), file.string(), "--dry-run"});
    EXPECT_EQ(changesOf(doc), wanted);
    EXPECT_EQ(doc["written"], 0);
    EXPECT_EQ(doc["backup"], nullptr);
    EXPECT_EQ(testing::readBytes(w.pyr()), w.fx.playerFileBytes()) << "a dry run writes nothing";

    doc = runOk({"import", w.path(), file.string()});
    EXPECT_EQ(changesOf(doc), wanted);
    // Checked beside the set, which would hide a change that was printed twice.
    EXPECT_EQ(doc["changes"].size(), 50U);
    EXPECT_EQ(doc["players_changed"], 50);
    EXPECT_EQ(doc["ignored"], json::array());
    // The count is of players, and it equals the number of changes only because each edited row
    // holds one.
    EXPECT_EQ(doc["written"], 50);
    ASSERT_TRUE(doc["backup"].is_string());
    // The backup must hold the bytes from before the save, and the league file those of the edited
    // fixture, so a stray change in any other record fails here.
    EXPECT_EQ(testing::readBytes(fs::path(doc["backup"].get<std::string>())), w.fx.playerFileBytes());
    EXPECT_EQ(testing::readBytes(w.pyr()), expected.playerFileBytes());
    // Key order is read from the raw output because the json type sorts its keys. The league
    // already holds the sheet's values by now, but only the names of the keys matter here.
    EXPECT_EQ(keysInOrder(runCli({"import", w.path(), file.string(), "--dry-run"}).out),
              (std::vector<std::string>{"changes", "raised", "players_changed", "ignored", "written", "backup"}));
}

// The columns are found by their names: a sheet in the order this program
// wrote before (the ratings alphabetically, no pos or team_name) and one in
// today's order, holding the same values, import as the same changes.
TEST(Import, ASheetOfTheEarlierColumnOrderReadsAsOneOfTodays)
{
    WrittenLeague w(testing::makeDemoLeague());
    std::vector<CsvRecord> sheet = parseCsv(runCli({"players", w.path(), "--format", "csv"}).out);
    const CsvRecord header = sheet.front();
    // These two positions pin today's order. In the earlier order below, name is at 3 and
    // actual_SP at 18, so the two sheets really differ in layout.
    ASSERT_EQ(header[1], "name");
    ASSERT_EQ(header[14], "actual_SP");
    // Every 97th player: SP up by one, AC down by one (not below 0), the SP
    // potential asked one below the new actual (raised), the team renamed (ignored).
    std::size_t edited = 0;
    std::size_t raised = 0; // with the potentials the file holds below their actuals on those rows
    for (std::size_t row = 1; row < sheet.size(); row += 97, ++edited) {
        CsvRecord& r = sheet[row];
        const int sp = std::stoi(r[columnIndex(header, "actual_SP")]);
        const int ac = std::stoi(r[columnIndex(header, "actual_AC")]);
        // The new value differs from the old and stays within 0..99: 80 becomes 81, and 99 becomes
        // 98. It is also at least 1, so the potential asked one below it is never negative.
        const int newSp = sp < 99 ? sp + 1 : 98;
        r[columnIndex(header, "actual_SP")] = std::to_string(newSp);
        // An actual of 0 goes up to 1 instead, so this cell changes on every edited row too.
        r[columnIndex(header, "actual_AC")] = std::to_string(ac > 0 ? ac - 1 : 1);
        r[columnIndex(header, "potential_SP")] = std::to_string(newSp - 1);
        r[columnIndex(header, "team_name")] = "Elsewhere";
        for (int i = 1; i <= kRatingCount; ++i) {
            const std::string rating(ratingShortName(i));
            // Each comparison adds 0 or 1. Counting comes after the edits, so SP adds one on every
            // edited row: with 80 stored, the sheet asks for actual 81 and potential 80.
            raised += std::stoi(r[columnIndex(header, "potential_" + rating)]) <
                      std::stoi(r[columnIndex(header, "actual_" + rating)]);
        }
    }
    // Keeps the comparison from passing on a handful of rows, or on none.
    ASSERT_GT(edited, 20U);
    const CsvRecord earlier{"id", "first_name", "last_name", "name", "team", "unlisted", "college", "free_agent",
                            "number", "section", "position", "years", "actual_AC", "actual_AG", "actual_DI",
                            "actual_EN", "actual_HA", "actual_IN", "actual_SP", "actual_ST", "potential_AC",
                            "potential_AG", "potential_DI", "potential_EN", "potential_HA", "potential_IN",
                            "potential_SP", "potential_ST", "misc_word", "misc_a", "misc_b", "misc_c", "extra_byte",
                            "extra_value"};
    std::vector<CsvRecord> old;
    for (const CsvRecord& r : sheet) {
        CsvRecord cells;
        // Cells are looked up through today's header, since that is how the rows of the sheet are
        // laid out. A name it lacks throws here instead of shifting the columns.
        for (const std::string& name : earlier) cells.push_back(r.at(columnIndex(header, name)));
        old.push_back(cells);
    }
    const fs::path today = w.dir.path() / "today.csv";
    const fs::path before = w.dir.path() / "before.csv";
    writeText(today, csvText(sheet));
    writeText(before, csvText(old));

    // Both are dry runs, so the second sheet is compared with the same stored ratings as the
    // first.
    const json fromToday = runOk({"import", w.path(), today.string(), "--dry-run"});
    const json fromBefore = runOk({"import", w.path(), before.string(), "--dry-run"});
    EXPECT_EQ(fromBefore["changes"], fromToday["changes"]);
    EXPECT_EQ(fromBefore["raised"], fromToday["raised"]);
    EXPECT_EQ(fromBefore["players_changed"], fromToday["players_changed"]);
    // SP changes on every edited row, so each edited player counts exactly once, however many of
    // his ratings change.
    EXPECT_EQ(fromToday["players_changed"], static_cast<int>(edited));
    EXPECT_EQ(fromToday["raised"].size(), raised);
    EXPECT_EQ(fromBefore["ignored"], json::array()) << "the earlier sheet has no team_name";
    ASSERT_EQ(fromToday["ignored"].size(), edited);
    EXPECT_EQ(fromToday["ignored"][0], (json{{"line", 2}, {"column", "team_name"}}));
}

TEST(Import, WhatSpreadsheetsSaveIsRead)
{
    // Player 100 of the linemen league is Abe Cole; 101 Al Adams.
    struct Dialect {
        const char* what;
        std::string text;
    };
    // Each text asks for the same single change, SP of player 100 from 80 to 77, so one expected
    // set serves them all.
    const std::vector<Dialect> dialects{
        {"the export's own form", "id,name,actual_SP\r\n100,Abe Cole,77\r\n"},
        {"semicolons and LF", "id;name;actual_SP\n100;Abe Cole;77\n"},
        {"a byte-order mark", "\xEF\xBB\xBFid,name,actual_SP\r\n100,Abe Cole,77\r\n"},
        {"reordered columns in another case", "Actual_SP,ID,Name\r\n77,100,Abe Cole\r\n"},
        {"a subset: id and one rating", "id,actual_SP\r\n100,77\r\n"},
        {"quoted cells", "\"id\",\"name\",\"actual_SP\"\r\n\"100\",\"Abe Cole\",\"77\"\r\n"},
        {"blank trailing cells and lines", "id,name,actual_SP,,\r\n100,Abe Cole,77,,\r\n,,,,\r\n\r\n\r\n"},
        {"no line end at the end", "id,name,actual_SP\r\n100,Abe Cole,77"},
        {"a lone CR between lines", "id,name,actual_SP\r100,Abe Cole,77\r"},
    };
    for (const Dialect& d : dialects) {
        // A new league for each form: after one import the rating is already 77, and the next
        // sheet would find nothing to change.
        WrittenLeague w(linemenLeague());
        const fs::path file = w.dir.path() / "sheet.csv";
        writeText(file, d.text);
        const json doc = runOk({"import", w.path(), file.string(), "--no-backup"});
        EXPECT_EQ(changesOf(doc), (std::set<ChangeKey>{{100, "SP", false, 80, 77}})) << d.what;
        EXPECT_EQ(doc["written"], 1) << d.what;
        // Ratings count from 1 but the JSON array from 0, hence the - 1.
        EXPECT_EQ(runOk({"read", w.path(), "100"})["player"]["actual"][kSpeed - 1], 77) << d.what;
    }
}

TEST(Import, AccentedNamesMatchInUtf8AndInWindows1252AndGuardedCellsMatch)
{
    testing::LeagueFixture fx = linemenLeague();
    fx.players[0].FirstName = "Jos\xE9";        // Latin-1 é
    // The literal is split because a hex escape takes every hex digit after it: unsplit, the "a"
    // would become part of the escape.
    fx.players[0].LastName = "-Pe\xF1" "a";      // starts like a formula
    // The name column is compared with the full name, so it must be rebuilt from the two changed
    // parts.
    fx.players[0].Name = fx.players[0].FirstName + " " + fx.players[0].LastName;
    // Only the last name carries the apostrophe guard in the first sheet, because the full name
    // starts with a letter. The second sheet holds the bare text in single-byte letters.
    for (const auto& [what, text] : std::vector<std::pair<std::string, std::string>>{
             {"UTF-8, guarded as exported", "id,first_name,last_name,name,actual_SP\r\n100,Jos\xC3\xA9,\"'-Pe\xC3\xB1" "a\",Jos\xC3\xA9 -Pe\xC3\xB1" "a,77\r\n"},
             {"Windows-1252, the guard dropped", "id;first_name;last_name;name;actual_SP\r\n100;Jos\xE9;-Pe\xF1" "a;Jos\xE9 -Pe\xF1" "a;77\r\n"},
         }) {
        WrittenLeague w(fx);
        const fs::path file = w.dir.path() / "sheet.csv";
        writeText(file, text);
        const json doc = runOk({"import", w.path(), file.string(), "--no-backup"});
        // A first or last name that did not match would be listed here, so an empty list shows
        // that the cells were recognised as equal.
        EXPECT_EQ(doc["ignored"], json::array()) << what;
        EXPECT_EQ(changesOf(doc), (std::set<ChangeKey>{{100, "SP", false, 80, 77}})) << what;
        EXPECT_EQ(doc["changes"][0]["name"], "Jos\xC3\xA9 -Pe\xC3\xB1" "a") << what;
    }
    // A refusal names the player in UTF-8 too, as the rest of its line is.
    WrittenLeague w(fx);
    const fs::path file = w.dir.path() / "sheet.csv";
    // The cell holds the first name alone, so it decodes well but is not the player's full name,
    // and the whole sheet is refused.
    writeText(file, "id,name,actual_SP\r\n100,Jos\xE9,77\r\n");
    expectFailure(runCli({"import", w.path(), file.string()}), 2,
                  {"line 2, column 2 (name): \"Jos\xC3\xA9\" is not the name of the player 100 (\"Jos\xC3\xA9 -Pe\xC3\xB1"
                   "a\")"});
}

TEST(Import, OtherColumnsAreIgnoredAndAPotentialBelowTheNewActualIsRaised)
{
    WrittenLeague w(linemenLeague());
    const fs::path file = w.dir.path() / "sheet.csv";
    // Player 100: SP 80, potential 85. The number, the years and the first name changed too.
    writeText(file, "id,first_name,number,years,actual_SP,potential_SP\r\n100,Abraham,99,3,95,85\r\n");
    const json doc = runOk({"import", w.path(), file.string(), "--no-backup"});
    // One row gives two changes. The asked potential of 85 equals the stored one, but the new
    // actual of 95 lifts it, so it is reported as 85 to 95 and again under "raised".
    EXPECT_EQ(changesOf(doc), (std::set<ChangeKey>{{100, "SP", false, 80, 95}, {100, "SP", true, 85, 95}}));
    EXPECT_EQ(doc["raised"],
              (json::array({{{"id", 100}, {"name", "Abe Cole"}, {"rating", "SP"}, {"asked", 85}, {"kept", 95}}})));
    EXPECT_EQ(doc["ignored"], (json::array({{{"line", 2}, {"column", "first_name"}}, {{"line", 2}, {"column", "number"}}})));
    // Starts from the player as stored and changes only the two SP values, so a first name taken
    // over from the sheet would fail the comparison.
    TPlayer expected = w.decoded(100);
    expected.Actual[kSpeed] = 95;
    expected.Potential[kSpeed] = 95;
    EXPECT_EQ(runOk({"read", w.path(), "100"})["player"], expectedPlayer(expected));
}

TEST(Import, ASheetWithAFaultIsRefusedNamingWhereAndWritesNothing)
{
    struct Refusal {
        std::string text;
        std::vector<std::string> fragments;
        std::vector<std::string> options = {};
    };
    // A string made from a plain literal ends at its first NUL. The row that needs one inside
    // therefore passes a length: 14 bytes of header line, 5 of "100,7" and the NUL make 20. The
    // UTF-16 row arrives as its mark and one letter.
    const std::vector<Refusal> refusals{
        {"id,actual_SP\r\n100,77\r\n99999,50\r\n", {"line 3, column 1 (id)", "\"99999\""}},
        {"id,actual_SP\r\n100,77\r\n100,78\r\n", {"line 3, column 1 (id)", "also on line 2"}},
        {"id,actual_SP\r\n100,100\r\n", {"line 2, column 2 (actual_SP)", "0..99"}},
        {"id,actual_SP\r\n100,7.5\r\n", {"line 2, column 2 (actual_SP)", "\"7.5\""}},
        {"id,actual_SP\r\n100,\r\n", {"line 2, column 2 (actual_SP)"}},
        {"name,actual_SP\r\nAbe Cole,77\r\n", {"line 1", "no id column"}},
        {"id,actual_SP,speed\r\n100,77,1\r\n", {"line 1, column 3", "\"speed\" is not a column"}},
        {"id,actual_SP,actual_sp\r\n100,77,78\r\n", {"line 1, column 3", "named twice"}},
        {"id,actual_SP\r\n100,77,5\r\n", {"line 2", "3 cells where the header has 2"}},
        {"id,actual_SP\r\n100\r\n", {"line 2", "1 cells where the header has 2"}},
        {"id,name,actual_SP\r\n100,Zed Ames,77\r\n", {"line 2, column 2 (name)", "\"Zed Ames\"", "another league"}},
        {"id,actual_SP\r\n100,\"77\r\n", {"line 2, column 2", "not closed"}},
        // Neither UTF-8 nor Windows-1252, wherever the byte is.
        {"id,actual_SP,college\n100,60,1\x81\n", {"line 2, column 3 (college)", "\\x81", "neither in UTF-8"}},
        {"id,actual_SP,college\n100,6\x9d" "0,0\n", {"line 2, column 2 (actual_SP)", "\\x9D", "neither in UTF-8"}},
        {"\xEF\xBB\xBFid,name\r\n100,Jos\xE9\r\n", {"line 2, column 2 (name)", "\\xE9 is not UTF-8", "byte-order mark"}},
        {"id,actual_SP\r\n100,\"6\t0\"\r\n", {"line 2, column 2 (actual_SP)", "\"6\\x090\" is not a rating"}},
        {std::string("id,actual_SP\r\n100,7\0" "7\r\n", 20), {"line 2", "not a text file"}},
        {"\xFF\xFEi\0d\0", {"UTF-16"}},
        {"", {"no header row"}},
    };
    for (const Refusal& r : refusals) {
        WrittenLeague w(linemenLeague());
        const fs::path file = w.dir.path() / "sheet.csv";
        writeText(file, r.text);
        // Taken before the run, so that a partly applied sheet shows as a difference afterwards.
        const testing::Bytes before = testing::readBytes(w.pyr());
        std::vector<std::string> args{"import", w.path(), file.string()};
        args.insert(args.end(), r.options.begin(), r.options.end());
        const CliResult run = runCli(args);
        SCOPED_TRACE(r.text);
        std::vector<std::string> fragments = r.fragments;
        // Every refusal must also say this, whatever its fault, so it is added here and not
        // repeated in the table.
        fragments.push_back("nothing was written");
        // An ASSERT that fails inside the helper leaves only the helper, so the checks of the
        // files below still run.
        expectFailure(run, 2, fragments);
        EXPECT_EQ(testing::readBytes(w.pyr()), before);
        // extension() gives only the last suffix, so a name like LEAGUE.PYR.20200101-000000.bak is
        // caught whatever its time stamp.
        for (const auto& entry : fs::directory_iterator(w.dir.path()))
            EXPECT_NE(entry.path().extension(), ".bak") << "no backup is made for a refused sheet";
    }
}

TEST(Import, IgnoreNamesTakesAnotherNameAsAnIgnoredCell)
{
    WrittenLeague w(linemenLeague());
    const fs::path file = w.dir.path() / "sheet.csv";
    // The same name is refused without the option. With it the cell is only reported, and the
    // rating on its row is still written.
    writeText(file, "id,name,actual_SP\r\n100,Zed Ames,77\r\n");
    const json doc = runOk({"import", w.path(), file.string(), "--ignore-names", "--no-backup"});
    EXPECT_EQ(doc["ignored"], (json::array({{{"line", 2}, {"column", "name"}}})));
    EXPECT_EQ(doc["written"], 1);
}

TEST(Import, AFileLargerThanAnySheetIsRefusedAtOnceAndOthersThatAreNoFileExitOne)
{
    WrittenLeague w(linemenLeague());
    const fs::path file = w.dir.path() / "huge.csv";
    {
        // The inner block closes the stream, so the file has its full size before the tool opens
        // it.
        std::ofstream out(file, std::ios::binary);
        out << "id,actual_SP\r\n";
        // Seeking alone does not lengthen the file. The newline written after it, at offset
        // 67,108,864, does.
        out.seekp(64LL << 20); // sparse: larger than the largest league's sheet, without the bytes
        out << '\n';
    }
    // A sheet that is refused exits with 2. One that cannot be read at all, because it is missing
    // or is a folder, exits with 1.
    expectFailure(runCli({"import", w.path(), file.string()}), 2, {"larger than any players' sheet"});
    expectFailure(runCli({"import", w.path(), (w.dir.path() / "missing.csv").string()}), 1, {"Cannot read the sheet"});
    expectFailure(runCli({"import", w.path(), w.dir.path().string()}), 1, {"Cannot read the sheet"});
}

// As for respread: the records are on the disk, so a script must not run it again.
TEST(Import, ASaveWhoseOutputCannotBeWrittenSaysItWasDoneAndExitsThree)
{
    // This Linux device can be opened but fails every write as a full disk would, so the run can
    // save the league and still not print its document.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    WrittenLeague w(linemenLeague());
    const fs::path file = w.dir.path() / "sheet.csv";
    writeText(file, "id,actual_SP\r\n100,77\r\n");
    CliOptions full;
    full.stdoutPath = "/dev/full";
    const CliResult run = runCli({"import", w.path(), file.string()}, full);
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_NE(run.err.find("The save was done: 1 of 1 changed players were saved (backup \""), std::string::npos)
        << run.err;
    // Read back by a second run with an ordinary stdout, which shows that the save took effect
    // although the first run reported an error.
    EXPECT_EQ(runOk({"read", w.path(), "100"})["player"]["actual"][kSpeed - 1], 77);
}

TEST(Export, BomStartsTheCsvWithTheByteOrderMarkAndOnlyThat)
{
    WrittenLeague w(linemenLeague());
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"players", w.path(), "--format", "csv"},
          std::vector<std::string>{"list", w.path(), "--format", "csv"}}) {
        const std::string plain = runCli(args).out;
        std::vector<std::string> withBom = args;
        withBom.push_back("--bom");
        EXPECT_EQ(runCli(withBom).out, "\xEF\xBB\xBF" + plain);
        // If the plain export began with the mark itself, the comparison above would pass with the
        // mark written twice.
        EXPECT_NE(plain.substr(0, 3), "\xEF\xBB\xBF");
    }
    // Without --format csv the output is JSON, where the option is refused as a usage error.
    EXPECT_EQ(runCli({"players", w.path(), "--bom"}).status, 2) << "--bom needs a CSV format";
}

} // namespace
} // namespace trivane::cli::test
