// A list written as a sheet: as the list shows it, with the players' sheet's
// byte-order mark and formula guard.

#include "interchange/ListSheet.h"

#include <gtest/gtest.h>

#include <sstream>

namespace trivane::interchange {
namespace {

TEST(ListSheet, WritesTheCaptionsAndTheRowsAsShownGuardedAfterTheMark)
{
    logic::ListRowStore rows;
    const std::vector<std::vector<std::string>> cells{
        {"SP", "7", "80.71", "+30", "", "hidden"},
        {"AC", "12", "=SUM(A1)", "-4", "a, \"b\"", "hidden"},
        {"\xC9t\xE9", "0", "@x", "0", "", "hidden"},
    };
    for (const auto& row : cells) rows.addRow(row[0], {row.begin() + 1, row.end()});
    rows.sortBy(1, logic::SortDirection::Descending); // as shown: by the second column, 12 first

    std::ostringstream out;
    writeListSheet(out, {"Rating", "Count", "Mean", "Median diff", "Note"}, rows);
    EXPECT_TRUE(out.good());
    EXPECT_EQ(out.str(), "\xEF\xBB\xBF"
                         "Rating,Count,Mean,Median diff,Note\r\n"
                         "AC,12,\"'=SUM(A1)\",\"'-4\",\"a, \"\"b\"\"\"\r\n"
                         "SP,7,80.71,\"'+30\",\r\n"
                         "\xC3\x89t\xC3\xA9,0,\"'@x\",0,\r\n");
}

} // namespace
} // namespace trivane::interchange
