#include "view/RecipeRun.h"

#include "league/FileIO.h"
#include "view/ListRowStore.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>

namespace trivane::view {

namespace {

// A copy of the league's files in a folder of its own, removed with it: a
// look ahead runs the recipe there, so each step sees what the steps before
// it would have saved, and the league's own files are never opened for writing.
class ScratchLeague {
public:
    explicit ScratchLeague(const Tleague& league)
    {
        namespace fs = std::filesystem;
        std::random_device random;
        std::error_code ec;
        const fs::path base = fs::temp_directory_path(ec);
        for (int attempt = 0; attempt < 8 && m_dir.empty(); ++attempt) {
            const fs::path dir = base / ("trivane-look-" + std::to_string(random()) + std::to_string(random()));
            if (fs::create_directory(dir, ec)) m_dir = dir;
        }
        if (m_dir.empty()) throw std::runtime_error("no scratch folder could be made in \"" + base.string() + "\"");
        const std::string stem = fs::path(league.Path()).stem().string();
        const auto copy = [&](const fs::path& from, const char* extension, bool needed) {
            if (!needed && !fs::is_regular_file(from, ec)) return;
            if (!fs::copy_file(from, m_dir / (stem + extension), ec))
                throw std::runtime_error("\"" + from.string() + "\" could not be copied to look ahead (" +
                                         ec.message() + ")");
        };
        copy(league.Path(), ".LGE", true);
        copy(league.PlayerFilePath(), ".PYR", true);
        copy(league.FreeAgentFilePath(), ".PYF", false);
        copy(league.CollegeFilePath(), ".PYC", false);
        m_league = std::make_unique<Tleague>((m_dir / (stem + ".LGE")).string());
        m_league->setBackupEnabled(false);
    }
    ~ScratchLeague()
    {
        m_league.reset();
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    ScratchLeague(const ScratchLeague&) = delete;
    ScratchLeague& operator=(const ScratchLeague&) = delete;

    Tleague& league() { return *m_league; }

private:
    std::filesystem::path m_dir;
    std::unique_ptr<Tleague> m_league;
};

} // namespace

std::vector<CurveSelection> recipeSelections(const Tleague& league, const Recipe& recipe)
{
    validateRecipe(recipe);
    std::vector<CurveSelection> selections;
    int number = 0;
    for (const RespreadStep& step : recipe.steps) {
        ++number;
        const auto selection = selectionFor(step, league);
        if (!selection)
            throw RecipeError(number, "players", "the league has no list of the kinds of players asked for");
        selections.push_back(*selection);
    }
    return selections;
}

std::vector<int> recipeStepCounts(const Tleague& league, const Recipe& recipe)
{
    // Who a step lists depends on lists and positions only, which no step changes.
    std::vector<int> counts;
    for (const CurveSelection& selection : recipeSelections(league, recipe)) {
        ListRowStore rows;
        counts.push_back(addCurveRows(rows, league, selection));
    }
    return counts;
}

std::string RecipeOutcome::failureText(const std::optional<std::filesystem::path>& backup) const
{
    if (failedStep == 0) return {};
    std::string text = "Step " + std::to_string(failedStep) + " of the recipe failed: " + error;
    if (!putBackError.empty()) {
        text += "\nThe records the recipe wrote could not all be put back: " + putBackError;
        text += backup ? "\nThe backup \"" + backup->string() + "\" holds the file as it was before the first step."
                       : std::string("\nNo backup was made.");
    } else if (putBack) {
        text += "\nNothing was kept: the player file was put back as it was before the first step.";
    } else {
        text += "\nNothing was kept: no record had been written.";
    }
    return text;
}

RecipeOutcome runRecipe(Tleague& league, const Recipe& recipe, bool save)
{
    const std::vector<CurveSelection> selections = recipeSelections(league, recipe);
    if (!save) {
        ScratchLeague scratch(league);
        RecipeOutcome look = runRecipe(scratch.league(), recipe, true);
        // What the steps would do, as a look: nothing was saved.
        for (StepResult& step : look.steps) {
            step.saveTried = false;
            step.saved = SaveOutcome{};
        }
        return look;
    }
    RecipeOutcome outcome;
    const auto failBeforeAnyStep = [&](std::string why) {
        outcome.failedStep = 1;
        outcome.error = std::move(why);
        return outcome;
    };

    // One hold of the lock for every step and the putting back, and the
    // bytes to put back, read under it: the file as it is before the first
    // step, which is also what the one backup copies.
    std::optional<std::vector<std::uint8_t>> before;
    {
        const std::string file = "\"" + league.PlayerFilePath().string() + "\"";
        if (!league.BeginWrites())
            return failBeforeAnyStep("Cannot save now: " + file +
                                     " cannot be opened for writing, or another program is saving it; nothing was "
                                     "written.");
        before = readWholeFile(league.PlayerFilePath());
        if (!before) {
            (void)league.CommitWrites();
            return failBeforeAnyStep("Cannot save: " + file + " cannot be read; nothing was written.");
        }
    }

    std::vector<std::uint16_t> written;
    for (std::size_t k = 0; k < recipe.steps.size(); ++k) {
        // The database follows each save, so the next step ranks the players
        // as a fresh run over the saved file would.
        StepResult result = runRespreadStep(league, selections[k], recipe.steps[k], true);
        for (int i = 0; i < result.saved.written; ++i)
            written.push_back(result.rows[static_cast<std::size_t>(i)].id);
        const bool failed = !result.saved.ok();
        if (failed) {
            outcome.failedStep = static_cast<int>(k) + 1;
            outcome.error = result.saved.errorText();
        }
        outcome.steps.push_back(std::move(result));
        if (failed) break;
    }

    if (outcome.failedStep != 0 && !written.empty()) {
        // The span of every record written, from the bytes before the first step;
        // the records between them are as they were, so writing them changes nothing.
        const auto [lo, hi] = std::minmax_element(written.begin(), written.end());
        const std::size_t recordSize = league.RecordSize();
        const std::size_t from = (static_cast<std::size_t>(*lo) - (kFirstPlayerId - 1)) * recordSize;
        const std::size_t to = (static_cast<std::size_t>(*hi) - (kFirstPlayerId - 1) + 1) * recordSize;
        outcome.putBack = true;
        if (to > before->size()) {
            outcome.putBackError = "the file was shorter before the first step";
        } else {
            const SaveResult putBack =
                league.WriteRecords(*lo, std::span<const std::uint8_t>(*before).subspan(from, to - from));
            if (!putBack.ok()) outcome.putBackError = putBack.outcome.message;
        }
    }
    // Each save was read back as it went; this only gives the hold up.
    (void)league.CommitWrites();
    return outcome;
}

} // namespace trivane::view
