// The exports of the whole database write each entry whole from its
// string-free decode; the bytes must be the ones the cell-by-cell writers
// give for the decoded entry, or the golden outputs and every reader of
// them would see a change.

#include "VariedDatabase.h"

#include "cli/JsonOutput.h"
#include "cli/JsonWriter.h"
#include "interchange/PlayerSheet.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace trivane::cli::test {
namespace {

template <typename Entry>
std::string jsonOf(const PlayerDatabase& players, Entry (PlayerDatabase::*entry)(std::size_t) const)
{
    std::ostringstream out;
    JsonWriter json(out);
    json.beginArray();
    for (std::size_t i = 0; i < players.size(); ++i) writeEntry(json, (players.*entry)(i));
    json.endArray();
    json.finish();
    return out.str();
}

template <typename Entry>
std::string sheetOf(const PlayerDatabase& players, const interchange::SheetTeams& teams,
                    Entry (PlayerDatabase::*entry)(std::size_t) const, interchange::CsvCells cells)
{
    std::ostringstream out;
    interchange::CsvWriter csv(out, cells);
    interchange::writePlayerSheetHeader(csv);
    for (std::size_t i = 0; i < players.size(); ++i) interchange::writePlayerSheetRow(csv, teams, (players.*entry)(i));
    csv.finish();
    return out.str();
}

// Line by line, so that a difference names its entry rather than a document.
void expectSameLines(const std::string& whole, const std::string& cellByCell, const std::string& what)
{
    std::istringstream a(whole);
    std::istringstream b(cellByCell);
    std::string lineA;
    std::string lineB;
    int line = 1;
    while (std::getline(a, lineA) && std::getline(b, lineB)) {
        ASSERT_EQ(lineA, lineB) << what << ", line " << line;
        ++line;
    }
    EXPECT_EQ(whole, cellByCell) << what;
}

TEST(ExportRows, WholeEntriesAreWhatTheCellByCellWritersWrite)
{
    for (const std::uint8_t version : {std::uint8_t{0}, std::uint8_t{2}}) {
        const VariedDatabase varied(version);
        const PlayerDatabase players = varied.database();
        const std::string size = version == 2 ? "60-byte records" : "51-byte records";

        // The JSON document is one line: one entry per line compares better.
        std::string whole = jsonOf(players, &PlayerDatabase::fields);
        std::string cellByCell = jsonOf(players, &PlayerDatabase::operator[]);
        for (std::string* text : {&whole, &cellByCell})
            for (std::size_t at = 0; (at = text->find("},{\"id\"", at)) != std::string::npos; at += 2)
                text->replace(at, 2, "}\n");
        expectSameLines(whole, cellByCell, "JSON, " + size);

        const interchange::SheetTeams teams = VariedDatabase::teams();
        for (const auto cells : {interchange::CsvCells::Guarded, interchange::CsvCells::Raw})
            expectSameLines(sheetOf(players, teams, &PlayerDatabase::fields, cells),
                            sheetOf(players, teams, &PlayerDatabase::operator[], cells),
                            std::string(cells == interchange::CsvCells::Raw ? "raw" : "guarded") + " sheet, " + size);
    }
}

} // namespace
} // namespace trivane::cli::test
