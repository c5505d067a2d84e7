// A byte buffer holds exactly the bytes put into it, at every size, through
// moves and shrinks, whichever way its memory was obtained (allocated for a
// small buffer, mapped on its own for a large one).

#include "league/ByteBuffer.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>
#include <utility>
#include <vector>

namespace trivane {
namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

std::uint8_t patternAt(std::size_t at, std::uint8_t seed)
{
    return static_cast<std::uint8_t>((at * 131 + at / 4096 + seed) & 0xFF);
}

void fill(ByteBuffer& buffer, std::uint8_t seed)
{
    for (std::size_t at = 0; at < buffer.size(); ++at) buffer.data()[at] = patternAt(at, seed);
}

// The index of the first byte that is not the pattern, or size() when all are.
std::size_t firstWrong(const ByteBuffer& buffer, std::uint8_t seed)
{
    for (std::size_t at = 0; at < buffer.size(); ++at)
        if (buffer.data()[at] != patternAt(at, seed)) return at;
    return buffer.size();
}

// Around the size at which a buffer is mapped rather than allocated, and
// sizes that are no multiple of a page.
const std::size_t kSizes[] = {1, 63, 4097, 2 * kMiB - 1, 2 * kMiB, 2 * kMiB + 1, 5 * kMiB + 3};

TEST(ByteBuffer, EveryByteOfEverySizeHoldsWhatWasWrittenThroughMovesAndShrinks)
{
    for (const std::size_t size : kSizes) {
        SCOPED_TRACE(size);
        ByteBuffer buffer(size);
        ASSERT_EQ(buffer.size(), size);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(buffer.data()) % ByteBuffer::kAlignment, 0u);
        fill(buffer, 7);

        ByteBuffer moved(std::move(buffer));
        EXPECT_TRUE(buffer.empty());
        EXPECT_EQ(buffer.data(), nullptr);
        ASSERT_EQ(moved.size(), size);
        EXPECT_EQ(firstWrong(moved, 7), size);

        // Assigned over a buffer of every other kind, whose memory goes first.
        for (const std::size_t other : {std::size_t{0}, std::size_t{100}, 3 * kMiB}) {
            ByteBuffer target(other);
            fill(target, 9);
            ByteBuffer source = ByteBuffer::copyOf(moved.span());
            target = std::move(source);
            ASSERT_EQ(target.size(), size);
            EXPECT_EQ(firstWrong(target, 7), size);
        }

        moved.shrink(size / 2);
        EXPECT_EQ(moved.size(), size / 2);
        EXPECT_EQ(firstWrong(moved, 7), size / 2);
        moved.shrink(size); // never grows back
        EXPECT_EQ(moved.size(), size / 2);
    }
}

TEST(ByteBuffer, ASizeNoMemoryCanHoldIsRefused)
{
    // Not a buffer smaller than asked for, whatever the way memory is obtained.
    constexpr std::size_t kMost = std::numeric_limits<std::size_t>::max();
    for (const std::size_t size : {kMost, kMost - 4096}) {
        SCOPED_TRACE(size);
        EXPECT_THROW(ByteBuffer{size}, std::bad_alloc);
    }
}

TEST(ByteBuffer, ManyLargeBuffersComeAndGoWithoutOverlapping)
{
    // Buffers whose mappings were trimmed wrongly would overlap a neighbour
    // or lose their tail when a neighbour goes.
    std::vector<ByteBuffer> buffers;
    for (std::uint8_t seed = 0; seed < 6; ++seed) {
        buffers.emplace_back(2 * kMiB + seed * 4096 + 5);
        fill(buffers.back(), seed);
    }
    buffers.erase(buffers.begin() + 1);
    buffers.erase(buffers.begin() + 3);
    const std::uint8_t kept[] = {0, 2, 3, 5};
    for (std::size_t i = 0; i < buffers.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(firstWrong(buffers[i], kept[i]), buffers[i].size());
    }
}

} // namespace
} // namespace trivane
