#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace trivane::cli {

// Comma-separated rows for spreadsheets: records end in CRLF; a field holding
// a comma, a double quote, CR or LF is enclosed in double quotes, with each
// double quote inside doubled. Fields are written as given (UTF-8).
class CsvWriter {
public:
    explicit CsvWriter(std::ostream& out) : m_out(out) {}

    void writeRow(const std::vector<std::string>& fields);

    static std::string field(std::string_view text);

private:
    std::ostream& m_out;
};

} // namespace trivane::cli
