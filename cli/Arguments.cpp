/*
 * Turns option texts into rating indexes and player kinds, and builds the lists of choices that
 * help and messages show. A text that the logic lookups do not take ends in refuse, which throws a
 * usage error naming the option, so a parser that returns has accepted the whole text.
 */
#include "cli/Arguments.h"

#include "cli/CliError.h"
#include "league/PlayerRecords.h"
#include "logic/CurveSession.h"

namespace trivane::cli {

namespace {

[[noreturn]] void refuse(std::string_view option, std::string_view text, std::string_view expected)
{
    throw CliError::usage(std::string(option) + ": \"" + std::string(text) + "\" is not " + std::string(expected));
}

} // namespace

// The result has at least one part: "" gives one empty part, and "a,,b" gives "a", "" and "b".
std::vector<std::string> splitCommas(std::string_view text)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        parts.emplace_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) break;
        // After a trailing comma start equals the text's size, which substr still accepts, so the
        // last part comes out empty rather than being dropped.
        start = comma + 1;
    }
    return parts;
}

int parseRating(std::string_view text, std::string_view option)
{
    if (const auto index = logic::ratingFromText(text)) return *index;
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
    for (int group = 0; group < logic::kPositionGroupCount; ++group) {
        if (group > 0) text += ", ";
        // A single position by its short name, as the lists show it; a combined group by its caption.
        text += std::to_string(group) + " ";
        text += group < logic::kFirstCombinedGroup ? positionShortName(static_cast<std::uint8_t>(group))
                                                  : logic::positionGroupName(group);
    }
    return text;
}

// The step is filled part by part, so kinds named before a refused part may already be set when
// the error is thrown.
void parsePlayerKinds(std::string_view text, std::string_view option, logic::RespreadStep& step)
{
    for (const std::string& part : splitCommas(text))
        if (!logic::addPlayerKind(step, part)) refuse(option, part, "a kind of player (starters, free-agents, college)");
}

} // namespace trivane::cli
