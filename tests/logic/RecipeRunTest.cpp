/*
 * Checks running a recipe, a list of respread steps that ends in one shared save of the league's
 * player file. A run with its third argument true writes, while false only looks: it computes the
 * steps and leaves the file alone. Steps build on each other, each working on the records as the
 * steps before it left them. Save failures come back in the RecipeOutcome, but a step the league
 * cannot serve throws RecipeError before anything is written. The tests of failed saves compare
 * the file's bytes with a copy read at the start.
 */
#include "logic/RecipeRun.h"

#include "league/SaveJournal.h"
#include "league/SaveTransaction.h"
#include "logic/RespreadRows.h"

#include "testing/LeagueFixture.h"
#include "testing/SaveTesting.h"
#include "testing/TempDir.h"
#include "testing/TestLeagues.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace trivane::logic {
namespace {

namespace fs = std::filesystem;

// Members are built in this order, and writing lge needs both dir and fx. pyr only names the
// player file that writeTo has put beside it.
struct WrittenLeague {
    testing::TempDir dir;
    testing::LeagueFixture fx = testing::linemenLeague();
    fs::path lge = fx.writeTo(dir.path());
    fs::path pyr = dir.path() / "LEAGUE.PYR";
};

// Group 17, speed from `max` down to `min`, straight; free agents and college too when `all`.
RespreadStep linemen(bool potential, int min, int max, bool all = false)
{
    return {17, true, all, all, kSpeed, potential, min, max, CurveKind::Straight};
}

TEST(RecipeRun, AFailedWriteInTheRecipesOneSaveKeepsNothing)
{
    WrittenLeague w;
    const testing::Bytes original = testing::readBytes(w.pyr);
    Tleague league(w.lge.string());
    // Step 1 changes the six rostered linemen; step 2 (all eight) some of
    // them again. The one save fails in the write that reaches the college tackle.
    testing::PartialWriter failing(std::vector<std::uint64_t>{w.fx.recordOffset(120)}, w.fx.recordOffset(125),
                                   w.fx.recordSize(), testing::PartialWriter::Failing::Half);
    // Step 2 also takes free agents and college players, so only it can reach the record whose
    // write fails; the outcome must therefore blame step 2, although both steps share the save.
    Recipe recipe{{linemen(false, 40, 99), linemen(true, 30, 80, true)}};

    const RecipeOutcome outcome = runRecipe(league, recipe, true, testing::through(failing));
    EXPECT_EQ(outcome.failedStep, 2);
    EXPECT_TRUE(outcome.saveFailed);
    EXPECT_FALSE(outcome.saved());
    EXPECT_TRUE(outcome.fileAsItWas);
    ASSERT_EQ(outcome.steps.size(), 2U);
    // Step 1 reports no written records either, since its changes were put back with the rest.
    EXPECT_EQ(outcome.steps[0].saved.written(), 0);
    EXPECT_EQ(outcome.steps[1].saved.written(), 0);
    const std::string text = outcome.failureText(league.BackupPath());
    EXPECT_NE(text.find("could not be saved"), std::string::npos) << text;
    EXPECT_NE(text.find("Nothing was kept"), std::string::npos) << text;

    EXPECT_EQ(testing::readBytes(w.pyr), original) << "every record as it was before the first step";
    EXPECT_FALSE(fs::exists(SaveJournal::pathFor(w.pyr))) << "the put-back save leaves no journal";
    // One backup, made before the save's first write.
    const auto backups = testing::backupsIn(w.dir.path());
    ASSERT_EQ(backups.size(), 1U);
    EXPECT_EQ(*league.BackupPath(), backups.front());
    EXPECT_EQ(testing::readBytes(backups.front()), original);
    // Memory tells what the file holds.
    const Tleague reopened(w.lge.string());
    for (const std::uint16_t id : std::vector<std::uint16_t>{100, 101, 102, 103, 104, 110, 120, 125})
        EXPECT_EQ(league.entryOf(id)->Player, reopened.entryOf(id)->Player) << id;
}

TEST(RecipeRun, AFailedFlushIsNoSaveAndItsJournalPutsTheFileBack)
{
    // Recovery has two sources, the backup or the journal itself, so the whole test runs once for
    // each.
    for (const bool backup : {true, false}) {
        SCOPED_TRACE(backup ? "with a backup" : "without a backup");
        WrittenLeague w;
        const testing::Bytes original = testing::readBytes(w.pyr);
        Tleague league(w.lge.string());
        testing::FlushFailingWriter failing(1);
        const RecipeOutcome outcome =
            runRecipe(league, Recipe{{linemen(false, 40, 99), linemen(true, 30, 80, true), linemen(false, 1, 50)}}, true,
                      testing::through(failing, backup ? Backup::Make : Backup::Skip));
        EXPECT_FALSE(outcome.saved());
        // After a failed flush the contents on disk are not confirmed, so the outcome may not
        // claim the old file, nor the text that nothing was kept.
        EXPECT_FALSE(outcome.fileAsItWas);
        const std::string text = outcome.failureText(league.BackupPath());
        EXPECT_EQ(text.find("Nothing was kept"), std::string::npos) << text;
        EXPECT_NE(text.find("could not be confirmed on the disk"), std::string::npos) << text;
        if (backup) {
            EXPECT_NE(text.find(league.BackupPath()->string()), std::string::npos) << text;
        }
        EXPECT_EQ(inspectJournal(w.pyr).state, JournalState::Interrupted);

        // No other save until it is put back.
        EXPECT_EQ(savePlayers(league, {league.entryOf(100)->Player}).status, WriteStatus::Interrupted);

        // The recovery uses the backup when there is one and the journal otherwise, restores the
        // first bytes and removes the journal. A second call then finds nothing to do.
        const RecoverOutcome recovered = SaveTransaction::recover(w.pyr);
        ASSERT_EQ(recovered.status, RecoverOutcome::Status::Recovered) << recovered.message;
        EXPECT_EQ(recovered.from, backup ? league.BackupPath()->string() : std::string("journal"));
        EXPECT_GT(recovered.written, 0U);
        EXPECT_EQ(testing::readBytes(w.pyr), original);
        EXPECT_EQ(inspectJournal(w.pyr).state, JournalState::None);
        EXPECT_EQ(SaveTransaction::recover(w.pyr).status, RecoverOutcome::Status::NothingToDo);
    }
}

TEST(RecipeRun, NothingIsWrittenWhileAnotherSaveHoldsTheFile)
{
    WrittenLeague w;
    const testing::Bytes original = testing::readBytes(w.pyr);
    // An optional, so the lock can be given up in the middle of the test by reset().
    std::optional<SaveLock> holder(std::in_place, w.pyr);
    ASSERT_TRUE(holder->held());
    Tleague league(w.lge.string());
    const RecipeOutcome outcome = runRecipe(league, Recipe{{linemen(false, 40, 99)}}, true);
    EXPECT_EQ(outcome.failedStep, 1);
    EXPECT_FALSE(outcome.saved());
    EXPECT_NE(outcome.error.find("another program is saving"), std::string::npos) << outcome.error;
    EXPECT_NE(outcome.failureText(std::nullopt).find("Nothing was kept"), std::string::npos);
    holder.reset();
    // The lock can be taken at once, so the refused run left none of its own behind.
    EXPECT_TRUE(SaveLock(w.pyr).held());
    EXPECT_EQ(testing::readBytes(w.pyr), original);
    EXPECT_TRUE(testing::backupsIn(w.dir.path()).empty());
}

TEST(RecipeRun, ALookSeesWhatTheStepsBeforeWouldHaveSaved)
{
    WrittenLeague w;
    const testing::Bytes original = testing::readBytes(w.pyr);
    Tleague league(w.lge.string());
    // Step 1 gives Bo Brown (actual 90, potential 95) an actual 99; the
    // record then holds potential 99 too, which step 2 ranks by.
    const Recipe recipe{{linemen(false, 40, 99), linemen(true, 30, 80)}};
    EXPECT_EQ(recipeStepCounts(league, recipe), (std::vector<int>{6, 6}));

    const RecipeOutcome look = runRecipe(league, recipe, false);
    EXPECT_TRUE(testing::backupsIn(w.dir.path()).empty());
    // 0 means that no step failed; steps count from 1. saved() is still false, because a look
    // writes nothing.
    EXPECT_EQ(look.failedStep, 0);
    EXPECT_FALSE(look.saved());
    ASSERT_EQ(look.steps.size(), 2U);
    ASSERT_EQ(look.steps[1].rows().size(), 6U);
    EXPECT_EQ(look.steps[1].rows()[0].id, 103);
    // The file still holds potential 95 for 103; the 99 comes from step 1, computed in memory.
    EXPECT_EQ(look.steps[1].rows()[0].rating, 99);
    EXPECT_EQ(testing::readBytes(w.pyr), original);

    // And the run itself lists the same rows and values.
    Tleague fresh(w.lge.string());
    const RecipeOutcome run = runRecipe(fresh, recipe, true);
    ASSERT_TRUE(run.saved()) << run.error;
    for (std::size_t k = 0; k < 2; ++k) EXPECT_EQ(run.steps[k].rows(), look.steps[k].rows()) << "step " << k + 1;
}

// More rows than a recipe keeps from its computing pass: the report computes
// the steps again after the save, from the records before the first step,
// and must list what a look lists; the file must hold what the steps wrote.
TEST(RecipeRun, ARecipeOfMoreRowsThanItKeepsReportsWhatALookReports)
{
    testing::TempDir dir;
    const fs::path lge = testing::makeDemoLeague(16000, 5).writeTo(dir.path(), "BIG");
    Recipe recipe;
    std::size_t rows = 0;
    // Eight rounds over the combined groups. The rating cycles through 1 to kRatingCount, odd
    // rounds take potentials, and the range narrows from 10 to 99 down to 17 to 92, so min stays
    // below max.
    for (int round = 0; round < 8; ++round)
        for (int group = kFirstCombinedGroup; group < kPositionGroupCount; ++group)
            recipe.steps.push_back({group, true, true, true, 1 + (round + group) % kRatingCount, round % 2 == 1,
                                    10 + round, 99 - round, static_cast<CurveKind>(round % kBoundedCurveKinds)});
    Tleague looked(lge.string());
    const RecipeOutcome look = runRecipe(looked, recipe, false);
    for (const StepResult& step : look.steps) rows += step.listed.size();
    // Below this count the run would not have to compute its steps a second time, and the test
    // would miss its subject.
    ASSERT_GT(rows, 65436U) << "the recipe must list more rows than a run keeps";

    // The same steps one after another on a working copy: what the file must hold.
    std::vector<std::uint8_t> expected(looked.KnownBytes().begin(), looked.KnownBytes().end());
    // Replays the recipe without runRecipe: every step reads the players out of the working bytes
    // and writes its result back, so the next one starts from it.
    for (const RespreadStep& step : recipe.steps) {
        const auto selection = selectionFor(step, looked);
        ASSERT_TRUE(selection);
        RespreadRows listed(looked, looked.PlayersIn(expected), looked.PlayerCount(), *selection);
        listed.apply(static_cast<std::uint8_t>(step.min), static_cast<std::uint8_t>(step.max));
        ASSERT_TRUE(listed.writeInto(looked, expected, step.curve));
    }

    Tleague league(lge.string());
    const RecipeOutcome run = runRecipe(league, recipe, true);
    ASSERT_TRUE(run.saved()) << run.error;
    ASSERT_EQ(run.steps.size(), look.steps.size());
    for (std::size_t k = 0; k < run.steps.size(); ++k) {
        EXPECT_EQ(run.steps[k].rows(), look.steps[k].rows()) << "step " << k + 1;
        EXPECT_EQ(run.steps[k].histogram.curves, look.steps[k].histogram.curves) << "step " << k + 1;
    }
    // Byte for byte, so a change to a record outside the steps would show as well.
    EXPECT_EQ(testing::readBytes(dir.path() / "BIG.PYR"), expected);
}

TEST(RecipeRun, AStepWhoseKindsOfPlayersTheLeagueLacksIsRefusedUpFront)
{
    testing::TempDir dir;
    const auto lge = testing::linemenLeague(2, false, false).writeTo(dir.path());
    Tleague league(lge.string());
    // Step 2 wants free agents and college players but no starters, and this league has neither
    // kind.
    const Recipe recipe{{linemen(false, 40, 99), {17, false, true, true, kSpeed, false, 1, 9, CurveKind::Bell}}};
    try {
        runRecipe(league, recipe, true);
        // Does not leave the test as FAIL would, so the backup check at the end still runs.
        ADD_FAILURE() << "accepted";
    } catch (const RecipeError& e) {
        EXPECT_EQ(e.step(), 2);
        EXPECT_EQ(e.field(), "players");
    }
    EXPECT_TRUE(testing::backupsIn(dir.path()).empty()) << "nothing was written, not even step 1";
}

} // namespace
} // namespace trivane::logic
