#include "interchange/CsvWriter.h"

#include "view/Latin1.h"


namespace trivane::interchange {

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

// Whether a cell can go out as it stands: nothing to quote, guard or replace.
bool isPlain(std::string_view text, CsvCells cells)
{
    if (cells == CsvCells::Guarded && startsFormula(text)) return false;
    for (const char c : text) {
        if (c == ',' || c == '"' || c == '\r' || c == '\n') return false;
        if (cells == CsvCells::Guarded && isControl(c)) return false;
    }
    return true;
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

CsvWriter::CsvWriter(std::ostream& out, CsvCells cells) : m_out(out), m_cells(cells), m_buffer(out) {}

CsvWriter::~CsvWriter() = default;

void CsvWriter::byteOrderMark()
{
    m_buffer.put("\xEF\xBB\xBF");
}

void CsvWriter::cell(std::string_view utf8)
{
    separate();
    if (isPlain(utf8, m_cells))
        m_buffer.put(utf8);
    else
        m_buffer.put(field(utf8, m_cells));
}

void CsvWriter::latin1Cell(std::string_view latin1)
{
    // Bytes from 0x80 become two bytes from 0x80 each: what needs quotes or
    // guarding is the same before and after the conversion.
    for (const char c : latin1) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            m_latin1 = view::latin1ToUtf8(latin1);
            cell(m_latin1);
            return;
        }
    }
    cell(latin1);
}

void CsvWriter::guardedNumber(std::int64_t value)
{
    cell(std::to_string(value)); // guarded like any cell that starts with '-'
}

void CsvWriter::endRow()
{
    m_buffer.put("\r\n");
    m_inRow = false;
    m_buffer.drainIfFull();
}

void CsvWriter::writeRow(const std::vector<std::string>& fields)
{
    for (const std::string& text : fields) cell(text);
    endRow();
}

void CsvWriter::finish()
{
    m_buffer.drain();
    m_out.flush();
}

} // namespace trivane::interchange
