#include "logic/RecipeRun.h"

#include "league/QuotedPath.h"
#include "league/SaveJournal.h"
#include "league/SaveTransaction.h"
#include "logic/ListRowStore.h"
#include "logic/RespreadRows.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace trivane::logic {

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
    std::string text = saveFailed ? "The recipe could not be saved: " + error
                                  : "Step " + std::to_string(failedStep) + " of the recipe failed: " + error;
    if (fileAsItWas)
        text += "\nNothing was kept: the player file is as it was before the recipe.";
    else if (backup)
        text += "\nThe backup " + quoted(*backup) + " holds the file as it was before the first save.";
    return text;
}

namespace {

// The most rows of step results a recipe keeps from its computing pass for
// its report, as many as the largest league has players (under 2 MB);
// beyond that the report computes them again.
constexpr std::size_t kKeptRows = 65436;

const char* const kEncodeError = "the player file's byte encoding is incomplete (it needs 256 player records "
                                 "with distinct codes), so no record could be written as meant.";

// One step on the working copy: its list, its curves, and its curve written
// into the copy for the steps after it.
StepResult computeStep(const Tleague& league, std::span<std::uint8_t> working, const CurveSelection& selection,
                       const RespreadStep& step, std::span<const std::uint8_t> match, bool& encoded)
{
    // The rows a fresh Apply Curve list would show, without the list.
    RespreadRows rows(league, league.PlayersIn(working), league.PlayerCount(), selection);
    rows.apply(static_cast<std::uint8_t>(step.min), static_cast<std::uint8_t>(step.max), match);
    StepResult result;
    result.count = static_cast<int>(rows.size());
    result.histogram = rows.histogram();
    encoded = rows.writeInto(league, working, step.curve);
    result.curve = step.curve;
    result.listed = std::move(rows);
    return result;
}

// A recipe run that saves: the working copy every step changes in turn, the
// steps' results kept for the report while they are few, and the old bytes
// of what the recipe changes when they are not (the league's records hold
// the new ones after the save).
class SavingRun {
public:
    SavingRun(Tleague& league, const Recipe& recipe, const std::vector<CurveSelection>& selections,
              const RecipeReferences& references, RecipeOutcome& outcome)
        : m_league(league), m_recipe(recipe), m_selections(selections), m_references(references),
          m_outcome(outcome), m_working(ByteBuffer::copyOf(league.KnownBytes()))
    {
    }

    // Every step in order on the working copy, up to one that cannot be encoded.
    void computeSteps()
    {
        for (std::size_t k = 0; k < m_recipe.steps.size(); ++k) {
            bool encoded = true;
            StepResult result = computeStep(m_league, m_working.span(), m_selections[k], m_recipe.steps[k],
                                            m_references.of(k), encoded);
            // Kept for the report while they are few; past that they are made
            // again after the save, so memory does not grow with the steps.
            if (m_keeping) {
                m_keptRows += result.listed.size();
                m_keeping = m_keptRows <= kKeptRows;
                if (m_keeping)
                    m_kept.push_back(std::move(result));
                else
                    m_kept.clear();
            }
            if (!encoded) {
                m_outcome.failedStep = static_cast<int>(k) + 1;
                m_outcome.error = kEncodeError;
                m_failure = WriteStatus::CannotEncode;
                return;
            }
        }
    }

    // The records that end up different, written as one save.
    void save(const SaveOptions& options)
    {
        const std::span<const std::uint8_t> known = m_league.KnownBytes();
        const std::size_t recordSize = m_league.RecordSize();
        if (!m_keeping) {
            const std::size_t records = known.size() / recordSize;
            for (std::size_t n = 1; n < records && n - 1 < m_league.PlayerCount(); ++n)
                m_old.addChange(idOfRecord(n), known.subspan(n * recordSize, recordSize),
                                m_working.span().subspan(n * recordSize, recordSize));
        }
        // The working copy goes to the save whole, which reads the file into it.
        SaveTransaction transaction(m_league);
        transaction.addImage(m_working.span());
        const SaveResult saved = transaction.commit(options);
        if (saved.ok()) {
            m_outcome.savedAll = true;
            return;
        }
        m_outcome.failedStep = static_cast<int>(m_recipe.steps.size());
        m_outcome.saveFailed = true;
        m_outcome.error = saved.message;
        m_outcome.fileAsItWas = !saved.journal.has_value();
        m_failure = saved.status;
    }

