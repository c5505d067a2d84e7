#pragma once

// Collation of single-byte Latin-1 text for Western European users.
// Levels, each deciding only when all earlier ones tie:
//   1. letters and digits ignoring case and accents ("é" with "e", "ß" as
//      "ss", "æ" as "ae"); blanks and punctuation sort before digits, digits
//      before letters; control characters first of all;
//   2. accents (unaccented first);
//   3. case, lower case before upper case ("a" < "A" < "b");
//   4. the raw bytes, so that distinct texts never compare equal.

#include <string>
#include <string_view>

namespace trivane::logic {

// Appends the sort key of `text` to `key`. Keys of two texts compare, byte
// by byte as unsigned chars with a shorter prefix first, as the texts collate.
void appendCollationKey(std::string_view text, std::string& key);

// < 0, 0 or > 0; 0 only for identical texts.
int compareText(std::string_view a, std::string_view b);

// Byte-wise comparison of two keys, as unsigned chars, a shorter prefix first.
int compareKeys(std::string_view a, std::string_view b);

} // namespace trivane::logic
