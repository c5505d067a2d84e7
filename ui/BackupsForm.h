#pragma once

// The Backups window: the backups of the open league's player file, newest
// first, with how many player records each differs in from the file, and
// Restore, which puts the chosen one back through the same locked, verified
// save as a re-spread and reloads the league into the main window.

#include "view/BackupList.h"

#include <QDialog>

#include <vector>

class QLabel;
class QPushButton;

namespace trivane::ui {

class TEnhListView;
class TfMain;

class TfBackups : public QDialog {
    Q_OBJECT

public:
    explicit TfBackups(TfMain& owner);

    // Lists the backups of the owner's open league, compared with the player
    // file as it is now, and chooses the newest.
    void FillBackupList();
    const std::vector<view::BackupInfo>& backups() const noexcept { return m_backups; }

    // The chosen row, or -1.
    int chosenRow() const;
    void chooseRow(int row);

    QLabel* lCaption = nullptr;
    TEnhListView* lvBackups = nullptr;
    QLabel* lNote = nullptr;   // why the chosen backup cannot be restored
    QPushButton* bRestore = nullptr;
    QPushButton* bClose = nullptr;

public slots:
    void bRestoreClick();

private:
    void updateChoice();

    TfMain& m_owner;
    std::vector<view::BackupInfo> m_backups;
};

} // namespace trivane::ui
