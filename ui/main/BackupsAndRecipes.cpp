/*
 * Opens the backups window and runs a recipe file on the open league, both behind modal prompts.
 * The recipe run first reads the file, counts each step's players and reads the references, so a
 * refused recipe ends before the user is asked anything. Pending edits are settled next, then one
 * question shows every step, and after a Yes the league is written. The league is then reloaded
 * through the browsing part, so the main window stops showing what it had before.
 */
#include "ui/main/BackupsAndRecipes.h"

#include "interchange/RecipeJson.h"
#include "logic/RecipeRun.h"
#include "logic/Reference.h"
#include "ui/AppSettings.h"
#include "ui/Prompts.h"
#include "ui/dialogs/BackupsForm.h"
#include "ui/main/LeagueBrowsing.h"
#include "ui/main/Main.h"

#include <QDir>
#include <QFile>
#include <QLocale>

#include <exception>
#include <filesystem>
#include <optional>
#include <vector>

namespace trivane::ui {

namespace {

// Each step and whom it lists, before anything is written. Each path on a
// line of its own, so no name is broken.
QString recipeQuestion(const QString& recipeFile, const QString& leaguePath, const logic::Recipe& recipe,
                       const std::vector<int>& counts)
{
    // Both paths go in through one arg() call, so a recipe path that itself contains %2 stays as
    // it is.
    QString question = QStringLiteral("Run the recipe\n%1\non the league\n%2?\n")
                           .arg(QDir::toNativeSeparators(recipeFile), QDir::toNativeSeparators(leaguePath));
    // counts runs parallel to recipe.steps and must hold an entry for each step; steps[0] is shown
    // as Step 1.
    for (std::size_t k = 0; k < recipe.steps.size(); ++k) {
        question += QStringLiteral("\nStep %1: %2: %3 players")
                        .arg(k + 1)
                        .arg(QString::fromStdString(logic::describeStep(recipe.steps[k])))
                        .arg(QLocale().toString(counts[k]));
    }
    question += QStringLiteral("\n\nThe player file is backed up first. The steps are saved as one: if the save fails, "
                               "nothing is kept.");
    return question;
}

// What a run that saved did.
QString recipeSavedText(const logic::RecipeOutcome& outcome, const QString& backupText)
{
    // The total adds up the steps: 30 and 12 written give 42, and a player counted by two steps is
    // not taken out.
    int saved = 0;
    for (const logic::StepResult& step : outcome.steps) saved += step.saved.written();
    const qsizetype steps = static_cast<qsizetype>(outcome.steps.size());
    // backupText is filled in last, so a percent sign and digit in its path is not taken for a
    // place marker.
    return QStringLiteral("Ran the recipe: %1 %2, %3 players saved.%4")
        .arg(steps)
        .arg(steps == 1 ? QStringLiteral("step") : QStringLiteral("steps"))
        .arg(QLocale().toString(saved))
        .arg(backupText);
}

} // namespace

void BackupsAndRecipes::bBackupsClick()
{
    if (!m_window.league()) return;
    TfBackups backups(&m_window);
    backups.setBeforeRestore([this] { return m_window.maybeSaveEdits(); });
    // The lambda may hold the local window by reference because the connection ends with it. The
    // reload comes first, and league() is asked again so the backup list is filled from the league
    // as reloaded.
    QObject::connect(&backups, &TfBackups::restored, &m_window, [this, &backups] {
        m_window.browsing().reloadLeague();
        backups.FillBackupList(m_window.league());
    });
    backups.FillBackupList(m_window.league());
    prompts().execModal(backups);
}

void BackupsAndRecipes::bRunRecipeClick()
{
    Tleague* league = m_window.league();
    if (league == nullptr) return;
    const auto chosen = prompts().askOpenFileName(&m_window, QStringLiteral("Run recipe"), AppSettings::startFolder(),
                                                  QStringLiteral("Recipes (*.json)"));
    if (!chosen) return;
    const QString leaguePath = QFile::decodeName(league->Path().c_str());
    logic::Recipe recipe;
    std::vector<int> counts;
    logic::RecipeReferences references;
    try {
        recipe = interchange::readRecipeFile(QFile::encodeName(*chosen).toStdString());
        counts = logic::recipeStepCounts(*league, recipe);
        // The Match steps' references are read once, now: one that is refused is said before anything is asked.
        references = logic::RecipeReferences(*league, recipe, logic::recipeSelections(*league, recipe));
    } catch (const logic::RecipeError& error) {
        prompts().showError(&m_window, QString::fromLocal8Bit(error.what()));
        return;
    } catch (const logic::ReferenceError& error) {
        prompts().showError(&m_window, QString::fromLocal8Bit(error.what()));
        return;
    }
    // Cancel or a failed save ends the run here. The edits are settled before the question, so a
    // No to the recipe does not bring dropped edits back.
    if (!m_window.maybeSaveEdits()) return;
    if (!prompts().askYesNo(&m_window, recipeQuestion(*chosen, leaguePath, recipe, counts))) return;

    logic::RecipeOutcome outcome;
    std::optional<std::filesystem::path> backup;
    try {
        // The open league: its save checks every record against what it loaded.
        SaveOptions options;
        options.writer = m_window.recordWriter();
        outcome = logic::runRecipe(*league, recipe, references, true, options);
        // Copied before the reload below, so the message does not depend on the league object
        // afterwards.
        backup = league->BackupPath();
    } catch (const std::exception& error) {
        prompts().showError(&m_window, QString::fromLocal8Bit(error.what()));
        return;
    }
    const QString backupText =
        backup ? QStringLiteral("\n") + nameAndFolder(QStringLiteral("Backup"), QFile::decodeName(backup->string().c_str()))
               : QString();
    if (outcome.saved())
        prompts().showMessage(&m_window, recipeSavedText(outcome, backupText));
    else
        prompts().showError(&m_window, QString::fromLocal8Bit(outcome.failureText(backup).c_str()));
    // Reached after a failed outcome as well as a saved one.
    m_window.browsing().reloadLeague();
}

} // namespace trivane::ui
