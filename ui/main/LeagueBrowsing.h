#pragma once

// The main window's browsing: the open league, opened from the Open League
// dialog, the recent leagues, a drop or the command line, and read anew
// after a recipe or a restore rewrote its player file; its players listed
// by team and positions, with actual or potential ratings, in the order the
// toolbar's pressed buttons give. TfMain's browsing handlers come here; the
// controls are the window's.

#include "league/Tleague.h"
#include "logic/RatingMode.h"

#include <QString>

#include <future>
#include <memory>

class QObject;
class QToolButton;

namespace trivane::ui {

class SortButtonBar;
class TfMain;

class LeagueBrowsing {
public:
    // The league of a path being built, on another thread or when first asked for.
    using LeagueOpening = std::future<std::unique_ptr<Tleague>>;

    // Browses in `window`'s controls; nothing is touched until a handler runs.
    explicit LeagueBrowsing(TfMain& window);

    LeagueBrowsing(const LeagueBrowsing&) = delete;
    LeagueBrowsing& operator=(const LeagueBrowsing&) = delete;

    Tleague* league() const { return League.get(); }
    logic::RatingMode ratingMode() const { return RatingMode; }
    // The speed button with Tag `tag` (1..12), once the first league was opened.
    QToolButton* sortButton(int tag) const;
    // The league file's name, without its folder; empty without a league.
    QString leagueFileName() const;

    // The handlers of TfMain's of the same names.
    void bOpenClick();
    void openRecentLeague(const QString& path);
    void openLeagueFile(const QString& path);
    void openLeagueFile(const QString& path, LeagueOpening opening);
    bool OpenLeague(const QString& path);
    void FillPlayerList(int teamChoice, int filter);
    void cbTeamChange();
    void cbPosChange();
    // `checkedId`: the rating group's checked item, 0 actual, 1 potential, -1 none.
    void grpRatClick(int checkedId);
    void SpeedButton1Click(QObject* sender);
    void SpeedButton5Click();
    void onSortBarClicked(int tag);

    static LeagueOpening openInBackground(const QString& path);

    // Forgets the league and everything on screen that came from it (its edits too).
    void releaseLeague();
    // The league let go and nothing else touched: the window is going.
    void forgetLeague() { League.reset(); }
    // Reads the open league anew after its player file was rewritten (a
    // recipe, a restore), keeping the team, the positions, the chosen player
    // and the order the toolbar's pressed buttons give.
    void reloadLeague();
    // The bar's "Put it back": the interrupted save put back (after the
    // edits are saved or dropped), the league read anew.
    void putBackInterruptedSave();
    // Fills the list anew for the chosen team and positions, in the order
    // the toolbar's pressed buttons give, the chosen player still chosen:
    // after the league's records changed (a save of edits or of a re-spread).
    void refillInOrder();
    // The buttons that need a league, the caption and the empty list's hint follow the open league.
    void updateEditButton();
    // The recent leagues' menu, anew from the settings.
    void fillRecentMenu();

private:
    // OpenLeague's work, with the league's construction handed in.
    bool openLeague(const QString& path, LeagueOpening opening);
    // The team and position boxes and the list of a league just opened.
    void fillOpenedLeague();
    // The team and position boxes anew for the open league, at their first entries.
    void fillBoxes();
    // What was found beside the player file at the open, told: a save cut
    // short is offered back (and, put back, the league read anew; left, the
    // bar says so), a journal that is not followed is warned of, with the
    // Backups window offered, and a save running now is named. Throws when
    // the journal, or the league put back, cannot be read.
    enum class JournalAtOpen { Told, OpenBackups };
    JournalAtOpen tellJournal(const QString& path);
    // Puts the open league's interrupted save back and says what was done;
    // false (the failure shown) when it could not.
    bool recover(const QString& playerFileName);
    void rememberOpened(const QString& path);

    TfMain& m_window;
    // The open league, or empty; released before the next Open and with the window.
    std::unique_ptr<Tleague> League;
    logic::RatingMode RatingMode = logic::RatingMode::Actual;
    // The toolbar, once the first league was opened; before that a click
    // changes only the buttons' own states.
    SortButtonBar* SortButtons = nullptr;
};

} // namespace trivane::ui
