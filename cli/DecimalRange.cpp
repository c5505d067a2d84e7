/*
 * Sets up a CLI11 validator whose function also rewrites the argument in place, so that used as a
 * transform it passes plain digits on to the number conversion.
 */
#include "cli/DecimalRange.h"

namespace trivane::cli {

DecimalRange::DecimalRange(long long min, long long max)
{
    const std::string range = std::to_string(min) + " to " + std::to_string(max);
    description("INT in " + range);
    // An empty return accepts the value, any other text is the error shown. The captures are
    // copies because the function outlives the constructor.
    func_ = [min, max, range](std::string& value) -> std::string {
        if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos)
            return "\"" + value + "\" is not a whole number " + range;
        const std::size_t first = value.find_first_not_of('0');
        // "007" becomes "7", and "000", where no other digit is found, becomes "0".
        const std::string digits = first == std::string::npos ? "0" : value.substr(first);
        // More digits than any range here needs: out of range, without overflowing.
        if (digits.size() > 15 || std::stoll(digits) < min || std::stoll(digits) > max)
            return "Value " + value + " not in range " + range;
        value = digits;
        return {};
    };
}

} // namespace trivane::cli
