#include "logic/BackupRestore.h"

#include "league/FileIO.h"
#include "league/QuotedPath.h"
#include "league/SaveJournal.h"
#include "league/SaveTransaction.h"
#include "logic/BackupList.h"

#include <cstring>

namespace trivane::logic {

namespace fs = std::filesystem;

RestoreOutcome restoreBackup(Tleague& league, const fs::path& backup, const SaveOptions& options)
{
    RestoreOutcome outcome;
    const auto refuse = [&](const std::string& why) {
        outcome.refused = true;
        outcome.error = "Cannot restore " + quoted(backup) + ": " + why + ". Nothing was changed.";
        return outcome;
    };
    const fs::path playerFile = league.PlayerFilePath();
    if (const std::string misfit = backupFileMisfit(backup, playerFile); !misfit.empty()) return refuse(misfit);
    // The lock from before the comparison to the end: what is compared is
    // what the save overwrites, and a second restore meanwhile waits its turn.
    SaveLock lock(playerFile);
    if (!lock.held())
        return refuse("the player file " + quoted(playerFile) +
                      " cannot be opened for writing, or another program is saving it");

    std::error_code ec;
    const auto current = readWholeFile(playerFile, ec);
    if (!current) return refuse(unreadableText("player file", playerFile, ec));
    // One byte more than the file holds is enough to tell another size.
    const auto copy = readBounded(backup, current->size() + 1, ec);
    if (!copy) return refuse("it cannot be read (" + errorText(ec) + ")");
    if (copy->cut) {
        // Only the first bytes were read; the message tells the whole size.
        std::error_code sizeError;
        const std::uintmax_t size = fs::file_size(backup, sizeError);
        return refuse(backupSizeMisfit(current->size(), sizeError ? copy->bytes.size() : size, league.RecordSize()));
    }
    const std::span<const std::uint8_t> saved = copy->bytes.span();
    if (const std::string misfit = backupMisfit(*current, saved, league.RecordSize()); !misfit.empty())
        return refuse(misfit);

    // The records that differ, each checked by the save against what the
    // league loaded: a file changed since is refused whole.
    const std::size_t recordSize = league.RecordSize();
    const std::size_t records = std::min<std::size_t>(current->size() / recordSize - 1, league.PlayerCount());
    SaveTransaction transaction(league);
    for (std::size_t n = 1; n <= records; ++n) {
        if (std::memcmp(current->data() + n * recordSize, saved.data() + n * recordSize, recordSize) == 0) continue;
        transaction.addRecord(idOfRecord(n), saved.subspan(n * recordSize, recordSize));
        ++outcome.written;
    }
    // A journal in the way (a save cut short, or a file not followed) says
    // the file may be half-written: the backup puts that right, so the
    // journal goes aside, kept under another name.
    SaveOptions restoring = options;
    restoring.journalInTheWay = InTheWay::SetAside;
    if (outcome.written == 0) {
        if (fs::symlink_status(SaveJournal::pathFor(playerFile), ec).type() != fs::file_type::not_found) {
            outcome.journalSetAside = SaveJournal::setAsideFor(playerFile, ec);
            if (!outcome.journalSetAside) {
                outcome.error = "Could not restore " + quoted(backup) + ": the file holds what it holds, but its "
                                "journal " + quoted(SaveJournal::pathFor(playerFile)) +
                                " could not be set aside (" + errorText(ec) + ").";
                return outcome;
            }
        }
        outcome.ok = true;
        return outcome;
    }
    const SaveResult result = transaction.commit(lock, restoring);
    outcome.backup = league.BackupPath();
    outcome.journalSetAside = result.journalSetAside;
    if (result.ok()) {
        outcome.ok = true;
        return outcome;
    }
    outcome.written = 0;
    outcome.error = "Could not restore " + quoted(backup) + ": " + result.message;
    return outcome;
}

} // namespace trivane::logic
