#pragma once

// Helpers for tests of saving, shared by the core and GUI tests: the backups
// a save left behind, the writers a test hands a save (SaveOptions::writer)
// to make it fail as a disk would, and the save's options spelled short.

#include "league/RecordWriter.h"
#include "league/SaveTransaction.h"
#include "testing/LeagueFixture.h"
#include "testing/TempDir.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace trivane::testing {

// A save without a backup, and a save through `writer` (with a backup unless told).
inline SaveOptions withoutBackup()
{
    SaveOptions options;
    options.backup = Backup::Skip;
    return options;
}
inline SaveOptions through(RecordWriter& writer, Backup backup = Backup::Make)
{
    SaveOptions options;
    options.backup = backup;
    options.writer = &writer;
    return options;
}

// One save of `players` under `lock`, which the caller holds across saves.
inline SaveResult savePlayersUnder(SaveLock& lock, Tleague& league, std::vector<TPlayer> players,
                                   const SaveOptions& options = {})
{
    SaveTransaction save(league);
    for (TPlayer& player : players) save.addPlayer(std::move(player));
    return save.commit(lock, options);
}

// One save of whole stored records, the first for `firstId` (see SaveTransaction::addRecords).
inline SaveResult saveRecords(Tleague& league, std::uint16_t firstId, std::span<const std::uint8_t> records,
                              const SaveOptions& options = {})
{
    SaveTransaction save(league);
    (void)save.addRecords(firstId, records); // refused records are the commit's report
    return save.commit(options);
}

// A small league (two teams, both lists, 260 players) written to a folder of
// its own, and its player file's bytes as written.
struct SmallLeagueOnDisk {
    TempDir dir;
    LeagueFixture fx = makeSmallLeague(2, 2, true, true);
    std::filesystem::path league = fx.writeTo(dir.path());
    std::filesystem::path playerFile = dir.path() / "LEAGUE.PYR";
    Bytes original = readBytes(playerFile);
};

// Makes `link` a symbolic link to `target`; false where the system cannot
// (the Windows runtime here has none).
inline bool makeSymlink(const std::filesystem::path& target, const std::filesystem::path& link)
{
    std::error_code ec;
    std::filesystem::create_symlink(target, link, ec);
    return !ec;
}

// The backup copies (*.bak) in `dir`, in directory order.
inline std::vector<std::filesystem::path> backupsIn(const std::filesystem::path& dir)
{
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().extension() == ".bak") found.push_back(entry.path());
    return found;
}

