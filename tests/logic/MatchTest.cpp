// The Match curve from the reference to the file: the reference's players
// of the selection, the column Apply fills by rank in the list's order,
// its save, and recipes with Match steps: the same file when run twice,
// and every refused reference refused before anything is written.

#include "logic/CurveSession.h"
#include "logic/MatchValues.h"
#include "logic/RecipeReferences.h"
#include "logic/RecipeRun.h"
#include "logic/Reference.h"

#include "league/Tleague.h"
#include "testing/CurveFill.h"
#include "testing/FolderFiles.h"
#include "testing/LeagueFixture.h"
#include "testing/SaveTesting.h"
#include "testing/TempDir.h"
#include "testing/TestLeagues.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace trivane::logic {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;
using testing::LeagueFixture;

CurveSelection linemen(bool starters, bool freeAgents, bool college, bool actual = true)
{
    CurveSelection s;
    s.PositionGroup = 17;
    s.UseStarters = starters;
    s.UseFreeAgents = freeAgents;
    s.UseCollege = college;
    s.UseActual = actual;
    s.RatingIndex = kSpeed;
    return s;
}

// This league, a reference league beside it and a backup of this league's
// player file holding another league's speeds (same players and places).
struct Leagues {
    testing::TempDir dir;
    LeagueFixture fx = testing::linemenLeague();
    fs::path lge = fx.writeTo(dir.path());
    fs::path pyr = dir.path() / "LEAGUE.PYR";
    fs::path otherLge;
    fs::path backup = dir.path() / "LEAGUE.PYR.20270101-120000.bak";
    LeagueFixture backedUp = testing::linemenLeague();

    Leagues()
    {
        fs::create_directory(dir.path() / "other");
        otherLge = testing::linemenLeagueElsewhere().writeTo(dir.path() / "other", "OTHER");
        // The backup: this league's players with other speeds (no position changes: it must fit).
        for (const auto& [id, speed] : std::map<std::uint16_t, std::uint8_t>{{100, 20}, {101, 21}, {102, 22},
                                                                             {103, 23}, {104, 24}, {110, 25},
                                                                             {120, 26}, {125, 27}})
            backedUp.players[static_cast<std::size_t>(id - 100)].Actual[kSpeed] = speed;
        testing::writeBytes(backup, backedUp.playerFileBytes());
    }

    testing::FolderFiles files() const { return testing::filesUnder(dir.path()); }
};

TEST(MatchValues, AReferenceListsItsPlayersOfTheSelectionAsTheListDoes)
{
    Leagues l;
    const Tleague league(l.lge.string());
    struct Case {
        const char* what;
        bool ofBackup;
        CurveSelection selection;
        std::vector<std::uint8_t> values; // in database order
    };
    const std::vector<Case> cases{
        {"another league's rostered linemen", false, linemen(true, false, false),
         {95, 91, 50, 77, 62, 40, 88, 33}},
        {"and its free agent and rookie", false, linemen(true, true, true), {95, 91, 50, 77, 62, 40, 88, 33, 70, 99}},
        {"its potentials", false, linemen(false, true, true, false), {75, 99}},
        {"a backup: this league's places over its bytes", true, linemen(true, true, false),
         {20, 21, 22, 23, 24, 25, 26}},
    };
    for (const Case& c : cases) {
        const auto reference = Reference::open(league, c.ofBackup ? l.backup : l.otherLge);
        EXPECT_EQ(matchValues(*reference, c.selection), c.values) << c.what;
    }
}

TEST(MatchValues, AReferenceWithNobodyOfTheSelectionIsRefusedNamingIt)
{
    Leagues l;
    const fs::path bare = testing::linemenLeagueElsewhere(false).writeTo(l.dir.path() / "other", "BARE");
    const Tleague league(l.lge.string());
    const auto reference = Reference::open(league, bare);
    try {
        (void)matchValues(*reference, linemen(false, false, true));
        FAIL() << "a reference without rookies gave Match values for rookies";
    } catch (const ReferenceError& error) {
        EXPECT_EQ(error.cause(), ReferenceError::Cause::Unfit);
        const std::string text = error.what();
        EXPECT_NE(text.find("BARE.LGE"), std::string::npos) << text;
        EXPECT_NE(text.find("no players"), std::string::npos) << text;
        EXPECT_NE(text.find("Offensive Linemen: college"), std::string::npos) << text;
    }
}

struct Session {
    Leagues l;
    std::unique_ptr<Tleague> league = std::make_unique<Tleague>(l.lge.string());
    ListRowStore store{true};
    CurveSession session{store};

    Session() { testing::fillCurveList(session, *league, linemen(true, false, false)); }

    std::vector<std::int64_t> ids() const
    {
        std::vector<std::int64_t> listed;
        for (int i = 0; i < store.rowCount(); ++i) listed.push_back(store.data(i));
        return listed;
    }
};

