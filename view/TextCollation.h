#pragma once

// Collation of single-byte Latin-1 text for Western European users.
// Levels, each deciding only when all earlier ones tie:
//   1. letters and digits ignoring case and accents ("é" with "e", "ß" as
//      "ss", "æ" as "ae"); blanks and punctuation sort before digits, digits
//      before letters; control characters first of all;
//   2. accents (unaccented first);
//   3. case, lower case before upper case ("a" < "A" < "b");
//   4. the raw bytes, so that distinct texts never compare equal.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace trivane::view {

// Appends the sort key of `text` to `key`. Keys of two texts compare, byte
// by byte as unsigned chars with a shorter prefix first, as the texts collate.
void appendCollationKey(std::string_view text, std::string& key);

// < 0, 0 or > 0; 0 only for identical texts.
int compareText(std::string_view a, std::string_view b);

// For a text of at most 64 bytes, each a plain letter, digit, blank or
// symbol (no accent, no variant form, no control character): its case, one
// bit per byte from the top, 1 for upper case. Two such texts with equal
// primary keys compare beyond it as their masks do as numbers, and are
// identical exactly when their masks are equal. Other texts give nothing.
std::optional<std::uint64_t> plainCaseMask(std::string_view text);

// The first level alone: appends the primary weights of `text` and a
// separator, all non-zero bytes, and returns plainCaseMask(text). Two texts
// compare by compareKeys of these first; when they tie, compareBeyondPrimary
// decides, and the two together give compareText's result. Sorts build these
// short keys and reach the later levels only for texts that tie on the first.
std::optional<std::uint64_t> appendPrimaryKey(std::string_view text, std::string& key);
int compareBeyondPrimary(std::string_view a, std::string_view b);

// Byte-wise comparison of two keys, as unsigned chars.
int compareKeys(std::string_view a, std::string_view b);

} // namespace trivane::view
