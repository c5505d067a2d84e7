/*
 * Looks up the names of position codes and rating indexes in fixed tables. Each lookup checks its
 * range first and gives an empty view for a value outside it, so callers can pass a byte straight
 * from a record. The views point at string literals and stay valid for the whole run.
 */
#include "league/PlayerRecords.h"

namespace trivane {

namespace {

// Indexed by position code, so the order is part of the data's meaning: 0 gives "QB", 14 gives
// "P". kLongNames must keep the same order.
constexpr std::array<std::string_view, kPositionCount> kShortNames{
    "QB", "FB", "HB", "TE", "WR", "C", "G", "T", "DE", "DT", "LB", "CB", "S", "K", "P"};

constexpr std::array<std::string_view, kPositionCount> kLongNames{
    "Quarterbacks", "Fullbacks",      "Halfbacks",         "Tight Ends",  "Wide Receivers",
    "Centers",      "Guards",         "Tackles",           "Defensive Ends", "Defensive Tackles",
    "Linebackers",  "Cornerbacks",    "Safeties",          "Kickers",     "Punters"};

constexpr std::array<std::string_view, kRatingCount> kRatingNames{
    "Acceleration", "Agility", "Discipline", "Endurance", "Hands", "Intelligence", "Speed", "Strength"};

constexpr std::array<std::string_view, kRatingCount> kRatingShortNames{"AC", "AG", "DI", "EN",
                                                                       "HA", "IN", "SP", "ST"};

} // namespace

std::string_view positionShortName(std::uint8_t code) noexcept
{
    return code < kPositionCount ? kShortNames[code] : std::string_view{};
}

std::string_view positionLongName(std::uint8_t code) noexcept
{
    return code < kPositionCount ? kLongNames[code] : std::string_view{};
}

std::string_view ratingName(int ratingIndex) noexcept
{
    // The index is signed and counts from 1: 0 or a negative one would wrap to a huge subscript
    // below.
    if (ratingIndex < 1 || ratingIndex > kRatingCount) return {};
    return kRatingNames[static_cast<std::size_t>(ratingIndex - 1)];
}

std::string_view ratingShortName(int ratingIndex) noexcept
{
    if (ratingIndex < 1 || ratingIndex > kRatingCount) return {};
    return kRatingShortNames[static_cast<std::size_t>(ratingIndex - 1)];
}

} // namespace trivane
