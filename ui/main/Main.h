#pragma once

// The main window: opens a league, lists its players by team (or all teams,
// or the free-agent or college list), narrowed to a group of positions, with
// actual or potential ratings, and sorts the list from the toolbar above it.
// The ratings are edited in the list and saved with Save changes; the
// players go to a sheet with Export... and their ratings come back from one
// with Import....

#include "league/SaveOptions.h"
#include "league/Tleague.h"
#include "ui/list/ListCellEditing.h"
#include "logic/CurveSelection.h"
#include "logic/PlayerBrowser.h"
#include "logic/PlayerEdits.h"
#include "logic/SortToolbar.h"

#include <QWidget>

#include <future>
#include <memory>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QToolButton;
class QUndoStack;

namespace trivane::ui {

class SortButtonBar;
class TEnhListView;
class TfAbout;
class TfBackups;
class TfCurve;
class TfSave;
class TfWorking;

class TfMain : public QWidget, private ListCellEditing {
    Q_OBJECT

public:
    // The client area the controls were designed in: a 534 x 339 window less
    // 4-pixel borders and a 30-pixel caption. The window starts at least this
    // big, and bigger where its font needs it.
    static constexpr int kClientWidth = 526;
    static constexpr int kClientHeight = 305;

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
    QPushButton* bRunRecipe = nullptr; // "Run recipe...": the re-spreads of a recipe file
    QPushButton* bBackups = nullptr;   // "Backups...": the player file's backups, and Restore
    QPushButton* bSaveChanges = nullptr;   // "Save changes" (Ctrl+S): the edited ratings to the player file
    QPushButton* bRevertChanges = nullptr; // "Revert changes": the edits dropped, as one undo step
    QPushButton* bExport = nullptr;        // "Export...": the players to a sheet (CSV)
    QPushButton* bImport = nullptr;        // "Import...": a sheet's ratings, previewed, in as edits
    QPushButton* bExit = nullptr;
    QPushButton* bAbout = nullptr;
    QLabel* lStatus = nullptr; // under the list: how many players are changed, or what a save did

    // Event handlers; each takes the control that raised the event.
    void FormCreate(QObject* sender);
    void bOpenClick(QObject* sender);
    void cbTeamChange(QObject* sender);
    void cbPosChange(QObject* sender);
    void grpRatClick(QObject* sender);
    void bEditClick(QObject* sender);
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
    using LeagueOpening = std::future<std::unique_ptr<Tleague>>;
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
    Tleague* league() const { return League.get(); }
    // What the Options dialog chose last; the Apply Curve dialog is given it.
    const logic::CurveSelection& curveSelection() const { return m_curveSelection; }

    // The owned windows, each created hidden when first asked for: nothing
    // on the first screen needs them, and making them (the Apply Curve
    // dialog's chart above all) would lengthen the start.
    TfWorking* working();
    TfSave* saveDialog();
    TfCurve* curve();
    TfAbout* about();

    // Opens one of the recently opened leagues, as Open League would; one
    // that is gone is named in a message and dropped from the list.
    void openRecentLeague(const QString& path);

    logic::RatingMode ratingMode() const { return RatingMode; }

    // The ratings edited and not yet saved, and their undo steps.
    const logic::PlayerEdits& edits() const { return m_edits; }
    QUndoStack* undoStack() const { return m_undo; }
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

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // OpenLeague's work, with the league's construction handed in.
    bool openLeague(const QString& path, LeagueOpening opening);
    // A save of the league cut short: asks to put the file back, and reloads the league if so.
    // Throws when the journal, or the league put back, cannot be read.
    void offerRecovery(const QString& path);
    // The team and position boxes and the list of a league just opened.
    void fillOpenedLeague();
    void createControls();
    void createLayout();
    void fitColumnsToFont();
    void arrangeTabOrder();
    void rememberOpened(const QString& path);
    void fillRecentMenu();
    // Forgets the league and everything on screen that came from it.
    void releaseLeague();
    // The buttons that need a league, the caption and the empty list's hint follow the open league.
    void updateEditButton();
    // Reads the open league anew after its player file was rewritten (a
    // recipe, a restore), keeping the team, the positions and the order the
    // toolbar's pressed buttons give.
    void reloadLeague();
    void onSortBarClicked(int tag);
    // Fills the list anew for the chosen team and positions, in the order
    // the toolbar's pressed buttons give.
    void refillInOrder();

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
    // The title's mark, Save and Revert, and the status line follow the edits.
    void updateEditState();
    QString leagueFileName() const;

    // The open league, or empty; released before the next Open and with the window.
    std::unique_ptr<Tleague> League;
    RecordWriter* m_recordWriter = nullptr;
    logic::CurveSelection m_curveSelection;
    TfWorking* m_working = nullptr;
    TfSave* m_save = nullptr;
    TfCurve* m_curve = nullptr;
    TfAbout* m_about = nullptr;
    QMenu* m_recentMenu = nullptr;
    QWidget* m_listPane = nullptr; // the filters, the toolbar and the list

    logic::RatingMode RatingMode = logic::RatingMode::Actual;
    logic::PlayerEdits m_edits;
    QUndoStack* m_undo = nullptr;
    bool m_placed = false; // placed on its first show only; later shows keep the user's place
    QButtonGroup* m_ratingGroup = nullptr;
    // The toolbar, once the first league was opened; before that a click
    // changes only the buttons' own states.
    SortButtonBar* SortButtons = nullptr;
};

} // namespace trivane::ui
