#pragma once

// The one way records reach a league's player file. A save is all or
// nothing, also across a crash, and runs in named phases:
//   1. lock and check: it takes the save lock (another save meanwhile, in
//      this program or another, is refused at once: WriteStatus::Locked),
//      finds no journal of an earlier save in the way, reads the records it
//      will write and checks every one against what the league loaded (or
//      last wrote) before it writes any: a record that changed on disk, or
//      lies beyond the end, and none is written. The read takes the whole
//      file, once, and from it what the journal says of the file as found:
//      its header record and digests of its ids and of all of it;
//   2. backup: before the first save since the league was opened (unless
//      the caller chose Backup::Skip) it backs the file up beside itself,
//      from that read;
//   3. journal: it writes the rollback journal (SaveJournal): that identity,
//      and the old and new bytes of every changed part, and puts it on the
//      disk;
//   4. write: it writes the records in as few writes as cover them and puts
//      them on the disk; a write that fails puts every record back as it
//      was and removes the journal;
//   5. verify: it reads them back by the file's name; a flush or read-back
//      that fails leaves the journal, so that recover() (or the next open)
//      puts the file back as it was;
//   6. finish: it removes the journal (the commit point) and tells the
//      league what its records now hold.
//
// Its input is a set of changed players (encoded over their records, the
// potential raised to the actual on the written copy) and/or stored records
// as they are, each id at most once: a re-spread, a recipe's final
// differences, a restore, an edit or an import alike.

#include "league/PlayerRecords.h"
#include "league/RecordWriter.h"
#include "league/SaveBatch.h"
#include "league/SaveLock.h"
#include "league/SaveOptions.h"
#include "league/SaveJournal.h"
#include "league/SaveResult.h"
#include "league/Tleague.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace trivane {

struct RecoverOutcome {
    enum class Status {
        NothingToDo, // no journal
        Recovered,   // the file is back as it was before the interrupted save
        Busy,        // a save is running: its journal was left alone
        Refused,     // the journal is not ours or is damaged: left as it is, nothing written
        Failed,      // putting back failed; the journal stays
    };
    Status status = Status::NothingToDo;
    std::string from;        // the backup's path (UTF-8), or "journal"
    std::size_t written = 0; // records put back
    std::string message;     // for Busy, Refused, Failed
};

class SaveTransaction {
public:
    explicit SaveTransaction(Tleague& league);

    SaveTransaction(const SaveTransaction&) = delete;
    SaveTransaction& operator=(const SaveTransaction&) = delete;

    // Adds a player to write over the record of its Id.
    void addPlayer(TPlayer player);
    // Adds whole stored records: `records` holds a whole number of records,
    // the first for `firstId`. False, adding nothing, when they are not whole
    // records of ids 100..65,535.
    bool addRecords(std::uint16_t firstId, std::span<const std::uint8_t> records);
    // Adds one stored record for `id`, `record` of the league's record size.
    void addRecord(std::uint16_t id, std::span<const std::uint8_t> record);
    // Adds every record of `image` (the whole player file as the save is to
    // leave it, of the league's file's size) that differs from the league's.
    // The save keeps only the changed bytes and reads the file into `image`
    // itself, so a save of a whole working copy takes no copy of the file
    // more: `image` holds nothing meant afterwards.
    void addImage(std::span<std::uint8_t> image);

    std::size_t size() const noexcept { return m_changes.size(); }

    // Runs the save under a lock of its own, given up when the save ends.
    // `written` is every change on success and 0 otherwise; `journal` names
    // the journal kept when the file may hold part of the save. Once only.
    SaveResult commit(const SaveOptions& options = {});
    // The same under `lock`, which the caller took and keeps beyond the
    // save; a lock not held refuses the save as the save's own would.
    SaveResult commit(SaveLock& lock, const SaveOptions& options = {});

