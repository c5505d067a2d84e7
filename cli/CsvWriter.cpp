#include "cli/CsvWriter.h"

namespace trivane::cli {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD"; // U+FFFD in UTF-8

bool startsFormula(std::string_view text)
{
    return !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
}

// Control characters are single bytes in UTF-8 (C1 controls are two-byte
// sequences and pass); tab is data in a cell and stays.
bool isControl(char c)
{
    const auto b = static_cast<unsigned char>(c);
    return (b < 0x20 && b != '\t') || b == 0x7F;
}

} // namespace

std::string CsvWriter::field(std::string_view text, CsvCells cells)
{
    const bool guard = cells == CsvCells::Guarded && startsFormula(text);
    std::string cell;
    cell.reserve(text.size() + 3);
    if (guard) cell.push_back('\'');
    for (const char c : text) {
        if (cells == CsvCells::Guarded && isControl(c))
            cell += kReplacement;
        else
            cell.push_back(c);
    }
    if (!guard && cell.find_first_of(",\"\r\n") == std::string::npos) return cell;

    std::string quoted;
    quoted.reserve(cell.size() + 2);
    quoted.push_back('"');
    for (const char c : cell) {
        if (c == '"') quoted.push_back('"');
        quoted.push_back(c);
    }
    quoted.push_back('"');
    return quoted;
}

void CsvWriter::writeRow(const std::vector<std::string>& fields)
{
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i != 0) m_out << ',';
        m_out << field(fields[i], m_cells);
    }
    m_out << "\r\n";
}

} // namespace trivane::cli
