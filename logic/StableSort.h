#pragma once

// A stable merge sort that stays sound with any comparator, including ones
// that are not strict weak orderings (the comparison of cell texts in a mixed
// column). Every index it touches is bounded by the loop counters alone, so
// whatever `before` answers, the result is a permutation of the input and
// the same input always gives the same output. The standard sorts promise
// neither for such comparators.

#include <algorithm>
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

namespace trivane::logic {

// Reorders `items` so that no element is preceded by one that `before` puts
// after it, for consistent comparators; `before(x, y)` is true when x must
// come first. Elements for which neither comes first keep their order.
template <typename T, typename Before>
void stableSort(std::span<T> items, Before before)
{
    const std::size_t n = items.size();
    if (n < 2)
        return;

    // Short runs by insertion sort: cheap and stable, moves only past
    // elements that strictly follow.
    constexpr std::size_t kRun = 24;
    for (std::size_t runBegin = 0; runBegin < n; runBegin += kRun) {
        const std::size_t runEnd = runBegin + kRun < n ? runBegin + kRun : n;
        for (std::size_t i = runBegin + 1; i < runEnd; ++i) {
            T value = std::move(items[i]);
            std::size_t j = i;
            while (j > runBegin && before(value, items[j - 1])) {
                items[j] = std::move(items[j - 1]);
                --j;
            }
            items[j] = std::move(value);
        }
    }
    if (n <= kRun)
        return;

    // Bottom-up merges, alternating between `items` and a scratch buffer.
    std::vector<T> scratch(n);
    std::span<T> from = items;
    std::span<T> to(scratch);
    for (std::size_t width = kRun; width < n; width *= 2) {
        for (std::size_t left = 0; left < n; left += 2 * width) {
            const std::size_t mid = left + width < n ? left + width : n;
            const std::size_t right = left + 2 * width < n ? left + 2 * width : n;
            std::size_t i = left;
            std::size_t j = mid;
            std::size_t k = left;
            while (i < mid && j < right) {
                // The right element goes first only if it strictly precedes: stable.
                if (before(from[j], from[i]))
                    to[k++] = std::move(from[j++]);
                else
                    to[k++] = std::move(from[i++]);
            }
            while (i < mid)
                to[k++] = std::move(from[i++]);
            while (j < right)
                to[k++] = std::move(from[j++]);
        }
        std::swap(from, to);
    }
    if (from.data() != items.data())
        std::move(from.begin(), from.end(), items.begin());
}

template <typename T, typename Before>
void stableSort(std::vector<T>& items, Before before)
{
    stableSort(std::span<T>(items), before);
}

} // namespace trivane::logic
