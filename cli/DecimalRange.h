#pragma once

#include <CLI/CLI.hpp>

#include <string>

namespace trivane::cli {

// Takes whole decimal numbers only, within [min, max], and hands them on
// without leading zeros. CLI11's own conversion reads a leading 0 as octal
// and 0x as hexadecimal ("010" would be 8); a two-digit field such as
// "08" means 8 here, as it does in the dialogs.
class DecimalRange : public CLI::Validator {
public:
    DecimalRange(long long min, long long max);
};

} // namespace trivane::cli
