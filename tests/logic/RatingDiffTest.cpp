/*
 * Checks how two sets of player ratings are compared, using the linemen fixture league written to
 * a temporary folder. Each test copies the fixture in memory, alters the copy, and writes it
 * either as a backup beside the league or as a second league in a subfolder. Reference::open then
 * reads that file, and diffRatings lists old values from it and new ones from the open league. The
 * copy has to be altered before it is written, because the comparison sees what the files hold.
 * The last test covers leagues whose player ids do not match, which diffRatings refuses by
 * throwing ReferenceError.
 */
#include "logic/RatingDiff.h"

#include "logic/Reference.h"
#include "testing/LeagueFixture.h"
#include "testing/TempDir.h"
#include "testing/TestLeagues.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace trivane::logic {
namespace {

namespace fs = std::filesystem;

// One expected difference, spelled from the fixture's values.
struct Expected {
    std::uint16_t id;
    int rating;
    bool potential;
    int old;
    int now;
};

// Copies each difference into plain values, so that one EXPECT_EQ checks content, order and length
// of the whole list against a literal table.
std::vector<Expected> asExpected(const RatingDiff& diff)
{
    std::vector<Expected> out;
    for (const RatingDifference& d : diff.changes) out.push_back({d.id(), d.ratingIndex, d.potential, d.old, d.now});
    return out;
}

bool operator==(const Expected& a, const Expected& b)
{
    return a.id == b.id && a.rating == b.rating && a.potential == b.potential && a.old == b.old && a.now == b.now;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Expected; without it a failed comparison would print raw bytes.
void PrintTo(const Expected& e, std::ostream* os)
{
    *os << "{" << e.id << " " << ratingShortName(e.rating) << (e.potential ? " potential " : " actual ") << e.old
        << "->" << e.now << "}";
}

// This league is the linemen league as written; the backup is its player
// file with the case's changes made before it was written: old values are
// the backup's, new ones the league's.
struct Case {
    const char* what;
    std::function<void(testing::LeagueFixture& backup)> change;
    std::vector<Expected> expected;
    // Players with at least one differing rating, so it can be less than the length of expected.
    std::size_t playersChanged;
};

TEST(RatingDiffs, ListEveryRatingThatDiffersInIdRatingAndActualFirstOrder)
{
    const testing::LeagueFixture now = testing::linemenLeague();
    // Players stand in the fixture in id order from 100, so id minus 100 is the index: 103 is at
    // index 3.
    const TPlayer& bo = now.players[103 - 100]; // speed 90, potential 95
    const TPlayer& cy = now.players[104 - 100];

    // One entry per player for the case that lowers each actual agility by one. A stored 0 becomes
    // 1 instead, because 0 - 1 would wrap to 255 in the byte; the same rule stands in that case's
    // change and both must agree.
    std::vector<Expected> everyPlayer;
    for (const TPlayer& p : now.players)
        everyPlayer.push_back({p.Id, kAgility, false, p.Actual[kAgility] == 0 ? 1 : p.Actual[kAgility] - 1,
                               p.Actual[kAgility]});

    const std::vector<Case> cases{
        {"no change", [](testing::LeagueFixture&) {}, {}, 0},
        {"one rating, actual and potential",
         [](testing::LeagueFixture& b) {
             b.players[103 - 100].Actual[kSpeed] = 41;
             b.players[103 - 100].Potential[kSpeed] = 50;
         },
         {{103, kSpeed, false, 41, bo.Actual[kSpeed]}, {103, kSpeed, true, 50, bo.Potential[kSpeed]}},
         1},
        {"a potential only",
         [](testing::LeagueFixture& b) { b.players[104 - 100].Potential[kDiscipline] = 99; },
         {{104, kDiscipline, true, 99, cy.Potential[kDiscipline]}},
         1},
        // SP AC AG ST HA EN IN DI, whatever the rating indexes: DI (3) last, SP (7) first.
        {"several ratings of two players",
         [](testing::LeagueFixture& b) {
             // Set in exactly the reverse of the expected order, with the higher id first, so the
             // order of the list can only come from the comparison itself.
             TPlayer& p = b.players[104 - 100];
             p.Potential[kDiscipline] = 1;
             p.Actual[kAcceleration] = 2;
             p.Potential[kSpeed] = 3;
             p.Actual[kSpeed] = 4;
             b.players[103 - 100].Actual[kIntelligence] = 5;
         },
         {{103, kIntelligence, false, 5, bo.Actual[kIntelligence]},
          {104, kSpeed, false, 4, cy.Actual[kSpeed]},
          {104, kSpeed, true, 3, cy.Potential[kSpeed]},
          {104, kAcceleration, false, 2, cy.Actual[kAcceleration]},
          {104, kDiscipline, true, 1, cy.Potential[kDiscipline]}},
         2},
        {"every player",
         [](testing::LeagueFixture& b) {
             for (TPlayer& p : b.players)
                 p.Actual[kAgility] = static_cast<std::uint8_t>(p.Actual[kAgility] == 0 ? 1 : p.Actual[kAgility] - 1);
         },
         everyPlayer, now.players.size()},
        // Names are no ratings: a renamed player lists nothing, an accented
        // one with a changed rating is listed like any other.
        {"names with accents",
         [](testing::LeagueFixture& b) {
             TPlayer& renamed = b.players[101 - 100];
             renamed.FirstName = "\xC9mile";
             renamed.LastName = "Br\xF6nte";
             renamed.Name = renamed.FirstName + " " + renamed.LastName;
             renamed.Years = 9;
             b.players[103 - 100].Actual[kHands] = 0;
         },
         {{103, kHands, false, 0, bo.Actual[kHands]}},
         1},
    };

    for (const Case& c : cases) {
        // A fresh folder for each case, so the fixed backup name below never meets a file of the
        // case before.
        testing::TempDir dir;
        const fs::path lge = now.writeTo(dir.path());
        testing::LeagueFixture backup = now;
        c.change(backup);
        const fs::path backupFile = dir.path() / "LEAGUE.PYR.20270101-120000.bak";
        // Only the player file is written; the copy keeps the league's encode table, so the league
        // can decode it.
        testing::writeBytes(backupFile, backup.playerFileBytes());

        const Tleague league(lge.string());
        const auto reference = Reference::open(league, backupFile);
        const RatingDiff diff = diffRatings(league, *reference);
        EXPECT_EQ(asExpected(diff), c.expected) << c.what;
        // Counts players, not entries: the two-player case has five entries and expects 2.
        EXPECT_EQ(diff.playersChanged, c.playersChanged) << c.what;
        // Either way round, the same ratings with old and new swapped.
        const RatingDiff back = diffRatings(reference->players(), league.Players());
        // Stops the test on a size mismatch, since the loop indexes back.changes by the length of
        // diff.changes.
        ASSERT_EQ(back.changes.size(), diff.changes.size()) << c.what;
        for (std::size_t i = 0; i < diff.changes.size(); ++i) {
            EXPECT_EQ(back.changes[i].old, diff.changes[i].now) << c.what;
            EXPECT_EQ(back.changes[i].now, diff.changes[i].old) << c.what;
        }
    }
}

TEST(RatingDiffs, ALeagueWithTheSameIdsIsComparedWhateverItsEncodingAndNames)
{
    testing::TempDir dir;
    const testing::LeagueFixture now = testing::linemenLeague();
    const fs::path lge = now.writeTo(dir.path());
    // Another substitution: equal values are other bytes there.
    testing::LeagueFixture other = now;
    other.encodeTable = testing::makeSubstitution(1234);
    other.players[110 - 100].Actual[kStrength] = 12;
    other.players[110 - 100].FirstName = "Someone";
    other.players[130 - 100].Potential[kEndurance] = 98;
    fs::create_directory(dir.path() / "other");
    const fs::path otherLge = other.writeTo(dir.path() / "other", "OTHER");

    const Tleague league(lge.string());
    const auto reference = Reference::open(league, otherLge);
    ASSERT_EQ(reference->kind(), Reference::Kind::League);
    const RatingDiff diff = diffRatings(league, *reference);
    const TPlayer& ann = now.players[110 - 100];
    const TPlayer& nob = now.players[130 - 100];
    const std::vector<Expected> expected{{110, kStrength, false, 12, ann.Actual[kStrength]},
                                         {130, kEndurance, true, 98, nob.Potential[kEndurance]}};
    EXPECT_EQ(asExpected(diff), expected);
    EXPECT_EQ(diff.playersChanged, 2U);
}

TEST(RatingDiffs, ALeagueWithOtherIdsIsRefusedNamingWhy)
{
    const testing::LeagueFixture now = testing::linemenLeague();
    struct Refusal {
        const char* what;
        std::function<void(testing::LeagueFixture&)> change;
        std::string why;
    };
    // The record case changes index 7, which the message counts from one as record 8 and whose own
    // id is 7 + 100 = 107.
    const std::vector<Refusal> refusals{
        {"one player more",
         [](testing::LeagueFixture& o) {
             o.players.push_back(o.players.back());
             // The next id in the run: after push_back the last index is size - 1, and index i
             // holds id i + 100, so eight players would end at 99 + 8 = 107.
             o.players.back().Id = static_cast<std::uint16_t>(o.players.size() + 99);
         },
         "it holds " + std::to_string(now.players.size() + 1) + " players, this league " +
             std::to_string(now.players.size())},
        {"one player fewer", [](testing::LeagueFixture& o) { o.players.pop_back(); },
         "it holds " + std::to_string(now.players.size() - 1) + " players"},
        {"a record with another id", [](testing::LeagueFixture& o) { o.players[7].Id = 4000; },
         "its player record 8 holds the player with id 4000, this league's the one with id 107"},
    };
    for (const Refusal& r : refusals) {
        testing::TempDir dir;
        const fs::path lge = now.writeTo(dir.path());
        testing::LeagueFixture other = now;
        r.change(other);
        fs::create_directory(dir.path() / "other");
        const fs::path otherLge = other.writeTo(dir.path() / "other", "OTHER");
        const Tleague league(lge.string());
        // Opening succeeds even though the ids differ; it stands outside the try block because the
        // refusal belongs to diffRatings.
        const auto reference = Reference::open(league, otherLge);
        EXPECT_NE(sameIdsMisfit(league.Players(), reference->players()).find(r.why), std::string::npos) << r.what;
        std::optional<ReferenceError> refused;
        try {
            (void)diffRatings(league, *reference);
        } catch (const ReferenceError& error) {
            refused = error;
        }
        ASSERT_TRUE(refused.has_value()) << r.what;
        EXPECT_EQ(refused->cause(), ReferenceError::Cause::Unfit) << r.what;
        const std::string message = refused->what();
        EXPECT_NE(message.find("OTHER.LGE"), std::string::npos) << message;
        EXPECT_NE(message.find(r.why), std::string::npos) << message;
    }
}

} // namespace
} // namespace trivane::logic
