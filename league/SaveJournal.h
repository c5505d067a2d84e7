#pragma once

// The rollback journal of one save: a small file beside the player file that
// says which save it is of and how to put every record of that save back. It
// is written whole under a temporary name, put on the disk and only then
// given its name, before the first record of the save is written; removing
// it once the save is verified (or put back) is the save's commit point. A
// journal found under its name while nobody holds the save lock is a save
// that was cut short; RecoveryPlan.h says when one is followed.
//
// Format, version 2 (integers little-endian):
//   8 bytes  magic "TRVJRNL\0"
//   u32      version (2)
//   u32      kind: 1 = the backup named below holds the file as it was,
//                  3 = the old bytes of every changed part follow
//   u64      the player file's size
//   u32      its record size
//   u32      how many changed records follow
//   u16 + n  the player file's name (UTF-8, no folder)
//   u16 + n  the backup's name in the same folder (UTF-8; kind 1, else empty)
//   the file as the save found it, read under the save lock (FileIdentity):
//     record size bytes: its header record (record 0),
//     u64    Digest64 of its stored ids (bytes 0 and 1 of each record from 1 on),
//     u64    Digest64 of all of it a league can address (identityExtent)
//   records  per changed record, ids ascending: u16 player id, u8 where in
//            the record the changed part starts, u8 its length (1 or more,
//            within the record), its old bytes (kind 3 only), its new bytes
//   u64      Digest64 of every byte before it
// Version 1, of earlier releases, held no identity: it is recognised and
// never followed. Every version begins alike up to the player file's name.

#include "league/FileIdentifier.h"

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
    FileIdentity found;
    // One record's changed part: `length` bytes at `start` in the record.
    struct Piece {
        std::uint16_t id = 0;
        std::uint8_t start = 0;
        std::uint8_t length = 0;
    };
    std::vector<Piece> pieces;          // ids ascending, each record once
    std::vector<std::uint8_t> oldBytes; // the pieces' old bytes, one after another; none when fromBackup()
    std::vector<std::uint8_t> newBytes; // their new bytes, one after another

    bool fromBackup() const noexcept { return !backupName.empty(); }
    // Adds the piece of `id`'s record where `now` differs from `was` (the
    // record's bytes after and before the save); nothing when they are equal.
    // Ids ascending. Name the backup first: a journal of one keeps no old bytes.
    void addChange(std::uint16_t id, std::span<const std::uint8_t> was, std::span<const std::uint8_t> now);

    std::vector<std::uint8_t> encode() const;
    // The same under another player file's name.
    std::vector<std::uint8_t> encodeAs(std::string_view playerFileName) const;
    // Nothing, with the reason in `why` (a phrase that follows the journal's
    // name: "is damaged (...)"), for bytes that are not a whole, unchanged
    // journal of this version.
    static std::optional<SaveJournal> decode(std::span<const std::uint8_t> bytes, std::string& why);

    // Where the journal of saves to `playerFile` lives, and its temporary name.
    static std::filesystem::path pathFor(const std::filesystem::path& playerFile);
    static std::filesystem::path tempPathFor(const std::filesystem::path& playerFile);

    // Writes the journal of `playerFile` as described above: false, with why
    // (a phrase naming the file that stood in the way, or the system's
    // reason), when it could not be made whole on the disk; no journal name
    // is then left. A temporary journal of ours for this file, left by a
    // save killed before it took its name, is removed first; any other file
    // under that name is left as it is and stops the save. Call only while
    // holding the save lock.
    bool writeFor(const std::filesystem::path& playerFile, std::string& why) const;

    // Reads the journal of `playerFile` and checks it against the file's name
    // and size. Nothing, with the reason in `why` (naming the journal), when
    // it is not a journal of this file or is damaged, or when it could not be
    // read: then `unread` (when given) is set.
    static std::optional<SaveJournal> readFor(const std::filesystem::path& playerFile, std::string& why,
                                              bool* unread = nullptr);

    // Removes the journal and puts the removal on the disk: the commit point.
    static bool removeFor(const std::filesystem::path& playerFile, std::error_code& ec);

    // Renames whatever lies under the journal's name to the first free
    // "<journal>.set-aside[-N]" beside it, never replacing anything, and
    // puts the new name on the disk: its new path, or nothing (the reason in
    // `ec`). Call only while holding the save lock.
    static std::optional<std::filesystem::path> setAsideFor(const std::filesystem::path& playerFile,
                                                            std::error_code& ec);
};

// What was found beside a player file when a league is opened.
enum class JournalState {
    None,        // no journal: every save finished or was put back
    Interrupted, // a journal nobody's save holds, of a save that left the file as it is: recover puts it back
    Busy,        // a save (or a recover) is running now (its lock is held): left alone
    Foreign,     // a file under the journal's name that is not ours, is damaged, or is not of this file as it is
    Unreadable,  // a journal (or its backup, or the file) whose bytes could not be read: nobody can tell
};
struct JournalFinding {
    JournalState state = JournalState::None;
    std::string problem; // for Foreign and Unreadable: why, naming the file (a phrase)
};
// What recover would do now, without doing it.
JournalFinding inspectJournal(const std::filesystem::path& playerFile);

} // namespace trivane
