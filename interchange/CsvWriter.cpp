#include "interchange/CsvWriter.h"

#include "logic/Latin1.h"

#include <array>
#include <cassert>
#include <cstring>

namespace trivane::interchange {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD"; // U+FFFD in UTF-8

bool startsFormula(std::string_view text)
{
    if (text.empty()) return false;
    switch (text.front()) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r': return true;
    default: return false;
    }
}

// Control characters are single bytes in UTF-8 (C1 controls are two-byte
// sequences and pass); tab is data in a cell and stays.
bool isControl(char c)
{
    const auto b = static_cast<unsigned char>(c);
    return (b < 0x20 && b != '\t') || b == 0x7F;
}

// The ASCII bytes that go out as they stand in every cell: all but the
// controls, the comma, the double quote and DEL.
constexpr std::array<bool, 256> kPlainByte = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x7F; ++c) plain[static_cast<std::size_t>(c)] = c != ',' && c != '"';
    return plain;
}();

// Whether a cell can go out as it stands: nothing to quote, guard or replace.
// Whether a byte keeps a cell from going out as it stands.
bool needsWork(char c, CsvCells cells)
{
    if (c == ',' || c == '"' || c == '\r' || c == '\n') return true;
    return cells == CsvCells::Guarded && isControl(c);
}

// Whether a cell can go out as it stands: nothing to quote, guard or replace.
bool isPlain(std::string_view text, CsvCells cells)
{
    if (cells == CsvCells::Guarded && startsFormula(text)) return false;
    for (const char c : text)
        if (needsWork(c, cells)) return false;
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
    separate();
    char* const at = m_buffer.reserve(latin1CellRoom(latin1.size()));
    m_buffer.commit(latin1CellAt(at, latin1, m_cells));
}

char* CsvWriter::latin1CellAt(char* const start, std::string_view latin1, CsvCells cells)
{
    // Converted straight into place while no byte needs work; bytes from
    // 0x80 become two bytes from 0x80 each, so what needs quotes or
    // guarding is the same before and after the conversion.
    if (!(cells == CsvCells::Guarded && startsFormula(latin1))) {
        char* at = start;
        const char* const end = latin1.data() + latin1.size();
        const char* from = latin1.data();
        for (; from != end; ++from) {
            const char byte = *from;
            const auto c = static_cast<unsigned char>(byte);
            if (kPlainByte[c]) {
                *at++ = byte;
            } else if (c >= 0x80) {
                at = OutputBuffer::latin1HighAt(at, c);
            } else if (!needsWork(byte, cells)) {
                *at++ = byte;
            } else {
                break;
            }
        }
        if (from == end) return at;
    }
    // The cell starts again, as field() makes it.
    const std::string cell = field(logic::latin1ToUtf8(latin1), cells);
    assert(cell.size() <= latin1CellRoom(latin1.size()));
    std::memcpy(start, cell.data(), cell.size());
    return start + cell.size();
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
