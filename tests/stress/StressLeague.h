#pragma once

// The league the stress tests run real trivane-cli processes on: the
// formats' largest (65,436 players), so that a save takes long enough to be
// caught in the middle, and the checks every test makes of what a run left.

#include "testing/LeagueFixture.h"
#include "testing/TempDir.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace trivane::stress {

using testing::Bytes;

// Under the sanitizers every process runs about ten times slower: the tests
// then take a smaller league and fewer rounds, to keep to a few seconds.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif
#else
inline constexpr bool kSanitized = false;
#endif

// How many rounds a test runs: `full`, or a quarter of it under the sanitizers.
constexpr int rounds(int full)
{
    return kSanitized ? (full + 3) / 4 : full;
}

// Written once per test program into its own folder, never changed: each
// trial copies it. The formats' largest league, or 16,000 players under the
// sanitizers.
struct BigLeague {
    BigLeague();

    testing::TempDir dir;
    std::filesystem::path lge;
    Bytes playerFile;     // the .PYR as written
    std::size_t recordSize = 0;
    int largestGroup = 0; // the position group with the most players of every kind
    int largestGroupSize = 0;
};
const BigLeague& bigLeague();

// Copies the big league's files into `dir`; returns the copy's league file.
std::filesystem::path copyBigLeague(const std::filesystem::path& dir);

// The player file beside a league file.
std::filesystem::path playerFileOf(const std::filesystem::path& lge);

// trivane-cli respread of the big league's largest group, every kind of
// player, the actual speed spread over min..max with `curve`.
std::vector<std::string> respreadArgs(const std::filesystem::path& lge, int min, int max, const std::string& curve);

// The records (0 = the header) of `file` that match the same record of none
// of `versions`; a file of another size than the first version is all mismatch.
std::vector<std::size_t> recordsMatchingNone(const Bytes& file, const std::vector<const Bytes*>& versions,
                                             std::size_t recordSize);

// The *.bak files in `dir`, sorted.
std::vector<std::filesystem::path> backupsIn(const std::filesystem::path& dir);

// Every name in `dir` that is neither a league file nor a backup, sorted.
std::vector<std::string> otherFilesIn(const std::filesystem::path& dir);

} // namespace trivane::stress
