#include "ui/AppSettings.h"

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

void storeRecent(const QStringList& paths)
{
    QSettings().setValue(kRecentLeagues, cleaned(paths));
}

} // namespace

QString AppSettings::lastFolder()
{
    return QSettings().value(kLastFolder).toString();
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
    QSettings().setValue(kMainGeometry, geometry);
}

QStringList AppSettings::recentLeagues()
{
    // A hand-edited file may hold anything; what comes out is always a clean list.
    return cleaned(QSettings().value(kRecentLeagues).toStringList());
}

void AppSettings::addRecentLeague(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList paths = recentLeagues();
    paths.removeAll(absolute);
    paths.prepend(absolute);
    storeRecent(paths);
}

void AppSettings::removeRecentLeague(const QString& path)
{
    QStringList paths = recentLeagues();
    paths.removeAll(path);
    storeRecent(paths);
}

} // namespace trivane::ui
