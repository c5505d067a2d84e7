#pragma once

// Small leagues that tests of several layers share (core, command line, GUI).
// The linemen league: a handful of linemen with chosen names and speeds, so
// re-spread ties and their order are easy to read.

#include "testing/LeagueFixture.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace trivane::testing {

inline void setCurvePlayer(LeagueFixture& fx, std::uint16_t id, std::uint8_t position, const std::string& first,
                           const std::string& last, std::uint8_t speed)
{
    TPlayer& p = fx.players[static_cast<std::size_t>(id - 100)];
    p.Position = position;
    p.FirstName = first;
    p.LastName = last;
    p.Name = first + " " + last;
    p.Actual[kSpeed] = speed;
    p.Potential[kSpeed] = static_cast<std::uint8_t>(std::min(99, speed + 5));
}

// Two teams (ids 100..119), free agents 120..124, college 125..129, unlisted
// filler from 130. Every listed player is a linebacker except these linemen
// (position, name, actual speed; potential speed is 5 more):
//   100 C "Abe Cole" 80, 101 G "Al Adams" 80, 102 C "Zed Ames" 80,
//   103 T "Bo Brown" 90, 104 G "Cy Young" 70, 110 C "Ann Baker" 80,
//   120 G (free agent) "Dee Free" 85, 125 T (college) "Eli Rook" 60,
//   and unlisted 130 C "Nob Ody" 99.
inline LeagueFixture linemenLeague(std::uint8_t version = 2, bool freeAgents = true, bool college = true)
{
    constexpr std::uint8_t C = 5, G = 6, T = 7, LB = 10;
    LeagueFixture fx = makeSmallLeague(version, 2, freeAgents, college);
    for (std::uint16_t id = 100; id < 130; ++id) fx.players[static_cast<std::size_t>(id - 100)].Position = LB;
    setCurvePlayer(fx, 100, C, "Abe", "Cole", 80);
    setCurvePlayer(fx, 101, G, "Al", "Adams", 80);
    setCurvePlayer(fx, 102, C, "Zed", "Ames", 80);
    setCurvePlayer(fx, 103, T, "Bo", "Brown", 90);
    setCurvePlayer(fx, 104, G, "Cy", "Young", 70);
    setCurvePlayer(fx, 110, C, "Ann", "Baker", 80);
    setCurvePlayer(fx, 120, G, "Dee", "Free", 85);
    setCurvePlayer(fx, 125, T, "Eli", "Rook", 60);
    setCurvePlayer(fx, 130, C, "Nob", "Ody", 99);
    return fx;
}

} // namespace trivane::testing
