#include "ui/AppSettings.h"

#include "league/PlayerRecords.h"
#include "logic/CurveSession.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>
#include <vector>

namespace trivane::ui {

namespace {

const QString kLastFolder = QStringLiteral("open/lastFolder");
const QString kMainGeometry = QStringLiteral("mainWindow/geometry");
const QString kRecentLeagues = QStringLiteral("open/recentLeagues");
// An array of the leagues' last choices, the most recent first.
const QString kOptionsChoices = QStringLiteral("options/choices");
const QString kLeague = QStringLiteral("league");
const QString kStarters = QStringLiteral("starters");
const QString kFreeAgents = QStringLiteral("freeAgents");
const QString kCollege = QStringLiteral("college");
const QString kActual = QStringLiteral("actual");
const QString kPositionGroup = QStringLiteral("positionGroup");
const QString kRating = QStringLiteral("rating");

struct StoredChoice {
    QString league;
    logic::CurveSelection choice;
};

// One league's key: the file's absolute path, as the recent leagues keep it.
QString leagueKey(const QString& path)
{
    return QFileInfo(path).absoluteFilePath();
}

// The stored choices, each read whole or not at all; the same league once.
std::vector<StoredChoice> storedChoices(QSettings& settings)
{
    std::vector<StoredChoice> choices;
    const int count = settings.beginReadArray(kOptionsChoices);
    for (int i = 0; i < count; ++i) {
        settings.setArrayIndex(i);
        bool groupRead = false, ratingRead = false;
        const int group = settings.value(kPositionGroup).toInt(&groupRead);
        const int rating = settings.value(kRating).toInt(&ratingRead);
        StoredChoice stored{settings.value(kLeague).toString(), {}};
        const bool known = std::any_of(choices.begin(), choices.end(),
                                       [&](const StoredChoice& c) { return c.league == stored.league; });
        if (stored.league.isEmpty() || known || !groupRead || group < 0 || group >= logic::kPositionGroupCount || !ratingRead ||
            rating < 1 || rating > kRatingCount)
            continue;
        logic::CurveSelection& choice = stored.choice;
        choice.UseStarters = settings.value(kStarters).toBool();
        choice.UseFreeAgents = settings.value(kFreeAgents).toBool();
        choice.UseCollege = settings.value(kCollege).toBool();
        choice.UseActual = settings.value(kActual, true).toBool();
        choice.PositionGroup = static_cast<std::uint8_t>(group);
        choice.RatingIndex = static_cast<std::uint8_t>(rating);
        choice.EditCancelled = false;
        choices.push_back(std::move(stored));
    }
    settings.endArray();
    return choices;
}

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

std::optional<logic::CurveSelection> AppSettings::optionsChoice(const QString& leaguePath)
{
    QSettings settings;
    const QString key = leagueKey(leaguePath);
    for (const StoredChoice& stored : storedChoices(settings))
        if (stored.league == key) return stored.choice;
    return std::nullopt;
}

void AppSettings::setOptionsChoice(const QString& leaguePath, const logic::CurveSelection& choice)
{
    QSettings settings;
    std::vector<StoredChoice> choices = storedChoices(settings);
    const QString key = leagueKey(leaguePath);
    logic::CurveSelection kept = choice;
    kept.EditCancelled = false;
    // Finished again with the same choice: the file is left alone.
    if (!choices.empty() && choices.front().league == key && choices.front().choice == kept) return;
    std::erase_if(choices, [&](const StoredChoice& c) { return c.league == key; });
    choices.insert(choices.begin(), StoredChoice{key, kept});
    if (choices.size() > static_cast<std::size_t>(kMaxOptionsChoices)) choices.resize(kMaxOptionsChoices);

    settings.remove(kOptionsChoices);
    settings.beginWriteArray(kOptionsChoices, static_cast<int>(choices.size()));
    for (std::size_t i = 0; i < choices.size(); ++i) {
        settings.setArrayIndex(static_cast<int>(i));
        const logic::CurveSelection& c = choices[i].choice;
        settings.setValue(kLeague, choices[i].league);
        settings.setValue(kStarters, c.UseStarters);
        settings.setValue(kFreeAgents, c.UseFreeAgents);
        settings.setValue(kCollege, c.UseCollege);
        settings.setValue(kActual, c.UseActual);
        settings.setValue(kPositionGroup, int(c.PositionGroup));
        settings.setValue(kRating, int(c.RatingIndex));
    }
    settings.endArray();
}

} // namespace trivane::ui
