#include "league/SaveTransaction.h"

#include "league/FileIO.h"
#include "league/QuotedPath.h"
#include "league/RecoveryPlan.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace trivane {

namespace fs = std::filesystem;

namespace {

bool sameBytes(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0);
}

std::string pathUtf8(const fs::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// Writes the plan's old bytes, puts them on the disk and reads them back:
// empty, or how it failed (the end of a sentence).
std::string putBackAsPlanned(SystemFile& file, const RecoveryPlan& plan)
{
    const auto bytesOf = [&](const RecoveryPlan::Write& write) {
        return std::span<const std::uint8_t>(plan.bytes).subspan(write.from, write.length);
    };
    std::error_code ec;
    for (const RecoveryPlan::Write& write : plan.writes)
        if (!file.writeAt(write.offset, bytesOf(write), ec))
            return "a write failed (" + errorText(ec) + "). The journal is kept; try again.";
    if (!file.flush(ec))
        return "it could not be flushed to the disk (" + errorText(ec) + "). The journal is kept; try again.";
    for (const RecoveryPlan::Write& write : plan.writes) {
        ByteBuffer back(write.length);
        const auto read = file.readAt(write.offset, back.span(), ec);
        if (!read || !sameBytes(back.span().first(*read), bytesOf(write)))
            return "it does not read back as put back. The journal is kept; try again.";
    }
    return {};
}

} // namespace

SaveTransaction::SaveTransaction(Tleague& league) : m_league(league) {}

// ---- What the save is given --------------------------------------------------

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

// ---- The commit, phase by phase ------------------------------------------------

SaveResult SaveTransaction::commit(const SaveOptions& options)
{
    if (options.writer != nullptr) m_writer = options.writer;
    if (auto refused = refuseInput()) return *refused;
    SaveLock lock(m_playerFile); // given up with the file, after the read-back
    return run(lock, options);
}

SaveResult SaveTransaction::commit(SaveLock& lock, const SaveOptions& options)
{
    if (options.writer != nullptr) m_writer = options.writer;
    if (auto refused = refuseInput()) return *refused;
    return run(lock, options);
}

SaveResult SaveTransaction::run(SaveLock& lock, const SaveOptions& options)
{
    m_inTheWay = options.journalInTheWay;
    if (auto failed = lockAndCheck(lock, options.backup)) return *failed;
    patchRecords();
    if (m_changed.empty()) return finish();
    if (m_backupDue)
        if (auto failed = backUp(lock.file())) return *failed;
    if (auto failed = writeJournal()) return *failed;
    if (!write(lock.file())) return putBack(lock.file());
    if (auto failed = verify(lock.file())) return *failed;
    return finish();
}

// What no save can write, found before the file is opened: records that are
// not whole, only ids without a record, players the file's encoding cannot hold.
std::optional<SaveResult> SaveTransaction::refuseInput()
{
    m_playerFile = m_league.PlayerFilePath();
    m_recordSize = m_league.RecordSize();
    if (m_badInput)
        return failure(WriteStatus::BeyondEnd,
                       "Cannot write the records given for " + quoted(m_playerFile) +
                           ": they are not whole records of player ids 100 to 65535. Nothing was written.",
                       m_badId);
    const auto firstWritten =
        std::find_if(m_changes.begin(), m_changes.end(), [](const Change& c) { return c.id >= kFirstPlayerId; });
    // Ids below 100 have no record: nothing to write, by design.
    if (firstWritten == m_changes.end()) {
        SaveResult skipped;
        skipped.status = WriteStatus::Skipped;
        skipped.playerId = m_changes.empty() ? 0U : m_changes.back().id;
        skipped.written = m_changes.size();
        return skipped;
    }
    m_firstId = firstWritten->id;

    // With an incomplete substitution some values have no stored form, and
    // re-encoding a record would silently change fields nobody edited.
    if (!m_league.Tables().complete() &&
        std::any_of(m_changes.begin(), m_changes.end(), [](const Change& c) { return c.player != kNoPlayer; })) {
        return failure(WriteStatus::CannotEncode,
                       "Cannot write player " + std::to_string(m_firstId) + " in " + quoted(m_playerFile) +
                           ": the file's byte encoding is incomplete (it needs 256 player records with distinct "
                           "codes), so the record could not be written as meant. Nothing was written.",
                       m_firstId);
    }
    return std::nullopt;
}

