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

// The linemen league as another keeper left it, a reference for Match: two
// linebackers made linemen, so that eight rostered players are linemen, at
// other speeds (potential speed 5 more, as above):
//   100 C 95, 101 G 91, 102 C 50, 103 T 77, 104 G 62, 105 G 40, 106 T 88,
//   110 C 33; free agent 120 G 70; college 125 T 99 (without `college`, no list).
inline LeagueFixture linemenLeagueElsewhere(bool college = true)
{
    constexpr std::uint8_t C = 5, G = 6, T = 7;
    LeagueFixture fx = linemenLeague(2, true, college);
    struct Lineman {
        std::uint16_t id;
        std::uint8_t position;
        std::uint8_t speed;
    };
    for (const Lineman& l : {Lineman{100, C, 95}, Lineman{101, G, 91}, Lineman{102, C, 50}, Lineman{103, T, 77},
                             Lineman{104, G, 62}, Lineman{105, G, 40}, Lineman{106, T, 88}, Lineman{110, C, 33},
                             Lineman{120, G, 70}, Lineman{125, T, 99}}) {
        const TPlayer& p = fx.players[static_cast<std::size_t>(l.id - 100)];
        setCurvePlayer(fx, l.id, l.position, std::string(p.FirstName), std::string(p.LastName), l.speed);
    }
    return fx;
}

} // namespace trivane::testing