TEST(MatchInTheList, ApplyGivesRowIByRankWhateverMinAndMaxAre)
{
    Session s;
    // Speed 90, the three centres of 80 by name, the guard of 80, the guard of 70.
    ASSERT_EQ(s.ids(), (std::vector<std::int64_t>{103, 100, 110, 102, 101, 104}));
    struct Case {
        const char* what;
        std::vector<std::uint8_t> reference; // as the reference lists them
        std::vector<int> match;              // the six rows, top first
    };
    const std::vector<Case> cases{
        // Sorted 95 91 88 77 62 50 40 33; rows take ranks 0, 2, 3, 4, 6, 7.
        {"more to match than listed", {95, 91, 50, 77, 62, 40, 88, 33}, {95, 88, 77, 62, 40, 33}},
        {"as many", {10, 60, 30, 50, 20, 40}, {60, 50, 40, 30, 20, 10}},
        // Sorted 80 70 60: two rows to each.
        {"fewer", {60, 80, 70}, {80, 80, 70, 70, 60, 60}},
        {"one", {42}, {42, 42, 42, 42, 42, 42}},
        {"values above 99 stay as they are", {140, 0}, {140, 140, 140, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        s.session.setMatchReference(c.reference);
        for (const auto& [min, max] : {std::pair{35, 90}, std::pair{99, 0}, std::pair{50, 50}}) {
            s.session.apply(static_cast<std::uint8_t>(min), static_cast<std::uint8_t>(max));
            EXPECT_TRUE(s.session.matchApplied());
            EXPECT_EQ(s.session.columnValues(kMatchColumn), c.match) << c.what << ", " << min << ".." << max;
        }
    }
    // In the list's order after Apply: sorted by name first, the first name gets the top.
    s.store.sortBy(kNameColumn, SortDirection::Ascending);
    s.session.setMatchReference({10, 60, 30, 50, 20, 40});
    s.session.apply(35, 90);
    ASSERT_EQ(s.ids(), (std::vector<std::int64_t>{100, 101, 110, 103, 104, 102})); // Abe, Al, Ann, Bo, Cy, Zed
    EXPECT_EQ(s.session.columnValues(kMatchColumn), (std::vector<int>{60, 50, 40, 30, 20, 10}));
}

TEST(MatchInTheList, MatchWaitsForAReferenceAndAnApplyAndSavesNothingBefore)
{
    Session s;
    const Bytes original = testing::readBytes(s.l.pyr);
    const auto refusedSave = [&](const char* when) {
        const SaveOutcome outcome = s.session.save(*s.league, CurveKind::Match);
        EXPECT_EQ(outcome.status(), SaveStatus::NoMatch) << when;
        EXPECT_NE(outcome.errorText().find("Like"), std::string::npos) << when << ": " << outcome.errorText();
        EXPECT_EQ(testing::readBytes(s.l.pyr), original) << when;
        EXPECT_EQ(testing::backupsIn(s.l.dir.path()).size(), 1U) << when << ": only the reference backup";
    };
    // No reference: Apply fills the four curves and leaves Match as listed.
    s.session.apply(35, 90);
    EXPECT_FALSE(s.session.matchApplied());
    EXPECT_EQ(s.session.columnValues(kMatchColumn), std::vector<int>(6, 0));
    refusedSave("without a reference");
    // A reference, but no Apply since.
    s.session.setMatchReference({60, 80, 70});
    refusedSave("before Apply");
    // Applied, then another reference: the column is emptied, so it never
    // shows (or saves) the first reference's values.
    s.session.apply(35, 90);
    ASSERT_TRUE(s.session.matchApplied());
    s.session.setMatchReference({10});
    EXPECT_EQ(s.session.columnValues(kMatchColumn), std::vector<int>(6, 0));
    EXPECT_EQ(s.store.cellAt(0, kMatchColumn).kind(), ListCell::Kind::Absent) << "empty, as listed";
    refusedSave("after another reference");
    // A fill drops the reference: it was taken for the rows listed before.
    s.session.apply(35, 90);
    testing::fillCurveList(s.session, *s.league, linemen(true, false, false));
    EXPECT_FALSE(s.session.hasMatchReference());
    s.session.apply(35, 90);
    refusedSave("after a fill");
}

TEST(MatchInTheList, SaveWritesTheMatchColumnThroughTheSave)
{
    Session s;
    s.session.setMatchReference({95, 91, 50, 77, 62, 40, 88, 33});
    s.session.apply(35, 90);
    const SaveOutcome outcome = s.session.save(*s.league, CurveKind::Match);
    ASSERT_TRUE(outcome.ok()) << outcome.errorText();
    EXPECT_EQ(outcome.written(), 6);
    // The fixture's own encoder, with the six speeds Match gave, potentials raised.
    LeagueFixture expected = s.l.fx;
    for (const auto& [id, speed] : std::map<std::uint16_t, std::uint8_t>{
             {103, 95}, {100, 88}, {110, 77}, {102, 62}, {101, 40}, {104, 33}}) {
        TPlayer& p = expected.players[static_cast<std::size_t>(id - 100)];
        p.Actual[kSpeed] = speed;
        p.Potential[kSpeed] = std::max(p.Potential[kSpeed], speed);
    }
    EXPECT_EQ(testing::readBytes(s.l.pyr), expected.playerFileBytes());
    EXPECT_EQ(s.league->entryOf(103)->Player.Actual[kSpeed], 95) << "memory holds what the file holds";
}

// ---- recipes -----------------------------------------------------------------

RespreadStep matchStep(const fs::path& like, bool all = true)
{
    RespreadStep step{17, true, all, all, kSpeed, false, 1, 2, CurveKind::Match};
    step.like = like;
    return step;
}

TEST(MatchInRecipes, ARecipeWithAMatchStepRunTwiceGivesTheSameFile)
{
    Leagues l;
    for (const bool ofBackup : {true, false}) {
        SCOPED_TRACE(ofBackup ? "a backup" : "another league");
        testing::writeBytes(l.pyr, l.fx.playerFileBytes());
        const fs::path like = ofBackup ? l.backup : l.otherLge;
        const Bytes reference = testing::readBytes(ofBackup ? l.backup : l.otherLge);
        const Recipe recipe{{matchStep(like)}};
        std::vector<Bytes> runs;
        for (int run = 0; run < 2; ++run) {
            Tleague league(l.lge.string());
            const RecipeOutcome outcome = runRecipe(league, recipe, true);
            ASSERT_TRUE(outcome.saved()) << outcome.error;
            ASSERT_EQ(outcome.steps.size(), 1U);
            EXPECT_EQ(outcome.steps[0].histogram.matched, true);
            runs.push_back(testing::readBytes(l.pyr));
        }
        EXPECT_NE(runs[0], l.fx.playerFileBytes()) << "the first run changed the speeds";
        EXPECT_EQ(runs[1], runs[0]);
        // The first run's own backup is another file: the one named is untouched.
        EXPECT_EQ(testing::readBytes(like), reference);
        // Eight linemen: speeds by rank from the reference, top first.
        const Tleague after(l.lge.string());
        const std::map<std::uint16_t, std::uint8_t> want =
            ofBackup ? std::map<std::uint16_t, std::uint8_t>{{103, 27}, {120, 26}, {100, 25}, {110, 24},
                                                             {102, 23}, {101, 22}, {104, 21}, {125, 20}}
                     // Ten in the reference for eight rows: ranks 0, 1, 3, 4, 5, 6, 8, 9.
                     : std::map<std::uint16_t, std::uint8_t>{{103, 99}, {120, 95}, {100, 88}, {110, 77},
                                                             {102, 70}, {101, 62}, {104, 40}, {125, 33}};
        for (const auto& [id, speed] : want) EXPECT_EQ(after.entryOf(id)->Player.Actual[kSpeed], speed) << id;
        for (const fs::path& made : testing::backupsIn(l.dir.path()))
            if (made != l.backup) fs::remove(made);
    }
}

TEST(MatchInRecipes, ARefusedReferenceIsRefusedBeforeAnythingIsWritten)
{
    Leagues l;
    const fs::path bare = testing::linemenLeagueElsewhere(false).writeTo(l.dir.path() / "other", "BARE");
    // A copy of this league's player file cut short by a record: no backup that fits.
    const fs::path cut = l.dir.path() / "LEAGUE.PYR.20270101-140000.bak";
    Bytes bytes = testing::readBytes(l.pyr);
    bytes.resize(bytes.size() - l.fx.recordSize());
    testing::writeBytes(cut, bytes);
    using Cause = ReferenceError::Cause;
    struct Case {
        const char* what;
        RespreadStep step;
        Cause cause;
        const char* named;
    };
    RespreadStep rookies = matchStep(bare);
    rookies.starters = false;
    rookies.freeAgents = false;
    const std::vector<Case> cases{
        {"a league that is not there", matchStep(l.dir.path() / "NONE.LGE"), Cause::Unreadable, "NONE.LGE"},
        {"a backup that is not there", matchStep(l.dir.path() / "LEAGUE.PYR.20270101-130000.bak"),
         Cause::Unreadable, "20270101-130000"},
        {"neither a league nor a backup that fits", matchStep(cut), Cause::Unfit, "20270101-140000"},
        {"nobody of the selection", rookies, Cause::Unfit, "BARE.LGE"},
    };
    const auto before = l.files();
    for (const Case& c : cases) {
        Tleague league(l.lge.string());
        // A good step first: the refusal comes before any step is run.
        const Recipe recipe{{matchStep(l.backup), c.step}};
        try {
            runRecipe(league, recipe, true);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const ReferenceError& error) {
            EXPECT_EQ(error.cause(), c.cause) << c.what;
            const std::string text = error.what();
            EXPECT_EQ(text.rfind("Recipe step 2: ", 0), 0U) << text;
            EXPECT_NE(text.find(c.named), std::string::npos) << text;
        }
        EXPECT_EQ(testing::differingFiles(before, l.files()), std::vector<std::string>{}) << c.what << ": every file as it was";
    }
}

} // namespace
} // namespace trivane::logic
