#include "logic/ColumnKeys.h"

#include "logic/CellParse.h"
#include "logic/StableSort.h"
#include "logic/TextCollation.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace trivane::logic {

namespace {

std::uint32_t offset32(std::size_t n)
{
    if (n > 0xFFFFFFFFu)
        throw std::length_error("sort keys exceed 4 GiB");
    return static_cast<std::uint32_t>(n);
}

// A counting sort pays for its buckets; it wins while they are no more
// than a few per cell (every rating, number, sum and order column).
constexpr std::uint64_t kBucketsPerCell = 4;
constexpr std::uint64_t kMinBuckets = 4096;

// Only a text that starts (after blanks) with a digit or a sign can read as
// a date, a time or a number.
bool startsAsText(std::string_view text)
{
    const char first = text.empty() ? '\0' : text.front();
    return !((first >= '0' && first <= '9') || first == '-' || first == '+' || first == ' ' || first == '\t');
}

} // namespace

bool ColumnKeys::readsAsText(std::string_view text)
{
    return startsAsText(text) || (!parseDateTime(text) && !parseNumber(text));
}

class ColumnKeys::CellTexts {
public:
    explicit CellTexts(std::span<const ListCell> cells) : m_cells(cells) {}

    std::size_t size() const { return m_cells.size(); }
    std::string_view operator()(std::size_t i)
    {
        if (!m_cells[i].isNumber())
            return m_cells[i].textValue();
        if (m_numberTexts.empty())
            m_numberTexts.resize(m_cells.size());
        if (m_numberTexts[i].empty())
            m_numberTexts[i] = m_cells[i].toText();
        return m_numberTexts[i];
    }

private:
    std::span<const ListCell> m_cells;
    std::vector<std::string> m_numberTexts; // the decimal text of number cells, made when needed
};

void ColumnKeys::build(std::span<const ListCell> cells)
{
    m_size = cells.size();
    m_values.clear();
    m_keys.clear();
    m_bytes.clear();
    m_distinct.clear();
    m_integers = std::all_of(cells.begin(), cells.end(), [](const ListCell& c) { return c.isNumber(); });
    m_oneReading = true;
    if (m_integers) {
        m_values.reserve(cells.size());
        for (const ListCell& cell : cells)
            m_values.push_back(cell.numberValue());
        return;
    }

    const bool anyLong = readCells(cells);
    for (const Key& key : m_keys)
        m_oneReading = m_oneReading && key.reading == m_keys.front().reading;
    CellTexts texts(cells);
    // Numbers a double cannot tell apart compare by their exact encodings.
    if (anyLong)
        addExactEncodings(texts);
    // Cells compare as text where both are text or their readings differ; a
    // column of numbers alone (or moments alone) needs no collation keys.
    if (m_oneReading && m_keys.front().reading != Reading::Text)
        return;
    addCollationKeys(texts);
}

bool ColumnKeys::readCells(std::span<const ListCell> cells)
{
    // Read every cell as its text would be read.
    m_keys.resize(cells.size());
    bool anyLong = false;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        Key& key = m_keys[i];
        if (cells[i].isNumber()) {
            key.reading = Reading::Number;
            key.number = static_cast<double>(cells[i].numberValue());
            key.shortForm = true; // at most 10 digits
            continue;
        }
        const std::string_view text = cells[i].textValue();
        if (startsAsText(text))
            continue;
        if (const auto when = parseDateTime(text)) {
            key.reading = Reading::DateTime;
            key.seconds = *when;
        } else if (const auto number = parseNumber(text)) {
            key.reading = Reading::Number;
            key.number = number->approx;
            key.shortForm = number->shortForm;
            anyLong = anyLong || !number->shortForm;
        }
    }
    return anyLong;
}

void ColumnKeys::addExactEncodings(CellTexts& texts)
{
    for (std::size_t i = 0; i < texts.size(); ++i) {
        Key& key = m_keys[i];
        if (key.reading != Reading::Number)
            continue;
        const std::size_t before = m_bytes.size();
        parseNumber(texts(i), &m_bytes);
        key.exactOffset = offset32(before);
        key.exactLength = offset32(m_bytes.size() - before);
    }
}

void ColumnKeys::addCollationKeys(CellTexts& texts)
{
    // One key per distinct text: lists repeat names, and equal texts then
    // share a key, which compares equal without reading it. The distinct
    // texts are found through an open-addressed table of their first cells,
    // kept at most half full: no allocation per text.
    constexpr std::uint32_t kFree = 0xFFFFFFFFu;
    std::size_t slots = 16;
    while (slots < 2 * texts.size())
        slots <<= 1;
    std::vector<std::uint32_t> table(slots, kFree);
    std::vector<std::uint32_t> firstCell; // of each distinct text
    const std::hash<std::string_view> hash;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        Key& key = m_keys[i];
        const std::string_view text = texts(i);
        std::size_t slot = hash(text) & (slots - 1);
        while (table[slot] != kFree && texts(firstCell[table[slot]]) != text)
            slot = (slot + 1) & (slots - 1);
        if (table[slot] == kFree) {
            table[slot] = static_cast<std::uint32_t>(m_distinct.size());
            firstCell.push_back(static_cast<std::uint32_t>(i));
            const std::size_t before = m_bytes.size();
            appendCollationKey(text, m_bytes);
            Key distinct;
            distinct.keyOffset = offset32(before);
            distinct.keyLength = offset32(m_bytes.size() - before);
            distinct.prefix = bigEndian(distinct.keyOffset, distinct.keyLength);
            m_distinct.push_back(distinct);
        }
        key.distinct = table[slot];
        const Key& shared = m_distinct[key.distinct];
        key.keyOffset = shared.keyOffset;
        key.keyLength = shared.keyLength;
        key.prefix = shared.prefix;
    }
}