    // Puts back the player file of a save that was cut short, from its
    // journal: exactly as it was before that save. Only a journal of that
    // file as it is now is followed (RecoveryPlan.h); any other is refused
    // and nothing changes, neither the file nor the journal.
    static RecoverOutcome recover(const std::filesystem::path& playerFile);

private:
    // One per record to write, small: a save of a whole working copy has
    // as many as the file has players.
    static constexpr std::uint32_t kNoPlayer = UINT32_MAX;
    struct Change {
        std::uint16_t id = 0;
        // From addImage: `length` new bytes at `start` of the record, in m_pieceBytes from `piece`.
        std::uint8_t start = 0;
        std::uint8_t length = 0;
        std::uint32_t piece = 0;
        std::uint32_t player = kNoPlayer;     // index into m_players
        const std::uint8_t* stored = nullptr; // a whole stored record (addRecord)
    };

    // The phases, in order. Each gives the failure that ends the save, or
    // nothing when the save goes on.
    std::optional<SaveResult> refuseInput();
    SaveResult run(SaveLock& lock, const SaveOptions& options);
    std::optional<SaveResult> lockAndCheck(SaveLock& lock, Backup backup);
    std::optional<SaveResult> backUp(SystemFile& file);
    std::optional<SaveResult> writeJournal();
    bool write(SystemFile& file); // false when a write failed: the records are then put back
    SaveResult putBack(SystemFile& file);
    std::optional<SaveResult> verify(SystemFile& file);
    SaveResult finish();

    // The steps of lock and check.
    std::optional<SaveResult> lockRefusal(const SaveLock& lock) const;
    std::optional<SaveResult> journalInTheWay(SaveLock& lock) const;
    std::optional<SaveResult> setJournalAside();
    void bringJournalBack();
    void planRecords();
    std::optional<SaveResult> readRecords(SystemFile& file);
    std::optional<SaveResult> checkRecords();
    std::optional<SaveResult> identifyFile(SystemFile& file);
    SaveResult unreadFile() const;
    void patchRecords();
    void patch(std::size_t k); // the new bytes of record order[k] into the batch
    std::uint16_t firstNotReadBack();

    // What the failures say.
    SaveResult failure(WriteStatus status, const std::string& why, std::uint16_t id) const;
    SaveResult unconfirmed(WriteStatus status, const std::string& what) const;
    std::string about(std::uint16_t id) const;
    std::string aboutSave() const;
    std::string backupText() const;
    // The record at `offset` as the league knows it.
    std::span<const std::uint8_t> knownRecord(std::size_t offset) const noexcept
    {
        return m_league.KnownBytes().subspan(offset, m_recordSize);
    }
    std::uint16_t idAt(std::size_t k) const { return m_changes[m_order[k]].id; }

    Tleague& m_league;
    std::vector<TPlayer> m_players;
    std::vector<Change> m_changes;
    std::vector<std::uint8_t> m_pieceBytes;
    std::span<std::uint8_t> m_room; // lent by addImage, of the file's size
    bool m_badInput = false;
    std::uint16_t m_badId = 0;

    // What a commit works with, phase to phase.
    std::filesystem::path m_playerFile;
    std::size_t m_recordSize = 0;
    FileRecordWriter m_fileWriter;
    RecordWriter* m_writer = &m_fileWriter;
    std::uint16_t m_firstId = 0;        // the first change with a record
    std::vector<std::size_t> m_order;   // the changes to write in file order, each id once (the last given)
    std::vector<std::size_t> m_offsets; // their records' offsets
    std::optional<std::uint64_t> m_fileSize; // read once: what the save reads and its journal records agree
    bool m_backupDue = false;
    bool m_fromWhole = false;           // the batch holds the whole file as read
    std::optional<SaveBatch> m_batch;
    std::size_t m_got = 0;              // how much of the batch's range the read filled
    FileIdentity m_found;               // of the file as this save found it, for its journal
    std::vector<std::size_t> m_changed; // indexes into m_order: the records whose bytes change
    std::vector<std::size_t> m_changedOffsets;
    std::uint16_t m_firstChanged = 0;
    bool m_madeBackup = false;
    std::size_t m_runsDone = 0;         // the batch's runs written before one failed
    std::filesystem::path m_journalPath;
    InTheWay m_inTheWay = InTheWay::Refuse;
    std::optional<std::filesystem::path> m_setAside; // the journal that was in the way, while it is aside
};

// One save of `players`, each over the record of its Id (potential raised
// to actual on the written copy), each Id at most once: what the window's
// Save changes and an import write.
SaveResult savePlayers(Tleague& league, std::vector<TPlayer> players, const SaveOptions& options = {});

} // namespace trivane