// 1. The lock held, no journal in the way, and every record read and checked
// before any is written: a save that lost the race for a record writes
// none, so two saves never mix.
std::optional<SaveResult> SaveTransaction::lockAndCheck(SaveLock& lock, Backup backup)
{
    if (auto refused = lockRefusal(lock)) return refused;
    if (auto refused = journalInTheWay(lock)) return refused;
    planRecords();
    m_backupDue = backup == Backup::Make && !m_league.BackupPath();
    if (auto unread = readRecords(lock.file())) return unread;
    if (auto changed = checkRecords()) return changed;
    return identifyFile(lock.file());
}

std::optional<SaveResult> SaveTransaction::lockRefusal(const SaveLock& lock) const
{
    switch (lock.state()) {
    case SaveLock::State::Held:
        return std::nullopt;
    case SaveLock::State::CannotOpen:
        return failure(WriteStatus::CannotOpen,
                       "Cannot write player " + std::to_string(m_firstId) + " in " + quoted(m_playerFile) +
                           ": the file cannot be opened for writing. Nothing was written.",
                       m_firstId);
    case SaveLock::State::Busy:
        return failure(WriteStatus::Locked,
                       "Cannot save now: another program is saving " + quoted(m_playerFile) + "; nothing was written.",
                       m_firstId);
    case SaveLock::State::Failed:
        break;
    }
    return failure(WriteStatus::CannotOpen,
                   "Cannot write player " + std::to_string(m_firstId) + " in " + quoted(m_playerFile) +
                       ": the file cannot be locked for the save (" + errorText(lock.error()) +
                       "). Nothing was written.",
                   m_firstId);
}

// A journal under its name is a save that was cut short (or a file not ours):
// writing now would leave no way back to the file before it. (The lock is
// held, so whatever lies under the journal's name is no running save's.)
std::optional<SaveResult> SaveTransaction::journalInTheWay(SaveLock& lock) const
{
    std::error_code statEc;
    if (m_inTheWay == InTheWay::SetAside ||
        fs::symlink_status(SaveJournal::pathFor(m_playerFile), statEc).type() == fs::file_type::not_found)
        return std::nullopt;
    const RecoveryPlan plan = planRecovery(m_playerFile, lock.file());
    const std::string why = plan.verdict == RecoveryPlan::Verdict::Follow
                                ? "a save of " + quoted(m_playerFile) +
                                      " was interrupted and has not been put back; put it back first"
                                : plan.why + "; move it out of the way, or restore a backup, to save";
    return failure(WriteStatus::Interrupted, "Cannot save now: " + why + ". Nothing was written.",
                   m_changes.front().id);
}

// The records to write in file order, each once (the last given wins).
void SaveTransaction::planRecords()
{
    m_order.reserve(m_changes.size());
    for (std::size_t i = 0; i < m_changes.size(); ++i)
        if (m_changes[i].id >= kFirstPlayerId) m_order.push_back(i);
    std::stable_sort(m_order.begin(), m_order.end(),
                     [&](std::size_t a, std::size_t b) { return m_changes[a].id < m_changes[b].id; });
    std::vector<std::size_t> unique;
    unique.reserve(m_order.size());
    for (std::size_t k = 0; k < m_order.size(); ++k)
        if (k + 1 == m_order.size() || m_changes[m_order[k + 1]].id != m_changes[m_order[k]].id)
            unique.push_back(m_order[k]);
    m_order = std::move(unique);
    m_offsets.reserve(m_order.size());
    for (const std::size_t i : m_order) m_offsets.push_back(recordOffset(m_changes[i].id, m_recordSize));
}

