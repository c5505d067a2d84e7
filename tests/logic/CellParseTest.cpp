/*
 * Checks the two readers of cell text. parseDateTime turns a date, a time or both into seconds, or
 * gives nothing; parseNumber gives a double, a short-form flag and, when handed a string, an exact
 * encoding. Tables pin down accepted and rejected texts one by one. A walk through the days of 400
 * years and an ascending chain of numbers then check that neighbouring results keep their order,
 * which single cases would not show.
 */
#include "logic/CellParse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

namespace trivane::logic {
namespace {

constexpr std::int64_t kDay = 86400;

struct DateCase {
    const char* text;
    std::optional<std::int64_t> seconds; // nullopt: not a date or time
};

TEST(CellParse, DatesAndTimes)
{
    // Day numbers are relative to one another; the absolute origin is not the point.
    const std::int64_t y2024 = *parseDateTime("2024-01-01");
    // Dates are stated as offsets from y2024: March 1 is 31 + 29 = 60 days on. A time alone has no
    // date to add, so it is plain seconds since midnight, and "9:05" gives 9 * 3600 + 5 * 60 =
    // 32700.
    const DateCase cases[] = {
        {"2024-01-01", y2024},
        {"2024-01-02", y2024 + kDay},
        {"2024-03-01", y2024 + 60 * kDay},  // 2024 is a leap year
        {"2025-01-01", y2024 + 366 * kDay},
        {"2024-02-29", y2024 + 59 * kDay},
        {"2024-01-01 00:00", y2024},
        {"2024-01-01 13:45", y2024 + 13 * 3600 + 45 * 60},
        {"2024-01-01 13:45:07", y2024 + 13 * 3600 + 45 * 60 + 7},
        {" 2024-01-01\t", y2024},
        {"00:00", 0},
        {"9:05", 9 * 3600 + 5 * 60},
        {"09:05:30", 9 * 3600 + 5 * 60 + 30},
        {"23:59:59", kDay - 1},
        // Rejected readings.
        {"2023-02-29", std::nullopt},
        {"1900-02-29", std::nullopt},
        {"2024-13-01", std::nullopt},
        {"2024-00-10", std::nullopt},
        {"2024-04-31", std::nullopt},
        {"2024-1-01", std::nullopt},
        {"24-01-01", std::nullopt},
        {"2024-01-01T10:00", std::nullopt},
        {"2024-01-01 ", y2024}, // a trailing blank is only a blank
        {"2024-01-01  10:00", std::nullopt},
        {"2024-01-01 10", std::nullopt},
        {"24:00", std::nullopt},
        {"12:60", std::nullopt},
        {"12:30:60", std::nullopt},
        {"123:00", std::nullopt},
        {"12:5", std::nullopt},
        {"12:05:", std::nullopt},
        {"2024", std::nullopt},
        {"10", std::nullopt},
        {"", std::nullopt},
        {"Smith", std::nullopt},
    };
    for (const DateCase& c : cases)
        EXPECT_EQ(parseDateTime(c.text), c.seconds) << '"' << c.text << '"';
}

TEST(CellParse, EveryDateFollowsItsEve)
{
    // A walk over four centuries catches month lengths and leap rules at once.
    std::int64_t previous = *parseDateTime("1999-12-31");
    int days = 0;
    for (int y = 2000; y < 2400; ++y)
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= 31; ++d) {
                char text[16];
                std::snprintf(text, sizeof text, "%04d-%02d-%02d", y, m, d);
                const auto when = parseDateTime(text);
                // Day 31 is tried in each month, so dates such as April 31 must come back empty
                // and be skipped. previous stays put, and May 1 is then compared with April 30.
                if (!when)
                    continue;
                ASSERT_EQ(*when, previous + kDay) << text;
                previous = *when;
                ++days;
            }
    // 400 * 365 days plus 97 leap days. The count catches a parser that refuses a real day and
    // leaves it out of its numbering too, since the step check alone would pass.
    EXPECT_EQ(days, 146097); // days in a 400-year Gregorian cycle
    // A time alone stays below 86400, so the earliest four-digit year must lie above that for
    // times to sort before dates.
    EXPECT_LT(*parseDateTime("23:59:59"), *parseDateTime("0000-01-01"));
}

// shortForm is expected true unless a case says otherwise; it is not looked at when value is
// nullopt.
struct NumberCase {
    const char* text;
    std::optional<double> value;
    bool shortForm = true;
};

TEST(CellParse, Numbers)
{
    // The short form ends at 15 significant digits: 123456789012345 has it, 1234567890123456 with
    // 16 does not. Leading zeros and zeros ending a fraction are left out of the count.
    const NumberCase cases[] = {
        {"0", 0.0},       {"7", 7.0},     {"007", 7.0},    {"80", 80.0},      {"-12", -12.0},
        {"+12", 12.0},    {"2.5", 2.5},   {"-0.25", -0.25}, {" 42 ", 42.0},   {"\t3\t", 3.0},
        {"2040", 2040.0}, {"-0", 0.0},    {"0.1", 0.1},    {"-7.30", -7.3},
        {"123456789012345", 123456789012345.0},
        {"000000001234567890.12345000000", 1234567890.12345}, // zeros are not digits that count
        {"1234567890123456", 1234567890123456.0, false},
        {"0.1000000000000001", 0.1000000000000001, false},
        {"", std::nullopt},   {" ", std::nullopt},   {"-", std::nullopt},  {"+", std::nullopt},
        {"5.", std::nullopt}, {".5", std::nullopt},  {"1e5", std::nullopt}, {"0x10", std::nullopt},
        {"1,5", std::nullopt}, {"1 000", std::nullopt}, {"--1", std::nullopt}, {"1-", std::nullopt},
        {"12a", std::nullopt}, {"inf", std::nullopt}, {"nan", std::nullopt}, {"1.2.3", std::nullopt},
    };
    for (const NumberCase& c : cases) {
        const auto parsed = parseNumber(c.text);
        ASSERT_EQ(parsed.has_value(), c.value.has_value()) << '"' << c.text << '"';
        if (!parsed)
            continue;
        EXPECT_EQ(parsed->approx, *c.value) << '"' << c.text << '"';
        EXPECT_EQ(parsed->shortForm, c.shortForm) << '"' << c.text << '"';
        // -0.0 == 0.0 holds, so the comparison above would let a negative zero through; only the
        // sign bit tells them apart.
        EXPECT_FALSE(std::signbit(parsed->approx) && parsed->approx == 0.0) << "negative zero";
    }
}

TEST(CellParse, ExactNumberEncodingFollowsNumericOrder)
{
    // Each text is numerically below the next one; equal values share an encoding.
    const char* ascending[] = {
        "-100000000000000000000001", "-100000000000000000000000", "-10", "-9.5", "-9.05", "-9",
        "-0.55", "-0.5", "0", "0.05", "0.5", "0.55", "9", "9.05", "9.5", "10",
        "9007199254740992", "9007199254740993", "100000000000000000000000", "100000000000000000000001",
    };
    std::string previous;
    bool first = true;
    // Neighbours are compared as plain strings, and since that order is transitive the whole chain
    // follows. 9007199254740993 has no double of its own, so only the exact text can put it above
    // 9007199254740992.
    for (const char* text : ascending) {
        std::string exact;
        ASSERT_TRUE(parseNumber(text, &exact)) << text;
        if (!first) {
            EXPECT_LT(previous, exact) << text;
        }
        previous = exact;
        first = false;
    }
    const char* sameAsFive[] = {"5", "05", "+5", "5.0", "5.000", " 5"};
    std::string five;
    parseNumber("5", &five);
    for (const char* text : sameAsFive) {
        std::string exact;
        ASSERT_TRUE(parseNumber(text, &exact));
        EXPECT_EQ(exact, five) << text;
    }
    std::string zero, negativeZero;
    parseNumber("0.00", &zero);
    parseNumber("-0", &negativeZero);
    EXPECT_EQ(zero, negativeZero);
}

} // namespace
} // namespace trivane::logic
