#include "cli/Arguments.h"

#include "cli/CliError.h"
#include "league/PlayerRecords.h"

#include <algorithm>

namespace trivane::cli {

namespace {

[[noreturn]] void refuse(std::string_view option, std::string_view text, std::string_view expected)
{
    throw CliError::usage(std::string(option) + ": \"" + std::string(text) + "\" is not " + std::string(expected));
}

} // namespace

std::vector<std::string> splitCommas(std::string_view text)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        parts.emplace_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return parts;
}

int parseRating(std::string_view text, std::string_view option)
{
    if (const auto index = view::ratingFromText(text)) return *index;
    refuse(option, text, "a rating (1..8 or AC, AG, DI, EN, HA, IN, SP, ST)");
}

std::vector<int> parseRatingSet(std::string_view text, std::string_view option)
{
    std::vector<int> ratings;
    for (const std::string& part : splitCommas(text)) {
        const int index = parseRating(part, option);
        if (std::find(ratings.begin(), ratings.end(), index) == ratings.end()) ratings.push_back(index);
    }
    std::sort(ratings.begin(), ratings.end());
    return ratings;
}

void parsePlayerKinds(std::string_view text, std::string_view option, view::RespreadStep& step)
{
    for (const std::string& part : splitCommas(text))
        if (!view::addPlayerKind(step, part)) refuse(option, part, "a kind of player (starters, free-agents, college)");
}

} // namespace trivane::cli