// The file as it is now, under the lock, read whole once (all a league
// addresses, which is all of any league's file): the records are checked in
// it, the journal's record of the file is taken from it, and a backup due is
// written from it. Lent room of the file's size (addImage) is read into
// instead. A file beyond what a league can hold is read over the records'
// span alone, keeping memory bounded: its backup is copied as it goes, and
// the journal's record of it is read a chunk at a time.
std::optional<SaveResult> SaveTransaction::readRecords(SystemFile& file)
{
    const auto unread = [&] {
        return failure(WriteStatus::ShortRead,
                       about(idAt(0)) + "its stored record could not be read. Nothing was written.", idAt(0));
    };
    std::error_code ec;
    m_fileSize = file.size(ec);
    const bool lent = !m_room.empty() && m_fileSize && *m_fileSize == m_room.size();
    std::optional<ByteBuffer> whole;
    if (!lent && m_fileSize && *m_fileSize <= playerFileBound(m_recordSize)) {
        auto snapshot = readBounded(file, playerFileBound(m_recordSize), ec);
        // Never write a record back from bytes we failed to read.
        if (!snapshot) return unread();
        if (!snapshot->cut) whole = std::move(snapshot->bytes);
    }
    m_fromWhole = whole.has_value() || lent;
    if (lent)
        m_batch.emplace(m_offsets, m_recordSize, m_room);
    else if (whole)
        m_batch.emplace(m_offsets, m_recordSize, std::move(*whole));
    else
        m_batch.emplace(m_offsets, m_recordSize);
    whole.reset();
    SaveBatch& batch = *m_batch;
    std::optional<std::size_t> got; // the bytes of the batch's range that hold the file, counted from its start
    if (lent) {
        got = file.readAt(0, batch.range(), ec);
        if (got && m_backupDue && *got != batch.range().size()) got.reset(); // never back up part of the file
    } else {
        got = m_fromWhole ? std::optional<std::size_t>(batch.range().size()) : file.readAt(batch.lo(), batch.range(), ec);
    }
    if (!got) return unread();
    m_got = *got;
    return std::nullopt;
}

std::optional<SaveResult> SaveTransaction::checkRecords()
{
    const std::size_t known = m_league.KnownBytes().size();
    for (std::size_t k = 0; k < m_order.size(); ++k) {
        const std::uint16_t id = idAt(k);
        const std::size_t offset = m_offsets[k];
        if (offset - m_batch->lo() + m_recordSize > m_got || offset + m_recordSize > known)
            return failure(WriteStatus::BeyondEnd,
                           about(id) + "its record lies beyond the end of the file. Nothing was written.", id);
        // Another program may have changed the file while the league was open;
        // our in-memory player would then overwrite its work with stale values.
        if (!sameBytes(m_batch->recordAt(offset), knownRecord(offset)))
            return failure(WriteStatus::ChangedOnDisk,
                           about(id) +
                               "the file changed on disk since the league was opened. Nothing was written; "
                               "reopen the league.",
                           id);
    }
    return std::nullopt;
}

void SaveTransaction::patch(std::size_t k)
{
    const Change& change = m_changes[m_order[k]];
    const auto record = m_batch->recordAt(m_offsets[k]);
    if (change.player != kNoPlayer)
        encodeRecordInPlace(m_players[change.player], record, m_recordSize, m_league.Tables());
    else if (change.length != 0)
        std::copy_n(m_pieceBytes.data() + change.piece, change.length, record.begin() + change.start);
    else
        std::copy_n(change.stored, m_recordSize, record.begin());
}

