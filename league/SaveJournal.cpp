#include "league/SaveJournal.h"

#include "league/Digest64.h"
#include "league/FileIO.h"
#include "league/PlayerCodec.h"
#include "league/QuotedPath.h"
#include "league/RecoveryPlan.h"
#include "league/SystemFile.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace trivane {

namespace fs = std::filesystem;

namespace {

constexpr std::array<std::uint8_t, 8> kMagic{'T', 'R', 'V', 'J', 'R', 'N', 'L', 0};
constexpr std::uint32_t kEarlierVersion = 1;
constexpr std::uint32_t kVersion = 2;
constexpr std::uint32_t kFromBackup = 1;
constexpr std::uint32_t kFromPieces = 3;
constexpr std::size_t kHeaderSize = 8 + 4 + 4 + 8 + 4 + 4;
// Where the player file's name is, in every version: its length, then it.
constexpr std::size_t kNameAt = kHeaderSize;
constexpr std::size_t kChecksumSize = 8;
// Ids 100..65,535 and the longest record any version has, names of at most 64 KiB.
constexpr std::size_t kMostRecords = kMostPlayers;
constexpr std::size_t kLongestRecord = recordSizeForVersion(2);
constexpr std::size_t kJournalBound = kHeaderSize + 2 * (2 + 65535) + kLongestRecord + 8 + 8 +
                                      kMostRecords * (4 + 2 * kLongestRecord) + kChecksumSize;

// Appends the low `bytes` bytes of `value`, lowest first, whatever the machine's own byte order:
// 300 in two bytes goes out as 44, 1. Reader::get is the inverse.
void put(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Only the file's name, without its folder, so a player file moved together with its journal still
// matches it.
std::string utf8Name(const fs::path& path)
{
    const std::u8string name = path.filename().u8string();
    return std::string(name.begin(), name.end());
}

// A bare file name has an empty parent path; "." gives the folder flush a real folder to work on.
fs::path folderOf(const fs::path& file)
{
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// Walks the bytes front to back. Neither get nor take checks the end, so the caller asks has first
// or, as decode does for the header, has already checked the total size.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}
    bool has(std::size_t n) const noexcept { return m_bytes.size() - m_at >= n; }
    std::uint64_t get(int bytes)
    {
        std::uint64_t value = 0;
        for (int i = 0; i < bytes; ++i) value |= std::uint64_t{m_bytes[m_at++]} << (8 * i);
        return value;
    }
    std::span<const std::uint8_t> take(std::size_t n)
    {
        const auto part = m_bytes.subspan(m_at, n);
        m_at += n;
        return part;
    }
    std::size_t at() const noexcept { return m_at; }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_at = 0;
};

// Whether `temp` is a temporary journal of ours for the player file named
// `name`, which a save killed before the journal took its name left: a
// regular file, empty (killed before it wrote) or beginning as a journal of
// that file does (a write cut short keeps its first page at least).
bool isOwnTemp(const fs::path& temp, std::string_view name)
{
    std::error_code ec;
    if (fs::symlink_status(temp, ec).type() != fs::file_type::regular) return false;
    const auto snapshot = readBounded(temp, kNameAt + 2 + name.size(), ec);
    if (!snapshot) return false;
    const auto bytes = snapshot->bytes.span();
    if (bytes.empty()) return true;
    if (bytes.size() != kNameAt + 2 + name.size() || !std::equal(kMagic.begin(), kMagic.end(), bytes.begin()))
        return false;
    Reader in(bytes);
    in.take(kMagic.size());
    const auto version = in.get(4);
    if (version != kEarlierVersion && version != kVersion) return false;
    in.take(kNameAt - in.at());
    if (in.get(2) != name.size()) return false;
    const auto text = in.take(name.size());
    return std::equal(text.begin(), text.end(), name.begin(), name.end(),
                      [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); });
}

} // namespace

std::optional<ChangedPart> changedPart(std::span<const std::uint8_t> was, std::span<const std::uint8_t> now)
{
    const std::size_t size = std::min(was.size(), now.size());
    // Equal input must leave here: the two loops below have no bound of their own and stop only
    // because a differing byte exists. For 10 20 30 40 against 10 21 30 41 they give start 1 and
    // end 4, so the equal 30 in between is part of the piece.
    if (std::memcmp(was.data(), now.data(), size) == 0) return std::nullopt;
    ChangedPart part{0, size};
    while (was[part.start] == now[part.start]) ++part.start;
    while (was[part.end - 1] == now[part.end - 1]) --part.end;
    return part;
}

