/*
 * Checks stableSort in two ways. With comparators that define a proper order, its result must
 * equal that of std::stable_sort, ties included. With comparators that contradict themselves no
 * order is right, so the tests ask instead for the same result on every run and for no element
 * lost or doubled.
 */
#include "logic/StableSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <utility>
#include <vector>

namespace trivane::logic {
namespace {

using Item = std::pair<int, int>; // key, original position

// Both ends of the key range count, so a range of 7 gives eight keys, and by 1000 items ties are
// certain.
std::vector<Item> randomItems(std::size_t n, int keyRange, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> key(0, keyRange);
    std::vector<Item> items(n);
    for (std::size_t i = 0; i < n; ++i)
        items[i] = {key(rng), static_cast<int>(i)};
    return items;
}

TEST(StableSort, MatchesStandardStableSortForConsistentComparators)
{
    // Sizes around the insertion-run length and the merge widths; few keys, many ties.
    for (const std::size_t n : {0u, 1u, 2u, 3u, 23u, 24u, 25u, 48u, 49u, 97u, 1000u, 4099u}) {
        for (const bool descending : {false, true}) {
            auto items = randomItems(n, 7, static_cast<unsigned>(n) + (descending ? 1000u : 0u));
            auto expected = items;
            // Compares keys alone, leaving ties to the sort; the equality check below also
            // compares positions, so two swapped ties fail. Descending uses > because negating <
            // would call equal keys before each other.
            auto before = [descending](const Item& a, const Item& b) {
                return descending ? a.first > b.first : a.first < b.first;
            };
            std::stable_sort(expected.begin(), expected.end(), before);
            stableSort(items, before);
            EXPECT_EQ(items, expected) << "n=" << n << " descending=" << descending;
        }
    }
}

TEST(StableSort, AnyComparatorGivesADeterministicPermutation)
{
    struct Adversary {
        const char* name;
        bool (*before)(int, int);
    };
    // "cyclic" puts 0 before 1, 1 before 2 and 2 before 0. std::sort has undefined behaviour on
    // such comparators, so there is no reference result to compare with.
    const Adversary adversaries[] = {
        {"always", [](int, int) { return true; }},
        {"never", [](int, int) { return false; }},
        {"cyclic", [](int a, int b) { return (b - a + 3) % 3 == 1; }},
        {"hashy", [](int a, int b) { return ((static_cast<unsigned>(a) * 2654435761u) ^ (static_cast<unsigned>(b) * 40503u)) % 3 == 0; }},
    };
    for (const Adversary& adversary : adversaries) {
        for (const std::size_t n : {5u, 24u, 100u, 777u}) {
            std::vector<int> items(n);
            std::iota(items.begin(), items.end(), 0);
            std::shuffle(items.begin(), items.end(), std::mt19937(static_cast<unsigned>(n)));
            // Copied after the shuffle, so both sorts start from the same arrangement.
            auto again = items;
            stableSort(items, adversary.before);
            stableSort(again, adversary.before);
            EXPECT_EQ(items, again) << adversary.name << " n=" << n;
            // Sorting the result with plain < must give back 0 to n - 1, which fails if a value
            // was dropped or repeated.
            std::vector<int> sorted = items;
            std::sort(sorted.begin(), sorted.end());
            std::vector<int> identity(n);
            std::iota(identity.begin(), identity.end(), 0);
            EXPECT_EQ(sorted, identity) << adversary.name << " n=" << n;
        }
    }
}

} // namespace
} // namespace trivane::logic
