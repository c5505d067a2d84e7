#pragma once

// Texts of the command line that name the game's things. Each parser throws
// CliError with exit status 2, naming the option, for a text it does not take.

#include "view/RespreadStep.h"

#include <string>
#include <string_view>
#include <vector>

namespace trivane::cli {

// A rating: its index 1..8, or its short name AC AG DI EN HA IN SP ST in any case.
int parseRating(std::string_view text, std::string_view option);

// One or more ratings separated by commas; a rating named twice counts once.
// Returned in rating index order.
std::vector<int> parseRatingSet(std::string_view text, std::string_view option);

// A non-empty comma-separated subset of starters, free-agents, college,
// set as the kinds of players of `step`.
void parsePlayerKinds(std::string_view text, std::string_view option, view::RespreadStep& step);

// Splits at commas; empty parts are kept (so the callers can refuse them).
std::vector<std::string> splitCommas(std::string_view text);

} // namespace trivane::cli
