#pragma once

#include "interchange/OutputBuffer.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace trivane::interchange {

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

// Comma-separated rows, written as they are made: records end in CRLF; a
// field holding a comma, a double quote, CR or LF, or one guarded against
// being a formula, is enclosed in double quotes, with each double quote
// inside doubled. Fields are UTF-8. Cells go into a buffer handed to the
// stream in pieces, so a large sheet never sits in memory whole and no cell
// costs a formatted stream write.
class CsvWriter {
public:
    CsvWriter(std::ostream& out, CsvCells cells);
    // Whatever is still buffered goes out; finish() is how a caller ends a sheet.
    ~CsvWriter();

    CsvWriter(const CsvWriter&) = delete;
    CsvWriter& operator=(const CsvWriter&) = delete;

    // The UTF-8 byte-order mark (EF BB BF), by which spreadsheets tell the
    // sheet is UTF-8 and not their locale's code page. Before the first cell only.
    void byteOrderMark();

    // The next cell of the row: UTF-8 text, a game text (Latin-1 bytes,
    // converted here), or a whole number.
    void cell(std::string_view utf8);
    void latin1Cell(std::string_view latin1);
    void number(std::int64_t value)
    {
        if (value < 0 && m_cells == CsvCells::Guarded) return guardedNumber(value);
        separate();
        m_buffer.putNumber(value);
    }
    // Cells of byte values, one each.
    void bytes(std::span<const std::uint8_t> values)
    {
        char* at = m_buffer.reserve(values.size() * 5);
        for (const std::uint8_t value : values) {
            // No comma before a row's first cell.
            *at = ',';
            at += m_inRow ? 1 : 0;
            m_inRow = true;
            at = OutputBuffer::byteDigitsAt(at, value);
        }
        m_buffer.commit(at);
    }
    // Ends the row with CRLF.
    void endRow();
    // A whole row the caller writes itself, its cells and CRLF as the calls
    // above would write them (a sheet of many players): `write` gets room
    // for `most` bytes and returns the end of what it wrote. At a row's start only.
    template <class Write>
    void formattedRow(std::size_t most, Write write)
    {
        assert(!m_inRow);
        char* const at = m_buffer.reserve(most);
        m_buffer.commit(write(at));
        m_buffer.drainIfFull();
    }
    CsvCells cells() const noexcept { return m_cells; }
    // A whole row of UTF-8 cells.
    void writeRow(const std::vector<std::string>& fields);

    // Hands every byte to the stream and flushes it; the stream's state
    // tells whether they were written.
    void finish();

    // One cell as the writer writes it.
    static std::string field(std::string_view text, CsvCells cells);
    // The cell of a game text (Latin-1 bytes) as latin1Cell writes it, at
    // `at`, which has room for latin1CellRoom() bytes; returns its end.
    static char* latin1CellAt(char* at, std::string_view latin1, CsvCells cells);
    // Each byte takes at most three (a control character as U+FFFD, a
    // doubled quote, a Latin-1 letter's two), besides the guard and the quotes.
    static constexpr std::size_t latin1CellRoom(std::size_t bytes) noexcept { return 3 * bytes + 3; }

private:
    void guardedNumber(std::int64_t value);
    void separate()
    {
        if (m_inRow) m_buffer.put(',');
        m_inRow = true;
    }

    std::ostream& m_out;
    CsvCells m_cells;
    OutputBuffer m_buffer;
    bool m_inRow = false;
};

} // namespace trivane::interchange
