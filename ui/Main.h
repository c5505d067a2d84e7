#pragma once

// The main window: opens a league, lists its players by team (or all teams,
// or the free-agent or college list), narrowed to a group of positions, with
// actual or potential ratings, and sorts the list from the toolbar above it.

#include "view/PlayerBrowser.h"
#include "view/SortToolbar.h"

#include <QWidget>

#include <array>

class QButtonGroup;
class QComboBox;
class QFrame;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace trivane::ui {

class TEnhListView;

class TfMain : public QWidget {
    Q_OBJECT

public:
    // The client area the controls are laid out in: a 534 x 339 window less
    // 4-pixel borders and a 30-pixel caption.
    static constexpr int kClientWidth = 526;
    static constexpr int kClientHeight = 305;

    explicit TfMain(QWidget* parent = nullptr);
    ~TfMain() override;

    TfMain(const TfMain&) = delete;
    TfMain& operator=(const TfMain&) = delete;

    // Controls, named as their object names.
    QComboBox* cbTeam = nullptr;
    QComboBox* cbPos = nullptr;
    QGroupBox* grpRat = nullptr;
    QRadioButton* grpRatActual = nullptr;
    QRadioButton* grpRatPotential = nullptr;
    QFrame* ToolBar1 = nullptr;
    TEnhListView* lvPlayers = nullptr;
    QPushButton* bOpen = nullptr;
    QPushButton* bEdit = nullptr;
    QPushButton* bExit = nullptr;
    QPushButton* bAbout = nullptr;

    // Event handlers; each takes the control that raised the event.
    void FormCreate(QObject* sender);
    void bOpenClick(QObject* sender);
    void cbTeamChange(QObject* sender);
    void cbPosChange(QObject* sender);
    void grpRatClick(QObject* sender);
    void bEditClick(QObject* sender);
    void bExitClick(QObject* sender);
    void bAboutClick(QObject* sender);
    void FormDestroy(QObject* sender);
    void SpeedButton1Click(QObject* sender);
    void SpeedButton5Click(QObject* sender);

    // Releases the open league, then opens `path` as if it had been chosen in
    // the Open League dialog; bEdit ends enabled exactly when a league is open.
    void openLeagueFile(const QString& path);

    // Builds the league from `path` and shows its first team. A league that
    // cannot be built is reported and leaves no league open. True on success.
    bool OpenLeague(const QString& path);

    // Rebuilds the list for team choice `teamChoice` (the team box's position
    // counted from 1) and position filter `filter` (the position box's index).
    void FillPlayerList(int teamChoice, int filter);

    view::RatingMode ratingMode() const { return RatingMode; }
    // The speed button with Tag `tag` (1..12), once the first league was opened.
    QToolButton* sortButton(int tag) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void createControls();
    void createToolbar();
    void arrangeTabOrder();
    // The window's component named `name`, found without regard to case.
    QObject* findComponent(const QString& name) const;
    // Forgets the league and everything on screen that came from it.
    void releaseLeague();
    void updateEditButton();
    // The toolbar's pressed states, read from and written back to SortButtons.
    view::SortToolbar toolbarState() const;
    void applyToolbarState(const view::SortToolbar& state);
    void onSpeedButtonClicked(QToolButton* button);

    view::RatingMode RatingMode = view::RatingMode::Actual;
    bool m_placed = false; // centred on its first show only; later shows keep the user's place
    QButtonGroup* m_ratingGroup = nullptr;
    std::array<QToolButton*, view::SortToolbar::kButtonCount> m_speedButtons{};
    // SortButtons[k] is the button with Tag k; index 0 unused; empty until the first Open.
    std::array<QToolButton*, view::SortToolbar::kButtonCount + 1> SortButtons{};
};

} // namespace trivane::ui
