#pragma once

// The cells of one list column read once into keys, and the stable order
// they give. A column of numbers is ordered by its integers alone. Texts
// (the names, or anything written into a cell from outside) are read the
// way the lists compare cell texts: as a date and/or time when both cells
// read as one, else as numbers when both read as numbers, else by the
// collation of TextCollation.h. Descending reverses the comparison, not the
// result, so ties keep their order in both directions.

#include "logic/ListCell.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace trivane::logic {

class ColumnKeys {
public:
    // Replaces the keys by those of `cells`, in order. The keys copy what
    // they need: the cells' texts may change afterwards.
    void build(std::span<const ListCell> cells);

    std::size_t size() const { return m_size; }

    // Whether a text cell reads as text, not as a number or a moment: a
    // column of such cells alone is ordered by collation alone.
    static bool readsAsText(std::string_view text);

    // < 0, 0 or > 0: how cell `a` compares with cell `b`. Equal numbers
    // ("7", "07") and equal moments compare equal; distinct texts never do.
    // Mixing kinds in a column makes this no strict weak ordering ("9" <
    // "10" as numbers, "10" < "1a" and "1a" < "9" as text).
    int compare(std::size_t a, std::size_t b) const;

    // The cells' positions in stable order, a permutation of 0..size()-1
    // whatever the cells hold. `order` keeps its room for the next sort.
    void stableOrder(bool descending, std::vector<std::uint32_t>& order) const;

private:
    enum class Reading : std::uint8_t { DateTime, Number, Text };

    struct Key {
        union {
            double number;        // Number: the nearest double
            std::int64_t seconds; // DateTime
        };
        std::uint64_t prefix = 0; // the collation key's first 8 bytes, big-endian, zero-padded
        std::uint32_t keyOffset = 0, keyLength = 0;     // the collation key in m_bytes
        std::uint32_t distinct = 0;                     // the cell's text among the column's distinct texts
        std::uint32_t exactOffset = 0, exactLength = 0; // Number: its exact encoding, when any is long
        Reading reading = Reading::Text;
        bool shortForm = false; // Number: equal doubles mean equal values

        Key() : seconds(0) {}
    };

    // The cells' texts, number cells' made when first asked for.
    class CellTexts;
    // build's phases for a column that is not all numbers: each cell's
    // reading (true when a number's text is too long for a double to tell
    // it apart); the exact encodings of such numbers; one collation key per
    // distinct text.
    bool readCells(std::span<const ListCell> cells);
    void addExactEncodings(CellTexts& texts);
    void addCollationKeys(CellTexts& texts);

    static void orderValues(std::span<const std::uint32_t> values, bool descending, std::vector<std::uint32_t>& order);
    void orderTexts(bool descending, std::vector<std::uint32_t>& order) const;
    // Up to 8 bytes of m_bytes from `offset` as a big-endian number, zero-padded.
    std::uint64_t bigEndian(std::uint32_t offset, std::uint32_t length) const;
    int compareKeyBytes(std::uint32_t aOffset, std::uint32_t aLength, std::uint32_t bOffset,
                        std::uint32_t bLength) const;

    std::size_t m_size = 0;
    // Every cell a number: the integers alone are the keys.
    bool m_integers = true;
    std::vector<std::uint32_t> m_values;
    // Otherwise a key per cell, and whether they are all of one reading (a
    // strict weak ordering, so the standard stable sort may order them).
    std::vector<Key> m_keys;
    bool m_oneReading = true;
    std::vector<Key> m_distinct; // the collation key of each distinct text
    std::string m_bytes;         // collation keys and exact encodings
};

} // namespace trivane::logic
