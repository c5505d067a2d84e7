#include "view/BackupRestore.h"

#include "league/FileIO.h"
#include "view/BackupList.h"

#include <cstring>

namespace trivane::view {

namespace fs = std::filesystem;

namespace {

std::string quoted(const fs::path& path)
{
    return "\"" + path.string() + "\"";
}

} // namespace

RestoreOutcome restoreBackup(Tleague& league, const fs::path& backup)
{
    RestoreOutcome outcome;
    const auto refuse = [&](const std::string& why) {
        outcome.refused = true;
        outcome.error = "Cannot restore " + quoted(backup) + ": " + why + ". Nothing was changed.";
        return outcome;
    };
    const fs::path playerFile = league.PlayerFilePath();
    if (const std::string misfit = backupFileMisfit(backup, playerFile); !misfit.empty()) return refuse(misfit);
    const auto current = readWholeFile(playerFile);
    if (!current) return refuse("the player file " + quoted(playerFile) + " cannot be read");
    std::error_code ec;
    // One byte more than the file holds is enough to tell another size.
    const auto copy = readBounded(backup, current->size() + 1, ec);
    if (!copy) return refuse(ec ? ec.message() : std::string("it cannot be read"));
    if (copy->cut) {
        // Only the first bytes were read; the message tells the whole size.
        std::error_code sizeError;
        const std::uintmax_t size = fs::file_size(backup, sizeError);
        return refuse(backupSizeMisfit(current->size(), sizeError ? copy->bytes.size() : size, league.RecordSize()));
    }
    const std::span<const std::uint8_t> saved = copy->bytes.span();
    if (const std::string misfit = backupMisfit(*current, saved, league.RecordSize()); !misfit.empty())
        return refuse(misfit);

    // The records that differ, as one span: the ones between them are written
    // as they are, which the save's check against the league allows.
    const std::size_t recordSize = league.RecordSize();
    const std::size_t records = std::min<std::size_t>(current->size() / recordSize - 1, league.PlayerCount());
    std::size_t first = 0;
    std::size_t last = 0;
    for (std::size_t n = 1; n <= records; ++n) {
        if (std::memcmp(current->data() + n * recordSize, saved.data() + n * recordSize, recordSize) == 0) continue;
        if (first == 0) first = n;
        last = n;
        ++outcome.written;
    }
    if (first == 0) {
        outcome.ok = true;
        return outcome;
    }
    const SaveResult result = league.WriteRecords(static_cast<std::uint16_t>(first + kFirstPlayerId - 1),
                                                  saved.subspan(first * recordSize, (last - first + 1) * recordSize));
    outcome.backup = league.BackupPath();
    if (result.ok()) {
        outcome.ok = true;
        return outcome;
    }
    // The records of the span before the failure are written; count the ones that differed.
    outcome.written = 0;
    for (std::size_t n = first; n < first + result.written && n <= last; ++n)
        if (std::memcmp(current->data() + n * recordSize, saved.data() + n * recordSize, recordSize) != 0)
            ++outcome.written;
    outcome.error = "Could not restore " + quoted(backup) + ": " + result.outcome.message;
    if (result.written > 0 && outcome.backup)
        outcome.error += "\nThe file as it was before the restore is kept as " + quoted(*outcome.backup) + ".";
    return outcome;
}

} // namespace trivane::view