std::uint64_t ColumnKeys::bigEndian(std::uint32_t offset, std::uint32_t length) const
{
    unsigned char lead[8] = {};
    std::memcpy(lead, m_bytes.data() + offset, std::min<std::size_t>(length, 8));
    std::uint64_t value = 0;
    for (const unsigned char byte : lead)
        value = (value << 8) | byte;
    return value;
}

int ColumnKeys::compareKeyBytes(std::uint32_t aOffset, std::uint32_t aLength, std::uint32_t bOffset,
                                std::uint32_t bLength) const
{
    const std::string_view all(m_bytes);
    return compareKeys(all.substr(aOffset, aLength), all.substr(bOffset, bLength));
}

int ColumnKeys::compare(std::size_t a, std::size_t b) const
{
    if (m_integers)
        return m_values[a] < m_values[b] ? -1 : (m_values[a] > m_values[b] ? 1 : 0);
    const Key& x = m_keys[a];
    const Key& y = m_keys[b];
    if (x.reading == y.reading && x.reading == Reading::DateTime)
        return x.seconds < y.seconds ? -1 : (x.seconds > y.seconds ? 1 : 0);
    if (x.reading == y.reading && x.reading == Reading::Number) {
        // Rounding to double keeps order, so differing doubles decide.
        if (x.number != y.number)
            return x.number < y.number ? -1 : 1;
        if (x.shortForm && y.shortForm)
            return 0;
        return compareKeyBytes(x.exactOffset, x.exactLength, y.exactOffset, y.exactLength);
    }
    if (x.distinct == y.distinct)
        return 0; // the same text
    // Zero padding keeps the prefixes ordered like the keys wherever they differ.
    if (x.prefix != y.prefix)
        return x.prefix < y.prefix ? -1 : 1;
    return compareKeyBytes(x.keyOffset, x.keyLength, y.keyOffset, y.keyLength);
}

void ColumnKeys::orderValues(std::span<const std::uint32_t> values, bool descending, std::vector<std::uint32_t>& order)
{
    const std::size_t n = values.size();
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    const std::uint64_t range = std::uint64_t{*high} - *low + 1;
    if (range <= std::max<std::uint64_t>(kMinBuckets, kBucketsPerCell * n)) {
        // Counting sort: positions go into their value's bucket in order, so ties keep it.
        std::vector<std::uint32_t> start(static_cast<std::size_t>(range) + 1, 0);
        const auto bucket = [&, lowest = *low](std::uint32_t value) {
            const std::size_t b = value - lowest;
            return descending ? static_cast<std::size_t>(range) - 1 - b : b;
        };
        for (const std::uint32_t value : values)
            ++start[bucket(value) + 1];
        for (std::size_t b = 1; b < start.size(); ++b)
            start[b] += start[b - 1];
        for (std::size_t i = 0; i < n; ++i)
            order[start[bucket(values[i])]++] = static_cast<std::uint32_t>(i);
        return;
    }
    for (std::size_t i = 0; i < n; ++i)
        order[i] = static_cast<std::uint32_t>(i);
    const auto before = [&](std::uint32_t a, std::uint32_t b) {
        return descending ? values[a] > values[b] : values[a] < values[b];
    };
    std::stable_sort(order.begin(), order.end(), before);
}

void ColumnKeys::orderTexts(bool descending, std::vector<std::uint32_t>& order) const
{
    // The distinct texts in collation order give each cell a rank; the cells
    // are then ordered by their ranks like a column of numbers. Distinct
    // texts never collate equal, so any sort orders them alike.
    std::vector<std::uint32_t> byKey(m_distinct.size());
    for (std::size_t d = 0; d < byKey.size(); ++d)
        byKey[d] = static_cast<std::uint32_t>(d);
    std::sort(byKey.begin(), byKey.end(), [this](std::uint32_t a, std::uint32_t b) {
        const Key& x = m_distinct[a];
        const Key& y = m_distinct[b];
        if (x.prefix != y.prefix)
            return x.prefix < y.prefix;
        return compareKeyBytes(x.keyOffset, x.keyLength, y.keyOffset, y.keyLength) < 0;
    });
    std::vector<std::uint32_t> rank(m_distinct.size());
    for (std::size_t r = 0; r < byKey.size(); ++r)
        rank[byKey[r]] = static_cast<std::uint32_t>(r);
    std::vector<std::uint32_t> ranks(m_size);
    for (std::size_t i = 0; i < m_size; ++i)
        ranks[i] = rank[m_keys[i].distinct];
    orderValues(ranks, descending, order);
}

void ColumnKeys::stableOrder(bool descending, std::vector<std::uint32_t>& order) const
{
    order.resize(m_size);
    if (m_size == 0)
        return;
    if (m_integers) {
        orderValues(m_values, descending, order);
        return;
    }
    if (m_oneReading && m_keys.front().reading == Reading::Text) {
        orderTexts(descending, order);
        return;
    }
    for (std::size_t i = 0; i < m_size; ++i)
        order[i] = static_cast<std::uint32_t>(i);
    const auto ascending = [this](std::uint32_t a, std::uint32_t b) { return compare(a, b) < 0; };
    const auto reversed = [this](std::uint32_t a, std::uint32_t b) { return compare(a, b) > 0; };
    if (m_oneReading) {
        if (descending)
            std::stable_sort(order.begin(), order.end(), reversed);
        else
            std::stable_sort(order.begin(), order.end(), ascending);
        return;
    }
    // Readings differ within the column: a sort that stays sound for this comparison.
    if (descending)
        stableSort(order, reversed);
    else
        stableSort(order, ascending);
}

} // namespace trivane::logic