void SaveJournal::addChange(std::uint16_t id, std::span<const std::uint8_t> was, std::span<const std::uint8_t> now)
{
    const auto part = changedPart(was, now);
    if (!part) return;
    // A record is at most kLongestRecord bytes, so both fit a byte.
    pieces.push_back({id, static_cast<std::uint8_t>(part->start), static_cast<std::uint8_t>(part->end - part->start)});
    const auto from = static_cast<std::ptrdiff_t>(part->start);
    const auto to = static_cast<std::ptrdiff_t>(part->end);
    if (!fromBackup()) oldBytes.insert(oldBytes.end(), was.begin() + from, was.begin() + to);
    newBytes.insert(newBytes.end(), now.begin() + from, now.begin() + to);
}

std::vector<std::uint8_t> SaveJournal::encode() const
{
    return encodeAs(playerFileName);
}

std::vector<std::uint8_t> SaveJournal::encodeAs(std::string_view fileName) const
{
    std::vector<std::uint8_t> out(kMagic.begin(), kMagic.end());
    out.reserve(kHeaderSize + 4 + fileName.size() + backupName.size() + found.header.size() + 16 +
                pieces.size() * 4 + oldBytes.size() + newBytes.size() + kChecksumSize);
    put(out, kVersion, 4);
    put(out, fromBackup() ? kFromBackup : kFromPieces, 4);
    put(out, fileSize, 8);
    put(out, recordSize, 4);
    put(out, pieces.size(), 4);
    put(out, fileName.size(), 2);
    out.insert(out.end(), fileName.begin(), fileName.end());
    put(out, backupName.size(), 2);
    out.insert(out.end(), backupName.begin(), backupName.end());
    // Exactly a record's bytes, whatever the caller left in it.
    std::vector<std::uint8_t> header = found.header;
    header.resize(recordSize);
    out.insert(out.end(), header.begin(), header.end());
    put(out, found.ids, 8);
    put(out, found.digest, 8);
    std::size_t at = 0;
    for (const Piece& piece : pieces) {
        put(out, piece.id, 2);
        put(out, piece.start, 1);
        put(out, piece.length, 1);
        const auto from = static_cast<std::ptrdiff_t>(at);
        const auto to = static_cast<std::ptrdiff_t>(at + piece.length);
        if (!fromBackup()) out.insert(out.end(), oldBytes.begin() + from, oldBytes.begin() + to);
        out.insert(out.end(), newBytes.begin() + from, newBytes.begin() + to);
        at += piece.length;
    }
    put(out, Digest64::of(out), 8);
    return out;
}

