#include "tests/logic/CompareTexts.h"
#include "logic/StableSort.h"
#include "logic/TextCollation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace trivane::logic {
namespace {

int sign(int v) { return (v > 0) - (v < 0); }

struct PairCase {
    const char* a;
    const char* b;
    int expected; // sign of compareTexts(a, b)
};

void expectPairs(const std::vector<PairCase>& cases)
{
    for (const PairCase& c : cases) {
        EXPECT_EQ(sign(compareTexts(c.a, c.b)), c.expected) << '"' << c.a << "\" vs \"" << c.b << '"';
        EXPECT_EQ(sign(compareTexts(c.b, c.a)), -c.expected) << '"' << c.b << "\" vs \"" << c.a << '"';
    }
}

TEST(CellComparison, NumbersCompareByValue)
{
    expectPairs({
        {"9", "10", -1},   {"10", "80", -1},   {"9", "80", -1},    {"100", "99", 1},
        {"-5", "3", -1},   {"-10", "-9", -1},  {"-0.5", "-0.55", 1}, {"2.5", "10", -1},
        {"2.5", "2.50001", -1}, {"0.1", "0.09", 1},
        {"7", "07", 0},    {"-0", "0.00", 0},  {"+3", "3", 0},     {" 42", "42", 0},
        {"9007199254740993", "9007199254740992", 1}, // equal as doubles
        {"12345678901234567890123", "12345678901234567890122", 1},
        {"0.09999999999999999999", "0.1", -1}, // long against short, one double
        {"0.10000000000000000001", "0.1", 1},
        {"0.100000000000000000000", "0.1", 0},
    });
}

TEST(CellComparison, NearNumbersCompareAsText)
{
    // Each pair would order the other way if the left text were read as a number.
    expectPairs({
        {"1e5", "100000", 1}, // digits before letters
        {"5.", "40", 1},
        {".5", "0.4", -1},    // punctuation before digits
        {"", "-1", -1},       // the empty text is no zero
        {"1,5", "1.4", -1},
        {"0x10", "9", -1},
        {"1 000", "999", -1},
    });
}

TEST(CellComparison, DatesAndTimesCompareByMoment)
{
    expectPairs({
        {"2024-01-15", "2024-02-01", -1},
        {"2023-12-31", "2024-01-01", -1},
        {"2024-01-01 09:30", "2024-01-01 10:00", -1},
        {"2024-01-01", "2024-01-01 00:00:00", 0},
        {"2024-01-01 00:00:01", "2024-01-01", 1},
        {"2:00", "10:00", -1},     // text would put "10:00" first
        {"9:05", "09:05", 0},
        {"23:00", "2000-01-01", -1}, // a time alone precedes every date
        // No date or time on one side: text.
        {"24:00", "9:00", -1},
        {"10", "9:00", -1},        // a plain integer is no time
        {"2024", "2023-12-31", 1},
        {"2024-02-30", "2024-02-03", 1},
    });
}

TEST(CellComparison, TextCollatesWesternEuropean)
{
    expectPairs({
        // Case: lower before upper, but letters first.
        {"a", "A", -1}, {"A", "b", -1}, {"a", "b", -1}, {"Ab", "aa", 1}, {"smith", "Smith", -1},
        {"Smith", "smithers", -1},
        // Latin-1 bytes: accents go with their base letter, after it when all else ties.
        {"M\xFCller", "Muller", 1}, {"M\xFCller", "Mullet", -1}, {"\xE9", "f", -1}, {"e", "\xC9", -1},
        {"\xC9", "e", 1}, {"Zo\xEB", "Zoe", 1}, {"Zo\xEB", "Zoey", -1}, {"\xD1", "O", -1}, {"\xD8rsted", "Osborne", -1},
        {"\xC2ngelo", "Angelo", 1}, {"\xC2ngelo", "Angelos", -1}, {"\xC7" "a", "Cb", -1}, {"\xFF", "z", -1},
        // Expansions.
        {"\xDF", "ss", 1}, {"\xDF", "st", -1}, {"Stra\xDF" "e", "Strasse", 1}, {"Stra\xDF" "e", "Strassf", -1},
        {"\xE6", "ae", 1}, {"\xE6", "af", -1}, {"\xC6sop", "Aesop", 1}, {"\xC6sir", "Aesop", -1}, {"\xFE", "z", 1},
        // Blanks and punctuation before digits, digits before letters.
        {"Van Dam", "Vance", -1}, {"O'Neil", "Oakes", -1}, {"9", "a", -1}, {"Z", "1", 1},
        {"Jr.", "Jr", 1},
        // Mixed number and text: compared as text.
        {"10", "9a", -1}, {"10", "1a", -1}, {"9", "9a", -1},
        // Distinct texts never tie.
        {"a\x01", "a\x02", -1}, {"a\xA0" "b", "a b", 1}, {"a\xAD" "b", "a-b", 1},
        {"abc", "abc", 0}, {"", "", 0},
    });
}

// Random Latin-1 texts from an alphabet that exercises every collation level.
std::string randomText(std::mt19937& rng)
{
    static const std::string alphabet = "aAbBeEsSzZ019 -'.\xE9\xC9\xFC\xDC\xDF\xE6\xC6\xFE\xF1\xA0\x01\xB2";
    std::uniform_int_distribution<std::size_t> length(0, 6);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::string s(length(rng), ' ');
    for (char& c : s)
        c = alphabet[pick(rng)];
    return s;
}

TEST(TextCollation, IsATotalOrder)
{
    std::mt19937 rng(12345);
    std::vector<std::string> texts;
    for (int i = 0; i < 120; ++i)
        texts.push_back(randomText(rng));
    stableSort(texts, [](const std::string& a, const std::string& b) { return compareText(a, b) < 0; });
    // Sorted by a total order, every earlier text is at most every later one,
    // and equality means identity.
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            const int c = compareText(texts[i], texts[j]);
            ASSERT_LE(c, 0) << i << ' ' << j;
            ASSERT_EQ(c == 0, texts[i] == texts[j]) << i << ' ' << j;
        }
}

