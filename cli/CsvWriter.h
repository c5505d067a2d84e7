#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace trivane::cli {

// What the writer does to a cell's text besides the quoting every cell gets.
enum class CsvCells {
    // For a spreadsheet: a cell whose first character is =, +, -, @, tab or
    // CR would be read as a formula, so it is written with a leading
    // apostrophe inside its quotes (a negative number would be too); every
    // other control character (U+0000..U+001F but tab, and U+007F) becomes
    // U+FFFD, so no name can smuggle a line break or an escape into the sheet.
    Guarded,
    // Every cell exactly as given, for scripts that read the names back.
    Raw,
};

// Comma-separated rows: records end in CRLF; a field holding a comma, a
// double quote, CR or LF, or one guarded against being a formula, is
// enclosed in double quotes, with each double quote inside doubled. Fields
// are UTF-8.
class CsvWriter {
public:
    CsvWriter(std::ostream& out, CsvCells cells) : m_out(out), m_cells(cells) {}

    void writeRow(const std::vector<std::string>& fields);

    static std::string field(std::string_view text, CsvCells cells);

private:
    std::ostream& m_out;
    CsvCells m_cells;
};

} // namespace trivane::cli
