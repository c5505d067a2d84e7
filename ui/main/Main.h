#pragma once

// The main window: opens a league, lists its players by team (or all teams,
// or the free-agent or college list), narrowed to a group of positions, with
// actual or potential ratings, and sorts the list from the toolbar above it.
// The ratings are edited in the list and saved with Save changes; the
// players go to a sheet with Export... and their ratings come back from one
// with Import....

#include "league/SaveOptions.h"
#include "league/Tleague.h"
#include "logic/CurveSelection.h"
#include "logic/PlayerBrowser.h"
#include "logic/PlayerEdits.h"
#include "logic/SortToolbar.h"
#include "ui/main/LeagueBrowsing.h"

#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;
class QUndoStack;

namespace trivane::ui {

class BackupsAndRecipes;
class EditsAndSheets;
class JournalBar;
class SortButtonBar;
class TEnhListView;
class TfAbout;
class TfCurve;
class TfOverview;
class TfSave;
class TfWorking;

// The window holds the controls, the owned dialogs and the window's own
// events; its handlers are grouped by task in three parts it owns, each
// with its state: LeagueBrowsing (the league, its lists and sorts),
// EditsAndSheets (the unsaved edits, Save and Revert, export and import)
// and BackupsAndRecipes. The handlers keep their names here and hand on.
class TfMain : public QWidget {
    Q_OBJECT

public:
    // The client area the controls were designed in: a 534 x 339 window less
    // 4-pixel borders and a 30-pixel caption. The window starts at least this
    // big, and bigger where its font needs it.
    static constexpr int kClientWidth = 526;
    static constexpr int kClientHeight = 305;
    // Under the last button, so that its border is never the window's edge.
    static constexpr int kButtonsBottomMargin = 8;

    // Creates the window. The windows it owns (the Working box, the Save and
    // Apply Curve dialogs, the About box) are made, hidden, on first use.
    // Its saves (of the edits, a recipe, the Apply Curve dialog's) write
    // through `recordWriter` (a test's, not owned) when given, else straight
    // to the player file.
    explicit TfMain(QWidget* parent = nullptr, RecordWriter* recordWriter = nullptr);
    ~TfMain() override;

    TfMain(const TfMain&) = delete;
    TfMain& operator=(const TfMain&) = delete;

    // Controls, named as their object names.
    QLabel* lTeam = nullptr; // "&Team", the team box's label
    QComboBox* cbTeam = nullptr;
    QLabel* lPos = nullptr;  // "&Positions", the position box's label
    QComboBox* cbPos = nullptr;
    QGroupBox* grpRat = nullptr;
    QRadioButton* grpRatActual = nullptr;
    QRadioButton* grpRatPotential = nullptr;
    SortButtonBar* ToolBar1 = nullptr;
    TEnhListView* lvPlayers = nullptr;
    QPushButton* bOpen = nullptr;
    QToolButton* bRecent = nullptr; // the recently opened leagues, as a menu
    QPushButton* bEdit = nullptr;
    QPushButton* bOverview = nullptr; // "Overview...": how the league's ratings are spread, beside another's
    QPushButton* bRunRecipe = nullptr; // "Run recipe...": the re-spreads of a recipe file
    QPushButton* bBackups = nullptr;   // "Backups...": the player file's backups, and Restore
    QPushButton* bSaveChanges = nullptr;   // "Save changes" (Ctrl+S): the edited ratings to the player file
    QPushButton* bRevertChanges = nullptr; // "Revert changes": the edits dropped, as one undo step
    QPushButton* bExport = nullptr;        // "Export...": the players to a sheet (CSV)
    QPushButton* bImport = nullptr;        // "Import...": a sheet's ratings, previewed, in as edits
    QPushButton* bExit = nullptr;
    QPushButton* bAbout = nullptr;
    QLabel* lStatus = nullptr; // under the list: how many players are changed, or what a save did
    JournalBar* journalBar = nullptr; // above the list while a save cut short waits to be put back

    // Event handlers; each takes the control that raised the event.
    void FormCreate(QObject* sender);
    void bOpenClick(QObject* sender);
    void cbTeamChange(QObject* sender);
    void cbPosChange(QObject* sender);
    void grpRatClick(QObject* sender);
    void bEditClick(QObject* sender);
    void bOverviewClick(QObject* sender);
    void bRunRecipeClick(QObject* sender);
    void bBackupsClick(QObject* sender);
    void bSaveChangesClick(QObject* sender);
    void bRevertChangesClick(QObject* sender);
    void bExportClick(QObject* sender);
    void bImportClick(QObject* sender);
    void bExitClick(QObject* sender);
    void bAboutClick(QObject* sender);
    void FormDestroy(QObject* sender);
    void SpeedButton1Click(QObject* sender);
    void SpeedButton5Click(QObject* sender);