// What the journal says of the file as this save found it, all of it read
// under the lock: the whole file the save read, or (a file beyond what a
// league can hold) the records' span and the rest a chunk at a time. The
// league's known bytes would not do: another program may have saved other
// players since the league was read, and a journal of a file it does not
// match is never followed.
std::optional<SaveResult> SaveTransaction::identifyFile(SystemFile& file)
{
    const std::span<const std::uint8_t> range = m_batch->range();
    const std::size_t extent = identityExtent(m_fileSize.value_or(m_league.KnownBytes().size()), m_recordSize);
    FileIdentifier identifier(m_recordSize);
    if (m_fromWhole) {
        // A file cut shorter than its size said while it was read: a journal
        // of it would never be followed, so nothing is written.
        if (m_got < extent) return unreadFile();
        identifier.add(range.first(extent));
        m_found = identifier.identity();
        return std::nullopt;
    }
    // Every record checked lies within the extent.
    const std::size_t lo = m_batch->spanLo();
    const std::size_t hi = lo + m_batch->spanSize();
    // No bigger than the larger of the two stretches: most saves' span covers most of the file.
    const std::size_t chunkSize = std::min(std::size_t{1} << 20, std::max(lo, extent > hi ? extent - hi : 0));
    ByteBuffer chunk(chunkSize);
    const auto readInto = [&](std::size_t from, std::size_t to) {
        for (std::error_code ec; from < to;) {
            const auto part = chunk.span().first(std::min(chunkSize, to - from));
            const auto got = file.readAt(from, part, ec);
            if (!got || *got != part.size()) return false;
            identifier.add(part);
            from += part.size();
        }
        return true;
    };
    if (!readInto(0, lo)) return unreadFile();
    identifier.add(range.subspan(lo - m_batch->lo(), hi - lo));
    if (!readInto(hi, std::max(hi, extent))) return unreadFile();
    m_found = identifier.identity();
    return std::nullopt;
}

SaveResult SaveTransaction::unreadFile() const
{
    return failure(WriteStatus::ShortRead,
                   aboutSave() + "the file could not be read whole under the lock. Nothing was written.", m_firstId);
}

// The new bytes into the batch; a record that keeps its bytes needs no write.
void SaveTransaction::patchRecords()
{
    for (std::size_t k = 0; k < m_order.size(); ++k) {
        patch(k);
        if (!sameBytes(m_batch->recordAt(m_offsets[k]), knownRecord(m_offsets[k]))) m_changed.push_back(k);
    }
    m_changedOffsets.reserve(m_changed.size());
    for (const std::size_t k : m_changed) m_changedOffsets.push_back(m_offsets[k]);
    if (!m_changed.empty()) m_firstChanged = idAt(m_changed.front());
}

// 2. The file as it was, beside it. The journal's folder flush, next, puts
// the backup's name on the disk too.
std::optional<SaveResult> SaveTransaction::backUp(SystemFile& file)
{
    std::error_code ec;
    std::optional<fs::path> backup;
    if (m_fromWhole) {
        // The buffer is the file as read once each changed record holds its
        // old bytes again (each was checked to equal them).
        for (const std::size_t offset : m_changedOffsets) {
            const auto was = knownRecord(offset);
            std::copy(was.begin(), was.end(), m_batch->recordAt(offset).begin());
        }
        backup = backupBeside(m_batch->range(), m_playerFile, ec, false);
        for (const std::size_t k : m_changed) patch(k);
    } else {
        backup = backupBeside(file, m_playerFile, ec, false);
    }
    if (!backup) {
        m_league.recordBackupFailure(errorText(ec)); // a caller may offer to save without one
        return failure(WriteStatus::BackupFailed,
                       aboutSave() + "no backup of the file could be made beside it (" + m_league.BackupError() +
                           "). Nothing was written.",
                       m_firstChanged);
    }
    m_league.recordBackup(*backup);
    m_madeBackup = true;
    return std::nullopt;
}

// 3. The way back, on the disk before the first record is written. A backup
// this save made is the file as it was; else the old records themselves.
std::optional<SaveResult> SaveTransaction::writeJournal()
{
    SaveJournal journal;
    journal.fileSize = m_fileSize.value_or(m_league.KnownBytes().size());
    journal.recordSize = static_cast<std::uint32_t>(m_recordSize);
    journal.found = std::move(m_found);
    if (m_madeBackup) {
        const std::u8string name = m_league.BackupPath()->filename().u8string();
        journal.backupName.assign(name.begin(), name.end());
    }
    // Only the bytes that change, old (unless the backup holds them) and
    // new: a re-spread changes one or two of a record's, and the journal is
    // on the disk before the first write.
    journal.pieces.reserve(m_changed.size());
    for (const std::size_t k : m_changed)
        journal.addChange(idAt(k), knownRecord(m_offsets[k]), m_batch->recordAt(m_offsets[k]));
    if (auto failed = setJournalAside()) return failed;
    std::string why;
    if (!journal.writeFor(m_playerFile, why)) {
        bringJournalBack();
        SaveResult result =
            failure(WriteStatus::WriteFailed, aboutSave() + why + ". Nothing was written.", m_firstChanged);
        result.journalSetAside = m_setAside; // still aside when it could not come back
        return result;
    }
    m_journalPath = SaveJournal::pathFor(m_playerFile);
    return std::nullopt;
}

