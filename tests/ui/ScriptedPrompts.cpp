/*
 * Stands in for the user in GUI tests, answering each prompt without opening a dialog. Prompt
 * texts are appended to lists that tests read afterwards, while file prompts keep only details of
 * the latest call. Answers come from values or callbacks set beforehand, and an unset one yields a
 * declining result such as Rejected, false or nullopt.
 */
#include "tests/ui/ScriptedPrompts.h"

#include <QDialog>

namespace trivane::ui {

std::optional<QString> ScriptedPrompts::askOpenFileName(QWidget*, const QString&, const QString& folder,
                                                       const QString& filter)
{
    ++fileDialogs;
    lastFilter = filter;
    lastFolder = folder;
    // Copied before the reset, so one answer serves one call; the next call gets nullopt unless
    // the test sets nextFileName again.
    auto answer = nextFileName;
    nextFileName.reset();
    return answer;
}

void ScriptedPrompts::showMessage(QWidget*, const QString& text)
{
    messages.append(text);
}

void ScriptedPrompts::showError(QWidget*, const QString& text)
{
    errors.append(text);
}

int ScriptedPrompts::execModal(QDialog& dialog)
{
    return onModal ? onModal(dialog) : QDialog::Rejected;
}

std::optional<QString> ScriptedPrompts::askSaveFileName(QWidget*, const QString&, const QString& suggested,
                                                       const QString&)
{
    lastSuggested = suggested;
    auto answer = nextSaveFileName;
    nextSaveFileName.reset();
    return answer;
}

bool ScriptedPrompts::askYesNo(QWidget*, const QString& text)
{
    // Recorded before the callback runs, so onQuestion already finds its text last in questions.
    questions.append(text);
    return onQuestion ? onQuestion(text) : false;
}

SaveAnswer ScriptedPrompts::askSaveChanges(QWidget*, const QString& text)
{
    saveQuestions.append(text);
    return onSaveChanges ? onSaveChanges(text) : SaveAnswer::Cancel;
}

std::optional<int> ScriptedPrompts::askChoice(QWidget*, const QString& text, const QStringList& choices)
{
    choiceQuestions.append(text);
    return onChoice ? onChoice(text, choices) : std::nullopt;
}

bool ScriptedPrompts::showWarningWithAction(QWidget*, const QString& text, const QString&)
{
    warnings.append(text);
    return onWarningAction ? onWarningAction(text) : false;
}

// Shares onQuestion and questions with askYesNo, so without a callback the answer is still false.
bool ScriptedPrompts::askYesNoDefaultYes(QWidget* parent, const QString& text)
{
    return askYesNo(parent, text);
}

} // namespace trivane::ui