// The names of everything in `dir`, sorted.
inline std::vector<std::string> namesIn(const std::filesystem::path& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Writes through, but makes flush number `failing` (from 1) fail as a disk
// error would.
class FlushFailingWriter final : public RecordWriter {
public:
    explicit FlushFailingWriter(int failing) : m_failing(failing) {}
    bool writeAt(const std::filesystem::path& file, std::uint64_t offset, std::span<const std::uint8_t> bytes) override
    {
        return m_real.writeAt(file, offset, bytes);
    }
    bool writeHeldAt(SystemFile& open, const std::filesystem::path& file, std::uint64_t offset,
                     std::span<const std::uint8_t> bytes) override
    {
        return m_real.writeHeldAt(open, file, offset, bytes);
    }
    bool flushHeld(SystemFile& open, std::error_code& ec) override
    {
        if (++m_flushes == m_failing) {
            ec = std::make_error_code(std::errc::io_error);
            return false;
        }
        return open.flush(ec);
    }
    int flushes() const noexcept { return m_flushes; }

private:
    int m_failing;
    int m_flushes = 0;
    FileRecordWriter m_real;
};

// Every write lands wrong (each byte inverted) and reports failure: a disk
// that defeats a save and its putting back alike.
class TearingWriter final : public RecordWriter {
public:
    bool writeAt(const std::filesystem::path& file, std::uint64_t offset, std::span<const std::uint8_t> bytes) override
    {
        std::vector<std::uint8_t> torn(bytes.begin(), bytes.end());
        for (std::uint8_t& byte : torn) byte = static_cast<std::uint8_t>(~byte);
        (void)m_real.writeAt(file, offset, torn);
        return false;
    }

private:
    FileRecordWriter m_real;
};

// A save writes runs of records at a time. This writer makes the first write
// that reaches the record at byte `failAt` fail partway: of that write only
// the records at `kept` reach the file (whole), then the failing record is
// left as `failing` says, and it reports failure. Every other write goes
// through whole, the save's putting back of the stored bytes among them.
class PartialWriter final : public RecordWriter {
public:
    enum class Failing {
        Half, // its first half written, as a write cut short leaves it
        Torn, // every byte of it written wrong, as a damaged write leaves it
    };

    PartialWriter(std::vector<std::uint64_t> kept, std::uint64_t failAt, std::size_t recordSize, Failing failing)
        : m_kept(std::move(kept)), m_failAt(failAt), m_recordSize(recordSize), m_failing(failing)
    {
    }

    bool writeAt(const std::filesystem::path& file, std::uint64_t offset, std::span<const std::uint8_t> bytes) override
    {
        const bool reaches = m_failAt >= offset && m_failAt + m_recordSize <= offset + bytes.size();
        if (m_failed || !reaches) return m_real.writeAt(file, offset, bytes);
        m_failed = true;
        for (const std::uint64_t at : m_kept)
            if (at >= offset && at + m_recordSize <= offset + bytes.size())
                (void)m_real.writeAt(file, at, bytes.subspan(static_cast<std::size_t>(at - offset), m_recordSize));
        const auto record = bytes.subspan(static_cast<std::size_t>(m_failAt - offset), m_recordSize);
        if (m_failing == Failing::Half) {
            (void)m_real.writeAt(file, m_failAt, record.first(m_recordSize / 2));
        } else {
            std::vector<std::uint8_t> torn(record.begin(), record.end());
            for (std::uint8_t& byte : torn) byte = static_cast<std::uint8_t>(~byte);
            (void)m_real.writeAt(file, m_failAt, torn);
        }
        return false;
    }

private:
    FileRecordWriter m_real;
    std::vector<std::uint64_t> m_kept;
    std::uint64_t m_failAt;
    std::size_t m_recordSize;
    Failing m_failing;
    bool m_failed = false;
};

// Reports success but flips a bit of what reaches the file.
class CorruptingWriter final : public RecordWriter {
public:
    bool writeAt(const std::filesystem::path& file, std::uint64_t offset, std::span<const std::uint8_t> bytes) override
    {
        std::vector<std::uint8_t> damaged(bytes.begin(), bytes.end());
        damaged[42] ^= 0x10; // actual rating 1
        return m_real.writeAt(file, offset, damaged);
    }

private:
    FileRecordWriter m_real;
};

// Passes every write to the writer a test put in (use()), or straight to the
// file while there is none: one object a window is made with, whose saves a
// test can make fail from one step to the next.
class SwitchableWriter final : public RecordWriter {
public:
    // Writes through `writer` from now on; nullptr goes back to the file.
    void use(std::unique_ptr<RecordWriter> writer) { m_current = std::move(writer); }

    bool writeAt(const std::filesystem::path& file, std::uint64_t offset, std::span<const std::uint8_t> bytes) override
    {
        return current().writeAt(file, offset, bytes);
    }
    bool writeHeldAt(SystemFile& open, const std::filesystem::path& file, std::uint64_t offset,
                     std::span<const std::uint8_t> bytes) override
    {
        return current().writeHeldAt(open, file, offset, bytes);
    }
    bool flushHeld(SystemFile& open, std::error_code& ec) override { return current().flushHeld(open, ec); }

private:
    RecordWriter& current() { return m_current ? *m_current : m_real; }

    FileRecordWriter m_real;
    std::unique_ptr<RecordWriter> m_current;
};

// A save of the players `ids` of the league file `league`, each speed set to
// `speed` (one more where it is that already), whose flush fails once every
// record went out: the file holds the save and its journal stays, as a save
// cut short leaves them. With Backup::Make on a league not saved before, the
// journal names the backup the save made.
inline SaveResult interruptedSave(const std::filesystem::path& league, Backup backup,
                                  std::vector<std::uint16_t> ids = {100, 150}, int speed = 9)
{
    Tleague opened(league.string());
    std::vector<TPlayer> players;
    for (const std::uint16_t id : ids) {
        TPlayer player = opened.entryOf(id)->Player;
        player.Actual[kSpeed] = static_cast<std::uint8_t>(player.Actual[kSpeed] == speed ? speed + 1 : speed);
        players.push_back(player);
    }
    FlushFailingWriter failing(1);
    return savePlayers(opened, players, through(failing, backup));
}

} // namespace trivane::testing
