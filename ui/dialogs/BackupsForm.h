#pragma once

// The Backups window: the backups of the open league's player file, newest
// first, with how many player records each differs in from the file; for
// the chosen one every rating it holds otherwise (what a restore would
// undo), or why it does not fit; and Restore, which puts the chosen one back
// through the same locked, verified save as a re-spread, and says so through
// restored() so the owner can read the league anew.

#include "logic/BackupList.h"

#include <QDialog>

#include <filesystem>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QLabel;
class QPushButton;

namespace trivane::ui {

class TEnhListView;

class TfBackups : public QDialog {
    Q_OBJECT

public:
    explicit TfBackups(QWidget* parent = nullptr);

    // Lists the backups of `league`'s player file, compared with the file
    // as it is now, and chooses the newest; nullptr lists none. The league
    // must outlive the dialog's use of it: until the next fill.
    void FillBackupList(const Tleague* league);
    const std::vector<logic::BackupInfo>& backups() const noexcept { return m_backups; }

    // Asked once the user has confirmed a restore, before anything is read
    // or written (the owner's unsaved changes); false stops the restore.
    void setBeforeRestore(std::function<bool()> ask) { m_beforeRestore = std::move(ask); }

    // The chosen row, or -1.
    int chosenRow() const;
    void chooseRow(int row);

    QLabel* lCaption = nullptr;
    TEnhListView* lvBackups = nullptr;
    QLabel* lNote = nullptr;   // why the chosen backup cannot be restored
    QLabel* lChanges = nullptr; // how many ratings of how many players the chosen backup holds otherwise
    TEnhListView* lvChanges = nullptr; // those ratings, backup -> now (logic::DifferenceColumn), sortable
    QPushButton* bRestore = nullptr;
    QPushButton* bClose = nullptr;

signals:
    // A backup was put back (or the file was written as far as it went):
    // the league on screen is out of date. The owner reads it anew and
    // fills this list again.
    void restored();

public slots:
    void bRestoreClick();

private:
    void createBackupList();
    void createChangesList();
    void updateChoice();
    void showChanges(const logic::BackupInfo* chosen);

    const Tleague* m_league = nullptr;
    std::vector<logic::BackupInfo> m_backups;
    // The backup whose changes the list shows (an empty path for none), so
    // that choosing it again does not read it again; nothing after a fill.
    std::optional<std::filesystem::path> m_changesOf;
    std::function<bool()> m_beforeRestore;
};

} // namespace trivane::ui
