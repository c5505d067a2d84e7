#include "league/SaveTransaction.h"

#include "league/FileIO.h"
#include "league/QuotedPath.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace trivane {

namespace fs = std::filesystem;

namespace {

// Two changed records this close are written in one write, the stored bytes
// between them with them: far cheaper than a system call per record.
constexpr std::size_t kMergeGap = std::size_t{1} << 16;

// The system copies a write into a file one page at a time, and a process
// killed meanwhile stops between two pages. Any page size is a multiple of this.
constexpr std::size_t kPageSize = 4096;

bool sameBytes(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0);
}

std::string pathUtf8(const fs::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

} // namespace

// The records of one save where they lie in the file: the range read once
// and patched (the span of the records, or the whole file when the save
// makes the backup from it), and the runs of nearby records that go out as
// one write each.
class SaveTransaction::Batch {
public:
    struct Run {
        std::size_t begin; // in the range
        std::size_t end;
    };

    // `offsets`: of the records to write, ascending, each once.
    Batch(std::vector<std::size_t> offsets, std::size_t recordSize)
        : m_offsets(std::move(offsets)), m_recordSize(recordSize), m_lo(m_offsets.front()),
          m_owned(m_offsets.back() + recordSize - m_lo), m_range(m_owned.span())
    {
    }
    // Over the whole file as read: `file`.
    Batch(std::vector<std::size_t> offsets, std::size_t recordSize, ByteBuffer file)
        : m_offsets(std::move(offsets)), m_recordSize(recordSize), m_lo(0), m_owned(std::move(file)),
          m_range(m_owned.span())
    {
    }
    // Over bytes of the whole file's size lent by the caller, from offset 0.
    Batch(std::vector<std::size_t> offsets, std::size_t recordSize, std::span<std::uint8_t> lent)
        : m_offsets(std::move(offsets)), m_recordSize(recordSize), m_lo(0), m_range(lent)
    {
    }

    std::size_t lo() const noexcept { return m_lo; }
    // Where the records lie: from the first one's start to the last one's end.
    std::size_t spanLo() const noexcept { return m_offsets.front(); }
    std::size_t spanSize() const noexcept { return m_offsets.back() + m_recordSize - m_offsets.front(); }
    std::span<std::uint8_t> range() noexcept { return m_range; }
    const std::vector<std::size_t>& offsets() const noexcept { return m_offsets; }
    const std::vector<Run>& runs() const noexcept { return m_runs; }
    std::span<std::uint8_t> recordAt(std::size_t offset) noexcept
    {
        return m_range.subspan(offset - m_lo, m_recordSize);
    }
    std::span<const std::uint8_t> run(std::size_t r) const noexcept
    {
        return m_range.subspan(m_runs[r].begin, m_runs[r].end - m_runs[r].begin);
    }

    // Groups the patched records at `written` (ascending, a subset of the
    // batch's) into runs. `old(offset)`: a record's bytes before the patch.
    template <typename Old>
    void group(const std::vector<std::size_t>& written, const Old& old)
    {
        std::vector<Run> merged;
        for (const std::size_t offset : written) {
            const std::size_t at = offset - m_lo;
            if (!merged.empty() && at - merged.back().end <= kMergeGap)
                merged.back().end = at + m_recordSize;
            else
                merged.push_back({at, at + m_recordSize});
        }
        // A kill in the middle of a long write leaves the file cut at a page
        // boundary: a record whose changes lie on both sides of one would be
        // left half new. Each such record is written alone, so a cut falls
        // between whole records (or in the instant between the two pages of
        // one record's own write). Few records are: a re-spread changes one
        // or two bytes of each.
        for (const Run& run : merged) {
            std::size_t from = run.begin;
            for (std::size_t page = (m_lo + run.begin) / kPageSize + 1; page * kPageSize < m_lo + run.end; ++page) {
                const std::size_t into = page * kPageSize % m_recordSize;
                const std::size_t record = page * kPageSize - m_lo - into;
                if (into == 0 || !changesAcross(written, record, into, old)) continue;
                if (record > from) m_runs.push_back({from, record});
                m_runs.push_back({record, record + m_recordSize});
                from = record + m_recordSize;
            }
            if (from < run.end) m_runs.push_back({from, run.end});
        }
    }

private:
    template <typename Old>
    bool changesAcross(const std::vector<std::size_t>& written, std::size_t at, std::size_t into, const Old& old) const
    {
        if (!std::binary_search(written.begin(), written.end(), m_lo + at)) return false;
        const std::uint8_t* was = old(m_lo + at).data();
        const std::uint8_t* now = m_range.data() + at;
        return !std::equal(now, now + into, was) && !std::equal(now + into, now + m_recordSize, was + into);
    }