    // Releases the open league, then opens `path` as if it had been chosen in
    // the Open League dialog; bEdit ends enabled exactly when a league is open.
    void openLeagueFile(const QString& path);

    // The league of `path` being built on another thread: the program's
    // start reads the league while it builds its window. Pure file reading;
    // no window is touched there.
    using LeagueOpening = LeagueBrowsing::LeagueOpening;
    static LeagueOpening openInBackground(const QString& path);
    // As openLeagueFile(path), with the league that `opening` (of the same
    // path) builds; its failure is reported as a failed open is.
    void openLeagueFile(const QString& path, LeagueOpening opening);

    // Builds the league from `path` and shows its first team. A league that
    // cannot be built is reported and leaves no league open. True on success.
    bool OpenLeague(const QString& path);

    // Rebuilds the list for team choice `teamChoice` (the team box's position
    // counted from 1) and position filter `filter` (the position box's index).
    void FillPlayerList(int teamChoice, int filter);

    // The open league, or nullptr. The window owns it; its dialogs read it.
    Tleague* league() const { return m_browsing->league(); }
    // What the Options dialog chose last; the Apply Curve dialog is given it.
    const logic::CurveSelection& curveSelection() const { return m_curveSelection; }

    // The owned windows, each created hidden when first asked for: nothing
    // on the first screen needs them, and making them (the Apply Curve
    // dialog's chart above all) would lengthen the start.
    TfWorking* working();
    TfSave* saveDialog();
    TfCurve* curve();
    TfAbout* about();
    // The ratings overview: not modal, made on first use, and told of every
    // change of the open league (leagueChanged).
    TfOverview* overview();

    // The open league was opened, read anew, released or saved: the windows
    // that show it besides the list (the overview) show it anew.
    void leagueChanged();

    // Opens one of the recently opened leagues, as Open League would; one
    // that is gone is named in a message and dropped from the list.
    void openRecentLeague(const QString& path);

    logic::RatingMode ratingMode() const { return m_browsing->ratingMode(); }

    // The ratings edited and not yet saved, and their undo steps.
    const logic::PlayerEdits& edits() const;
    QUndoStack* undoStack() const;
    // Writes every changed player in one save (its backup, lock, check,
    // journal and read-back); the list then shows the file. True when
    // saved, or when nothing was changed.
    bool saveChanges();
    // Before the league is left or rewritten: with unsaved edits, asks "Save
    // changes to FILE?". Save saves them (false when that fails), Discard
    // drops them, Cancel gives false. True when the caller may go on.
    bool maybeSaveEdits();
    // Writes the players of `ids` (all players when empty) to the sheet at
    // `path`, as shown (with the unsaved edits), through a temporary file
    // renamed when whole. Throws with the reason when it cannot.
    void exportPlayers(const QString& path, const std::vector<std::uint16_t>& ids) const;
    // Reads the sheet at `path`, shows its changes and, on Apply, puts them
    // in as one undo step of edits. Refusals are shown.
    void importSheet(const QString& path);
    // The speed button with Tag `tag` (1..12), once the first league was opened.
    QToolButton* sortButton(int tag) const;

    // The window's parts, for each other.
    LeagueBrowsing& browsing() const { return *m_browsing; }
    EditsAndSheets& editing() const { return *m_editing; }
    // What the window's saves (but a restore's) write through: a test's writer, or nullptr for the file.
    RecordWriter* recordWriter() const { return m_recordWriter; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void createControls();
    void createFilters();
    void createList();
    void createButtons();
    void createRecentButton();
    void createLayout();
    void fitColumnsToFont();
    void arrangeTabOrder();

    RecordWriter* m_recordWriter = nullptr; // the saves' writer (a test's); nullptr: the file
    logic::CurveSelection m_curveSelection;
    TfWorking* m_working = nullptr;
    TfSave* m_save = nullptr;
    TfCurve* m_curve = nullptr;
    TfAbout* m_about = nullptr;
    TfOverview* m_overview = nullptr;
    bool m_placed = false; // placed on its first show only; later shows keep the user's place
    QButtonGroup* m_ratingGroup = nullptr;

    // Made before the controls (it keeps the recent leagues' menu filled) ...
    std::unique_ptr<LeagueBrowsing> m_browsing;
    // ... and after them (it edits in the list).
    std::unique_ptr<EditsAndSheets> m_editing;
    std::unique_ptr<BackupsAndRecipes> m_rewrites;
};

} // namespace trivane::ui
