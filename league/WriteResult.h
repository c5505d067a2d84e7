#pragma once

#include <string>

namespace trivane {

enum class WriteStatus {
    Written,
    Skipped,        // id below 100: nothing to write, by design
    CannotOpen,     // the player file cannot be opened for writing
    BeyondEnd,      // the record lies beyond the end of the file
    ShortRead,      // the stored record could not be read whole
    WriteFailed,    // the write itself (or its flush) failed
    ChangedOnDisk,  // the stored record is no longer what the league loaded or last wrote
    BackupFailed,   // the backup taken before the first write could not be made
    VerifyFailed,   // a record read back after the save does not hold what was written
    CannotEncode,   // the file's byte substitution is incomplete: a write would not read back as meant
};

// Outcome of writing one player record. A caller must look at it: a save that
// ignores it would report success for a record that never reached the disk.
struct [[nodiscard]] WriteResult {
    WriteStatus status = WriteStatus::Written;
    std::string message; // empty when written or skipped; else names the file and the reason
    unsigned playerId = 0; // the player the outcome is about

    bool ok() const noexcept { return status == WriteStatus::Written || status == WriteStatus::Skipped; }
};

} // namespace trivane
