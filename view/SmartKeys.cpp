#include "view/SmartKeys.h"

#include "view/CellParse.h"
#include "view/TextCollation.h"

#include "view/StableSort.h"

#include <bit>
#include <stdexcept>

namespace trivane::view {

namespace {

std::uint32_t offset32(std::size_t n)
{
    if (n > 0xFFFFFFFFu)
        throw std::length_error("sort keys exceed 4 GiB");
    return static_cast<std::uint32_t>(n);
}

} // namespace

void SmartKeys::build(std::span<const std::string_view> cells)
{
    m_keys.assign(cells.size(), Key{});
    m_bytes.clear();

    bool anyText = false;
    bool anyDate = false;
    bool anyNumber = false;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        Key& key = m_keys[i];
        if (const auto when = parseDateTime(cells[i])) {
            key.kind = CellKind::DateTime;
            key.seconds = *when;
            anyDate = true;
            continue;
        }
        const std::size_t before = m_bytes.size();
        if (const auto number = parseNumber(cells[i], &m_bytes)) {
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
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const std::size_t before = m_bytes.size();
        appendCollationKey(cells[i], m_bytes);
        Key& key = m_keys[i];
        key.textOffset = offset32(before);
        key.textLength = offset32(m_bytes.size() - before);
        key.textPrefix = bigEndianPrefix(key.textOffset, key.textLength);
    }
}

std::vector<std::uint32_t> SmartKeys::stableOrder(bool descending) const
{
    // The merge sort moves small items through memory in order instead of
    // visiting every key at random; most comparisons end at the leads.
    enum class Tie : std::uint8_t {
        Equal, // equal leads mean equal keys when both items are Equal
        Bytes, // equal leads: the bytes at offset/length decide
        Full,  // kinds differ within the column: compare() decides every pair
    };
    struct Item {
        std::uint64_t lead = 0; // with lead2, ordered like the keys wherever they differ
        std::uint64_t lead2 = 0;
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
        std::uint32_t index = 0;
        Tie tie = Tie::Full;
    };
    std::vector<Item> items(m_keys.size());
    for (std::size_t i = 0; i < m_keys.size(); ++i) {
        const Key& key = m_keys[i];
        Item& item = items[i];
        item.index = static_cast<std::uint32_t>(i);
        if (!m_uniform)
            continue;
        switch (key.kind) {
        case CellKind::DateTime:
            item.lead = static_cast<std::uint64_t>(key.seconds) ^ (std::uint64_t{1} << 63);
            item.tie = Tie::Equal;
            break;
        case CellKind::Number: {
            // IEEE order as unsigned order; parsing never yields -0.0 or NaN.
            const auto bits = std::bit_cast<std::uint64_t>(key.number);
            item.lead = (bits >> 63) != 0 ? ~bits : bits | (std::uint64_t{1} << 63);
            item.tie = key.shortForm ? Tie::Equal : Tie::Bytes;
            item.offset = key.exactOffset;
            item.length = key.exactLength;
            break;
        }
        case CellKind::Text:
            item.lead = key.textPrefix;
            item.lead2 = bigEndianPrefix(key.textOffset + 8, key.textLength < 8 ? 0 : key.textLength - 8);
            item.tie = Tie::Bytes;
            item.offset = key.textOffset;
            item.length = key.textLength;
            break;
        }
    }
    const std::string_view all(m_bytes);
    auto threeWayItems = [this, all](const Item& a, const Item& b) {
        if (a.lead != b.lead)
            return a.lead < b.lead ? -1 : 1;
        if (a.lead2 != b.lead2)
            return a.lead2 < b.lead2 ? -1 : 1;
        if (a.tie == Tie::Full || b.tie == Tie::Full)
            return compare(a.index, b.index);
        // Equal leads settle a tie only when both sides say so: a short
        // number and a long one on the same double still differ exactly.
        if (a.tie == Tie::Equal && b.tie == Tie::Equal)
            return 0;
        return compareKeys(all.substr(a.offset, a.length), all.substr(b.offset, b.length));
    };
    if (descending)
        stableSort(items, [&](const Item& a, const Item& b) { return threeWayItems(a, b) > 0; });
    else
        stableSort(items, [&](const Item& a, const Item& b) { return threeWayItems(a, b) < 0; });

    std::vector<std::uint32_t> order(items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        order[i] = items[i].index;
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
