#pragma once

#include "ByteBuffer.h"
#include "LeagueFile.h"
#include "PlayerCodec.h"
#include "PlayerDatabase.h"
#include "PlayerRecords.h"
#include "RecordWriter.h"
#include "WriteResult.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace trivane {

// A snapshot of the player file taken in one read, or of just some of its
// records: decodes a player by id the way Tleague::ReadPlayer does, without
// reopening the file per player.
class PlayerReader {
public:
    // `bytes`: the player file from its start, as far as it was read.
    PlayerReader(ByteBuffer bytes, std::size_t recordSize, const CodeTables& tables);
    // `records`: the whole records of `ids` (ascending, each once), one after
    // another; any other id reads as the empty player.
    PlayerReader(ByteBuffer records, std::vector<std::uint16_t> ids, std::size_t recordSize,
                 const CodeTables& tables);

    // Empty player for ids below 100 and for records the snapshot does not hold.
    TPlayer ReadPlayer(std::uint16_t id) const;
    // The stored record of `id`, or an empty span where ReadPlayer gives the
    // empty player. Inline: a fill asks for one per row.
    std::span<const std::uint8_t> recordOf(std::uint16_t id) const noexcept
    {
        if (!m_ids.empty()) return heldRecordOf(id);
        if (id < kFirstPlayerId) return {};
        // Record 0 is the header; record k holds the player with id k + 99.
        const std::size_t offset = (static_cast<std::size_t>(id) - (kFirstPlayerId - 1)) * m_recordSize;
        if (offset > m_bytes.size() || m_bytes.size() - offset < m_recordSize) return {};
        return m_bytes.span().subspan(offset, m_recordSize);
    }
    const CodeTables& tables() const noexcept { return m_tables; }

private:
    std::span<const std::uint8_t> heldRecordOf(std::uint16_t id) const noexcept;

    ByteBuffer m_bytes;
    std::vector<std::uint16_t> m_ids; // empty: m_bytes is the file from its start
    std::size_t m_recordSize;
    CodeTables m_tables;
};

// One opened league: the league file's teams and rosters, the player file's
// code tables and the player database, loaded at construction. The database
// is the player file's bytes as read (and as every save since left them)
// with a compact place per player; a player is decoded when asked for.
class Tleague {
public:
    // Loads the league whose league file is `path`. Throws LeagueError naming
    // the file when the player file is missing, unreadable or shorter than one
    // record, when the league file or a list is there but cannot be read
    // whole (a missing one is a league without teams, or no list), and when
    // any of the league's files is a folder, FIFO, device or socket. Reads at
    // most what the formats can address of each file.
    explicit Tleague(const std::string& path);

    Tleague(const Tleague&) = delete;
    Tleague& operator=(const Tleague&) = delete;

    std::uint8_t Version() const noexcept { return m_contents.version; }
    std::size_t RecordSize() const noexcept { return recordSizeForVersion(m_contents.version); }
    std::uint8_t TeamCount() const noexcept { return m_contents.teamCount; }
    std::string TeamName(std::uint8_t t) const;
    std::array<std::uint16_t, kRosterSlots> RosterIds(std::uint8_t t) const;
    std::array<std::uint16_t, kRosterSlots> RosterNumbers(std::uint8_t t) const;
    static std::string PositionName(std::uint8_t code);
    std::uint16_t PlayerCount() const noexcept { return m_playerCount; }
    const std::string& Path() const noexcept { return m_path; }
    std::string BasePath() const;
    // Whether the list file holds an id, read anew at each call: false for a
    // missing list; LeagueError naming the file for one that cannot be read.
    bool HasFreeAgents() const;
    bool HasCollege() const;

    // The sibling files, found without regard to letter case.
    std::filesystem::path PlayerFilePath() const { return m_playerFile; }
    std::filesystem::path FreeAgentFilePath() const;
    std::filesystem::path CollegeFilePath() const;

    // The ids of the free-agent and college lists in list order, read anew
    // from the file at each call: empty when the list is missing; LeagueError
    // naming the file when it is there but cannot be read.
    std::vector<std::uint16_t> FreeAgentIds() const;
    std::vector<std::uint16_t> CollegeIds() const;

    // What the load noticed and the user should hear of, one sentence each,
    // naming the file (a file larger than its format can be, read only in part).
    const std::vector<std::string>& Notes() const noexcept { return m_notes; }

    const LeagueFileContents& Contents() const noexcept { return m_contents; }
    const CodeTables& Tables() const noexcept { return m_tables; }

