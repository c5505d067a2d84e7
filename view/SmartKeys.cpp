#include "view/SmartKeys.h"

#include "view/CellParse.h"
#include "view/TextCollation.h"

#include "view/StableSort.h"

#include <array>
#include <bit>
#include <stdexcept>

namespace trivane::view {

namespace {

constexpr std::size_t kPrefetchAhead = 8;

void prefetch(const void* address)
{
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address);
#else
    static_cast<void>(address);
#endif
}

std::uint32_t offset32(std::size_t n)
{
    if (n > 0xFFFFFFFFu)
        throw std::length_error("sort keys exceed 4 GiB");
    return static_cast<std::uint32_t>(n);
}

} // namespace

void SmartKeys::build(std::span<const std::string_view> cells)
{
    const std::size_t n = cells.size();
    m_keys.assign(n, Key{});
    m_bytes.clear();

    std::size_t totalLength = 0;
    for (const std::string_view cell : cells)
        totalLength += cell.size();
    // An exact number encoding takes at most 6 bytes more than its text.
    m_bytes.reserve(totalLength + 6 * n);

    bool anyText = false;
    bool anyDate = false;
    bool anyNumber = false;
    for (std::size_t i = 0; i < n; ++i) {
        // The texts lie scattered over the rows: ask for one a little ahead.
        if (i + kPrefetchAhead < n)
            prefetch(cells[i + kPrefetchAhead].data());
        const std::string_view cell = cells[i];
        Key& key = m_keys[i];
        // Only a text that starts (after blanks) with a digit or a sign can
        // read as a date, a time or a number.
        const char first = cell.empty() ? '\0' : cell.front();
        const bool mayParse = (first >= '0' && first <= '9') || first == '-' || first == '+' || first == ' ' ||
                              first == '\t';
        if (!mayParse) {
            key.kind = CellKind::Text;
            anyText = true;
            continue;
        }
        if (const auto when = parseDateTime(cell)) {
            key.kind = CellKind::DateTime;
            key.seconds = *when;
            anyDate = true;
            continue;
        }
        const std::size_t before = m_bytes.size();
        if (const auto number = parseNumber(cell, &m_bytes)) {
            key.kind = CellKind::Number;
            key.number = number->approx;
            key.shortForm = number->shortForm;
            key.exactOffset = offset32(before);
            key.exactLength = offset32(m_bytes.size() - before);
            anyNumber = true;
            continue;
        }
        key.kind = CellKind::Text;
        anyText = true;
    }

    // Cells are compared as text only when a pair differs in kind or is text;
    // a column of numbers alone (or dates alone) needs no collation keys.
    m_uniform = static_cast<int>(anyText) + static_cast<int>(anyDate) + static_cast<int>(anyNumber) <= 1;
    if (!anyText && !(anyDate && anyNumber))
        return;
    // A key takes three weights per byte (six for the few that expand to two
    // letters), three separators and the text itself.
    m_bytes.reserve(m_bytes.size() + 4 * totalLength + 3 * n);
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kPrefetchAhead < n)
            prefetch(cells[i + kPrefetchAhead].data());
        const std::size_t before = m_bytes.size();
        appendCollationKey(cells[i], m_bytes);
        Key& key = m_keys[i];
        key.textOffset = offset32(before);
        key.textLength = offset32(m_bytes.size() - before);
        key.textPrefix = bigEndianPrefix(key.textOffset, key.textLength);
    }
}

namespace {

struct LeadItem {
    std::uint64_t lead = 0;
    std::uint32_t index = 0;
};

// Stable LSD radix sort by `lead`, a byte at a time; bytes that every item
// shares cost no pass.
void radixSortByLead(std::vector<LeadItem>& items)
{
    const std::size_t n = items.size();
    std::vector<std::array<std::uint32_t, 256>> counts(8);
    for (auto& c : counts)
        c.fill(0);
    for (const LeadItem& item : items)
        for (unsigned b = 0; b < 8; ++b)
            ++counts[b][(item.lead >> (8 * b)) & 0xFFu];

    std::vector<LeadItem> scratch(n);
    std::vector<LeadItem>* from = &items;
    std::vector<LeadItem>* to = &scratch;
    for (unsigned b = 0; b < 8; ++b) {
        std::array<std::uint32_t, 256>& c = counts[b];
        if (c[(items[0].lead >> (8 * b)) & 0xFFu] == n)
            continue;
        std::uint32_t sum = 0;
        for (std::uint32_t& slot : c) {
            const std::uint32_t here = slot;
            slot = sum;
            sum += here;
        }
        for (const LeadItem& item : *from)
            (*to)[c[(item.lead >> (8 * b)) & 0xFFu]++] = item;
        std::swap(from, to);
    }
    if (from != &items)
        items.swap(*from);
}

} // namespace

std::vector<std::uint32_t> SmartKeys::stableOrder(bool descending) const
{
    const std::size_t n = m_keys.size();
    std::vector<std::uint32_t> order(n);

    if (!m_uniform) {
        // Kinds differ within the column, so no lead stands for a key: compare
        // every pair in full, with a sort that stays sound for this comparison.
        for (std::size_t i = 0; i < n; ++i)
            order[i] = static_cast<std::uint32_t>(i);
        if (descending)
            stableSort(order, [this](std::uint32_t a, std::uint32_t b) { return compare(a, b) > 0; });
        else
            stableSort(order, [this](std::uint32_t a, std::uint32_t b) { return compare(a, b) < 0; });
        return order;
    }

    // One kind: a 64-bit lead per cell, ordered like the cells wherever two
    // leads differ. Radix-sort the leads (complemented for descending, which
    // reverses the order and keeps ties in place), then order each run of
    // equal leads by the full comparison.
    std::vector<LeadItem> items(n);
    bool leadsDecide = true; // equal leads mean equal cells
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
            lead = key.textPrefix;
            leadsDecide = false;
            break;
        }
        items[i] = LeadItem{descending ? ~lead : lead, static_cast<std::uint32_t>(i)};
    }
    if (n > 1)
        radixSortByLead(items);
    for (std::size_t i = 0; i < n; ++i)
        order[i] = items[i].index;
    if (leadsDecide)
        return order;

    const std::span<std::uint32_t> all(order);
    for (std::size_t begin = 0; begin < n;) {
        std::size_t end = begin + 1;
        while (end < n && items[end].lead == items[begin].lead)
            ++end;
        if (end - begin > 1) {
            const std::span<std::uint32_t> run = all.subspan(begin, end - begin);
            if (descending)
                stableSort(run, [this](std::uint32_t a, std::uint32_t b) { return compare(a, b) > 0; });
            else
                stableSort(run, [this](std::uint32_t a, std::uint32_t b) { return compare(a, b) < 0; });
        }
        begin = end;
    }
    return order;
}

std::uint64_t SmartKeys::bigEndianPrefix(std::uint32_t offset, std::uint32_t length) const
{
    std::uint64_t prefix = 0;
    for (std::uint32_t b = 0; b < 8; ++b) {
        const auto byte = b < length ? static_cast<unsigned char>(m_bytes[offset + b]) : 0u;
        prefix = (prefix << 8) | byte;
    }
    return prefix;
}

int SmartKeys::compareBytes(std::uint32_t aOffset, std::uint32_t aLength, std::uint32_t bOffset,
                            std::uint32_t bLength) const
{
    const std::string_view all(m_bytes);
    return compareKeys(all.substr(aOffset, aLength), all.substr(bOffset, bLength));
}

} // namespace trivane::view