TEST(TextCollation, EveryByteCollatesAsSomething)
{
    // The one key path relies on this: a byte without a weight would drop
    // out of the first level, and texts differing in it would tie there.
    for (int b = 0; b < 256; ++b) {
        std::string key;
        appendCollationKey(std::string(1, static_cast<char>(b)), key);
        ASSERT_GE(key.size(), 4u) << b;
        EXPECT_GE(static_cast<unsigned char>(key[0]), 2) << b; // a primary weight, above the level separator
    }
}

TEST(TextCollation, SortKeysOrderTextsAsTheCollationDoes)
{
    // A column of texts is sorted on the first 8 bytes of each key, then the
    // rest: together they must agree with compareText on every pair. Every
    // text starts with a letter, so all are read as text.
    std::mt19937 rng(777);
    std::vector<std::string> texts = {"Smith", "smith", "SMITH", "Sm\xEFth", "Stra\xDF" "e", "Strasse", "a b", "a\xA0" "b",
                                      "abcdefgh", "abcdefgh\x01", "abcdefg", std::string("a\0", 2), "a"};
    std::uniform_int_distribution<std::size_t> letter(0, 3);
    for (int i = 0; i < 150; ++i)
        texts.push_back(std::string(1, "aAzZ"[letter(rng)]) + randomText(rng));
    std::vector<ListCell> cells;
    for (const std::string& text : texts)
        cells.push_back(ListCell::text(text));
    ColumnKeys keys;
    keys.build(cells);
    for (std::size_t a = 0; a < texts.size(); ++a)
        for (std::size_t b = 0; b < texts.size(); ++b)
            ASSERT_EQ(sign(keys.compare(a, b)), sign(compareText(texts[a], texts[b])))
                << '"' << texts[a] << "\" vs \"" << texts[b] << '"';
}

} // namespace
} // namespace trivane::logic
