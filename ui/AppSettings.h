#pragma once

// What the program remembers between runs, in the user's settings (QSettings
// under the organisation and application names the program sets): the
// folder a league was last opened from, the main window's geometry and the
// recently opened leagues.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace trivane::ui {

class AppSettings {
public:
    static constexpr int kMaxRecentLeagues = 8;

    // The folder of the league opened last (or chosen in the dialog); empty at first.
    static QString lastFolder();
    static void setLastFolder(const QString& folder);

    // Empty until the main window was closed once.
    static QByteArray mainGeometry();
    static void setMainGeometry(const QByteArray& geometry);

    // League files, most recent first, at most kMaxRecentLeagues, no path twice.
    static QStringList recentLeagues();
    // Puts `path` (made absolute) at the top, dropping its older entry and
    // whatever falls off the end.
    static void addRecentLeague(const QString& path);
    static void removeRecentLeague(const QString& path);

    // A league just opened: its folder becomes lastFolder and it goes to the
    // top of the recent leagues, as setLastFolder and addRecentLeague do, with
    // one write of the settings file instead of two (each is a synced file
    // replacement, on the way to the league's first screen).
    static void rememberOpened(const QString& path);
};

} // namespace trivane::ui
