#pragma once

// Scripted answers to the windows' prompts, for the GUI tests: every prompt
// is recorded and answered at once, so no handler blocks.

#include "ui/Prompts.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace trivane::ui {

class ScriptedPrompts final : public Prompts {
public:
    std::optional<QString> nextFileName;           // consumed by the next askOpenFileName
    std::function<int(QDialog&)> onModal;           // runs instead of exec(); default: Rejected
    QStringList messages;                           // every showMessage text, in order
    QStringList errors;                             // every showError text, in order
    std::function<bool(const QString&)> onQuestion; // answers askYesNo; default: No
    QStringList questions;                          // every askYesNo text, in order
    int fileDialogs = 0;                            // how often askOpenFileName ran
    QString lastFilter;
    QString lastFolder;                             // where the last file dialog started
    std::optional<QString> nextSaveFileName;       // consumed by the next askSaveFileName
    QString lastSuggested;                          // what the last save-file dialog proposed
    std::function<SaveAnswer(const QString&)> onSaveChanges; // answers askSaveChanges; default: Cancel
    QStringList saveQuestions;                      // every askSaveChanges text, in order
    std::function<std::optional<int>(const QString&, const QStringList&)> onChoice; // default: Cancel
    QStringList choiceQuestions;                    // every askChoice text, in order
    std::function<bool(const QString&)> onWarningAction; // answers showWarningWithAction; default: OK (false)
    QStringList warnings;                           // every showWarningWithAction text, in order

    std::optional<QString> askOpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                                           const QString& filter) override;
    void showMessage(QWidget* parent, const QString& text) override;
    void showError(QWidget* parent, const QString& text) override;
    int execModal(QDialog& dialog) override;
    std::optional<QString> askSaveFileName(QWidget* parent, const QString& caption, const QString& suggested,
                                           const QString& filter) override;
    bool askYesNo(QWidget* parent, const QString& text) override;
    bool askYesNoDefaultYes(QWidget* parent, const QString& text) override;
    SaveAnswer askSaveChanges(QWidget* parent, const QString& text) override;
    std::optional<int> askChoice(QWidget* parent, const QString& text, const QStringList& choices) override;
    bool showWarningWithAction(QWidget* parent, const QString& text, const QString& action) override;
};

} // namespace trivane::ui