    // Reads one player record straight from the player file. Ids below 100 and
    // records the file does not hold (whole) give the empty player; a file
    // that cannot be read throws LeagueError naming it, as do the readers below.
    TPlayer ReadPlayer(std::uint16_t id) const;

    // Reads the player file once for many ReadPlayer calls (a list fill).
    PlayerReader OpenReader() const;
    // The same for the players of `ids` alone (a team's roster, a short
    // list): up to kRecordsReadOneByOne records are read one by one rather
    // than the whole file, more with the whole file in one read. Either way
    // each of `ids` reads as OpenReader() would read it (a record the file
    // does not hold whole as the empty player); ask for no other id.
    PlayerReader OpenReader(std::span<const std::uint16_t> ids) const;
    // Up to this many records are read one by one.
    static constexpr std::size_t kRecordsReadOneByOne = 256;

    // Every save below goes through SaveTransaction (see there): locked,
    // checked record by record before any is written, journaled, verified,
    // all or nothing. A save that cannot be confirmed leaves its journal.

    // Saves `players` in one go, each over the record of its Id (potential
    // raised to actual on the written copy). Each Id at most once.
    SaveResult WritePlayers(std::vector<TPlayer> players);

    // Writes whole stored records as they are (bytes from a backup, say):
    // `records` holds a whole number of records, the first for `firstId`
    // (100 or more).
    SaveResult WriteRecords(std::uint16_t firstId, std::span<const std::uint8_t> records);

    // One player's save.
    WriteResult WritePlayer(TPlayer player);

    // Holds the player file open and locked for the saves that follow, up to
    // the next CommitWrites; without it every save opens and locks the file
    // for itself. True when the hold was taken; false when the file cannot be
    // opened or another save holds its lock.
    bool BeginWrites();
    bool HoldsWrites() const noexcept { return m_held.has_value(); }

    // Gives up the hold. Every save was verified as it went.
    WriteResult CommitWrites();

    // The backup made before the first write, once there is one.
    const std::optional<std::filesystem::path>& BackupPath() const noexcept { return m_backupPath; }
    // Why the latest backup that failed could not be made, in the system's
    // words ("Permission denied"); empty until one failed.
    const std::string& BackupError() const noexcept { return m_backupError; }
    // Backups are on unless the caller asks otherwise (a scripted run with --no-backup).
    void setBackupEnabled(bool enabled) noexcept { m_backupEnabled = enabled; }

    // Replaces the writer every record goes through; nullptr restores the file writer.
    void setRecordWriter(std::unique_ptr<RecordWriter> writer);

    // The player database: entry i is the player with id i + 100. A record
    // written by a save is what the next look at its entry decodes.
    PlayerDatabase Players() const noexcept
    {
        return PlayerDatabase(m_known.span(), RecordSize(), m_tables, m_places);
    }

    // The same database over other bytes of this player file (a working copy
    // a recipe changes step by step): `bytes` as long as the league's own.
    PlayerDatabase PlayersIn(std::span<const std::uint8_t> bytes) const noexcept
    {
        return PlayerDatabase(bytes, RecordSize(), m_tables, m_places);
    }
    // The player file's bytes as loaded and as every save since left them.
    std::span<const std::uint8_t> KnownBytes() const noexcept { return m_known.span(); }

    // The entry of a player id, or nothing for an id the database does not hold.
    std::optional<TPlayerDB> entryOf(std::uint16_t id) const;

private:
    friend class SaveTransaction;

    void loadLists();
    void applyRosters();
    void applyList(const std::vector<std::uint16_t>& ids, std::uint8_t team, std::uint8_t section);
    PlayerPlace* placeOf(std::uint16_t id) noexcept;

    std::filesystem::path m_playerFile;
    std::string m_path;
    std::uint16_t m_playerCount = 0;
    LeagueFileContents m_contents;
    CodeTables m_tables;
    bool m_tablesComplete = false; // m_tables.complete(), fixed at load
    std::vector<PlayerPlace> m_places; // entry i's place, for ids 100 .. PlayerCount + 99
    std::vector<std::string> m_notes;
    // The player file's bytes as loaded, with every record this league wrote
    // since: the database's records, and what each record must still hold on
    // disk before we overwrite it.
    ByteBuffer m_known;
    bool m_backupEnabled = true;
    std::optional<std::filesystem::path> m_backupPath;
    std::string m_backupError;
    std::unique_ptr<RecordWriter> m_writer;
    std::optional<SystemFile> m_held; // open and locked between BeginWrites and CommitWrites
};

} // namespace trivane