    std::vector<std::size_t> m_offsets;
    std::size_t m_recordSize;
    std::size_t m_lo;
    ByteBuffer m_owned;             // unless lent
    std::span<std::uint8_t> m_range; // the bytes from m_lo
    std::vector<Run> m_runs;
};

SaveTransaction::SaveTransaction(Tleague& league) : m_league(league) {}

void SaveTransaction::addPlayer(TPlayer player)
{
    raisePotentials(player);
    Change change;
    change.id = player.Id;
    change.player = static_cast<std::uint32_t>(m_players.size());
    m_changes.push_back(change);
    m_players.push_back(std::move(player));
}

bool SaveTransaction::addRecords(std::uint16_t firstId, std::span<const std::uint8_t> records)
{
    const std::size_t recordSize = m_league.RecordSize();
    const std::size_t count = records.size() / recordSize;
    if (firstId < kFirstPlayerId || records.size() % recordSize != 0 ||
        firstId + count > std::size_t{std::numeric_limits<std::uint16_t>::max()} + 1) {
        m_badInput = true;
        m_badId = firstId;
        return false;
    }
    for (std::size_t i = 0; i < count; ++i)
        addRecord(static_cast<std::uint16_t>(firstId + i), records.subspan(i * recordSize, recordSize));
    return true;
}

void SaveTransaction::addRecord(std::uint16_t id, std::span<const std::uint8_t> record)
{
    Change change;
    change.id = id;
    change.stored = record.data(); // of the record size, as the caller promises
    m_changes.push_back(change);
}

void SaveTransaction::addImage(std::span<std::uint8_t> image)
{
    const std::span<const std::uint8_t> known = m_league.KnownBytes();
    const std::size_t recordSize = m_league.RecordSize();
    if (image.size() != known.size()) {
        m_badInput = true;
        m_badId = kFirstPlayerId;
        return;
    }
    const std::size_t records = known.size() / recordSize;
    for (std::size_t n = 1; n < records && n - 1 < m_league.PlayerCount(); ++n) {
        const std::size_t at = n * recordSize;
        const auto now = image.subspan(at, recordSize);
        const auto part = changedPart(known.subspan(at, recordSize), now);
        if (!part) continue;
        Change change;
        change.id = idOfRecord(n);
        change.piece = static_cast<std::uint32_t>(m_pieceBytes.size()); // below 65,536 records of 60 bytes
        change.start = static_cast<std::uint8_t>(part->start);
        change.length = static_cast<std::uint8_t>(part->end - part->start);
        m_pieceBytes.insert(m_pieceBytes.end(), now.begin() + static_cast<std::ptrdiff_t>(part->start),
                            now.begin() + static_cast<std::ptrdiff_t>(part->end));
        m_changes.push_back(change);
    }
    m_room = image;
}

SaveResult SaveTransaction::failure(WriteStatus status, const std::string& why, std::uint16_t id) const
{
    return {0, {status, why, id}, {}};
}

