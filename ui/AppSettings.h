#pragma once

// What the program remembers between runs, in the user's settings (QSettings
// under the organisation and application names the program sets): the
// folder a league was last opened from, the main window's geometry, the
// recently opened leagues and the Options dialog's last choice for each.

#include "logic/CurveSelection.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace trivane::ui {

class AppSettings {
public:
    static constexpr int kMaxRecentLeagues = 8;
    static constexpr int kMaxOptionsChoices = 16;

    // The folder of the league opened last (or chosen in the dialog); empty at first.
    static QString lastFolder();
    static void setLastFolder(const QString& folder);
    // Where an open-file dialog starts: beside the league opened last, or,
    // on a first run, in the user's home folder rather than wherever the
    // program was started.
    static QString startFolder();

    // Empty until the main window was closed once.
    static QByteArray mainGeometry();
    static void setMainGeometry(const QByteArray& geometry);

    // League files, most recent first, at most kMaxRecentLeagues, no path twice.
    static QStringList recentLeagues();
    static void removeRecentLeague(const QString& path);

    // A league just opened: its folder becomes lastFolder, and `path` (made
    // absolute) goes to the top of the recent leagues, dropping its older
    // entry and whatever falls off the end. At most one write of the
    // settings file (a synced replacement of it), on the way to the league's
    // first screen; none when the league is already at the top.
    static void rememberOpened(const QString& path);

    // What the Options dialog was last finished with for the league file at
    // `leaguePath`: which players, actual or potential, the position group
    // and the rating (EditCancelled false). Nothing for a league it was
    // never finished for, or when what is stored is not a choice the dialog
    // offers (a hand-edited file).
    static std::optional<logic::CurveSelection> optionsChoice(const QString& leaguePath);
    // Remembers `choice` for that league, first of at most
    // kMaxOptionsChoices leagues (the least recent is forgotten).
    static void setOptionsChoice(const QString& leaguePath, const logic::CurveSelection& choice);
};

} // namespace trivane::ui
