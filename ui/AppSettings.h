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
};

} // namespace trivane::ui
