#pragma once

// The main window: opens a league, lists its players by team (or all teams,
// or the free-agent or college list), narrowed to a group of positions, with
// actual or potential ratings, and sorts the list from the toolbar above it.

#include "league/Tleague.h"
#include "view/CurveSelection.h"
#include "view/PlayerBrowser.h"
#include "view/SortToolbar.h"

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

namespace trivane::ui {

class SortButtonBar;
class TEnhListView;
class TfAbout;
class TfBackups;
class TfCurve;
class TfSave;
class TfWorking;

class TfMain : public QWidget {
    Q_OBJECT

public:
    // The client area the controls were designed in: a 534 x 339 window less
    // 4-pixel borders and a 30-pixel caption. The window starts at least this
    // big, and bigger where its font needs it.
    static constexpr int kClientWidth = 526;
    static constexpr int kClientHeight = 305;

    // Creates the window. The windows it owns (the Working box, the Save and
    // Apply Curve dialogs, the About box) are made, hidden, on first use.
    explicit TfMain(QWidget* parent = nullptr);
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
    QPushButton* bExit = nullptr;
    QPushButton* bAbout = nullptr;

    // Event handlers; each takes the control that raised the event.
    void FormCreate(QObject* sender);
    void bOpenClick(QObject* sender);
    void cbTeamChange(QObject* sender);
    void cbPosChange(QObject* sender);
    void grpRatClick(QObject* sender);
    void bEditClick(QObject* sender);
    void bRunRecipeClick(QObject* sender);
    void bBackupsClick(QObject* sender);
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
    const view::CurveSelection& curveSelection() const { return m_curveSelection; }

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

    view::RatingMode ratingMode() const { return RatingMode; }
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
    void offerRecovery(const QString& path);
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

    // The open league, or empty; released before the next Open and with the window.
    std::unique_ptr<Tleague> League;
    view::CurveSelection m_curveSelection;
    TfWorking* m_working = nullptr;
    TfSave* m_save = nullptr;
    TfCurve* m_curve = nullptr;
    TfAbout* m_about = nullptr;
    QMenu* m_recentMenu = nullptr;
    QWidget* m_listPane = nullptr; // the filters, the toolbar and the list

    view::RatingMode RatingMode = view::RatingMode::Actual;
    bool m_placed = false; // placed on its first show only; later shows keep the user's place
    QButtonGroup* m_ratingGroup = nullptr;
    // The toolbar, once the first league was opened; before that a click
    // changes only the buttons' own states.
    SortButtonBar* SortButtons = nullptr;
};

} // namespace trivane::ui
