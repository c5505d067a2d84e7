#pragma once

#include <string>
#include <string_view>

namespace trivane::logic {

// Player names are single bytes; each byte is the code point U+0000..U+00FF
// of the same value, written here as UTF-8 (one byte below 0x80, else two).
std::string latin1ToUtf8(std::string_view bytes);

} // namespace trivane::logic