SaveResult SaveTransaction::commit()
{
    Tleague& league = m_league;
    const fs::path& playerFile = league.m_playerFile;
    if (m_badInput)
        return failure(WriteStatus::BeyondEnd,
                       "Cannot write the records given for " + quoted(playerFile) +
                           ": they are not whole records of player ids 100 to 65535. Nothing was written.",
                       m_badId);
    const auto firstWritten =
        std::find_if(m_changes.begin(), m_changes.end(), [](const Change& c) { return c.id >= kFirstPlayerId; });
    // Ids below 100 have no record: nothing to write, by design.
    if (firstWritten == m_changes.end())
        return {m_changes.size(), {WriteStatus::Skipped, {}, m_changes.empty() ? 0U : m_changes.back().id}, {}};
    const std::uint16_t firstId = firstWritten->id;

    // With an incomplete substitution some values have no stored form, and
    // re-encoding a record would silently change fields nobody edited.
    if (!league.m_tablesComplete &&
        std::any_of(m_changes.begin(), m_changes.end(), [](const Change& c) { return c.player != kNoPlayer; })) {
        return failure(WriteStatus::CannotEncode,
                       "Cannot write player " + std::to_string(firstId) + " in " + quoted(playerFile) +
                           ": the file's byte encoding is incomplete (it needs 256 player records with distinct "
                           "codes), so the record could not be written as meant. Nothing was written.",
                       firstId);
    }

    if (league.m_held) return commitLocked(*league.m_held);
    std::error_code ec;
    SystemFile file = SystemFile::open(playerFile, SystemFile::Access::ReadWrite, ec);
    if (!file.isOpen())
        return failure(WriteStatus::CannotOpen,
                       "Cannot write player " + std::to_string(firstId) + " in " + quoted(playerFile) +
                           ": the file cannot be opened for writing. Nothing was written.",
                       firstId);
    switch (file.tryLockExclusive(ec)) {
    case SystemFile::LockResult::Locked:
        break;
    case SystemFile::LockResult::Busy:
        return failure(WriteStatus::Locked,
                       "Cannot save now: another program is saving " + quoted(playerFile) + "; nothing was written.",
                       firstId);
    case SystemFile::LockResult::Failed:
        return failure(WriteStatus::CannotOpen,
                       "Cannot write player " + std::to_string(firstId) + " in " + quoted(playerFile) +
                           ": the file cannot be locked for the save (" + errorText(ec) + "). Nothing was written.",
                       firstId);
    }
    return commitLocked(file); // the lock goes with the file, after the read-back
}

