#include "cli/Arguments.h"

#include "cli/CliError.h"
#include "league/PlayerRecords.h"
#include "view/CurveSession.h"

#include <cctype>

namespace trivane::cli {

namespace {

std::string upper(std::string_view text)
{
    std::string result(text);
    for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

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
    if (text.size() == 1 && text[0] >= '1' && text[0] <= '8') return text[0] - '0';
    const std::string name = upper(text);
    for (int index = 1; index <= kRatingCount; ++index)
        if (name == ratingShortName(index)) return index;
    refuse(option, text, "a rating (1..8 or " + ratingNames(", ") + ")");
}

std::string ratingNames(std::string_view separator)
{
    std::string names;
    for (int index = 1; index <= kRatingCount; ++index) {
        if (index > 1) names += separator;
        names += ratingShortName(index);
    }
    return names;
}

std::string positionGroupChoices()
{
    std::string text;
    for (int group = 0; group < view::kPositionGroupCount; ++group) {
        if (group > 0) text += ", ";
        // A single position by its short name, as the lists show it; a combined group by its caption.
        text += std::to_string(group) + " ";
        text += group < view::kFirstCombinedGroup ? positionShortName(static_cast<std::uint8_t>(group))
                                                  : view::positionGroupName(group);
    }
    return text;
}

PlayerKinds parsePlayerKinds(std::string_view text, std::string_view option)
{
    PlayerKinds kinds;
    for (const std::string& part : splitCommas(text)) {
        if (part == "starters") kinds.starters = true;
        else if (part == "free-agents") kinds.freeAgents = true;
        else if (part == "college") kinds.college = true;
        else refuse(option, part, "a kind of player (starters, free-agents, college)");
    }
    return kinds;
}

} // namespace trivane::cli
