/*
 * Works out spreads by counting how often each rating value occurs, so no list of ratings has to
 * be kept or sorted. spreadOfGroups goes over the players once, adds each admitted one to the
 * counts of its groups, and then has spread read the figures off each group's counts. The order of
 * a group's eight counts is the display order, which the overview's table and heat map rely on.
 */
#include "logic/RatingSpread.h"

#include "logic/CurveSession.h"

#include <array>
#include <memory>

namespace trivane::logic {

// Ranks count from 1: with 70 held twice and 80 once, rank 2 gives 70 and rank 3 gives 80. Rank 0
// would be met at once and give 0.
std::uint8_t ValueCounts::ranked(std::uint32_t rank) const noexcept
{
    std::uint32_t seen = 0;
    for (std::size_t value = 0; value < m_counts.size(); ++value) {
        seen += m_counts[value];
        if (seen >= rank) return static_cast<std::uint8_t>(value);
    }
    return 255; // rank beyond total(): not asked for
}

RatingSpread ValueCounts::spread() const noexcept
{
    RatingSpread spread;
    // With nothing counted there is no value for the ranks to point at, so the default spread is
    // returned.
    if (m_total == 0) return spread;
    spread.count = m_total;
    // Every figure in one walk up the values: each is the value at which the
    // count so far first reaches its rank (the ranks ascend).
    const std::array<std::uint32_t, 7> ranks{1,
                                             nearestRank(10, m_total),
                                             nearestRank(25, m_total),
                                             nearestRank(50, m_total),
                                             nearestRank(75, m_total),
                                             nearestRank(90, m_total),
                                             m_total};
    // For the ratings 60, 70, 70 and 90 the nearest ranks are 1, 1, 1, 2, 3, 4 and 4. The values
    // become 60, 60, 60, 70, 70, 90 and 90, and the sum 290. One value can meet several ranks,
    // which is why the inner step is a loop.
    std::array<std::uint8_t, 7> values{};
    std::size_t next = 0;
    std::uint32_t seen = 0;
    for (std::size_t value = 0; value < m_counts.size(); ++value) {
        if (m_counts[value] == 0) continue;
        seen += m_counts[value];
        spread.sum += std::uint64_t{m_counts[value]} * value;
        while (next < ranks.size() && seen >= ranks[next]) values[next++] = static_cast<std::uint8_t>(value);
    }
    // The places here must match the order of `ranks` above.
    spread.min = values[0];
    spread.p10 = values[1];
    spread.p25 = values[2];
    spread.median = values[3];
    spread.p75 = values[4];
    spread.p90 = values[5];
    spread.max = values[6];
    return spread;
}

std::array<GroupSpread, kSpreadGroups> spreadOfGroups(const PlayerDatabase& players, std::size_t count,
                                                      const CurveSelection& kinds)
{
    // Each position is in its own group and in at most one combined group.
    std::array<int, 256> combinedOf{};
    for (int position = 0; position < 256; ++position) {
        // The array starts as zeros, and 0 is itself a group number, so "no combined group" needs
        // a mark of its own.
        combinedOf[static_cast<std::size_t>(position)] = -1;
        for (int group = kFirstCombinedGroup; group < kSpreadGroups; ++group)
            if (groupAdmits(group, static_cast<std::uint8_t>(position))) combinedOf[static_cast<std::size_t>(position)] = group;
    }

    // 21 x 8 counts of 256 values: too large for the stack.
    auto counts = std::make_unique<std::array<std::array<ValueCounts, kRatingCount>, kSpreadGroups>>();
    std::array<std::uint32_t, kSpreadGroups> members{};
    const auto addTo = [&](int group, const RatingSet& ratings) {
        ++members[static_cast<std::size_t>(group)];
        auto& groupCounts = (*counts)[static_cast<std::size_t>(group)];
        for (std::size_t shown = 0; shown < kDisplayRatingOrder.size(); ++shown)
            groupCounts[shown].add(ratings[kDisplayRatingOrder[shown]]);
    };

    // The sections the kinds admit, looked up rather than asked of each entry.
    std::array<bool, 256> admitted{};
    for (std::size_t section = 0; section < admitted.size(); ++section)
        admitted[section] = sectionAdmitted(kinds, static_cast<std::uint8_t>(section));

    // Limits a count larger than the database, so that the index stays within its records.
    count = std::min(count, players.size());
    for (std::size_t i = 0; i < count; ++i) {
        // The section and the position are checked before the record is decoded, so entries that
        // belong nowhere cost no decoding.
        if (!admitted[players.place(i).section]) continue;
        const std::uint8_t position = players.position(i);
        // A position code doubles as the number of its single group. Asking groupAdmits keeps a
        // code without such a group from being used as an index.
        const int single = groupAdmits(position, position) ? position : -1;
        const int combined = combinedOf[position];
        if (single < 0 && combined < 0) continue;
        const ListedPlayer player = decodeListed(players.record(i), players.tables());
        const RatingSet& ratings = kinds.UseActual ? player.Actual : player.Potential;
        // A player can be added twice, to two different groups, so the groups' counts do not sum
        // to the number of players.
        if (single >= 0) addTo(single, ratings);
        if (combined >= 0) addTo(combined, ratings);
    }

    std::array<GroupSpread, kSpreadGroups> spreads{};
    for (int group = 0; group < kSpreadGroups; ++group) {
        GroupSpread& spread = spreads[static_cast<std::size_t>(group)];
        // Set for empty groups too, which keep a count of 0 and default ratings.
        spread.group = group;
        spread.count = members[static_cast<std::size_t>(group)];
        for (std::size_t shown = 0; shown < kRatingCount; ++shown)
            spread.ratings[shown] = (*counts)[static_cast<std::size_t>(group)][shown].spread();
    }
    return spreads;
}

} // namespace trivane::logic