SaveResult SaveTransaction::commitLocked(SystemFile& file)
{
    Tleague& league = m_league;
    const fs::path& playerFile = league.m_playerFile;
    const std::size_t recordSize = league.RecordSize();
    const auto about = [&](std::uint16_t id) {
        return "Cannot write player " + std::to_string(id) + " in " + quoted(playerFile) + ": ";
    };
    // What stops the whole save (its backup, its journal) is about every record, not the first.
    const auto aboutSave = [&] {
        return m_changes.size() == 1 ? about(m_changes.front().id)
                                     : "Cannot save " + std::to_string(m_changes.size()) + " players in " +
                                           quoted(playerFile) + ": ";
    };
    std::error_code ec;

    // A journal under its name is a save that was cut short (or a file not
    // ours): writing now would leave no way back to the file before it.
    // (We hold the lock, so whatever lies under the journal's name is no running save's.)
    if (std::error_code statEc; fs::symlink_status(SaveJournal::pathFor(playerFile), statEc).type() !=
                                fs::file_type::not_found) {
        std::string problem;
        const std::string why = SaveJournal::readFor(playerFile, problem)
                                    ? "a save of " + quoted(playerFile) +
                                          " was interrupted and has not been put back; put it back first"
                                    : problem + "; move it out of the way to save";
        return failure(WriteStatus::Interrupted, "Cannot save now: " + why + ". Nothing was written.",
                       m_changes.front().id);
    }

    // The records to write in file order, each once (the last given wins).
    std::vector<std::size_t> order;
    order.reserve(m_changes.size());
    for (std::size_t i = 0; i < m_changes.size(); ++i)
        if (m_changes[i].id >= kFirstPlayerId) order.push_back(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return m_changes[a].id < m_changes[b].id; });
    {
        std::vector<std::size_t> unique;
        unique.reserve(order.size());
        for (std::size_t k = 0; k < order.size(); ++k)
            if (k + 1 == order.size() || m_changes[order[k + 1]].id != m_changes[order[k]].id)
                unique.push_back(order[k]);
        order = std::move(unique);
    }
    std::vector<std::size_t> offsets;
    offsets.reserve(order.size());
    for (const std::size_t i : order) offsets.push_back(recordOffset(m_changes[i].id, recordSize));

    const auto unread = [&] {
        return failure(WriteStatus::ShortRead,
                       about(m_changes[order.front()].id) +
                           "its stored record could not be read. Nothing was written.",
                       m_changes[order.front()].id);
    };
    // A backup due holds the file as it is now, under the lock: read whole
    // once, the records are checked in it and the backup is written from it.
    // Else only the records' span is read. A file beyond what a league can
    // hold is copied for the backup as it goes instead, keeping memory bounded.
    const bool backupDue = league.m_backupEnabled && !league.m_backupPath;
    // Lent room of the file's size is read into instead, the same way. The
    // size is read once: what the save reads and its journal records agree.
    const auto fileSize = file.size(ec);
    const bool lent = !m_room.empty() && fileSize && *fileSize == m_room.size();
    std::optional<ByteBuffer> whole;
    if (backupDue && !lent) {
        const std::size_t bound = recordOffset(std::numeric_limits<std::uint16_t>::max(), recordSize) + recordSize;
        if (fileSize && *fileSize <= bound) {
            auto snapshot = readBounded(file, bound, ec);
            // Never write a record back from bytes we failed to read.
            if (!snapshot) return unread();
            if (!snapshot->cut) whole = std::move(snapshot->bytes);
        }
    }
    const bool fromWhole = whole.has_value() || (lent && backupDue);
    Batch batch = lent ? Batch(offsets, recordSize, m_room)
                       : (whole ? Batch(offsets, recordSize, std::move(*whole)) : Batch(offsets, recordSize));
    whole.reset();
    std::optional<std::size_t> got;
    if (lent && backupDue) {
        got = file.readAt(0, batch.range(), ec);
        if (got && *got != batch.range().size()) got.reset(); // never back up part of the file
    } else if (lent) {
        // The records' span alone, where it lies; what it reads is counted from 0.
        const auto part = file.readAt(batch.spanLo(), batch.range().subspan(batch.spanLo(), batch.spanSize()), ec);
        if (part) got = batch.spanLo() + *part;
    } else {
        got = fromWhole ? std::optional<std::size_t>(batch.range().size()) : file.readAt(batch.lo(), batch.range(), ec);
    }
    if (!got) return unread();

    // Every record is checked before any is written: a save that lost the
    // race for a record writes none, so two saves never mix.
    const ByteBuffer& known = league.m_known;
    for (std::size_t k = 0; k < order.size(); ++k) {
        const std::uint16_t id = m_changes[order[k]].id;
        const std::size_t offset = offsets[k];
        if (offset - batch.lo() + recordSize > *got || offset + recordSize > known.size())
            return failure(WriteStatus::BeyondEnd,
                           about(id) + "its record lies beyond the end of the file. Nothing was written.", id);
        // Another program may have changed the file while the league was open;
        // our in-memory player would then overwrite its work with stale values.
        if (!sameBytes(batch.recordAt(offset), known.span().subspan(offset, recordSize)))
            return failure(WriteStatus::ChangedOnDisk,
                           about(id) +
                               "the file changed on disk since the league was opened. Nothing was written; "
                               "reopen the league.",
                           id);
    }

    // The new bytes; a record that keeps its bytes needs no write.
    const auto patch = [&](std::size_t k) {
        const Change& change = m_changes[order[k]];
        const auto record = batch.recordAt(offsets[k]);
        if (change.player != kNoPlayer)
            encodeRecordInPlace(m_players[change.player], record, recordSize, league.m_tables);
        else if (change.length != 0)
            std::copy_n(m_pieceBytes.data() + change.piece, change.length, record.begin() + change.start);
        else
            std::copy_n(change.stored, recordSize, record.begin());
    };
    std::vector<std::size_t> changed; // indexes into order/offsets
    for (std::size_t k = 0; k < order.size(); ++k) {
        patch(k);
        if (!sameBytes(batch.recordAt(offsets[k]), known.span().subspan(offsets[k], recordSize))) changed.push_back(k);
    }
    SaveResult done{m_changes.size(), {WriteStatus::Written, {}, m_changes.back().id}, {}};
    if (changed.empty()) return done;
    const std::uint16_t firstChanged = m_changes[order[changed.front()]].id;

    bool madeBackup = false;
    if (backupDue) {
        // The journal's folder flush, next, puts the backup's name on the disk too.
        if (fromWhole) {
            // The buffer is the file as read once each changed record holds
            // its old bytes again (each was checked to equal them above).
            for (const std::size_t k : changed) {
                const auto was = known.span().subspan(offsets[k], recordSize);
                std::copy(was.begin(), was.end(), batch.recordAt(offsets[k]).begin());
            }
            league.m_backupPath = backupBeside(batch.range(), playerFile, ec, false);
            for (const std::size_t k : changed) patch(k);
        } else {
            league.m_backupPath = backupBeside(file, playerFile, ec, false);
        }
        if (!league.m_backupPath) {
            league.m_backupError = errorText(ec); // a caller may offer to save without one
            return failure(WriteStatus::BackupFailed,
                           aboutSave() + "no backup of the file could be made beside it (" +
                               league.m_backupError + "). Nothing was written.",
                           firstChanged);
        }
        madeBackup = true;
    }

    // The way back, on the disk before the first record is written. A backup
    // this save made is the file as it was; else the old records themselves.
    SaveJournal journal;
    journal.fileSize = known.size();
    journal.recordSize = static_cast<std::uint32_t>(recordSize);
    std::vector<std::size_t> changedOffsets;
    changedOffsets.reserve(changed.size());
    for (const std::size_t k : changed) changedOffsets.push_back(offsets[k]);
    if (madeBackup) {
        const std::u8string name = league.m_backupPath->filename().u8string();
        journal.backupName.assign(name.begin(), name.end());
    } else {
        // Only the bytes that change: a re-spread changes one or two of a
        // record's, and the journal is on the disk before the first write.
        journal.pieces.reserve(changed.size());
        for (const std::size_t k : changed)
            journal.addChange(m_changes[order[k]].id, known.span().subspan(offsets[k], recordSize),
                              batch.recordAt(offsets[k]));
    }
    if (fileSize) journal.fileSize = *fileSize;
    if (!journal.writeFor(playerFile, ec))
        return failure(WriteStatus::WriteFailed,
                       aboutSave() + "its journal could not be written beside it (" + errorText(ec) +
                           "). Nothing was written.",
                       firstChanged);
    const fs::path journalPath = SaveJournal::pathFor(playerFile);
    const std::string backupText = league.m_backupPath ? "the backup " + quoted(*league.m_backupPath) +
                                                             " holds the file as it was before its first save"
                                                       : std::string("no backup was made");
    const auto unconfirmed = [&](WriteStatus status, const std::string& what) {
        SaveResult result = failure(status,
                                    "The save could not be confirmed on the disk: " + what +
                                        " The file may hold part of the save; " + backupText +
                                        ". Its journal " + quoted(journalPath) +
                                        " is kept to put the file back as it was before this save.",
                                    firstChanged);
        result.journal = journalPath;
        return result;
    };

    // The batch holds every record's new bytes (an unchanged one its old
    // bytes) and the bytes between them as read: the runs go out from it.
    const auto old = [&](std::size_t offset) { return known.span().subspan(offset, recordSize); };
    batch.group(changedOffsets, old);

    RecordWriter& writer = *league.m_writer;
    std::size_t runsDone = 0;
    while (runsDone < batch.runs().size() &&
           writer.writeHeldAt(file, playerFile, batch.lo() + batch.runs()[runsDone].begin, batch.run(runsDone)))
        ++runsDone;

    if (runsDone < batch.runs().size()) {
        // The failure names the first record of the write that failed.
        const std::size_t failedAt = batch.lo() + batch.runs()[runsDone].begin;
        const auto failedRecord = std::lower_bound(changedOffsets.begin(), changedOffsets.end(), failedAt);
        const std::uint16_t failedId =
            failedRecord == changedOffsets.end()
                ? firstChanged
                : m_changes[order[changed[static_cast<std::size_t>(failedRecord - changedOffsets.begin())]]].id;
        // Every run tried goes back to its old bytes, whatever it now reads
        // back as: the failed write leaves nothing about it to trust.
        for (const std::size_t offset : changedOffsets) {
            const auto was = old(offset);
            std::copy(was.begin(), was.end(), batch.recordAt(offset).begin());
        }
        // A write reported failed may still have put its bytes back; what the
        // file reads back as decides, once it is on the disk.
        for (std::size_t r = 0; r <= runsDone && r < batch.runs().size(); ++r)
            (void)writer.writeHeldAt(file, playerFile, batch.lo() + batch.runs()[r].begin, batch.run(r));
        bool putBack = writer.flushHeld(file, ec);
        if (putBack) {
            // Read back by name: the records' whole span must hold what was read before.
            std::error_code readEc;
            SystemFile check = SystemFile::open(playerFile, SystemFile::Access::Read, readEc);
            ByteBuffer back(batch.spanSize());
            const auto read = check.isOpen() ? check.readAt(batch.spanLo(), back.span(), readEc) : std::nullopt;
            putBack = read && *read == back.size() &&
                      sameBytes(back.span(), batch.range().subspan(batch.spanLo() - batch.lo(), back.size()));
        }
        std::error_code removeEc;
        if (putBack && SaveJournal::removeFor(playerFile, removeEc))
            return failure(WriteStatus::WriteFailed,
                           about(failedId) + "the write failed; every record was put back as it was. "
                                             "Nothing was written.",
                           failedId);
        SaveResult result = failure(WriteStatus::WriteFailed,
                                    about(failedId) + "the write failed, and the records could not all be put "
                                                          "back as they were; " +
                                        backupText + ". Its journal " + quoted(journalPath) +
                                        " is kept to put the file back as it was before this save.",
                                    failedId);
        result.journal = journalPath;
        return result;
    }

    if (!writer.flushHeld(file, ec))
        return unconfirmed(WriteStatus::WriteFailed,
                           quoted(playerFile) + " could not be flushed to the disk (" + errorText(ec) + ").");

    // Read by the file's name anew: the save must have reached the league's
    // file, not one removed or replaced while it was held open.
    {
        SystemFile check = SystemFile::open(playerFile, SystemFile::Access::Read, ec);
        // Walked in file order through one small buffer, read a chunk at a time.
        constexpr std::size_t kChunk = std::size_t{1} << 20;
        ByteBuffer chunk(std::max(kChunk - kChunk % recordSize, recordSize));
        std::size_t chunkStart = 0;
        std::size_t chunkHeld = 0;
        std::uint16_t bad = 0;
        for (std::size_t c = 0; c < changed.size() && bad == 0; ++c) {
            const std::size_t k = changed[c];
            const Change& change = m_changes[order[k]];
            const std::size_t offset = offsets[k];
            if (offset < chunkStart || offset + recordSize > chunkStart + chunkHeld) {
                chunkStart = offset;
                const auto part = check.isOpen() ? check.readAt(offset, chunk.span(), ec) : std::nullopt;
                chunkHeld = part.value_or(0);
            }
            const bool held = offset + recordSize <= chunkStart + chunkHeld;
            const auto onDisk = held ? chunk.span().subspan(offset - chunkStart, recordSize) : std::span<std::uint8_t>{};
            bool good = held && sameBytes(onDisk, batch.recordAt(offset));
            if (good && change.player != kNoPlayer) {
                // The ratings and the id are what a save changes; the
                // substitution must give them back exactly.
                const TPlayer& meant = m_players[change.player];
                const TPlayer readBack = decodeRecord(onDisk, recordSize, league.m_tables);
                good = readBack.Id == meant.Id && readBack.Actual == meant.Actual &&
                       readBack.Potential == meant.Potential;
            }
            if (!good) bad = change.id;
        }
        if (bad != 0)
            return unconfirmed(WriteStatus::VerifyFailed, "player " + std::to_string(bad) + " in " +
                                                              quoted(playerFile) + " does not read back as written.");
    }

    if (!SaveJournal::removeFor(playerFile, ec))
        return unconfirmed(WriteStatus::WriteFailed,
                           "its journal could not be removed (" + errorText(ec) + "), though every record was "
                                                                                  "written and read back.");
    // What this league wrote is what the records must hold at the next save.
    for (const std::size_t offset : changedOffsets) {
        const auto now = batch.recordAt(offset);
        std::copy(now.begin(), now.end(), league.m_known.data() + offset);
    }
    return done;
}