// A journal in the way of a restore's (InTheWay::SetAside) goes aside just
// before this save's own journal takes its name, and comes back should the
// save end with nothing of it written.
std::optional<SaveResult> SaveTransaction::setJournalAside()
{
    std::error_code ec;
    const fs::path journal = SaveJournal::pathFor(m_playerFile);
    if (m_inTheWay != InTheWay::SetAside || fs::symlink_status(journal, ec).type() == fs::file_type::not_found)
        return std::nullopt;
    m_setAside = SaveJournal::setAsideFor(m_playerFile, ec);
    if (m_setAside) return std::nullopt;
    return failure(WriteStatus::WriteFailed,
                   aboutSave() + "the journal " + quoted(journal) + " in its way could not be set aside (" +
                       errorText(ec) + "). Nothing was written.",
                   m_firstChanged);
}

void SaveTransaction::bringJournalBack()
{
    std::error_code ec;
    if (m_setAside && renameNoReplace(*m_setAside, SaveJournal::pathFor(m_playerFile), ec)) m_setAside.reset();
}

// 4. The runs out of the batch, which holds every record's new bytes (an
// unchanged one its old bytes) and the bytes between them as read, then
// onto the disk.
bool SaveTransaction::write(SystemFile& file)
{
    m_batch->group(m_changedOffsets, [this](std::size_t offset) { return knownRecord(offset); });
    for (std::size_t r = 0; r < m_batch->runs().size(); ++r)
        if (!m_writer->writeHeldAt(file, m_playerFile, m_batch->runOffset(r), m_batch->run(r))) {
            m_runsDone = r;
            return false;
        }
    m_runsDone = m_batch->runs().size();
    return true;
}

// After a failed write: every run tried back to its old bytes, whatever it
// now reads back as, since the failed write leaves nothing about it to trust.
SaveResult SaveTransaction::putBack(SystemFile& file)
{
    SaveBatch& batch = *m_batch;
    // The failure names the first record of the write that failed.
    const std::size_t failedAt = batch.runOffset(m_runsDone);
    const auto failedRecord = std::lower_bound(m_changedOffsets.begin(), m_changedOffsets.end(), failedAt);
    const std::uint16_t failedId =
        failedRecord == m_changedOffsets.end()
            ? m_firstChanged
            : idAt(m_changed[static_cast<std::size_t>(failedRecord - m_changedOffsets.begin())]);
    for (const std::size_t offset : m_changedOffsets) {
        const auto was = knownRecord(offset);
        std::copy(was.begin(), was.end(), batch.recordAt(offset).begin());
    }
    // A write reported failed may still have put its bytes back; what the
    // file reads back as decides, once it is on the disk.
    for (std::size_t r = 0; r <= m_runsDone && r < batch.runs().size(); ++r)
        (void)m_writer->writeHeldAt(file, m_playerFile, batch.runOffset(r), batch.run(r));
    std::error_code ec;
    bool putBack = m_writer->flushHeld(file, ec);
    if (putBack) {
        // Read back by name: the records' whole span must hold what was read before.
        SystemFile check = SystemFile::open(m_playerFile, SystemFile::Access::Read, ec);
        ByteBuffer back(batch.spanSize());
        const auto read = check.isOpen() ? check.readAt(batch.spanLo(), back.span(), ec) : std::nullopt;
        putBack = read && *read == back.size() &&
                  sameBytes(back.span(), batch.range().subspan(batch.spanLo() - batch.lo(), back.size()));
    }
    if (putBack && SaveJournal::removeFor(m_playerFile, ec)) {
        bringJournalBack(); // the file is as the save found it
        SaveResult result = failure(
            WriteStatus::WriteFailed,
            about(failedId) + "the write failed; every record was put back as it was. Nothing was written.", failedId);
        result.journalSetAside = m_setAside; // still aside when it could not come back
        return result;
    }
    SaveResult result = failure(WriteStatus::WriteFailed,
                                about(failedId) + "the write failed, and the records could not all be put back as "
                                                  "they were; " +
                                    backupText() + ". Its journal " + quoted(m_journalPath) +
                                    " is kept to put the file back as it was before this save.",
                                failedId);
    result.journal = m_journalPath;
    result.journalSetAside = m_setAside;
    return result;
}

