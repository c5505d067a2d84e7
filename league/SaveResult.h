#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace trivane {

enum class WriteStatus {
    Written,
    Skipped,        // only ids below 100: nothing to write, by design
    CannotOpen,     // the player file cannot be opened for writing
    BeyondEnd,      // the record lies beyond the end of the file
    ShortRead,      // the stored record could not be read whole
    WriteFailed,    // the write itself (or its flush) failed
    ChangedOnDisk,  // the stored record is no longer what the league loaded or last wrote
    BackupFailed,   // the backup taken before the first write could not be made
    VerifyFailed,   // a record read back after the save does not hold what was written
    CannotEncode,   // the file's byte substitution is incomplete: a write would not read back as meant
    Locked,         // another save (this program or another) holds the player file: nothing was written
    Interrupted,    // an earlier save was cut short and not yet put back (or a foreign journal): nothing was written
};

// The outcome of one save, all or nothing, as it goes from the save to its
// caller. On success every record is on the disk and read back; on failure
// none is, unless `journal` is set: then the file may hold part of the save,
// and that journal puts it back as it was. A caller must look at it: a save
// that ignores it would report success for records that never reached the disk.
struct [[nodiscard]] SaveResult {
    WriteStatus status = WriteStatus::Written; // Written (or Skipped) when every record was written and reads back
    std::string message;   // empty on success; else names the file and the reason
    unsigned playerId = 0; // the player the outcome is about (the failed one on failure)
    std::size_t written = 0; // how many of the given records were written: all of them, or 0
    std::optional<std::filesystem::path> journal; // kept for recovery when the save could not be confirmed
    std::optional<std::filesystem::path> journalSetAside; // a journal that was in the way (InTheWay::SetAside), now named so

    bool ok() const noexcept { return status == WriteStatus::Written || status == WriteStatus::Skipped; }
};

} // namespace trivane
