#pragma once

// The one way records reach a league's player file. A save is all or
// nothing, also across a crash:
//   1. it takes the save lock (another save meanwhile, in this program or
//      another, is refused at once: WriteStatus::Locked);
//   2. it reads the records it will write and checks every one against what
//      the league loaded (or last wrote) before it writes any: a record that
//      changed on disk, or lies beyond the end, and none is written;
//   3. before the first save since the league was opened, it backs the file
//      up beside itself (unless backups are off): then step 2 reads the
//      whole file, once, and the backup is written from that read;
//   4. it writes the rollback journal (SaveJournal) and puts it on the disk;
//   5. it writes the records in as few writes as cover them, puts them on the
//      disk and reads them back;
//   6. it removes the journal: the commit point. The league's bytes then hold
//      the new records.
// A write that fails puts every record back as it was and removes the
// journal. A flush or read-back that fails leaves the journal, so that
// recover() (or the next open) puts the file back as it was.
//
// Its input is a set of changed players (encoded over their records, the
// potential raised to the actual on the written copy) and/or stored records
// as they are, each id at most once: a re-spread, a recipe's final
// differences, a restore, an edit or an import alike.

#include "league/SaveJournal.h"
#include "league/Tleague.h"
#include "league/WriteResult.h"

#include <cstdint>
#include <filesystem>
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

    // Runs the save. `written` is every change on success and 0 otherwise;
    // `journal` names the journal kept when the file may hold part of the save.
    SaveResult commit();

    // Puts back the player file of a save that was cut short, from its
    // journal: exactly as it was before that save.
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
        std::uint32_t player = kNoPlayer;         // index into m_players
        const std::uint8_t* stored = nullptr; // a whole stored record (addRecord)
    };
    class Batch;

    SaveResult commitLocked(SystemFile& file);
    SaveResult failure(WriteStatus status, const std::string& why, std::uint16_t id) const;

    Tleague& m_league;
    std::vector<TPlayer> m_players;
    std::vector<Change> m_changes;
    std::vector<std::uint8_t> m_pieceBytes;
    std::span<std::uint8_t> m_room; // lent by addImage, of the file's size
    bool m_badInput = false;
    std::uint16_t m_badId = 0;
};

} // namespace trivane
