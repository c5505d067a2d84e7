#pragma once

// How a group's ratings are spread: for each of the eight ratings, the
// count, the minimum, the 10th, 25th, 50th, 75th and 90th percentiles, the
// maximum and the mean. The ratings overview shows it and `trivane-cli
// summary` prints it; both are made here, in one pass over the database.
//
// Percentiles are by nearest rank: with the n values sorted ascending, the
// p-th percentile is value number ceil(p * n / 100), counted from 1, and the
// minimum when that number is 0. The mean is the exact sum over n.

#include "league/PlayerDatabase.h"
#include "league/PlayerRecords.h"
#include "logic/CurveSelection.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace trivane::logic {

inline constexpr int kSpreadGroups = 21; // position groups 0..20, as the Options dialog has them

// Which rank (1..n) the p-th percentile of n values is; 1 where the formula
// gives 0. n must be at least 1 and p 0..100.
constexpr std::uint32_t nearestRank(std::uint32_t p, std::uint32_t n) noexcept
{
    const std::uint64_t rank = (std::uint64_t{p} * n + 99) / 100;
    return rank == 0 ? 1 : static_cast<std::uint32_t>(rank);
}

// One rating over a group. All fields are 0 when count is 0.
struct RatingSpread {
    std::uint32_t count = 0;
    std::uint8_t min = 0;
    std::uint8_t p10 = 0;
    std::uint8_t p25 = 0;
    std::uint8_t median = 0;
    std::uint8_t p75 = 0;
    std::uint8_t p90 = 0;
    std::uint8_t max = 0;
    std::uint64_t sum = 0;

    double mean() const noexcept { return count == 0 ? 0.0 : static_cast<double>(sum) / count; }
    bool operator==(const RatingSpread&) const = default;
};

// The values of one rating, counted by value (a stored byte may be above 99).
class ValueCounts {
public:
    void add(std::uint8_t value) noexcept
    {
        ++m_counts[value];
        ++m_total;
    }
    std::uint32_t total() const noexcept { return m_total; }
    // The value of rank `rank` (1..total()) in ascending order.
    std::uint8_t ranked(std::uint32_t rank) const noexcept;
    RatingSpread spread() const noexcept;

private:
    std::array<std::uint32_t, 256> m_counts{};
    std::uint32_t m_total = 0;
};

// A group's eight ratings, in the list's order (kDisplayRatingOrder: SP AC
// AG ST HA EN IN DI).
struct GroupSpread {
    int group = 0;
    std::uint32_t count = 0; // players in the group
    std::array<RatingSpread, kRatingCount> ratings{};
};

// Every position group's spread over the entries `kinds` admits (its
// starters, free agents and college players; Actual or Potential; its
// position group and rating are not looked at), among the first `count`
// entries of `players`.
std::array<GroupSpread, kSpreadGroups> spreadOfGroups(const PlayerDatabase& players, std::size_t count,
                                                      const CurveSelection& kinds);

} // namespace trivane::logic
