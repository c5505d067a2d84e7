/*
 * Works out how to undo an interrupted save from its journal, without writing to the player file
 * itself. The journal is read first, then the start of the player file into memory, and the old
 * bytes come from the journal or from the backup it names. They are laid over the copy in memory,
 * and each piece that differs becomes a write in the plan. The plan is to be followed when the
 * copy then has the ids and digest that the save found; otherwise it carries a verdict and a
 * reason.
 */
#include "league/RecoveryPlan.h"

#include "league/BackupFit.h"
#include "league/Digest64.h"
#include "league/FileIO.h"
#include "league/PlayerRecords.h"
#include "league/QuotedPath.h"
#include "league/SaveJournal.h"

#include <algorithm>

namespace trivane {

namespace fs = std::filesystem;

namespace {

// Takes the name's bytes as UTF-8 whatever the system's own narrow encoding is, since `string()`
// could spell the same name differently.
std::string utf8Name(const fs::path& path)
{
    const std::u8string name = path.filename().u8string();
    return std::string(name.begin(), name.end());
}

// The first `extent` bytes of a file, all of them: nothing (with the reason) otherwise.
std::optional<FileSnapshot> readExtent(SystemFile& file, std::size_t extent, std::error_code& ec)
{
    auto snapshot = readBounded(file, extent, ec);
    // A file shorter than asked becomes an error here, so that callers can index the whole extent
    // and have a reason to report.
    if (snapshot && snapshot->bytes.size() != extent) {
        ec = FileError::ShortRead;
        return std::nullopt;
    }
    return snapshot;
}

// Good for one run: `m_plan` gathers state and is moved out at the end. Holds references to the
// path and the open file, so both must outlive it.
class Judge {
public:
    Judge(const fs::path& playerFile, SystemFile& file) : m_playerFile(playerFile), m_file(file) {}

    RecoveryPlan run()
    {
        bool unread = false;
        std::string why;
        const auto journal = SaveJournal::readFor(m_playerFile, why, &unread);
        if (!journal) return unread ? unreadable(why) : refuse(why);
        // Points at a local of this function; readBackup uses it, and `m_extent` too, so both are
        // set before that call.
        m_journal = &*journal;
        m_named = quoted(SaveJournal::pathFor(m_playerFile));
        const std::size_t recordSize = journal->recordSize;
        m_extent = identityExtent(journal->fileSize, recordSize);

        std::error_code ec;
        auto now = readExtent(m_file, m_extent, ec);
        if (!now) return unreadable(unreadableText("player file", m_playerFile, ec));
        const std::span<std::uint8_t> file = now->bytes.span();
        const auto& header = journal->found.header;
        // The size test comes first: the comparison reads as many bytes of the file as the header
        // has.
        if (file.size() < header.size() || !std::equal(header.begin(), header.end(), file.begin()))
            return refuse(m_named + " is the journal of a save of another league's player file (its header "
                                    "record differs from the one that save found)");
        std::optional<FileSnapshot> backup;
        if (journal->fromBackup()) {
            backup = readBackup(file);
            // readBackup has already put its verdict and reason in `m_plan`.
            if (!backup) return m_plan;
        }

        // The file's parts back to their old bytes, in place, noting where
        // they differ and any byte that is neither old nor new.
        std::optional<std::uint16_t> neither;
        // Where the piece starts in `oldBytes` and `newBytes`, which hold the pieces end to end:
        // after pieces of 4 and 6 bytes it is 10. A backup is indexed by file offset instead.
        std::size_t from = 0;
        for (const SaveJournal::Piece& piece : journal->pieces) {
            // For id 102, 51-byte records and start 41: (102 - 99) * 51 + 41 = 194.
            const std::size_t at = recordOffset(piece.id, recordSize) + piece.start;
            const auto current = file.subspan(at, piece.length);
            const auto written = std::span<const std::uint8_t>(journal->newBytes).subspan(from, piece.length);
            const auto old = backup ? backup->bytes.span().subspan(at, piece.length)
                                    : std::span<const std::uint8_t>(journal->oldBytes).subspan(from, piece.length);
            from += piece.length;
            // Judged byte by byte, so a piece written only partway, part new and part old, still
            // passes. The first misfit is kept, and the loop goes on because the id check below
            // needs the whole copy restored.
            for (std::size_t i = 0; i < piece.length && !neither; ++i)
                if (current[i] != old[i] && current[i] != written[i]) neither = piece.id;
            if (std::equal(old.begin(), old.end(), current.begin())) continue;
            // File offset, offset in the plan's bytes, length. Pushed before the insert, while the
            // size is still this piece's start: differing pieces of 4 and 6 bytes get 0 and 4.
            m_plan.writes.push_back({at, m_plan.bytes.size(), piece.length});
            m_plan.bytes.insert(m_plan.bytes.end(), old.begin(), old.end());
            std::copy(old.begin(), old.end(), current.begin());
        }
        // Taken from the restored copy, so it tells what the file would be after the plan's
        // writes. Ids are compared first, so another league's file is named as such rather than as
        // a changed one.
        const FileIdentity before = FileIdentifier::of(file, recordSize);
        if (before.ids != journal->found.ids)
            return refuse(m_named + " is the journal of a save of another league's player file (its players' ids "
                                    "differ)");
        if (neither)
            return refuse(m_named + " does not fit the file as it is now: player " + std::to_string(*neither) +
                          "'s record holds neither what that save found nor what it wrote (it is another save's "
                          "journal, or the file was changed since)");
        // The pieces are back to their old bytes by now, so this catches changes outside them.
        if (before.digest != journal->found.digest)
            return refuse(m_named + " does not fit the file as it is now: bytes that save did not change are not "
                                    "as it found them (it is another save's journal, or the file was changed since)");
        m_plan.verdict = RecoveryPlan::Verdict::Follow;
        return std::move(m_plan);
    }

private:
    RecoveryPlan refuse(std::string why) { return judged(RecoveryPlan::Verdict::Refuse, std::move(why)); }
    RecoveryPlan unreadable(std::string why) { return judged(RecoveryPlan::Verdict::Unreadable, std::move(why)); }
    // Starts from an empty plan, dropping writes already gathered, so a plan that is not to be
    // followed carries none. Also kept in `m_plan` for readBackup, which can't return a plan
    // itself.
    RecoveryPlan judged(RecoveryPlan::Verdict verdict, std::string why)
    {
        RecoveryPlan plan;
        plan.verdict = verdict;
        plan.why = std::move(why);
        m_plan = plan;
        return plan;
    }

