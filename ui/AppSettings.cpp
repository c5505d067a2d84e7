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
    settings.setValue(kLastFolder, QFileInfo(path).absolutePath());
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList paths = recentIn(settings);
    paths.removeAll(absolute);
    paths.prepend(absolute);
    storeRecent(settings, paths);
}

} // namespace trivane::ui
