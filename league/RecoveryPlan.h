#pragma once

// Whether the journal beside a player file may put the file back, judged
// against the file as it is now, and the old bytes that would. A journal is
// followed only when the file is now, record by record, as its save found
// it or as it left it:
//   - the journal is whole, of this version, and names this file at its
//     size (SaveJournal::readFor);
//   - the file's header record is the one the save found (no save writes it);
//   - every byte of each changed part holds its old or its new value (a
//     write cut between two pages of a record leaves some of each);
//   - with every changed part set to its old bytes, the stored ids and all
//     the file a league addresses have the digests the journal recorded, so
//     every other record is as the save found it.
// A journal that names its backup takes the old bytes from it, and the
// backup must be a regular file in the player file's folder, named as its
// backups are named, fit the file as a restore requires (BackupFit.h) and
// be the file as the save found it. Anything else is refused: another
// league's journal, another save's, one of a file changed since.

#include "league/SystemFile.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace trivane {

struct RecoveryPlan {
    enum class Verdict {
        Follow,     // the writes below put the file back as it was before the save
        Refuse,     // the journal is not followed
        Unreadable, // the journal, its backup or the file could not be read: nobody can tell
    };
    // `length` old bytes at `offset` in the file, from `from` in `bytes`.
    struct Write {
        std::uint64_t offset = 0;
        std::size_t from = 0;
        std::size_t length = 0;
    };

    Verdict verdict = Verdict::Refuse;
    std::string why; // for Refuse and Unreadable: a phrase naming the journal (or the file not read)
    std::optional<std::filesystem::path> backup; // the old bytes' source when it is the backup
    std::vector<Write> writes;       // where the file does not hold its old bytes, one a record, in file order
    std::vector<std::uint8_t> bytes; // those old bytes, one after another
};

// Judges the journal of `playerFile`, whose bytes `file` (open, locked or
// not) reads. Changes nothing.
RecoveryPlan planRecovery(const std::filesystem::path& playerFile, SystemFile& file);

} // namespace trivane
