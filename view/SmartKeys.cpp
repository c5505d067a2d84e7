#include "view/SmartKeys.h"

#include "view/CellParse.h"
#include "view/Prefetch.h"
#include "view/TextCollation.h"

#include "view/StableSort.h"

#include <array>
#include <bit>
#include <cstring>
#include <stdexcept>

namespace trivane::view {

namespace {

constexpr std::size_t kPrefetchAhead = 8;

std::uint32_t offset32(std::size_t n)
{
    if (n > 0xFFFFFFFFu)
        throw std::length_error("sort keys exceed 4 GiB");
    return static_cast<std::uint32_t>(n);
}

} // namespace

void SmartKeys::build(std::span<const std::string_view> cells)
{
    begin(cells.size());
    for (const std::string_view cell : cells)
        add(cell);
    finish();
}

void SmartKeys::begin(std::size_t count)
{
    m_keys.clear();
    m_keys.reserve(count);
    m_texts.clear();
    m_texts.reserve(count);
    m_tails.clear();
    m_bytes.clear();
    m_anyText = m_anyDate = m_anyNumber = m_anyLongNumber = false;
    m_textLength = m_numberLength = 0;
}

void SmartKeys::add(std::string_view cell)
{
    m_texts.push_back(cell);
    Key& key = m_keys.emplace_back();
    m_textLength += cell.size();
    // Only a text that starts (after blanks) with a digit or a sign can read
    // as a date, a time or a number.
    const char first = cell.empty() ? '\0' : cell.front();
    const bool mayParse =
        (first >= '0' && first <= '9') || first == '-' || first == '+' || first == ' ' || first == '\t';
    if (!mayParse) {
        key.kind = CellKind::Text;
        m_anyText = true;
        return;
    }
    // The common cell of a number column: up to 15 plain digits, read here
    // at once (as parseNumber reads it: exactly, a short form).
    if (!cell.empty() && cell.size() <= 15) {
        std::uint64_t value = 0;
        bool digits = true;
        for (const char c : cell) {
            digits = digits && c >= '0' && c <= '9';
            value = value * 10 + static_cast<std::uint64_t>(static_cast<unsigned char>(c) - '0');
        }
        if (digits) {
            key.kind = CellKind::Number;
            key.number = static_cast<double>(value);
            key.shortForm = true;
            m_anyNumber = true;
            m_numberLength += cell.size();
            return;
        }
    }
    // Every date has a '-' and every time a ':' after its first byte.
    bool mayBeDateTime = false;
    for (std::size_t i = 1; i < cell.size(); ++i)
        mayBeDateTime = mayBeDateTime || cell[i] == ':' || cell[i] == '-';
    if (mayBeDateTime) {
        if (const auto when = parseDateTime(cell)) {
            key.kind = CellKind::DateTime;
            key.seconds = *when;
            m_anyDate = true;
            return;
        }
    }
    if (const auto number = parseNumber(cell)) {
        key.kind = CellKind::Number;
        key.number = number->approx;
        key.shortForm = number->shortForm;
        m_anyNumber = true;
        m_anyLongNumber = m_anyLongNumber || !number->shortForm;
        m_numberLength += cell.size();
        return;
    }
    key.kind = CellKind::Text;
    m_anyText = true;
}

void SmartKeys::finish()
{
    const std::size_t n = m_keys.size();

    // Exact encodings only matter where a long number may share its double
    // with another number; without long numbers no comparison reads them.
    if (m_anyLongNumber) {
        // At most 6 bytes more than the number's text.
        m_bytes.reserve(m_bytes.size() + m_numberLength + 6 * n);
        for (std::size_t i = 0; i < n; ++i) {
            Key& key = m_keys[i];
            if (key.kind != CellKind::Number)
                continue;
            const std::size_t before = m_bytes.size();
            parseNumber(m_texts[i], &m_bytes);
            key.exactOffset = offset32(before);
            key.exactLength = offset32(m_bytes.size() - before);
        }
    }

    // Cells are compared as text only when a pair differs in kind or is text;
    // a column of numbers alone (or dates alone) needs no collation keys.
    m_uniform = static_cast<int>(m_anyText) + static_cast<int>(m_anyDate) + static_cast<int>(m_anyNumber) <= 1;
    if (!m_anyText && !(m_anyDate && m_anyNumber))
        return;
    // A weight a byte (two for the few that expand to two letters) and a separator.
    m_bytes.reserve(m_bytes.size() + 2 * m_textLength + n);
    m_tails.assign(n, TextTail{});
    for (std::size_t i = 0; i < n; ++i) {
        // The texts lie scattered over the rows: ask for one a little ahead.
        if (i + kPrefetchAhead < n)
            prefetch(m_texts[i + kPrefetchAhead].data());
        const std::size_t before = m_bytes.size();
        const std::optional<std::uint64_t> mask = appendPrimaryKey(m_texts[i], m_bytes);
        TextTail& tail = m_tails[i];
        tail.offset = offset32(before);
        tail.length = offset32(m_bytes.size() - before);
        tail.prefix = bigEndianPrefix(tail.offset, tail.length);
        if (tail.length > 8)
            tail.lead2 = bigEndianPrefix(tail.offset + 8, tail.length - 8);
        if (tail.length > 16)
            tail.lead3 = bigEndianPrefix(tail.offset + 16, tail.length - 16);
        if (mask) {
            tail.plain = true;
            tail.caseMask = *mask;
        }
    }
}

namespace {

using LeadItem = SmartKeys::LeadItem;

// Stable LSD radix sort by `lead`, a byte at a time; bytes that every item
// shares cost no pass (a column of small numbers needs two). `scratch` is
// only working room.
void radixSortByLead(std::span<LeadItem> items, std::vector<LeadItem>& scratch)
{
    const std::size_t n = items.size();
    if (n < 2)
        return;
    std::uint64_t any = 0;
    std::uint64_t all = ~std::uint64_t{0};
    for (const LeadItem& item : items) {
        any |= item.lead;
        all &= item.lead;
    }
    const std::uint64_t varying = any ^ all;
    std::array<unsigned, 8> passes{};
    std::size_t passCount = 0;
    for (unsigned b = 0; b < 8; ++b)
        if (((varying >> (8 * b)) & 0xFFu) != 0)
            passes[passCount++] = b;
    if (passCount == 0)
        return;

    std::array<std::array<std::uint32_t, 256>, 8> counts{};
    for (const LeadItem& item : items)
        for (std::size_t p = 0; p < passCount; ++p)
            ++counts[p][(item.lead >> (8 * passes[p])) & 0xFFu];

    if (scratch.size() < n)
        scratch.resize(n);
    std::span<LeadItem> from = items;
    std::span<LeadItem> to(scratch.data(), n);
    for (std::size_t p = 0; p < passCount; ++p) {
        std::array<std::uint32_t, 256>& c = counts[p];
        const unsigned shift = 8 * passes[p];
        std::uint32_t sum = 0;
        for (std::uint32_t& slot : c) {
            const std::uint32_t here = slot;
            slot = sum;
            sum += here;
        }
        for (const LeadItem& item : from)
            to[c[(item.lead >> shift) & 0xFFu]++] = item;
        std::swap(from, to);
    }
    if (from.data() != items.data())
        std::copy(from.begin(), from.end(), items.begin());
}

// Calls visit(begin, end) for every run of two or more equal leads in items[begin, end).
template <typename Visit>
void forEachTie(std::span<const LeadItem> items, std::size_t begin, std::size_t end, Visit visit)
{
    while (begin < end) {
        std::size_t stop = begin + 1;
        while (stop < end && items[stop].lead == items[begin].lead)
            ++stop;
        if (stop - begin > 1)
            visit(begin, stop);
        begin = stop;
    }
}

} // namespace

std::vector<std::uint32_t> SmartKeys::stableOrder(bool descending) const
{
    std::vector<std::uint32_t> order;
    stableOrder(descending, order);
    return order;
}

void SmartKeys::stableOrder(bool descending, std::vector<std::uint32_t>& order) const
{
    const std::size_t n = m_keys.size();
    order.resize(n);

    if (!m_uniform) {
        // Kinds differ within the column, so no lead stands for a key: compare
        // every pair in full, with a sort that stays sound for this comparison.
        for (std::size_t i = 0; i < n; ++i)
            order[i] = static_cast<std::uint32_t>(i);
        if (descending)
            stableSort(order, [this](std::uint32_t a, std::uint32_t b) { return compare(a, b) > 0; });
        else
            stableSort(order, [this](std::uint32_t a, std::uint32_t b) { return compare(a, b) < 0; });
        return;
    }

    // One kind: a 64-bit lead per cell, ordered like the cells wherever two
    // leads differ. Radix-sort the leads (complemented for descending, which
    // reverses the order and keeps ties in place), then order each run of
    // equal leads further.
    std::vector<LeadItem>& items = m_items;
    items.resize(n);
    bool leadsDecide = true; // equal leads mean equal cells
    bool text = false;
    for (std::size_t i = 0; i < n; ++i) {
        const Key& key = m_keys[i];
        std::uint64_t lead = 0;
        switch (key.kind) {
        case CellKind::DateTime:
            lead = static_cast<std::uint64_t>(key.seconds) ^ (std::uint64_t{1} << 63);
            break;
        case CellKind::Number: {
            // IEEE order as unsigned order; parsing never yields -0.0 or NaN.
            const auto bits = std::bit_cast<std::uint64_t>(key.number);
            lead = (bits >> 63) != 0 ? ~bits : bits | (std::uint64_t{1} << 63);
            // Two short numbers on one double are equal; a long one may not be.
            leadsDecide = leadsDecide && key.shortForm;
            break;
        }
        case CellKind::Text:
            lead = m_tails[i].prefix;
            leadsDecide = false;
            text = true;
            break;
        }
        items[i] = LeadItem{descending ? ~lead : lead, static_cast<std::uint32_t>(i)};
    }
    radixSortByLead(items, m_scratch);

    if (!leadsDecide) {
        if (text)
            orderTextRuns(items, descending);
        else
            orderNumberRuns(items, descending);
    }

    for (std::size_t i = 0; i < n; ++i)
        order[i] = items[i].index;
}

int SmartKeys::compareTextTies(std::uint32_t a, const TextTail& x, std::uint32_t b, const TextTail& y) const
{
    // Cells whose primary keys share their first 8 bytes. Primary keys hold
    // no zero byte, so keys that share their zero-padded first 24 bytes and
    // are no longer are equal.
    if (x.lead2 != y.lead2)
        return x.lead2 < y.lead2 ? -1 : 1;
    if (x.lead3 != y.lead3)
        return x.lead3 < y.lead3 ? -1 : 1;
    if (x.length > 24 || y.length > 24) {
        const auto rest = [](const TextTail& t) { return t.length > 24 ? t.length - 24 : 0u; };
        const auto from = [](const TextTail& t) { return t.offset + (t.length > 24 ? 24u : t.length); };
        if (const int c = compareBytes(from(x), rest(x), from(y), rest(y)); c != 0)
            return c;
    }
    // Equal primary keys.
    if (x.plain && y.plain)
        return threeWay(x.caseMask, y.caseMask);
    return compareBeyondPrimary(m_texts[a], m_texts[b]);
}

void SmartKeys::orderTextRuns(std::vector<LeadItem>& items, bool descending) const
{
    // Items come sorted by the first 8 bytes of their primary keys. Each run
    // that shares them is ordered by the rest, from copies of the cells'
    // tails gathered next to each other.
    struct Tied {
        TextTail tail;
        std::uint32_t index;
    };
    std::vector<Tied> tied;
    const std::span<LeadItem> all(items);
    forEachTie(all, 0, all.size(), [&](std::size_t b, std::size_t e) {
        tied.clear();
        for (std::size_t i = b; i < e; ++i) {
            if (i + kPrefetchAhead < e)
                prefetch(&m_tails[all[i + kPrefetchAhead].index]);
            tied.push_back(Tied{m_tails[all[i].index], all[i].index});
        }
        const auto order = [this](const Tied& x, const Tied& y) { return compareTextTies(x.index, x.tail, y.index, y.tail); };
        if (descending)
            stableSort(tied, [&](const Tied& x, const Tied& y) { return order(x, y) > 0; });
        else
            stableSort(tied, [&](const Tied& x, const Tied& y) { return order(x, y) < 0; });
        for (std::size_t i = b; i < e; ++i)
            all[i].index = tied[i - b].index;
    });
}

void SmartKeys::orderNumberRuns(std::vector<LeadItem>& items, bool descending) const
{
    // Equal doubles: the exact encodings decide.
    const std::span<LeadItem> all(items);
    forEachTie(all, 0, all.size(), [&](std::size_t b, std::size_t e) {
        const std::span<LeadItem> run = all.subspan(b, e - b);
        if (descending)
            stableSort(run, [this](const LeadItem& x, const LeadItem& y) { return compare(x.index, y.index) > 0; });
        else
            stableSort(run, [this](const LeadItem& x, const LeadItem& y) { return compare(x.index, y.index) < 0; });
    });
}

std::uint64_t SmartKeys::bigEndianPrefix(std::uint32_t offset, std::uint32_t length) const
{
    unsigned char bytes[8] = {};
    std::memcpy(bytes, m_bytes.data() + offset, length < 8 ? length : 8);
    std::uint64_t prefix = 0;
    for (const unsigned char byte : bytes)
        prefix = (prefix << 8) | byte;
    return prefix;
}

int SmartKeys::compareBytes(std::uint32_t aOffset, std::uint32_t aLength, std::uint32_t bOffset,
                            std::uint32_t bLength) const
{
    const std::string_view all(m_bytes);
    return compareKeys(all.substr(aOffset, aLength), all.substr(bOffset, bLength));
}

} // namespace trivane::view
