/*
 * Orders Latin-1 texts by turning each into a byte key that plain byte comparison puts in the
 * wanted order. A table built at compile time gives every byte its letter, accent and case
 * weights. A key holds all the letter weights, then all the accents, then all the cases and last
 * the raw text, so a later level counts only when the earlier ones tie. Comparing two texts
 * directly builds both keys each time; a caller with many comparisons can build each key once and
 * compare the keys.
 */
#include "logic/TextCollation.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace trivane::logic {

namespace {

// Weights start at 2: 1 separates the levels in a key and must sort below them.
constexpr std::uint8_t kLevelSeparator = 1;

// Enumerator order is sort order: among equal letters "e" comes before "é", and "é" before "è".
enum Secondary : std::uint8_t {
    Plain = 2, Acute, Grave, Circumflex, Ring, Diaeresis, Tilde, Cedilla, Stroke, Ligature
};
// Lower case sorts first, so "a" comes before "ª" and "ª" before "A".
enum Tertiary : std::uint8_t { Lower = 2, Variant = 3, Upper = 4 };

struct Unit {
    std::uint8_t primary = 0;
    std::uint8_t secondary = Plain;
    std::uint8_t tertiary = Lower;
};

// A byte collates as one unit, or two for the ligatures and "ß".
struct Element {
    // The second unit has meaning only when this is 2.
    std::uint8_t count = 0;
    std::array<Unit, 2> units{};
};

constexpr bool isSymbol(int b)
{
    if (b >= 0x20 && b <= 0x7E)
        return !((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'));
    if (b >= 0xA1 && b <= 0xBF) // ª º ¹ ² ³ are letters or digits; soft hyphen is "-"
        return b != 0xAA && b != 0xBA && b != 0xB9 && b != 0xB2 && b != 0xB3 && b != 0xAD;
    return b == 0xD7 || b == 0xF7; // × ÷
}

struct Table {
    std::array<Element, 256> elements{};
};

constexpr Table makeTable()
{
    Table t;
    auto one = [&](int b, std::uint8_t p, std::uint8_t s, std::uint8_t ter) {
        t.elements[static_cast<std::size_t>(b)] = Element{1, {Unit{p, s, ter}, Unit{}}};
    };
    auto two = [&](int b, Unit first, Unit second) {
        t.elements[static_cast<std::size_t>(b)] = Element{2, {first, second}};
    };

    // Control characters share the lowest weight and tie on all three levels; only the raw text at
    // the key's end tells them apart.
    for (int b = 0; b < 256; ++b)
        if (b < 0x20 || (b >= 0x7F && b <= 0x9F))
            one(b, 2, Plain, Lower);

    // Weights are handed out in ascending order: 60 symbols take 3 to 62, digits 63 to 72, letters
    // 73 to 98 and thorn 99, well within a byte.
    std::uint8_t next = 3;
    std::array<std::uint8_t, 256> symbolWeight{};
    for (int b = 0x20; b < 256; ++b)
        if (isSymbol(b)) {
            symbolWeight[static_cast<std::size_t>(b)] = next;
            one(b, next++, Plain, Lower);
        }
    // Sharing the space's primary weight makes the two differ only at the third level.
    one(0xA0, symbolWeight[' '], Plain, Variant); // no-break space
    one(0xAD, symbolWeight['-'], Plain, Variant); // soft hyphen

    std::array<std::uint8_t, 10> digit{};
    for (int d = 0; d < 10; ++d) {
        digit[static_cast<std::size_t>(d)] = next;
        one('0' + d, next++, Plain, Lower);
    }
    one(0xB9, digit[1], Plain, Variant);
    one(0xB2, digit[2], Plain, Variant);
    one(0xB3, digit[3], Plain, Variant);

    std::array<std::uint8_t, 26> letter{};
    for (int l = 0; l < 26; ++l) {
        letter[static_cast<std::size_t>(l)] = next;
        one('a' + l, next, Plain, Lower);
        one('A' + l, next, Plain, Upper);
        // Advances only after both cases are set, so "a" and "A" tie until the third level.
        ++next;
    }
    const std::uint8_t thorn = next++; // a letter of its own, after z
    auto w = [&](char c) { return letter[static_cast<std::size_t>(c - 'a')]; };

    one(0xAA, w('a'), Plain, Variant); // ª
    one(0xBA, w('o'), Plain, Variant); // º

    // Accented letters 0xC0..0xDE (upper case); 0xE0..0xFE are their lower case.
    struct Accented { char base; std::uint8_t accent; };
    // Entry i describes byte 0xC0 + i, so the order is fixed. Entries with no base letter hold a
    // place: × and ÷ keep the symbol weights set above, and þ has its own branch below.
    constexpr std::array<Accented, 31> kAccented = {{
        {'a', Grave}, {'a', Acute}, {'a', Circumflex}, {'a', Tilde}, {'a', Diaeresis}, {'a', Ring},
        {'a', Ligature} /* æ */, {'c', Cedilla},
        {'e', Grave}, {'e', Acute}, {'e', Circumflex}, {'e', Diaeresis},
        {'i', Grave}, {'i', Acute}, {'i', Circumflex}, {'i', Diaeresis},
        {'d', Stroke} /* ð */, {'n', Tilde},
        {'o', Grave}, {'o', Acute}, {'o', Circumflex}, {'o', Tilde}, {'o', Diaeresis},
        {'\0', 0} /* × ÷ */, {'o', Stroke} /* ø */,
        {'u', Grave}, {'u', Acute}, {'u', Circumflex}, {'u', Diaeresis},
        {'y', Acute}, {'\0', 0} /* þ */,
    }};
    for (int i = 0; i < 31; ++i) {
        const Accented a = kAccented[static_cast<std::size_t>(i)];
        // Entry 9, for example, sets 0xC9 (É) and 0xE9 (é) to e's weight with Acute, differing
        // only in case.
        for (const int caseOffset : {0, 0x20}) {
            const int b = 0xC0 + i + caseOffset;
            const std::uint8_t ter = caseOffset == 0 ? Upper : Lower;
            if (b == 0xC6 || b == 0xE6) // æ: "ae", told apart from "ae" by its accent level
                two(b, Unit{w('a'), Ligature, ter}, Unit{w('e'), Ligature, ter});
            else if (b == 0xDE || b == 0xFE)
                one(b, thorn, Plain, ter);
            else if (a.base != '\0')
                one(b, w(a.base), a.accent, ter);
        }
    }
    // Sorts as "ss" with a higher third level, hence after "ss" but before "SS".
    two(0xDF, Unit{w('s'), Plain, Variant}, Unit{w('s'), Plain, Variant}); // ß
    // Set apart because the byte 0x20 below it is ß, not its upper case.
    one(0xFF, w('y'), Diaeresis, Lower);                                   // ÿ
    return t;
}

constexpr Table kTable = makeTable();

// Every byte must collate as something, or its text would lose characters.
constexpr bool everyByteMapped()
{
    // A weight below 2 would collide with the level separator and upset the order of keys.
    for (const Element& e : kTable.elements)
        if (e.count == 0 || e.units[0].primary < 2)
            return false;
    return true;
}
static_assert(everyByteMapped());

} // namespace

// Appends to `key` and keeps what it already held. `text` must not point into `key`, as the resize
// may move its storage. "Zoe" sorts before "zoë": the letters tie, and the accent decides before
// case is looked at.
void appendCollationKey(std::string_view text, std::string& key)
{
    std::size_t units = 0;
    for (const char c : text)
        units += kTable.elements[static_cast<unsigned char>(c)].count;
    const std::size_t start = key.size();
    // Three levels, a separator after each, then the raw text. "æ" is one byte but two units, so
    // it needs 6 + 3 + 1 = 10 bytes.
    key.resize(start + 3 * units + 3 + text.size());
    // Each pointer fills its own level in a single pass over the text, and the extra 1 leaves room
    // for the separator.
    char* primary = key.data() + start;
    char* secondary = primary + units + 1;
    char* tertiary = secondary + units + 1;
    for (const char c : text) {
        const Element& e = kTable.elements[static_cast<unsigned char>(c)];
        for (std::uint8_t i = 0; i < e.count; ++i) {
            *primary++ = static_cast<char>(e.units[i].primary);
            *secondary++ = static_cast<char>(e.units[i].secondary);
            *tertiary++ = static_cast<char>(e.units[i].tertiary);
        }
    }
    *primary = static_cast<char>(kLevelSeparator);
    *secondary = static_cast<char>(kLevelSeparator);
    *tertiary++ = static_cast<char>(kLevelSeparator);
    // The raw bytes break the last ties, so two different texts never get equal keys. An empty
    // view may hold a null pointer, which memcpy must not be given.
    if (!text.empty())
        std::memcpy(tertiary, text.data(), text.size());
}

int compareKeys(std::string_view a, std::string_view b)
{
    const std::size_t common = a.size() < b.size() ? a.size() : b.size();
    // memcmp compares bytes as unsigned and promises only the sign of its result, hence the
    // reduction to -1 or 1 below.
    const int c = common == 0 ? 0 : std::memcmp(a.data(), b.data(), common);
    if (c != 0)
        return c < 0 ? -1 : 1;
    if (a.size() == b.size())
        return 0;
    // When one key begins with the other, the shorter goes first.
    return a.size() < b.size() ? -1 : 1;
}

// Returns 0 only for texts that are identical byte for byte.
int compareText(std::string_view a, std::string_view b)
{
    std::string keyA;
    std::string keyB;
    appendCollationKey(a, keyA);
    appendCollationKey(b, keyB);
    return compareKeys(keyA, keyB);
}

} // namespace trivane::logic