std::optional<SaveJournal> SaveJournal::decode(std::span<const std::uint8_t> bytes, std::string& why)
{
    const auto refuse = [&](const char* reason) -> std::optional<SaveJournal> {
        why = reason;
        return std::nullopt;
    };
    if (bytes.size() < kHeaderSize + 4 + kChecksumSize || std::memcmp(bytes.data(), kMagic.data(), kMagic.size()) != 0)
        return refuse("is not a save journal of this program");
    Reader in(bytes.first(bytes.size() - kChecksumSize));
    in.take(kMagic.size());
    const auto version = in.get(4);
    // Its checksum is of another kind: say what it is, damaged or not.
    if (version == kEarlierVersion)
        return refuse("was written by an earlier version of this program and does not say which save it is of, so "
                      "it is not followed");
    if (version != kVersion) return refuse("is a save journal of another version");
    const auto body = bytes.first(bytes.size() - kChecksumSize);
    Reader tail(bytes.last(kChecksumSize));
    if (tail.get(8) != Digest64::of(body)) return refuse("is damaged (its checksum does not match)");
    const auto kind = in.get(4);
    if (kind != kFromBackup && kind != kFromPieces) return refuse("is damaged (an unknown kind)");
    SaveJournal journal;
    journal.fileSize = in.get(8);
    const auto recordSize = in.get(4);
    const auto count = in.get(4);
    if (recordSize == 0 || recordSize > kLongestRecord || count > kMostRecords)
        return refuse("is damaged (impossible sizes)");
    journal.recordSize = static_cast<std::uint32_t>(recordSize);
    for (std::string* name : {&journal.playerFileName, &journal.backupName}) {
        if (!in.has(2)) return refuse("is damaged (cut short)");
        const auto length = static_cast<std::size_t>(in.get(2));
        if (!in.has(length)) return refuse("is damaged (cut short)");
        const auto text = in.take(length);
        name->assign(text.begin(), text.end());
    }
    if ((kind == kFromBackup) != !journal.backupName.empty())
        return refuse("is damaged (its kind and contents disagree)");
    if (!in.has(recordSize + 16)) return refuse("is damaged (cut short)");
    const auto header = in.take(recordSize);
    journal.found.header.assign(header.begin(), header.end());
    journal.found.ids = in.get(8);
    journal.found.digest = in.get(8);
    const bool withOld = kind == kFromPieces;
    journal.pieces.reserve(count);
    for (std::uint64_t i = 0; i < count; ++i) {
        if (!in.has(4)) return refuse("is damaged (its records do not add up)");
        Piece piece;
        piece.id = static_cast<std::uint16_t>(in.get(2));
        if (piece.id < kFirstPlayerId) return refuse("is damaged (a player id below 100)");
        if (!journal.pieces.empty() && piece.id <= journal.pieces.back().id)
            return refuse("is damaged (its records are not in order, each once)");
        piece.start = static_cast<std::uint8_t>(in.get(1));
        piece.length = static_cast<std::uint8_t>(in.get(1));
        if (piece.length == 0 || std::size_t{piece.start} + piece.length > recordSize)
            return refuse("is damaged (a record's part lies outside it)");
        if (!in.has((withOld ? 2U : 1U) * piece.length)) return refuse("is damaged (its records do not add up)");
        if (withOld) {
            const auto old = in.take(piece.length);
            journal.oldBytes.insert(journal.oldBytes.end(), old.begin(), old.end());
        }
        const auto now = in.take(piece.length);
        journal.newBytes.insert(journal.newBytes.end(), now.begin(), now.end());
        journal.pieces.push_back(piece);
    }
    if (in.has(1)) return refuse("is damaged (its records do not add up)");
    return journal;
}

// The suffix is added to the full name, extension included, so "a.dat" and "a.bin" in one folder
// get separate journals. Staying in the player file's folder also keeps the rename in writeFor
// within one folder.
fs::path SaveJournal::pathFor(const fs::path& playerFile)
{
    fs::path name = playerFile.filename();
    name += ".journal";
    return folderOf(playerFile) / name;
}

fs::path SaveJournal::tempPathFor(const fs::path& playerFile)
{
    fs::path name = playerFile.filename();
    name += ".journal.tmp";
    return folderOf(playerFile) / name;
}

bool SaveJournal::writeFor(const fs::path& playerFile, std::string& why) const
{
    const fs::path temp = tempPathFor(playerFile);
    const fs::path target = pathFor(playerFile);
    const std::string fileName = utf8Name(playerFile);
    std::error_code ec;
    const auto failed = [&] {
        why = "its journal could not be written beside it (" + errorText(ec) + ")";
        return false;
    };
    // The save lock we hold says no save is writing a temporary journal now:
    // one there was left by a save killed before its journal took its name.
    if (fs::symlink_status(temp, ec).type() != fs::file_type::not_found) {
        if (!isOwnTemp(temp, fileName)) {
            why = quoted(temp) + " is in the way of its journal: it is not a save journal of this program for this "
                                 "file; move it out of the way to save";
            return false;
        }
        if (!fs::remove(temp, ec) && ec) {
            why = "the journal " + quoted(temp) + " that an earlier save left could not be removed (" +
                  errorText(ec) + ")";
            return false;
        }
    }

    const std::vector<std::uint8_t> encoded = encodeAs(fileName);
    {
        // No wider than the file whose records it holds.
        SystemFile file = SystemFile::createNewLike(temp, playerFile, ec);
        if (!file.isOpen()) return failed();
        if (!file.writeAt(0, encoded, ec) || !file.flush(ec)) {
            file = SystemFile();
            std::error_code removeEc;
            fs::remove(temp, removeEc);
            return failed();
        }
    }
    if (!renameNoReplace(temp, target, ec)) {
        std::error_code removeEc;
        fs::remove(temp, removeEc);
        return failed();
    }
    // Without this the name might not survive a crash, and the records
    // written next would have no way back: no save then, and no journal.
    if (syncFolder(folderOf(playerFile), ec)) return true;
    std::error_code removeEc;
    fs::remove(target, removeEc);
    return failed();
}

