#pragma once

// The main window's edits and sheets: the ratings edited in the list's
// cells and not yet saved (logic::PlayerEdits, shown by every fill), each
// edit and each import one step of the undo stack; Save changes, which
// writes them in one save, and Revert changes; the export of the players
// to a sheet, as shown, and the import of a sheet's ratings as edits, after
// a look at every change. TfMain's edit and sheet handlers come here; the
// controls are the window's.

#include "logic/PlayerEdits.h"
#include "ui/list/ListCellEditing.h"

#include <QString>

#include <cstdint>
#include <vector>

class QUndoStack;

namespace trivane::ui {

class TfMain;

class EditsAndSheets : private ListCellEditing {
public:
    // Edits in `window`'s list: makes the undo stack and the window's Undo,
    // Redo and Save actions (Ctrl+Z, Ctrl+Shift+Z or Ctrl+Y, Ctrl+S).
    explicit EditsAndSheets(TfMain& window);
    ~EditsAndSheets() override;

    EditsAndSheets(const EditsAndSheets&) = delete;
    EditsAndSheets& operator=(const EditsAndSheets&) = delete;

    const logic::PlayerEdits& edits() const { return m_edits; }
    QUndoStack* undoStack() const { return m_undo; }

    // As TfMain's of the same names.
    bool saveChanges();
    bool maybeSaveEdits();
    void exportPlayers(const QString& path, const std::vector<std::uint16_t>& ids) const;
    void importSheet(const QString& path);
    void bSaveChangesClick();
    void bRevertChangesClick();
    void bExportClick();
    void bImportClick();

    // Every edit and undo step dropped, the list left as it is: the league goes.
    void forgetEdits();
    // The title's mark, Save and Revert, and the status line follow the edits.
    void updateEditState();

private:
    // Editing the list's rating cells.
    bool editable(int row, int column) const override;
    int maximum() const override { return logic::PlayerEdits::kMostRating; }
    bool commit(int row, int column, int value) override;
    bool marked(int row, int column) const override;
    QString markTip(int row, int column) const override;
    // One undo step's changes made (forward) or taken back, on screen too.
    void applyRatingChanges(const std::vector<logic::RatingChange>& changes, bool forward);
    void pushRatingChanges(const QString& text, std::vector<logic::RatingChange> changes);
    // The list's cells of `changes` (for the ratings shown) set to their new values.
    void showRatingChanges(const std::vector<logic::RatingChange>& changes, bool forward);
    // Every edit and undo step dropped; the list shows the file.
    void dropEdits();
    // The players listed, each once (a sheet names a player on one row), in the list's order.
    std::vector<std::uint16_t> listedPlayers() const;

    TfMain& m_window;
    logic::PlayerEdits m_edits;
    QUndoStack* m_undo = nullptr; // the window's child
};

} // namespace trivane::ui
