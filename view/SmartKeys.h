#pragma once

// The cells of one column read once into comparable keys, so that a sort
// compares keys instead of re-reading texts: each cell's kind (date/time,
// number or text), its value, and the first level of its collation key where
// text comparison can happen (texts that tie on it are told apart from the
// texts themselves, which must therefore outlive the keys' use). Keys live
// in one shared buffer; comparing allocates nothing.

#include "view/TextCollation.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace trivane::view {

enum class CellKind : std::uint8_t { DateTime, Number, Text };

class SmartKeys {
public:
    // Replaces the keys by those of `cells`, in order.
    void build(std::span<const std::string_view> cells);
    // The same a cell at a time, so that a caller walking its rows reads
    // each cell once: begin(expected count), add() each cell, finish().
    void begin(std::size_t count);
    void add(std::string_view cell);
    void finish();

    std::size_t size() const { return m_keys.size(); }
    CellKind kind(std::size_t index) const { return m_keys[index].kind; }

    // The cells' positions in stable smart order: ties keep their order, and
    // descending reverses the comparison, not the result. A permutation of
    // 0..size()-1 whatever the cells hold. The second form fills `order`,
    // keeping its room (and this object's working room) for the next sort.
    std::vector<std::uint32_t> stableOrder(bool descending) const;
    void stableOrder(bool descending, std::vector<std::uint32_t>& order) const;

    // smartCompare of cells `a` and `b`: < 0, 0 or > 0. Inline: a sort calls
    // it about n log n times.
    int compare(std::size_t a, std::size_t b) const
    {
        const Key& x = m_keys[a];
        const Key& y = m_keys[b];
        if (x.kind == y.kind) {
            if (x.kind == CellKind::DateTime)
                return threeWay(x.seconds, y.seconds);
            if (x.kind == CellKind::Number) {
                // Rounding to double keeps order, so differing doubles decide.
                if (x.number < y.number)
                    return -1;
                if (x.number > y.number)
                    return 1;
                if (x.shortForm && y.shortForm)
                    return 0;
                return compareBytes(x.exactOffset, x.exactLength, y.exactOffset, y.exactLength);
            }
        }
        const TextTail& tx = m_tails[a];
        const TextTail& ty = m_tails[b];
        if (tx.prefix != ty.prefix)
            return tx.prefix < ty.prefix ? -1 : 1;
        if (const int c = compareBytes(tx.offset, tx.length, ty.offset, ty.length); c != 0)
            return c;
        return compareBeyondPrimary(m_texts[a], m_texts[b]);
    }

    // A cell's position with the 64-bit lead a sort orders it by.
    struct LeadItem {
        std::uint64_t lead = 0;
        std::uint32_t index = 0;
    };

private:
    struct Key {
        union {
            double number;        // Number: nearest double
            std::int64_t seconds; // DateTime
        };
        std::uint32_t exactOffset = 0, exactLength = 0; // Number: exact encoding, if any number is long
        CellKind kind = CellKind::Text;
        bool shortForm = false; // Number: equal doubles mean equal values

        Key() : seconds(0) {}
    };

    // The primary key of a cell, where text comparison can happen, and what
    // a sort needs past its first 8 bytes, so that ties on those mostly need
    // neither the key nor the text.
    struct TextTail {
        // The first 8 bytes of the primary key, big-endian and zero-padded:
        // ordered like the keys wherever they differ, so most comparisons end
        // here. Primary keys hold no zero byte, so the padding is unambiguous.
        std::uint64_t prefix = 0;
        std::uint64_t lead2 = 0;    // bytes 8..15, as prefix
        std::uint64_t lead3 = 0;    // bytes 16..23
        std::uint64_t caseMask = 0; // plainCaseMask, if `plain`
        std::uint32_t offset = 0;   // of the primary key in m_bytes
        std::uint32_t length = 0;
        bool plain = false;
    };

    template <typename T>
    static int threeWay(T a, T b) { return a < b ? -1 : (a > b ? 1 : 0); }

    // Orders each run of equal leads in `items` (sorted by lead) further.
    void orderTextRuns(std::vector<LeadItem>& items, bool descending) const;
    int compareTextTies(std::uint32_t a, const TextTail& x, std::uint32_t b, const TextTail& y) const;
    void orderNumberRuns(std::vector<LeadItem>& items, bool descending) const;

    // Bytes offset.. of the buffer as a big-endian number, zero past `length`.
    std::uint64_t bigEndianPrefix(std::uint32_t offset, std::uint32_t length) const;
    int compareBytes(std::uint32_t aOffset, std::uint32_t aLength, std::uint32_t bOffset,
                     std::uint32_t bLength) const;

    std::vector<Key> m_keys;
    std::vector<std::string_view> m_texts; // the cells, for ties on the primary key
    std::vector<TextTail> m_tails;          // with the primary keys
    std::string m_bytes;
    // Every cell of one kind, so a 64-bit lead per cell can stand for the key.
    bool m_uniform = false;
    // What add() has seen so far.
    bool m_anyText = false;
    bool m_anyDate = false;
    bool m_anyNumber = false;
    bool m_anyLongNumber = false;
    std::size_t m_textLength = 0;   // of all cells
    std::size_t m_numberLength = 0; // of the number cells
    // Working room of stableOrder, kept between sorts: fresh memory for a
    // large list costs more than sorting it.
    mutable std::vector<LeadItem> m_items;
    mutable std::vector<LeadItem> m_scratch;
};

} // namespace trivane::view