// 5. On the disk, and read by the file's name anew: the save must have
// reached the league's file, not one removed or replaced while it was held
// open.
std::optional<SaveResult> SaveTransaction::verify(SystemFile& file)
{
    std::error_code ec;
    if (!m_writer->flushHeld(file, ec))
        return unconfirmed(WriteStatus::WriteFailed,
                           quoted(m_playerFile) + " could not be flushed to the disk (" + errorText(ec) + ").");
    if (const std::uint16_t bad = firstNotReadBack(); bad != 0)
        return unconfirmed(WriteStatus::VerifyFailed,
                           "player " + std::to_string(bad) + " in " + quoted(m_playerFile) +
                               " does not read back as written.");
    return std::nullopt;
}

// The first record that does not read back as written, or 0. Walked in file
// order through one small buffer, read a chunk at a time.
std::uint16_t SaveTransaction::firstNotReadBack()
{
    std::error_code ec;
    SystemFile check = SystemFile::open(m_playerFile, SystemFile::Access::Read, ec);
    constexpr std::size_t kChunk = std::size_t{1} << 20;
    ByteBuffer chunk(std::max(kChunk - kChunk % m_recordSize, m_recordSize));
    std::size_t chunkStart = 0;
    std::size_t chunkHeld = 0;
    for (const std::size_t k : m_changed) {
        const Change& change = m_changes[m_order[k]];
        const std::size_t offset = m_offsets[k];
        if (offset < chunkStart || offset + m_recordSize > chunkStart + chunkHeld) {
            chunkStart = offset;
            const auto part = check.isOpen() ? check.readAt(offset, chunk.span(), ec) : std::nullopt;
            chunkHeld = part.value_or(0);
        }
        const bool held = offset + m_recordSize <= chunkStart + chunkHeld;
        const auto onDisk = held ? chunk.span().subspan(offset - chunkStart, m_recordSize) : std::span<std::uint8_t>{};
        bool good = held && sameBytes(onDisk, m_batch->recordAt(offset));
        if (good && change.player != kNoPlayer) {
            // The ratings and the id are what a save changes; the
            // substitution must give them back exactly.
            const TPlayer& meant = m_players[change.player];
            const TPlayer readBack = decodeRecord(onDisk, m_recordSize, m_league.Tables());
            good = readBack.Id == meant.Id && readBack.Actual == meant.Actual && readBack.Potential == meant.Potential;
        }
        if (!good) return change.id;
    }
    return 0;
}

// 6. The commit point: the journal removed. What this league wrote is what
// the records must hold at the next save.
SaveResult SaveTransaction::finish()
{
    SaveResult done;
    done.playerId = m_changes.back().id;
    done.written = m_changes.size();
    if (m_changed.empty()) return done;
    std::error_code ec;
    if (!SaveJournal::removeFor(m_playerFile, ec))
        return unconfirmed(WriteStatus::WriteFailed,
                           "its journal could not be removed (" + errorText(ec) +
                               "), though every record was written and read back.");
    for (const std::size_t k : m_changed) m_league.recordWritten(idAt(k), m_batch->recordAt(m_offsets[k]));
    done.journalSetAside = m_setAside;
    return done;
}

// ---- What the failures say -----------------------------------------------------

SaveResult SaveTransaction::failure(WriteStatus status, const std::string& why, std::uint16_t id) const
{
    SaveResult result;
    result.status = status;
    result.message = why;
    result.playerId = id;
    return result;
}

