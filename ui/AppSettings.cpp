#include "ui/AppSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace trivane::ui {

namespace {

const QString kLastFolder = QStringLiteral("open/lastFolder");
const QString kMainGeometry = QStringLiteral("mainWindow/geometry");
const QString kRecentLeagues = QStringLiteral("open/recentLeagues");

QStringList cleaned(QStringList paths)
{
    paths.removeAll(QString());
    paths.removeDuplicates();
    while (paths.size() > AppSettings::kMaxRecentLeagues) paths.removeLast();
    return paths;
}

QStringList recentIn(const QSettings& settings)
{
    // A hand-edited file may hold anything; what comes out is always a clean list.
    return cleaned(settings.value(kRecentLeagues).toStringList());
}

void storeRecent(QSettings& settings, const QStringList& paths)
{
    settings.setValue(kRecentLeagues, cleaned(paths));
}

} // namespace

QString AppSettings::lastFolder()
{
    return QSettings().value(kLastFolder).toString();
}

QString AppSettings::startFolder()
{
    const QString folder = lastFolder();
    return folder.isEmpty() ? QDir::homePath() : folder;
}

void AppSettings::setLastFolder(const QString& folder)
{
    QSettings().setValue(kLastFolder, folder);
}

QByteArray AppSettings::mainGeometry()
{
    return QSettings().value(kMainGeometry).toByteArray();
}

void AppSettings::setMainGeometry(const QByteArray& geometry)
{
    // A window closed where it was opened leaves the file alone.
    QSettings settings;
    if (settings.value(kMainGeometry).toByteArray() != geometry) settings.setValue(kMainGeometry, geometry);
}

QStringList AppSettings::recentLeagues()
{
    return recentIn(QSettings());
}

void AppSettings::removeRecentLeague(const QString& path)
{
    QSettings settings;
    QStringList paths = recentIn(settings);
    paths.removeAll(path);
    storeRecent(settings, paths);
}

void AppSettings::rememberOpened(const QString& path)
{
    QSettings settings;
    const QFileInfo file(path);
    const QString folder = file.absolutePath();
    const QString absolute = file.absoluteFilePath();
    QStringList paths = recentIn(settings);
    paths.removeAll(absolute);
    paths.prepend(absolute);
    paths = cleaned(paths);
    // Reopening the league at the top of the list changes nothing: the file
    // is left alone rather than rewritten and flushed to disk on every start.
    if (settings.value(kLastFolder).toString() != folder) settings.setValue(kLastFolder, folder);
    if (settings.value(kRecentLeagues).toStringList() != paths) settings.setValue(kRecentLeagues, paths);
}

} // namespace trivane::ui
