#pragma once

// What the tests expect of the tool's documents, built from the fixture's
// own values (never from the code under test), and the checks every run
// shares: how a success and how a failure look from a script.

#include "league/PlayerRecords.h"
#include "tests/cli/CliRunner.h"
#include "tests/cli/CliTestLeague.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace trivane::cli::test {

using nlohmann::json;

inline std::string positionText(std::uint8_t code)
{
    static constexpr std::array<const char*, 15> names{"QB", "FB", "HB", "TE", "WR", "C", "G", "T",
                                                       "DE", "DT", "LB", "CB", "S",  "K", "P"};
    return code < names.size() ? names[code] : "";
}

// Ratings by index 1..8.
inline json ratingsByIndex(const RatingSet& ratings)
{
    json values = json::array();
    for (int i = 1; i <= kRatingCount; ++i) values.push_back(ratings[i]);
    return values;
}

// Ratings in the main list's column order: SP AC AG ST HA EN IN DI.
inline json ratingsInListOrder(const RatingSet& ratings)
{
    json values = json::array();
    for (const int i : {kSpeed, kAcceleration, kAgility, kStrength, kHands, kEndurance, kIntelligence, kDiscipline})
        values.push_back(ratings[i]);
    return values;
}

inline json expectedPlayer(const TPlayer& p)
{
    return json{{"id", p.Id},
                {"first_name", utf8(p.FirstName)},
                {"last_name", utf8(p.LastName)},
                {"name", utf8(p.Name)},
                {"position", p.Position},
                {"years", p.Years},
                {"actual", ratingsByIndex(p.Actual)},
                {"potential", ratingsByIndex(p.Potential)},
                {"misc_word", p.MiscWord},
                {"misc_a", p.MiscA},
                {"misc_b", p.MiscB},
                {"misc_c", p.MiscC},
                {"extra_byte", p.ExtraByte},
                {"extra_value", p.ExtraValue}};
}

inline json expectedEntry(const TPlayer& p, const Placement& place)
{
    json entry = expectedPlayer(p);
    entry["team"] = place.team;
    entry["unlisted"] = place.unlisted;
    entry["college"] = place.college;
    entry["free_agent"] = place.freeAgent;
    entry["number"] = place.number;
    entry["section"] = place.section;
    return entry;
}

// Key order of an object as printed (scripts that read by position rely on it).
inline std::vector<std::string> keysInOrder(const std::string& document, const std::vector<std::string>& path = {})
{
    nlohmann::ordered_json node = nlohmann::ordered_json::parse(document);
    for (const std::string& step : path) {
        if (node.is_array())
            node = node.at(static_cast<std::size_t>(std::stoul(step)));
        else
            node = node.at(step);
    }
    std::vector<std::string> keys;
    for (auto it = node.begin(); it != node.end(); ++it) keys.push_back(it.key());
    return keys;
}

// A run that worked: status 0, nothing on stderr, one JSON document on one line.
inline json expectSuccess(const CliResult& r)
{
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_FALSE(r.out.empty());
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << "one document, one line";
    EXPECT_EQ(r.out.back(), '\n');
    return r.json();
}

inline json runOk(const std::vector<std::string>& args, const CliOptions& options = {})
{
    return expectSuccess(runCli(args, options));
}

// A run that failed with `status`: exactly one "trivane-cli: " line on
// stderr holding every fragment, and nothing on stdout.
inline void expectFailure(const CliResult& r, int status, const std::vector<std::string>& fragments)
{
    EXPECT_EQ(r.status, status) << r.err;
    EXPECT_EQ(r.out, "") << "a failed run prints no document";
    const std::vector<std::string> lines = r.errLines();
    ASSERT_EQ(lines.size(), 1U) << r.err;
    EXPECT_EQ(lines[0].rfind("trivane-cli: ", 0), 0U) << lines[0];
    EXPECT_EQ(r.err.back(), '\n');
    for (const std::string& fragment : fragments)
        EXPECT_NE(lines[0].find(fragment), std::string::npos) << "\"" << fragment << "\" missing from: " << lines[0];
}

} // namespace trivane::cli::test
