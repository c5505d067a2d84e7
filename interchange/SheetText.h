#pragma once

// The text of a players' sheet as spreadsheets save it: UTF-8 with or
// without a byte-order mark, or, when the bytes are not UTF-8, the Windows
// code page of Western Europe (Windows-1252), which is what a spreadsheet
// saves "CSV" in there.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace trivane::interchange {

// Whether `bytes` are well-formed UTF-8 (no overlong forms, surrogates or
// code points past U+10FFFF).
bool isUtf8(std::string_view bytes) noexcept;
// The length of the well-formed UTF-8 sequence `bytes` start with (1 for
// an ASCII byte), or 0 when they start with none.
std::size_t utf8SequenceLength(std::string_view bytes) noexcept;

// Windows-1252 bytes as UTF-8. The five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters of the same
// value, as browsers read them; the sheet reader refuses them before.
std::string windows1252ToUtf8(std::string_view bytes);

} // namespace trivane::interchange
