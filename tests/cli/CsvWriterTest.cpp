// The sheet writer's cells as written straight into its buffer are the
// cells field() makes: quoted, guarded and replaced alike, for every byte at
// the start, inside and at the end of a cell, and for game texts and numbers.

#include "interchange/CsvWriter.h"
#include "logic/Latin1.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>

namespace trivane::cli::test {
namespace {

using interchange::CsvCells;
using interchange::CsvWriter;

// Gives the text of one row: the callback fills the cells, and finish() must run before out.str(),
// because cells collect in the writer's buffer first.
template <typename Write>
std::string written(CsvCells cells, Write write)
{
    std::ostringstream out;
    CsvWriter csv(out, cells);
    write(csv);
    csv.endRow();
    csv.finish();
    return out.str();
}

TEST(CsvWriter, EveryCellIsWhatFieldMakesOfIt)
{
    for (const CsvCells cells : {CsvCells::Guarded, CsvCells::Raw}) {
        for (int b = 0; b < 256; ++b) {
            const char c = static_cast<char>(b);
            // The byte alone, inside and last: a comma gives ",", "a,b" and "ab,". std::string(1,
            // c) keeps byte 0 as a one-character cell, which a C string would lose.
            for (const std::string& text : {std::string(1, c), std::string("a") + c + "b", std::string("ab") + c}) {
                const std::string utf8 = logic::latin1ToUtf8(text);
                // Two equal cells, since cell() gets the UTF-8 form and latin1Cell() the Latin-1
                // bytes of one text: byte 0xE9 goes in as C3 A9 and as E9.
                const std::string want = CsvWriter::field(utf8, cells) + "," + CsvWriter::field(utf8, cells) + "\r\n";
                EXPECT_EQ(written(cells, [&](CsvWriter& csv) {
                              csv.cell(utf8);
                              csv.latin1Cell(text);
                          }),
                          want)
                    << "byte " << b << (cells == CsvCells::Raw ? " raw" : " guarded");
            }
        }
    }
}

TEST(CsvWriter, NumbersAreDigitsAndANegativeOneIsGuardedLikeText)
{
    const auto numbers = [](CsvWriter& csv) {
        // The values sit on both sides of a change in digit count (99 and 100, 999 and 1000, 99999
        // and 100000); 10203 has zeros inside that must not be dropped.
        for (const std::int64_t n : {std::int64_t{0}, std::int64_t{7}, std::int64_t{99}, std::int64_t{100},
                                     std::int64_t{999}, std::int64_t{1000}, std::int64_t{10203}, std::int64_t{65535},
                                     std::int64_t{99999}, std::int64_t{100000}, std::int64_t{1234567},
                                     std::numeric_limits<std::int64_t>::max(), std::int64_t{-5}})
            csv.number(n);
        // Each byte becomes a cell of its own, so six cells follow the -5.
        csv.bytes(std::vector<std::uint8_t>{0, 9, 10, 99, 100, 255});
    };
    const std::string digits = "0,7,99,100,999,1000,10203,65535,99999,100000,1234567,9223372036854775807,";
    // Guarding puts an apostrophe before the leading minus and quotes the cell; the raw form stays
    // -5.
    EXPECT_EQ(written(CsvCells::Guarded, numbers), digits + "\"'-5\",0,9,10,99,100,255\r\n");
    EXPECT_EQ(written(CsvCells::Raw, numbers), digits + "-5,0,9,10,99,100,255\r\n");
}

TEST(CsvWriter, AByteOrderMarkComesFirst)
{
    std::ostringstream out;
    CsvWriter csv(out, CsvCells::Guarded);
    csv.byteOrderMark();
    // writeRow() ends its row itself, so no endRow() follows; the mark takes no separator before
    // the first cell.
    csv.writeRow({"id", "name"});
    csv.finish();
    EXPECT_EQ(out.str(), "\xEF\xBB\xBFid,name\r\n");
}

} // namespace
} // namespace trivane::cli::test
