#include "interchange/SheetReader.h"

#include "interchange/PlayerSheet.h"
#include "interchange/SheetText.h"
#include "league/FileIO.h"
#include "league/SystemFile.h"
#include "logic/Latin1.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <deque>
#include <limits>

namespace trivane::interchange {

namespace {

constexpr std::size_t kPlayerIds = std::size_t{std::numeric_limits<std::uint16_t>::max()} + 1 - kFirstPlayerId;
constexpr std::string_view kReplacement = "\xEF\xBF\xBD"; // U+FFFD, what the export writes for a control character

// A byte no text holds: tab, LF and CR are the only control characters a
// sheet has (the export writes every other as U+FFFD).
bool isBinary(unsigned char c) noexcept
{
    return c < 0x20 && c != '\t' && c != '\n' && c != '\r';
}

bool startsFormula(char c) noexcept
{
    return std::string_view("=+-@\t\r").find(c) != std::string_view::npos;
}

bool isExportControl(unsigned char c) noexcept
{
    return (c < 0x20 && c != '\t') || c == 0x7F;
}

std::string_view trimmed(std::string_view text) noexcept
{
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) noexcept
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// A whole number of at most nine digits (leading zeros allowed), else nothing.
std::optional<long> wholeNumber(std::string_view text) noexcept
{
    // A rating's one or two digits, as nearly every number cell holds.
    const auto digit = [](char c) { return static_cast<unsigned>(c - '0'); };
    if (text.size() == 1 && digit(text[0]) < 10) return static_cast<long>(digit(text[0]));
    if (text.size() == 2 && digit(text[0]) < 10 && digit(text[1]) < 10)
        return static_cast<long>(digit(text[0]) * 10 + digit(text[1]));
    if (!text.empty() && (text.front() == ' ' || text.back() == ' ')) text = trimmed(text);
    if (text.empty() || text.size() > 9) return std::nullopt;
    long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Whether a cell holds `value` as the export writes it: its digits (the
// guarded "'-5" or the plain "-5" for a negative one), blanks aside.
bool sameNumber(std::string_view cell, std::int64_t value) noexcept
{
    // Most cells hold the digits as written: compared as they stand.
    if (value >= 0 && value < 1000 && !cell.empty() && cell.size() <= 3) {
        const auto v = static_cast<unsigned>(value);
        const std::size_t digits = v >= 100 ? 3 : v >= 10 ? 2 : 1;
        if (cell.size() == digits) {
            unsigned read = 0;
            bool allDigits = true;
            for (const char c : cell) {
                const auto d = static_cast<unsigned>(c - '0');
                allDigits = allDigits && d < 10;
                read = read * 10 + d;
            }
            if (allDigits) return read == v;
        }
    }
    cell = trimmed(cell);
    if (cell.size() > 1 && cell[0] == '\'' && cell[1] == '-') cell.remove_prefix(1);
    const bool negative = !cell.empty() && cell[0] == '-';
    if (negative) cell.remove_prefix(1);
    const auto magnitude = wholeNumber(cell);
    return magnitude && (negative ? -*magnitude : *magnitude) == value && !(negative && *magnitude == 0);
}

// Whether `cell` (UTF-8) is the Latin-1 text `latin1` as written out, with
// each control character as it stands or as U+FFFD.
bool matchesText(std::string_view cell, std::string_view latin1) noexcept
{
    std::size_t at = 0;
    for (const char byte : latin1) {
        const auto c = static_cast<unsigned char>(byte);
        if (c >= 0x80) {
            if (cell.size() - at < 2 || cell[at] != static_cast<char>(0xC0 | (c >> 6)) ||
                cell[at + 1] != static_cast<char>(0x80 | (c & 0x3F)))
                return false;
            at += 2;
        } else if (at < cell.size() && cell[at] == byte) {
            ++at;
        } else if (isExportControl(c) && cell.substr(at, kReplacement.size()) == kReplacement) {
            at += kReplacement.size();
        } else {
            return false;
        }
    }
    return at == cell.size();
}

// The same, also with the export's formula guard before it: a spreadsheet
// drops the ' when it reads the cell, a text editor keeps it.
bool sameText(std::string_view cell, std::string_view latin1) noexcept
{
    if (!latin1.empty() && startsFormula(latin1.front()) && !cell.empty() && cell.front() == '\'' &&
        matchesText(cell.substr(1), latin1))
        return true;
    return matchesText(cell, latin1);
}

// The cells of one record (line) of the text, as views into it; a quoted
// cell with a doubled quote inside is unquoted into a string of its own.
// Both are reused from record to record, so reading a large sheet
// allocates little.
struct Record {
    std::vector<std::string_view> cells;
    std::size_t count = 0;
    std::size_t line = 0; // where it starts, from 1
    std::deque<std::string> unquoted; // a deque: a string's place stays while more are added
    std::size_t unquotedCount = 0;

    void add(std::string_view cell)
    {
        if (count == cells.size()) cells.emplace_back();
        cells[count++] = cell;
    }
    std::string& scratch()
    {
        if (unquotedCount == unquoted.size()) unquoted.emplace_back();
        std::string& text = unquoted[unquotedCount++];
        text.clear();
        return text;
    }
    bool blank() const
    {
        return std::all_of(cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(count),
                           [](std::string_view c) { return c.empty(); });
    }
};

// Splits the text into records. Invariant: m_pos is at the start of a
// record (or the end), and m_line is that record's line.
class Records {
public:
    Records(std::string_view text, char separator) : m_text(text), m_separator(separator)
    {
        for (const char c : {separator, '\r', '\n'}) m_ends[static_cast<unsigned char>(c)] = true;
    }

    // The text from the next record's start on, and that record's line.
    std::string_view ahead() const noexcept { return m_text.substr(m_pos); }
    std::size_t line() const noexcept { return m_line; }
    // Passes the next record unread: its `size` bytes end with its line's
    // end, and hold no other.
    void pass(std::size_t size) noexcept
    {
        m_pos += size;
        ++m_line;
    }

    bool next(Record& record)
    {
        if (m_pos >= m_text.size()) return false;
        record.count = 0;
        record.unquotedCount = 0;
        record.line = m_line;
        while (true) {
            if (m_pos < m_text.size() && m_text[m_pos] == '"')
                record.add(readQuoted(record));
            else
                record.add(readPlain());
            if (m_pos >= m_text.size()) return true;
            const char c = m_text[m_pos++];
            if (c == m_separator) continue;
            // CRLF, LF or a lone CR ends the record.
            if (c == '\r' && m_pos < m_text.size() && m_text[m_pos] == '\n') ++m_pos;
            ++m_line;
            return true;
        }
    }

private:
    std::string_view readPlain()
    {
        const std::size_t start = m_pos;
        const char* const text = m_text.data();
        const std::size_t size = m_text.size();
        std::size_t pos = m_pos;
        while (pos < size && !m_ends[static_cast<unsigned char>(text[pos])]) ++pos;
        m_pos = pos;
        return m_text.substr(start, pos - start);
    }

    std::string_view readQuoted(Record& record)
    {
        const std::size_t column = record.count + 1;
        const std::size_t start = ++m_pos; // past the opening quote
        std::string* doubled = nullptr;   // once a doubled quote was met: the cell so far
        std::size_t end = 0;
        while (true) {
            if (m_pos >= m_text.size())
                throw SheetError(record.line, column, {}, "a quoted cell is not closed before the end of the file");
            const char c = m_text[m_pos++];
            if (c == '"') {
                if (m_pos < m_text.size() && m_text[m_pos] == '"') {
                    if (doubled == nullptr) {
                        doubled = &record.scratch();
                        doubled->assign(m_text.substr(start, m_pos - start)); // with one of the two quotes
                    } else {
                        doubled->push_back('"');
                    }
                    ++m_pos;
                    continue;
                }
                end = m_pos - 1;
                break;
            }
            if (c == '\n' || (c == '\r' && (m_pos >= m_text.size() || m_text[m_pos] != '\n'))) ++m_line;
            if (doubled != nullptr) doubled->push_back(c);
        }
        if (m_pos < m_text.size()) {
            const char next = m_text[m_pos];
            if (next != m_separator && next != '\r' && next != '\n')
                throw SheetError(record.line, column, {}, "text after the closing quote of a cell");
        }
        if (doubled != nullptr) return *doubled;
        return m_text.substr(start, end - start);
    }

    std::string_view m_text;
    char m_separator;
    std::array<bool, 256> m_ends{}; // the bytes that end a plain cell
    std::size_t m_pos = 0;
    std::size_t m_line = 1;
};

// A byte of a message's text as \xNN.
std::string escapedByte(char byte)
{
    constexpr std::string_view kHex = "0123456789ABCDEF";
    const auto c = static_cast<unsigned char>(byte);
    return std::string("\\x") + kHex[c >> 4] + kHex[c & 0xF];
}

// A cell's text for a message, in quotes, its first 40 characters: each byte
// of a control character (C0, DEL, C1) or of what is not UTF-8 written as
// \xNN, so that none is lost from the message or acts in a terminal.
std::string quotedText(std::string_view text)
{
    constexpr std::size_t kShown = 40;
    std::string shown = "\"";
    std::size_t at = 0;
    for (std::size_t characters = 0; at < text.size() && characters < kShown; ++characters) {
        const std::size_t length = utf8SequenceLength(text.substr(at));
        const auto c = static_cast<unsigned char>(text[at]);
        const bool control = length == 0 || (length == 1 && (c < 0x20 || c == 0x7F)) ||
                             (length == 2 && c == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0);
        const std::size_t bytes = std::max<std::size_t>(length, 1);
        if (control) {
            for (std::size_t k = 0; k < bytes; ++k) shown += escapedByte(text[at + k]);
        } else {
            shown.append(text.substr(at, bytes));
        }
        at += bytes;
    }
    shown += at < text.size() ? "...\"" : "\"";
    return shown;
}

std::optional<std::size_t> columnNamed(std::string_view name)
{
    const auto columns = playerSheetColumns();
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (equalsIgnoringCase(name, columns[i].name)) return i;
    return std::nullopt;
}

// The header decides: the first `,` or `;` in its line, `,` when it has neither.
char separatorOf(std::string_view text)
{
    for (const char c : text) {
        if (c == ',' || c == ';') return c;
        if (c == '\n' || c == '\r') break;
    }
    return ',';
}

// Where a byte of the file lies: the line its record starts on, and its cell.
struct BytePlace {
    std::size_t line = 1;
    std::size_t cell = 1;
};

// The place of the byte at `offset` of the file, which is no quote,
// separator or line end. The file is split as Records splits its text: the
// bytes that split it are ASCII, the same in the file as in the text it is
// decoded to, so the file's own bytes give the places of the text's cells.
BytePlace placeOf(std::string_view raw, char separator, std::size_t offset) noexcept
{
    BytePlace place;
    std::size_t line = 1; // the line of byte i
    bool quoted = false;
    bool cellStart = true;
    for (std::size_t i = 0; i < offset; ++i) {
        const char c = raw[i];
        const bool crlf = c == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n';
        if (quoted) {
            if (c == '"') {
                if (i + 1 < raw.size() && raw[i + 1] == '"')
                    ++i; // a doubled quote inside
                else
                    quoted = false;
            } else if (c == '\n' || (c == '\r' && !crlf)) {
                ++line;
            }
            continue;
        }
        if (c == '"' && cellStart) {
            quoted = true;
            cellStart = false;
            continue;
        }
        cellStart = c == separator || c == '\r' || c == '\n';
        if (c == separator) {
            ++place.cell;
        } else if (c == '\r' || c == '\n') {
            if (crlf) ++i;
            place.line = ++line;
            place.cell = 1;
        }
    }
    return place;
}

// The column the header names at `place`, when the place is below the
// header and the header's cell there names one; else none.
std::string headerNameAt(std::string_view text, char separator, const BytePlace& place)
{
    try {
        Records records(text, separator);
        Record record;
        bool found = false;
        while ((found = records.next(record)) && record.blank()) {}
        if (!found || record.line >= place.line || place.cell > record.count) return {};
        const auto column = columnNamed(trimmed(record.cells[place.cell - 1]));
        return column ? playerSheetColumns()[*column].name : std::string();
    } catch (const SheetError&) {
        return {}; // a header that does not split has no names to give
    }
}

// The refusal of the byte at `offset` of the file, for `why`, at its line
// and cell.
SheetError byteRefused(std::string_view raw, std::size_t offset, const std::string& why)
{
    const std::size_t mark = raw.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    const std::string_view text = raw.substr(mark);
    const char separator = separatorOf(text);
    const BytePlace place = placeOf(text, separator, offset - mark);
    return SheetError(place.line, place.cell, headerNameAt(text, separator, place), why);
}

// The bytes Windows-1252 leaves undefined: characters of no code page.
constexpr std::string_view kUndefinedIn1252 = "\x81\x8D\x8F\x90\x9D";

// The text as UTF-8: refused when it is not text at all.
std::string_view decodedText(std::string_view raw, std::string& converted)
{
    if (raw.starts_with("\xFF\xFE") || raw.starts_with("\xFE\xFF"))
        throw SheetError(0, 0, {}, "the file is UTF-16 text; save the sheet as CSV (UTF-8 or the Windows code page)");
    // One pass for both questions: is every byte text, and is the text
    // UTF-8 (a byte-order mark is a UTF-8 sequence like any other).
    std::size_t notUtf8 = raw.size(); // the first byte that is not UTF-8
    for (std::size_t i = 0; i < raw.size();) {
        // Eight bytes at a time while each is printable ASCII, as most of a
        // sheet is (SWAR: a byte below 0x20 sets its high bit in x - 0x20..,
        // a byte from 0x80 has it set in x). A borrow only runs towards later
        // bytes, so in little-endian order the lowest bit set is a byte that
        // is not plain ASCII: the ones before it are passed at once.
        if (raw.size() - i >= 8) {
            std::uint64_t x = 0;
            std::memcpy(&x, raw.data() + i, 8);
            const std::uint64_t notPlain = ((x - 0x2020202020202020ULL) | x) & 0x8080808080808080ULL;
            if (notPlain == 0) {
                i += 8;
                continue;
            }
            if constexpr (std::endian::native == std::endian::little)
                i += static_cast<std::size_t>(std::countr_zero(notPlain) / 8);
        }
        const auto c = static_cast<unsigned char>(raw[i]);
        if (isBinary(c))
            throw byteRefused(raw, i, "a control character (" + escapedByte(raw[i]) + "): the file is not a text file");
        if (c < 0x80 || notUtf8 != raw.size()) {
            ++i;
            continue;
        }
        // A sequence's later bytes are from 0x80, none of them a control character.
        const std::size_t length = utf8SequenceLength(raw.substr(i));
        if (length == 0) notUtf8 = i;
        i += length != 0 ? length : 1;
    }
    const bool utf8 = notUtf8 == raw.size();
    if (raw.starts_with("\xEF\xBB\xBF")) {
        if (!utf8)
            throw byteRefused(raw, notUtf8,
                              "the byte " + escapedByte(raw[notUtf8]) +
                                  " is not UTF-8, but the file starts with the UTF-8 byte-order mark");
        return raw.substr(3);
    }
    if (utf8) return raw;
    // Not UTF-8, so Windows-1252, where these bytes are no characters.
    if (const std::size_t undefined = raw.find_first_of(kUndefinedIn1252); undefined != std::string_view::npos)
        throw byteRefused(raw, undefined,
                          "the byte " + escapedByte(raw[undefined]) +
                              " is a character neither in UTF-8 nor in Windows-1252; save the sheet as CSV in UTF-8");
    converted = windows1252ToUtf8(raw);
    return converted;
}

// The id at the start of a record as the export writes it: up to five
// digits, no blank, then the separator. Nothing for any other first cell.
std::optional<std::uint16_t> leadingId(std::string_view ahead, char separator) noexcept
{
    unsigned value = 0;
    for (std::size_t i = 0; i < ahead.size() && i <= 5; ++i) {
        const char c = ahead[i];
        if (c == separator) {
            if (i == 0 || value < kFirstPlayerId || value > std::numeric_limits<std::uint16_t>::max()) break;
            return static_cast<std::uint16_t>(value);
        }
        const auto digit = static_cast<unsigned>(c - '0');
        if (digit > 9) break;
        value = value * 10 + digit;
    }
    return std::nullopt;
}

// The league as a lookup gives it: every row is read cell by cell.
struct LookupPlayers {
    const PlayerLookup& lookup;
    const SheetTeams& teams;

    std::optional<TPlayerDB> entry(std::uint16_t id) const { return lookup(id); }
    std::string_view wholeRow(std::uint16_t, std::span<char, kPlayerSheetRowRoom>) const { return {}; }
};

// The league's database: besides the entries, the row the export writes of
// each, to pass a row that is that row unread.
struct DatabasePlayers {
    const PlayerDatabase& players;
    const SheetTeams& teams;

    std::optional<TPlayerDB> entry(std::uint16_t id) const
    {
        const std::size_t index = static_cast<std::size_t>(id) - kFirstPlayerId;
        if (id < kFirstPlayerId || index >= players.size()) return std::nullopt;
        return players[index];
    }

    // The export's row of `id` (guarded, as players --format csv writes it)
    // in `room`; empty for an id that is no player, and for a player whose
    // row the reader would refuse (a rating above 99 in the file).
    std::string_view wholeRow(std::uint16_t id, std::span<char, kPlayerSheetRowRoom> room) const
    {
        const std::size_t index = static_cast<std::size_t>(id) - kFirstPlayerId;
        if (id < kFirstPlayerId || index >= players.size()) return {};
        const EntryFields entry = players.fields(index);
        for (const RatingSet* set : {&entry.Player.Actual, &entry.Player.Potential})
            for (const std::uint8_t value : set->values)
                if (value > 99) return {};
        const char* const end = playerSheetRowAt(room.data(), entry, teams, CsvCells::Guarded);
        return {room.data(), static_cast<std::size_t>(end - room.data())};
    }
};

// The header row: the players' sheet column of each of its cells, and where the id is.
struct SheetHeader {
    std::size_t width = 0;             // the cells of a row; blank cells at the header's end are not counted
    std::vector<std::size_t> columnOf; // the sheet column of each cell
    std::size_t idCell = 0;
    std::uint16_t potentials = 0; // bit i: the sheet has the potential of rating index i
    bool exportColumns = false;   // the export's own columns in its order, with its separator
};

// Reads the header: the first line that is not blank.
SheetHeader readHeader(Records& records, Record& record, char separator)
{
    bool found = false;
    while ((found = records.next(record)) && record.blank()) {}
    if (!found) throw SheetError(0, 0, {}, "the file holds no header row (it is empty)");
    SheetHeader header;
    std::size_t& width = header.width;
    width = record.count;
    while (width > 0 && trimmed(record.cells[width - 1]).empty()) --width;
    const auto columns = playerSheetColumns();
    std::vector<std::size_t>& columnOf = header.columnOf;
    columnOf.resize(width);
    std::vector<std::size_t> cellOf(columns.size(), width); // and back; width: not in the sheet
    for (std::size_t c = 0; c < width; ++c) {
        const std::string_view name = trimmed(record.cells[c]);
        const auto column = columnNamed(name);
        if (!column)
            throw SheetError(record.line, c + 1, {},
                             name.empty() ? std::string("the header cell is blank")
                                          : quotedText(name) + " is not a column of the players' sheet");
        if (cellOf[*column] != width)
            throw SheetError(record.line, c + 1, columns[*column].name,
                             "the column is named twice (first in column " + std::to_string(cellOf[*column] + 1) + ")");
        columnOf[c] = *column;
        cellOf[*column] = c;
        if (columns[*column].field == SheetField::Potential)
            header.potentials = static_cast<std::uint16_t>(header.potentials | 1U << columns[*column].ratingIndex);
    }
    header.idCell = cellOf[0];
    if (header.idCell == width) throw SheetError(record.line, 0, {}, "the header has no id column");
    // Rows can match the export's byte for byte only under its own header.
    bool exportColumns = separator == ',' && width == columns.size();
    for (std::size_t c = 0; c < width && exportColumns; ++c) exportColumns = columnOf[c] == c;
    header.exportColumns = exportColumns;
    return header;
}

// What a row that gives `entry` the ratings `actual` and `potential`
// changes, added to `result`: nothing when they are the player's. The
// sheet has the potentials of the rating indexes set in `given`: each of
// them below its actual is raised, and reported as the row asked for it.
void addChanges(const TPlayerDB& entry, const RatingSet& actual, const RatingSet& potential, std::uint16_t given,
                SheetImport& result)
{
    // A row whose ratings are the player's changes nothing, even for a
    // player whose file holds a potential below its actual.
    if (actual == entry.Player.Actual && potential == entry.Player.Potential) return;
    TPlayer changed = entry.Player;
    changed.Actual = actual;
    changed.Potential = potential;
    raisePotentials(changed); // as a save writes it
    for (int i = 1; i <= kRatingCount; ++i)
        if (((given >> i) & 1U) != 0 && changed.Potential[i] != potential[i])
            result.raised.push_back({changed.Id, i, potential[i], changed.Potential[i]});
    const std::size_t before = result.changes.size();
    for (const bool inPotential : {false, true}) {
        const RatingSet& was = inPotential ? entry.Player.Potential : entry.Player.Actual;
        const RatingSet& now = inPotential ? changed.Potential : changed.Actual;
        for (int i = 1; i <= kRatingCount; ++i)
            if (was[i] != now[i]) result.changes.push_back({changed.Id, i, inPotential, was[i], now[i]});
    }
    if (result.changes.size() != before) result.players.push_back(std::move(changed));
}

// Reads one row that is not blank, cell by cell, into `result`. Invariant:
// seenOn[id - 100] is the line of the row that had the id, or 0.
template <class Players>
void readRow(const Record& record, const SheetHeader& header, const Players& players, const SheetOptions& options,
             std::vector<std::size_t>& seenOn, SheetImport& result)
{
    const std::size_t width = header.width;
    const std::size_t idCell = header.idCell;
    std::size_t count = record.count;
    while (count > width && record.cells[count - 1].empty()) --count;
    if (count != width)
        throw SheetError(record.line, 0, {},
                         std::to_string(count) + " cells where the header has " + std::to_string(width));

    const std::string_view idText = record.cells[idCell];
    const auto id = wholeNumber(idText);
    const auto entry = id && *id >= kFirstPlayerId && *id <= std::numeric_limits<std::uint16_t>::max()
                           ? players.entry(static_cast<std::uint16_t>(*id))
                           : std::nullopt;
    if (!entry)
        throw SheetError(record.line, idCell + 1, "id", quotedText(idText) + " is not the id of a player of the league");
    std::size_t& seen = seenOn[static_cast<std::size_t>(*id) - kFirstPlayerId];
    if (seen != 0)
        throw SheetError(record.line, idCell + 1, "id",
                         "the player " + std::to_string(*id) + " is also on line " + std::to_string(seen));
    seen = record.line;

    const auto columns = playerSheetColumns();
    RatingSet actual = entry->Player.Actual;
    RatingSet potential = entry->Player.Potential;
    for (std::size_t c = 0; c < width; ++c) {
        const SheetColumn& column = columns[header.columnOf[c]];
        const std::string_view cell = record.cells[c];
        if (column.field == SheetField::Id) continue;
        if (column.isRating()) {
            const auto value = wholeNumber(cell);
            if (!value || *value > 99)
                throw SheetError(record.line, c + 1, column.name,
                                 quotedText(cell) + " is not a rating (a whole number 0..99)");
            RatingSet& set = column.field == SheetField::Actual ? actual : potential;
            set[column.ratingIndex] = static_cast<std::uint8_t>(*value);
            continue;
        }
        const bool same = column.isText() ? sameText(cell, sheetText(column, *entry, players.teams))
                                          : sameNumber(cell, sheetNumber(column, *entry));
        if (same) continue;
        if (column.field == SheetField::Name && !options.ignoreNames)
            throw SheetError(record.line, c + 1, column.name,
                             quotedText(cell) + " is not the name of the player " + std::to_string(*id) + " (" +
                                 quotedText(logic::latin1ToUtf8(entry->Player.Name)) +
                                 "); the sheet may be of another league");
        result.ignored.push_back({record.line, column.name});
    }
    addChanges(*entry, actual, potential, header.potentials, result);
}

// Invariant of the rows passed whole: each is a row the cell-by-cell read
// would take without a change, an ignored cell or a fault, so passing it
// leaves the result as that read makes it; only its id is marked seen.
template <class Players>
SheetImport readSheet(std::span<const std::uint8_t> bytes, const Players& players, const SheetOptions& options)
{
    std::string converted;
    const std::string_view text =
        decodedText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), converted);
    const char separator = separatorOf(text);
    Records records(text, separator);
    Record record;
    const SheetHeader header = readHeader(records, record, separator);

    SheetImport result;
    // Invariant: seenOn[id - 100] is the line of the row that had the id, or 0.
    std::vector<std::size_t> seenOn(kPlayerIds, 0);
    std::array<char, kPlayerSheetRowRoom> exported;
    while (true) {
        if (header.exportColumns) {
            const std::string_view ahead = records.ahead();
            if (const auto id = leadingId(ahead, separator)) {
                const std::string_view row = players.wholeRow(*id, exported);
                std::size_t& seen = seenOn[static_cast<std::size_t>(*id) - kFirstPlayerId];
                // A repeated id is left to the read below, which refuses it.
                if (!row.empty() && seen == 0 && ahead.starts_with(row)) {
                    seen = records.line();
                    records.pass(row.size());
                    continue;
                }
            }
        }
        if (!records.next(record)) break;
        if (record.blank()) continue;
        readRow(record, header, players, options, seenOn, result);
    }
    return result;
}

} // namespace

SheetImport readPlayerSheet(std::span<const std::uint8_t> bytes, const PlayerLookup& players,
                            const SheetTeams& teams, const SheetOptions& options)
{
    return readSheet(bytes, LookupPlayers{players, teams}, options);
}

SheetImport readPlayerSheet(std::span<const std::uint8_t> bytes, const PlayerDatabase& players,
                            const SheetTeams& teams, const SheetOptions& options)
{
    return readSheet(bytes, DatabasePlayers{players, teams}, options);
}

std::size_t maxSheetBytes()
{
    return widestPlayerSheet(kPlayerIds);
}

std::optional<ByteBuffer> readSheetFile(const std::filesystem::path& path, std::error_code& ec)
{
    SystemFile file = SystemFile::open(path, SystemFile::Access::Read, ec);
    if (!file.isOpen()) return std::nullopt;
    const auto size = file.size(ec);
    if (!size) return std::nullopt;
    const std::size_t bound = maxSheetBytes();
    const auto tooLarge = [&] {
        return SheetError(0, 0, {},
                          "the file is larger than any players' sheet can be (" + std::to_string(bound) +
                              " bytes at most); nothing was read");
    };
    if (*size > bound) throw tooLarge();
    auto snapshot = readBounded(file, bound, ec);
    if (!snapshot) return std::nullopt;
    if (snapshot->cut) throw tooLarge(); // it grew meanwhile
    return std::move(snapshot->bytes);
}

} // namespace trivane::interchange