RecoverOutcome SaveTransaction::recover(const fs::path& playerFile)
{
    RecoverOutcome outcome;
    std::error_code ec;
    const fs::path journalPath = SaveJournal::pathFor(playerFile);
    if (fs::symlink_status(journalPath, ec).type() == fs::file_type::not_found) return outcome;
    const auto fail = [&](RecoverOutcome::Status status, std::string why) {
        outcome.status = status;
        outcome.message = std::move(why);
        return outcome;
    };

    SystemFile file = SystemFile::open(playerFile, SystemFile::Access::ReadWrite, ec);
    if (!file.isOpen())
        return fail(RecoverOutcome::Status::Failed,
                    "Cannot put " + quoted(playerFile) + " back: it cannot be opened for writing (" + errorText(ec) +
                        ").");
    switch (file.tryLockExclusive(ec)) {
    case SystemFile::LockResult::Locked:
        break;
    case SystemFile::LockResult::Busy:
        return fail(RecoverOutcome::Status::Busy, "A save of " + quoted(playerFile) +
                                                      " is running now; its journal was left alone.");
    case SystemFile::LockResult::Failed:
        return fail(RecoverOutcome::Status::Failed,
                    "Cannot put " + quoted(playerFile) + " back: it cannot be locked (" + errorText(ec) + ").");
    }
    std::string why;
    const auto journal = SaveJournal::readFor(playerFile, why);
    if (!journal)
        return fail(RecoverOutcome::Status::Refused,
                    "Cannot put " + quoted(playerFile) + " back: " + why +
                        ". It was left as it is and nothing was written.");
    const std::size_t recordSize = journal->recordSize;
    const auto size = file.size(ec);
    if (!size)
        return fail(RecoverOutcome::Status::Failed, "Cannot put " + quoted(playerFile) + " back: its size cannot be read.");

    // What the file must hold afterwards, as (offset, bytes) pieces.
    std::vector<std::uint8_t> wanted; // the backup's bytes, when from a backup
    std::vector<std::pair<std::size_t, std::span<const std::uint8_t>>> pieces;
    if (journal->fromBackup()) {
        const fs::path folder = playerFile.has_parent_path() ? playerFile.parent_path() : fs::path(".");
        const fs::path backup = folder / fs::path(std::u8string(journal->backupName.begin(), journal->backupName.end()));
        const auto copy = readBounded(backup, static_cast<std::size_t>(journal->fileSize) + 1, ec);
        if (!copy || copy->bytes.size() != journal->fileSize)
            return fail(RecoverOutcome::Status::Failed,
                        "Cannot put " + quoted(playerFile) + " back: its backup " + quoted(backup) +
                            (copy ? " is not of the size the journal records." : " cannot be read.") +
                            " The journal is kept.");
        const auto bytes = copy->bytes.span();
        wanted.assign(bytes.begin(), bytes.end());
        outcome.from = pathUtf8(backup);
    } else {
        outcome.from = "journal";
    }

    ByteBuffer current(static_cast<std::size_t>(*size));
    const auto got = file.readAt(0, current.span(), ec);
    if (!got || *got != current.size())
        return fail(RecoverOutcome::Status::Failed, "Cannot put " + quoted(playerFile) + " back: it cannot be read.");
    if (journal->fromBackup()) {
        // Runs of records that differ from the backup, one write each.
        const std::size_t records = (wanted.size() + recordSize - 1) / recordSize;
        std::size_t runFrom = SIZE_MAX;
        for (std::size_t n = 0; n <= records; ++n) {
            const std::size_t at = n * recordSize;
            const std::size_t length = n < records ? std::min(recordSize, wanted.size() - at) : 0;
            const bool differs = n < records && !sameBytes(current.span().subspan(at, length),
                                                           std::span<const std::uint8_t>(wanted).subspan(at, length));
            if (differs) {
                ++outcome.written;
                if (runFrom == SIZE_MAX) runFrom = at;
            } else if (runFrom != SIZE_MAX) {
                pieces.emplace_back(runFrom, std::span<const std::uint8_t>(wanted).subspan(runFrom, at - runFrom));
                runFrom = SIZE_MAX;
            }
        }
    } else {
        std::size_t from = 0;
        for (const SaveJournal::Piece& piece : journal->pieces) {
            const std::size_t at = recordOffset(piece.id, recordSize) + piece.start;
            const auto old = std::span<const std::uint8_t>(journal->bytes).subspan(from, piece.length);
            from += piece.length;
            if (sameBytes(current.span().subspan(at, piece.length), old)) continue;
            ++outcome.written;
            pieces.emplace_back(at, old);
        }
    }
    for (const auto& [at, bytes] : pieces)
        if (!file.writeAt(at, bytes, ec))
            return fail(RecoverOutcome::Status::Failed, "Cannot put " + quoted(playerFile) + " back: a write failed (" +
                                                            errorText(ec) + "). The journal is kept; try again.");
    if (!file.flush(ec))
        return fail(RecoverOutcome::Status::Failed, "Cannot put " + quoted(playerFile) +
                                                        " back: it could not be flushed to the disk (" +
                                                        errorText(ec) + "). The journal is kept; try again.");
    for (const auto& [at, bytes] : pieces) {
        ByteBuffer back(bytes.size());
        const auto read = file.readAt(at, back.span(), ec);
        if (!read || !sameBytes(back.span().first(*read), bytes))
            return fail(RecoverOutcome::Status::Failed, "Cannot put " + quoted(playerFile) +
                                                            " back: it does not read back as put back. The journal "
                                                            "is kept; try again.");
    }
    if (!SaveJournal::removeFor(playerFile, ec))
        return fail(RecoverOutcome::Status::Failed, "The file " + quoted(playerFile) +
                                                        " was put back, but its journal could not be removed (" +
                                                        errorText(ec) + ").");
    outcome.status = RecoverOutcome::Status::Recovered;
    return outcome;
}

} // namespace trivane