    // Back to the records before the first step, for the report: the
    // league's, which a save that worked made the new ones, with the old
    // bytes put back. The working copy is let go first: one copy at a time.
    void rewind()
    {
        if (m_keeping && m_outcome.failedStep == 0) return;
        m_working = ByteBuffer();
        m_working = ByteBuffer::copyOf(m_league.KnownBytes());
        std::size_t from = 0;
        for (const SaveJournal::Piece& piece : m_old.pieces) {
            const std::size_t at = recordOffset(piece.id, m_league.RecordSize());
            if (m_outcome.savedAll)
                std::copy_n(m_old.oldBytes.data() + from, piece.length, m_working.data() + at + piece.start);
            from += piece.length;
        }
    }

    std::span<std::uint8_t> working() noexcept { return m_working.span(); }
    // The steps' results as computed, when every one was kept.
    std::vector<StepResult>* kept() noexcept
    {
        return m_keeping && m_kept.size() == m_recipe.steps.size() ? &m_kept : nullptr;
    }
    WriteStatus failure() const noexcept { return m_failure; }

private:
    Tleague& m_league;
    const Recipe& m_recipe;
    const std::vector<CurveSelection>& m_selections;
    const RecipeReferences& m_references;
    RecipeOutcome& m_outcome;
    ByteBuffer m_working;
    std::vector<StepResult> m_kept;
    std::size_t m_keptRows = 0;
    bool m_keeping = true;
    SaveJournal m_old;
    WriteStatus m_failure = WriteStatus::Written; // how the save failed, or CannotEncode for a step
};

// What a step of a run that saved reports of the save: its rows written
// with the rest, or the recipe's failure.
SaveOutcome stepSaved(int count, const RecipeOutcome& outcome, WriteStatus failure)
{
    SaveOutcome saved;
    saved.listed = count;
    saved.result.written = outcome.savedAll ? static_cast<std::size_t>(count) : 0;
    if (!outcome.savedAll) {
        saved.result.status = failure;
        saved.result.message = outcome.error;
    }
    return saved;
}

} // namespace

RecipeOutcome runRecipe(Tleague& league, const Recipe& recipe, bool save, const SaveOptions& options,
                        const StepSink& sink)
{
    const RecipeReferences references(league, recipe, recipeSelections(league, recipe));
    return runRecipe(league, recipe, references, save, options, sink);
}

RecipeOutcome runRecipe(Tleague& league, const Recipe& recipe, const RecipeReferences& references, bool save,
                        const SaveOptions& options, const StepSink& sink)
{
    const std::vector<CurveSelection> selections = recipeSelections(league, recipe);
    RecipeOutcome outcome;
    std::optional<SavingRun> run;
    if (save) {
        outcome.saveTried = true;
        run.emplace(league, recipe, selections, references, outcome);
        run->computeSteps();
        if (outcome.failedStep == 0) run->save(options);
        run->rewind();
    }

    // The report: each step as it ran, from the records before the first.
    ByteBuffer looked = save ? ByteBuffer() : ByteBuffer::copyOf(league.KnownBytes());
    const std::span<std::uint8_t> working = save ? run->working() : looked.span();
    std::vector<StepResult>* kept = save ? run->kept() : nullptr;
    for (std::size_t k = 0; k < recipe.steps.size(); ++k) {
        bool encoded = true;
        StepResult result = kept != nullptr ? std::move((*kept)[k])
                                            : computeStep(league, working, selections[k], recipe.steps[k],
                                                          references.of(k), encoded);
        result.saveTried = save;
        if (save) result.saved = stepSaved(result.count, outcome, run->failure());
        ++outcome.stepsRun;
        if (sink)
            sink(std::move(result));
        else
            outcome.steps.push_back(std::move(result));
        if (!encoded) break;
    }
    return outcome;
}

} // namespace trivane::logic