std::optional<SaveJournal> SaveJournal::readFor(const fs::path& playerFile, std::string& why, bool* unread)
{
    const fs::path path = pathFor(playerFile);
    std::error_code ec;
    if (fs::symlink_status(path, ec).type() != fs::file_type::regular) {
        why = quoted(path) + " is not a regular file";
        return std::nullopt;
    }
    const auto snapshot = readBounded(path, kJournalBound, ec);
    if (!snapshot) {
        why = unreadableText("save journal", path, ec);
        if (unread != nullptr) *unread = true;
        return std::nullopt;
    }
    if (snapshot->cut) {
        why = quoted(path) + " is not a save journal of this program (it is too large)";
        return std::nullopt;
    }
    std::string reason;
    auto journal = decode(snapshot->bytes.span(), reason);
    if (!journal) {
        why = quoted(path) + " " + reason;
        return std::nullopt;
    }
    const auto size = fs::file_size(playerFile, ec);
    if (journal->playerFileName != utf8Name(playerFile) || ec || size != journal->fileSize) {
        why = quoted(path) + " is the journal of another file (its name or size differs from " + quoted(playerFile) +
              ")";
        return std::nullopt;
    }
    for (const Piece& piece : journal->pieces) {
        if (std::uint64_t{recordOffset(piece.id, journal->recordSize)} + journal->recordSize > journal->fileSize) {
            why = quoted(path) + " is damaged (a record beyond the end of the file)";
            return std::nullopt;
        }
    }
    return journal;
}

bool SaveJournal::removeFor(const fs::path& playerFile, std::error_code& ec)
{
    // remove gives false without an error when there was no such file, and that counts as removed;
    // only a real error fails.
    if (!fs::remove(pathFor(playerFile), ec) && ec) return false;
    // The name is gone. Should the folder's flush fail, a crash might bring
    // it back, and recover would then put back a save that was whole: safe,
    // so the removal counts as done.
    std::error_code syncEc;
    (void)syncFolder(folderOf(playerFile), syncEc);
    return true;
}

std::optional<fs::path> SaveJournal::setAsideFor(const fs::path& playerFile, std::error_code& ec)
{
    const fs::path journal = pathFor(playerFile);
    for (int n = 1; n <= 100; ++n) {
        fs::path aside = journal;
        aside += n == 1 ? std::string(".set-aside") : ".set-aside-" + std::to_string(n);
        if (renameNoReplace(journal, aside, ec)) {
            std::error_code syncEc;
            (void)syncFolder(folderOf(playerFile), syncEc);
            return aside;
        }
        if (ec != std::errc::file_exists) return std::nullopt;
    }
    return std::nullopt;
}

JournalFinding inspectJournal(const fs::path& playerFile)
{
    std::error_code ec;
    const fs::path path = SaveJournal::pathFor(playerFile);
    if (fs::symlink_status(path, ec).type() == fs::file_type::not_found) return {};
    SystemFile file = SystemFile::open(playerFile, SystemFile::Access::Read, ec);
    if (!file.isOpen()) return {JournalState::Unreadable, unreadableText("player file", playerFile, ec)};
    // Taken only to tell: let go at once, so no save is kept out.
    if (file.tryLockExclusive(ec) == SystemFile::LockResult::Busy) return {JournalState::Busy, {}};
    file.unlock();
    const RecoveryPlan plan = planRecovery(playerFile, file);
    switch (plan.verdict) {
    case RecoveryPlan::Verdict::Follow:
        return {JournalState::Interrupted, {}};
    case RecoveryPlan::Verdict::Refuse:
        return {JournalState::Foreign, plan.why};
    case RecoveryPlan::Verdict::Unreadable:
        break;
    }
    return {JournalState::Unreadable, plan.why};
}

} // namespace trivane
