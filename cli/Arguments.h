#pragma once

// Texts of the command line that name the game's things. Each parser throws
// CliError with exit status 2, naming the option, for a text it does not take.

#include "logic/RespreadStep.h"

#include <string>
#include <string_view>
#include <vector>

namespace trivane::cli {

// A rating: its index 1..8, or its short name AC AG DI EN HA IN SP ST in any case.
int parseRating(std::string_view text, std::string_view option);

// The ratings' short names in rating index order, AC first, joined by `separator`.
std::string ratingNames(std::string_view separator);

// "0 QB, 1 FB, ..., 20 K/P": every position group by its number, for the help.
std::string positionGroupChoices();

// A non-empty comma-separated subset of starters, free-agents, college,
// set as the kinds of players of `step`.
void parsePlayerKinds(std::string_view text, std::string_view option, logic::RespreadStep& step);

// Splits at commas; empty parts are kept (so the callers can refuse them).
std::vector<std::string> splitCommas(std::string_view text);

} // namespace trivane::cli
