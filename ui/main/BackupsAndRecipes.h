#pragma once

// The main window's rewrites of the player file besides its own edits: the
// player file's backups with Restore (the Backups window), and the
// re-spreads of a recipe file run on the open league. Each asks to save or
// drop the edits first and reads the league anew after it wrote. TfMain's
// Backups... and Run recipe... handlers come here.

namespace trivane::ui {

class TfMain;

class BackupsAndRecipes {
public:
    explicit BackupsAndRecipes(TfMain& window) : m_window(window) {}

    BackupsAndRecipes(const BackupsAndRecipes&) = delete;
    BackupsAndRecipes& operator=(const BackupsAndRecipes&) = delete;

    void bBackupsClick();
    void bRunRecipeClick();

private:
    TfMain& m_window;
};

} // namespace trivane::ui