    // The backup the journal names, held to what a restore requires and to
    // being the file as the save found it; nothing (the plan says why) else.
    std::optional<FileSnapshot> readBackup(std::span<const std::uint8_t> file)
    {
        const std::string& name = m_journal->backupName;
        // A backup name holds no folder: "<file>.<YYYYMMDD-HHMMSS>[-N].bak".
        if (!isBackupName(name, utf8Name(m_playerFile))) {
            refuse(m_named + " names \"" + name + "\" as its backup, which is not one of this file's backups (not "
                                                  "named as they are, or outside its folder)");
            return std::nullopt;
        }
        // A bare file name has an empty parent, which stands for the current folder.
        const fs::path folder = m_playerFile.has_parent_path() ? m_playerFile.parent_path() : fs::path(".");
        const fs::path path = folder / fs::path(std::u8string(name.begin(), name.end()));
        const std::string itsBackup = m_named + " names the backup " + quoted(path);
        std::error_code ec;
        // Looks at the link itself, so a link whose target is gone does not count as missing here.
        if (fs::symlink_status(path, ec).type() == fs::file_type::not_found) {
            refuse(itsBackup + ", which is not there");
            return std::nullopt;
        }
        if (const std::string misfit = backupFileMisfit(path, m_playerFile); !misfit.empty()) {
            refuse(itsBackup + ", but " + misfit);
            return std::nullopt;
        }
        SystemFile copy = SystemFile::open(path, SystemFile::Access::Read, ec);
        const auto size = copy.isOpen() ? copy.size(ec) : std::nullopt;
        if (!size) {
            unreadable(unreadableText("backup", path, ec));
            return std::nullopt;
        }
        if (const std::string misfit = backupSizeMisfit(m_journal->fileSize, *size, m_journal->recordSize);
            !misfit.empty()) {
            refuse(itsBackup + ", but " + misfit);
            return std::nullopt;
        }
        // The same extent as the player file's, so one offset serves for both in run.
        auto bytes = readExtent(copy, m_extent, ec);
        if (!bytes) {
            unreadable(unreadableText("backup", path, ec));
            return std::nullopt;
        }
        if (const std::string misfit = backupMisfit(file, bytes->bytes.span(), m_journal->recordSize);
            !misfit.empty()) {
            refuse(itsBackup + ", but " + misfit);
            return std::nullopt;
        }
        // Ties the backup to this very save: a backup of the same league from another time would
        // have other bytes.
        if (Digest64::of(bytes->bytes.span()) != m_journal->found.digest) {
            refuse(itsBackup + ", which is not the file as that save found it");
            return std::nullopt;
        }
        m_plan.backup = path;
        return bytes;
    }

    const fs::path& m_playerFile;
    SystemFile& m_file;
    const SaveJournal* m_journal = nullptr;
    std::string m_named;
    std::size_t m_extent = 0;
    RecoveryPlan m_plan;
};

} // namespace

RecoveryPlan planRecovery(const fs::path& playerFile, SystemFile& file)
{
    return Judge(playerFile, file).run();
}

} // namespace trivane
