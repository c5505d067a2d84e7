#pragma once

// The modal interactions of the windows, behind one seam: the program runs
// the real Qt dialogs, a test installs answers of its own so no handler blocks.

#include <QString>
#include <QStringList>

#include <optional>

class QDialog;
class QFileDialog;
class QMessageBox;
class QWidget;

namespace trivane::ui {

// The answers to "Save changes to ...?".
enum class SaveAnswer { Save, Discard, Cancel };

class Prompts {
public:
    virtual ~Prompts() = default;

    // The open-file dialog, starting in `folder` (the current one when empty);
    // nothing when the user cancels.
    virtual std::optional<QString> askOpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                                                   const QString& filter) = 0;
    // A one-line notice ("Saved", "Cancelled").
    virtual void showMessage(QWidget* parent, const QString& text) = 0;
    // An error the user must see (a league that cannot be built, a failed save).
    virtual void showError(QWidget* parent, const QString& text) = 0;
    // Runs `dialog` modally and returns its result (QDialog::Accepted / Rejected).
    virtual int execModal(QDialog& dialog) = 0;
    // The save-file dialog, proposing `suggested` (a path); asks before
    // replacing a file. Nothing when the user cancels.
    virtual std::optional<QString> askSaveFileName(QWidget* parent, const QString& caption, const QString& suggested,
                                                   const QString& filter) = 0;
    // A question answered Yes or No, with No the default (Enter and Escape
    // answer No): true for Yes.
    virtual bool askYesNo(QWidget* parent, const QString& text) = 0;
    // The same with Yes as the button Enter presses.
    virtual bool askYesNoDefaultYes(QWidget* parent, const QString& text) = 0;
    // Unsaved changes: Save (the default), Discard or Cancel (Escape).
    virtual SaveAnswer askSaveChanges(QWidget* parent, const QString& text) = 0;
    // A question answered by one of `choices` (the first the default) or
    // Cancel (Escape): the index of the choice, nothing for Cancel.
    virtual std::optional<int> askChoice(QWidget* parent, const QString& text, const QStringList& choices) = 0;
    // A warning with OK (the default, and Escape) and one button more that
    // does something about it (`action`, "Backups..."): true when that one
    // was pressed.
    virtual bool showWarningWithAction(QWidget* parent, const QString& text, const QString& action) = 0;
};

// Sets up `dialog` as the open-file dialog runs: starting in `folder`,
// choosing one existing file, its patterns matched in any letter case (the
// game's files come in any case, the filter reads as the user knows it).
void prepareOpenDialog(QFileDialog& dialog, const QString& folder, const QString& filter);

// Widens `box` to its title and, as far as the screen allows, to its
// longest line holding a path or a name, so neither is cut or broken.
void fitMessageBox(QMessageBox& box);

// "LABEL: NAME" and under it "in FOLDER" for the file at `path` (shown with
// the platform's separators): the name, which the user looks for, is never
// broken, and the folder stands on a line of its own.
QString nameAndFolder(const QString& label, const QString& path);

// The prompts the windows use; the Qt dialogs unless a test installed others.
Prompts& prompts();
// Installs `replacement` (not owned); nullptr restores the Qt dialogs.
void setPrompts(Prompts* replacement);

// The real dialogs.
class QtPrompts final : public Prompts {
public:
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
