// What a journal keeps of the player file as its save found it: the digest
// exactly as its header defines it (an implementation of that definition a
// byte at a time is the reference), each the same however the bytes are
// handed in, and changed by the changes a file meets.

#include "league/Digest64.h"
#include "league/FileIdentifier.h"
#include "testing/JournalBytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <vector>

namespace trivane {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes randomBytes(std::size_t n, std::uint32_t seed)
{
    std::mt19937 random(seed);
    Bytes bytes(n);
    for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(random());
    return bytes;
}

TEST(Digest64, IsItsDefinitionForEveryLengthAndEverySplit)
{
    // Every length about the word and the four-word block, and a long one.
    std::vector<std::size_t> lengths;
    for (std::size_t n = 0; n <= 80; ++n) lengths.push_back(n);
    lengths.push_back(100003);
    for (const std::size_t n : lengths) {
        SCOPED_TRACE(n);
        const Bytes bytes = randomBytes(n, static_cast<std::uint32_t>(n));
        const std::uint64_t expected = testing::digest64(bytes);
        EXPECT_EQ(Digest64::of(bytes), expected);
        // Handed in as pieces of every size from 1 to 40 bytes.
        for (std::size_t piece = 1; piece <= 40 && n < 1000; ++piece) {
            Digest64 digest;
            for (std::size_t at = 0; at < n; at += piece)
                digest.add(std::span(bytes).subspan(at, std::min(piece, n - at)));
            EXPECT_EQ(digest.value(), expected) << "pieces of " << piece;
        }
    }
}

TEST(Digest64, TellsApartWhatAFileMeets)
{
    const Bytes base = randomBytes(512, 7);
    std::set<std::uint64_t> seen{Digest64::of(base)};
    // Any one byte changed, in every place.
    for (std::size_t at = 0; at < base.size(); ++at) {
        Bytes changed = base;
        changed[at] = static_cast<std::uint8_t>(changed[at] + 1);
        EXPECT_TRUE(seen.insert(Digest64::of(changed)).second) << "byte " << at;
    }
    // Two changes in one lane, the second where a plain multiply-and-rotate
    // would cancel the first; a byte swapped with the next; zeros appended.
    struct Change {
        const char* name;
        void (*apply)(Bytes&);
    };
    const Change changes[] = {
        {"top bits of words 0 and 4", [](Bytes& b) { b[7] ^= 0x80; b[35] ^= 0x40; }},
        {"top bits of words 1 and 5", [](Bytes& b) { b[15] ^= 0x80; b[47] ^= 0x80; }},
        {"two bytes swapped", [](Bytes& b) { std::swap(b[100], b[101]); }},
        {"two words swapped", [](Bytes& b) { std::swap_ranges(b.begin() + 64, b.begin() + 72, b.begin() + 72); }},
        {"a zero byte appended", [](Bytes& b) { b.push_back(0); }},
        {"eight zero bytes appended", [](Bytes& b) { b.insert(b.end(), 8, 0); }},
        {"the last byte left off", [](Bytes& b) { b.pop_back(); }},
    };
    for (const Change& change : changes) {
        Bytes changed = base;
        change.apply(changed);
        EXPECT_TRUE(seen.insert(Digest64::of(changed)).second) << change.name;
    }
}

// The save takes the file in pieces (what it read for its records, the rest
// a chunk at a time), recover whole: both give one identity, a record or
// an id cut between pieces included.
TEST(FileIdentifier, IsTheSameHoweverTheFileIsHandedIn)
{
    constexpr std::size_t kRecord = 60;
    for (const std::size_t size : {std::size_t{0}, std::size_t{59}, std::size_t{61}, 10 * kRecord, 10 * kRecord + 1}) {
        SCOPED_TRACE(size);
        const Bytes file = randomBytes(size, 3);
        const FileIdentity whole = FileIdentifier::of(file, kRecord);
        EXPECT_EQ(whole.header, Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(std::min(size, kRecord))));
        EXPECT_EQ(whole.digest, testing::digest64(file));
        for (const std::size_t cut : {std::size_t{1}, std::size_t{7}, kRecord, kRecord + 1, 2 * kRecord - 1}) {
            FileIdentifier pieces(kRecord);
            for (std::size_t at = 0; at < size; at += cut) pieces.add(std::span(file).subspan(at, std::min(cut, size - at)));
            EXPECT_EQ(pieces.identity(), whole) << "pieces of " << cut;
        }
    }
    // The ids are the records' first two bytes: a change elsewhere leaves them.
    Bytes file = randomBytes(10 * kRecord, 4);
    const FileIdentity before = FileIdentifier::of(file, kRecord);
    file[3 * kRecord + 2] ^= 1;
    EXPECT_EQ(FileIdentifier::of(file, kRecord).ids, before.ids);
    EXPECT_NE(FileIdentifier::of(file, kRecord).digest, before.digest);
    file[3 * kRecord + 1] ^= 1;
    EXPECT_NE(FileIdentifier::of(file, kRecord).ids, before.ids);
}

} // namespace
} // namespace trivane
