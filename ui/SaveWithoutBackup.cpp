/*
 * Saves once and, if only the backup stood in the way, asks and saves a second time without one.
 */
#include "ui/SaveWithoutBackup.h"

#include "ui/Prompts.h"

#include <QDir>
#include <QFile>
#include <QString>

namespace trivane::ui {

bool saveOfferingNoBackup(QWidget* parent, const Tleague& league, SaveOptions options,
                          const std::function<SaveResult(const SaveOptions&)>& save)
{
    const SaveResult saved = save(options);
    // Once something was written, a failed backup is no longer a reason to ask.
    if (saved.status != WriteStatus::BackupFailed || saved.written != 0) return true;
    const QString file = QDir::toNativeSeparators(QFile::decodeName(league.PlayerFilePath().string().c_str()));
    const QString question = QStringLiteral("No backup can be made of\n%1\n(%2). Save without a backup?")
                                 .arg(file, QString::fromLocal8Bit(league.BackupError().c_str()));
    if (!prompts().askYesNo(parent, question)) return false;
    // `options` is this function's own copy, so the caller's setting stays.
    options.backup = Backup::Skip;
    (void)save(options);
    return true;
}

} // namespace trivane::ui
