// Whole-file and prefix reads: every byte comes back, whatever the file's size
// against the read's chunking, and a size the system gets wrong costs nothing.

#include "LeagueTestSupport.h"

#include "league/FileIO.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace trivane::testing {
namespace {

namespace fs = std::filesystem;

// Writes files filled by pattern and reads them back whole and as prefixes, comparing the bytes
// with what was written. The sizes sit on, just below and just above 64 KiB and 1 MiB. A missing
// file must give no value and an error that isMissingFile recognises.
Bytes pattern(std::size_t size)
{
    Bytes bytes(size);
    // The i / 251 term shifts the sequence, so blocks a power of two apart differ: byte 0 is 0,
    // while byte 65536 is 5 (0 from the product, 261 & 0xFF from the quotient). A chunk read twice
    // or put in the wrong place therefore shows.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>((i * 7 + i / 251) & 0xFFU);
    return bytes;
}

TEST(FileRead, ReadsEveryByteAroundTheChunkSizes)
{
    TempDir dir;
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{65535}, std::size_t{65536},
                                   std::size_t{65537}, kMiB - 1, kMiB, kMiB + 1, 2 * kMiB + 65539}) {
        SCOPED_TRACE(size);
        const fs::path file = dir.path() / "FILE.PYR";
        const Bytes bytes = pattern(size);
        writeBytes(file, bytes);

        std::error_code ec;
        const auto whole = readWholeFile(file, ec);
        ASSERT_TRUE(whole.has_value()) << ec.message();
        EXPECT_EQ(*whole, bytes);
        // A limit past the end is no error: size 1 with max 10 expects the one byte there is.
        for (const std::size_t max : {std::size_t{0}, std::size_t{10}, size, size + 5, kMiB + 2}) {
            const auto prefix = readFilePrefix(file, max, ec);
            ASSERT_TRUE(prefix.has_value());
            EXPECT_EQ(*prefix, Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(max, size))))
                << "max " << max;
        }
    }
    std::error_code ec;
    EXPECT_FALSE(readWholeFile(dir.path() / "MISSING.PYR", ec).has_value());
    EXPECT_TRUE(isMissingFile(ec)) << ec.message();
    EXPECT_FALSE(readFilePrefix(dir.path() / "MISSING.PYF", 10, ec).has_value());
    EXPECT_TRUE(isMissingFile(ec)) << ec.message();
}

#if defined(__linux__)
TEST(FileRead, ReadsToTheEndOfAFileWhoseSizeIsReportedWrong)
{
    // The system reports 0 bytes for this file, yet it holds the command line.
    const fs::path file = "/proc/self/cmdline";
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in.is_open());
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const Bytes expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(expected.empty());
    std::error_code ec;
    EXPECT_EQ(readWholeFile(file, ec), expected);
    EXPECT_EQ(readFilePrefix(file, 3, ec), Bytes(expected.begin(), expected.begin() + 3));
}
#endif

} // namespace
} // namespace trivane::testing