// The file may hold part of the save: its journal is kept to put it back.
SaveResult SaveTransaction::unconfirmed(WriteStatus status, const std::string& what) const
{
    SaveResult result = failure(status,
                                "The save could not be confirmed on the disk: " + what +
                                    " The file may hold part of the save; " + backupText() + ". Its journal " +
                                    quoted(m_journalPath) +
                                    " is kept to put the file back as it was before this save.",
                                m_firstChanged);
    result.journal = m_journalPath;
    result.journalSetAside = m_setAside;
    return result;
}

std::string SaveTransaction::about(std::uint16_t id) const
{
    return "Cannot write player " + std::to_string(id) + " in " + quoted(m_playerFile) + ": ";
}

// What stops the whole save (its backup, its journal) is about every record, not the first.
std::string SaveTransaction::aboutSave() const
{
    return m_changes.size() == 1
               ? about(m_changes.front().id)
               : "Cannot save " + std::to_string(m_changes.size()) + " players in " + quoted(m_playerFile) + ": ";
}

std::string SaveTransaction::backupText() const
{
    const auto& backup = m_league.BackupPath();
    return backup ? "the backup " + quoted(*backup) + " holds the file as it was before its first save"
                  : std::string("no backup was made");
}

// ---- Putting back a save that was cut short -----------------------------------

RecoverOutcome SaveTransaction::recover(const fs::path& playerFile)
{
    RecoverOutcome outcome;
    std::error_code ec;
    if (fs::symlink_status(SaveJournal::pathFor(playerFile), ec).type() == fs::file_type::not_found) return outcome;
    const std::string cannot = "Cannot put " + quoted(playerFile) + " back: ";
    const auto fail = [&](RecoverOutcome::Status status, std::string why) {
        outcome.status = status;
        outcome.message = std::move(why);
        return outcome;
    };

    SaveLock lock(playerFile);
    switch (lock.state()) {
    case SaveLock::State::Held:
        break;
    case SaveLock::State::CannotOpen:
        return fail(RecoverOutcome::Status::Failed,
                    cannot + "it cannot be opened for writing (" + errorText(lock.error()) + ").");
    case SaveLock::State::Busy:
        return fail(RecoverOutcome::Status::Busy,
                    "Cannot put " + quoted(playerFile) +
                        " back now: another recover or save holds its lock; its journal was left alone. Try again "
                        "once that has finished.");
    case SaveLock::State::Failed:
        return fail(RecoverOutcome::Status::Failed, cannot + "it cannot be locked (" + errorText(lock.error()) + ").");
    }
    const RecoveryPlan plan = planRecovery(playerFile, lock.file());
    switch (plan.verdict) {
    case RecoveryPlan::Verdict::Follow:
        break;
    case RecoveryPlan::Verdict::Refuse:
        return fail(RecoverOutcome::Status::Refused,
                    cannot + plan.why +
                        ". It was left as it is and nothing was written. If the file may be half-written, restore "
                        "a backup of it (the restore sets the journal aside); else move the journal out of the way.");
    case RecoveryPlan::Verdict::Unreadable:
        return fail(RecoverOutcome::Status::Failed, cannot + plan.why + ". The journal is kept.");
    }
    outcome.from = plan.backup ? pathUtf8(*plan.backup) : std::string("journal");
    outcome.written = plan.writes.size();
    if (const std::string failed = putBackAsPlanned(lock.file(), plan); !failed.empty())
        return fail(RecoverOutcome::Status::Failed, cannot + failed);
    if (!SaveJournal::removeFor(playerFile, ec))
        return fail(RecoverOutcome::Status::Failed, "The file " + quoted(playerFile) +
                                                        " was put back, but its journal could not be removed (" +
                                                        errorText(ec) + ").");
    outcome.status = RecoverOutcome::Status::Recovered;
    return outcome;
}

SaveResult savePlayers(Tleague& league, std::vector<TPlayer> players, const SaveOptions& options)
{
    SaveTransaction save(league);
    for (TPlayer& player : players) save.addPlayer(std::move(player));
    return save.commit(options);
}

} // namespace trivane
