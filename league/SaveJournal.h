#pragma once

// The rollback journal of one save: a small file beside the player file that
// says how to put every record of that save back. It is written whole under
// a temporary name, put on the disk and only then given its name, before the
// first record of the save is written; removing it once the save is verified
// (or put back) is the save's commit point. A journal found under its name
// while nobody holds the save lock is a save that was cut short.
//
// Format (integers little-endian):
//   8 bytes  magic "TRVJRNL\0"
//   u32      version (1)
//   u32      kind: 1 = the backup named below holds the file as it was,
//                  2 = the old bytes of every record the save writes follow
//   u64      the player file's size
//   u32      its record size
//   u32      how many records follow (kind 2; 0 for kind 1)
//   u16 + n  the player file's name (UTF-8, no folder)
//   u16 + n  the backup's name in the same folder (UTF-8; empty for kind 2)
//   records  per record: u16 player id, then its record-size old bytes
//   u64      FNV-1a of every byte before it

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <vector>

namespace trivane {

struct SaveJournal {
    std::string playerFileName; // UTF-8
    std::uint64_t fileSize = 0;
    std::uint32_t recordSize = 0;
    std::string backupName;            // UTF-8; empty when the old records are held instead
    std::vector<std::uint16_t> ids;    // the records held, each once
    std::vector<std::uint8_t> records; // their old bytes, ids.size() records one after another

    bool fromBackup() const noexcept { return !backupName.empty(); }

    std::vector<std::uint8_t> encode() const;
    // Nothing, with the reason in `why`, for bytes that are not a whole,
    // unchanged journal of this version.
    static std::optional<SaveJournal> decode(std::span<const std::uint8_t> bytes, std::string& why);

    // Where the journal of saves to `playerFile` lives, and its temporary name.
    static std::filesystem::path pathFor(const std::filesystem::path& playerFile);
    static std::filesystem::path tempPathFor(const std::filesystem::path& playerFile);

    // Writes the journal of `playerFile` as described above: false (with the
    // reason) when it could not be made whole on the disk; no journal name is
    // then left. Call only while holding the save lock.
    bool writeFor(const std::filesystem::path& playerFile, std::error_code& ec) const;

    // Reads the journal of `playerFile` and checks it against the file's name,
    // size and `recordSize`. Nothing with the reason in `why` when it is not a
    // journal of this file or is damaged.
    static std::optional<SaveJournal> readFor(const std::filesystem::path& playerFile, std::string& why);

    // Removes the journal and puts the removal on the disk: the commit point.
    static bool removeFor(const std::filesystem::path& playerFile, std::error_code& ec);
};

// What was found beside a player file when a league is opened.
enum class JournalState {
    None,        // no journal: every save finished or was put back
    Interrupted, // a journal nobody's save holds: a save was cut short
    Busy,        // a save is running now (its lock is held): left alone
    Foreign,     // a file under the journal's name that is not ours, or damaged
};
struct JournalFinding {
    JournalState state = JournalState::None;
    std::string problem; // for Foreign: why, naming the file
};
JournalFinding inspectJournal(const std::filesystem::path& playerFile);

} // namespace trivane
