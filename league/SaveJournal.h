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
//                  2 = the old bytes of every record the save writes follow,
//                  3 = the old bytes of the part of every record that the
//                      save changes follow (the rest it writes as it was)
//   u64      the player file's size
//   u32      its record size
//   u32      how many records follow (kinds 2 and 3; 0 for kind 1)
//   u16 + n  the player file's name (UTF-8, no folder)
//   u16 + n  the backup's name in the same folder (UTF-8; empty otherwise)
//   records  kind 2, per record: u16 player id, then its record-size old bytes;
//            kind 3, per record: u16 player id, u8 where in the record the
//            part starts, u8 its length (1 or more, within the record), then
//            its old bytes
//   u64      FNV-1a of every byte before it
// A save writes kind 1 or 3; kind 2 is still read.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace trivane {

// Where `now` differs from `was` (of one length): from the first differing
// byte to the end of the last, or nothing when they are equal.
struct ChangedPart {
    std::size_t start = 0;
    std::size_t end = 0;
};
std::optional<ChangedPart> changedPart(std::span<const std::uint8_t> was, std::span<const std::uint8_t> now);

struct SaveJournal {
    std::string playerFileName; // UTF-8
    std::uint64_t fileSize = 0;
    std::uint32_t recordSize = 0;
    std::string backupName; // UTF-8; empty when the old bytes are held instead
    // The old bytes of one record's changed part, at `start` in the record.
    struct Piece {
        std::uint16_t id = 0;
        std::uint8_t start = 0;
        std::uint8_t length = 0;
    };
    std::vector<Piece> pieces;       // one per record, each record once
    std::vector<std::uint8_t> bytes; // the pieces' old bytes, one after another

    bool fromBackup() const noexcept { return !backupName.empty(); }
    // Adds the piece of `id`'s record where `now` differs from `was` (the
    // record's bytes after and before the save); nothing when they are equal.
    void addChange(std::uint16_t id, std::span<const std::uint8_t> was, std::span<const std::uint8_t> now);

    std::vector<std::uint8_t> encode() const;
    // The same under another player file's name.
    std::vector<std::uint8_t> encodeAs(std::string_view playerFileName) const;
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
    // journal of this file or is damaged, or when it could not be read: then
    // `unread` (when given) is set.
    static std::optional<SaveJournal> readFor(const std::filesystem::path& playerFile, std::string& why,
                                              bool* unread = nullptr);

    // Removes the journal and puts the removal on the disk: the commit point.
    static bool removeFor(const std::filesystem::path& playerFile, std::error_code& ec);
};

// What was found beside a player file when a league is opened.
enum class JournalState {
    None,        // no journal: every save finished or was put back
    Interrupted, // a journal nobody's save holds: a save was cut short
    Busy,        // a save is running now (its lock is held): left alone
    Foreign,     // a file under the journal's name that is not ours, or damaged
    Unreadable,  // a journal there whose bytes could not be read: nobody can tell what it holds
};
struct JournalFinding {
    JournalState state = JournalState::None;
    std::string problem; // for Foreign and Unreadable: why, naming the file
};
JournalFinding inspectJournal(const std::filesystem::path& playerFile);

} // namespace trivane
