#include "league/SaveJournal.h"

#include "league/FileIO.h"
#include "league/PlayerCodec.h"
#include "league/SystemFile.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace trivane {

namespace fs = std::filesystem;

namespace {

constexpr std::array<std::uint8_t, 8> kMagic{'T', 'R', 'V', 'J', 'R', 'N', 'L', 0};
constexpr std::uint32_t kVersion = 1;
constexpr std::uint32_t kFromBackup = 1;
constexpr std::uint32_t kFromRecords = 2;
constexpr std::uint32_t kFromPieces = 3;
constexpr std::size_t kHeaderSize = 8 + 4 + 4 + 8 + 4 + 4;
constexpr std::size_t kChecksumSize = 8;
// Ids 100..65,535 and the longest record any version has, names of at most 64 KiB.
constexpr std::size_t kMostRecords = 65436;
constexpr std::size_t kLongestRecord = recordSizeForVersion(2);
constexpr std::size_t kJournalBound =
    kHeaderSize + 2 * (2 + 65535) + kMostRecords * (4 + kLongestRecord) + kChecksumSize;

std::uint64_t fnv1a(std::span<const std::uint8_t> bytes)
{
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const std::uint8_t byte : bytes) {
        hash ^= byte;
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

void put(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::string utf8Name(const fs::path& path)
{
    const std::u8string name = path.filename().u8string();
    return std::string(name.begin(), name.end());
}

fs::path folderOf(const fs::path& file)
{
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

std::string quoted(const fs::path& path)
{
    return "\"" + path.string() + "\"";
}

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

} // namespace

std::optional<ChangedPart> changedPart(std::span<const std::uint8_t> was, std::span<const std::uint8_t> now)
{
    const std::size_t size = std::min(was.size(), now.size());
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
    bytes.insert(bytes.end(), was.begin() + static_cast<std::ptrdiff_t>(part->start),
                 was.begin() + static_cast<std::ptrdiff_t>(part->end));
}

std::vector<std::uint8_t> SaveJournal::encode() const
{
    return encodeAs(playerFileName);
}

std::vector<std::uint8_t> SaveJournal::encodeAs(std::string_view fileName) const
{
    std::vector<std::uint8_t> out(kMagic.begin(), kMagic.end());
    out.reserve(kHeaderSize + fileName.size() + backupName.size() + 4 + bytes.size() + pieces.size() * 4 +
                kChecksumSize);
    put(out, kVersion, 4);
    put(out, fromBackup() ? kFromBackup : kFromPieces, 4);
    put(out, fileSize, 8);
    put(out, recordSize, 4);
    put(out, fromBackup() ? 0 : pieces.size(), 4);
    put(out, fileName.size(), 2);
    out.insert(out.end(), fileName.begin(), fileName.end());
    put(out, backupName.size(), 2);
    out.insert(out.end(), backupName.begin(), backupName.end());
    if (!fromBackup()) {
        std::size_t at = 0;
        for (const Piece& piece : pieces) {
            put(out, piece.id, 2);
            put(out, piece.start, 1);
            put(out, piece.length, 1);
            out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                       bytes.begin() + static_cast<std::ptrdiff_t>(at + piece.length));
            at += piece.length;
        }
    }
    put(out, fnv1a(out), 8);
    return out;
}

std::optional<SaveJournal> SaveJournal::decode(std::span<const std::uint8_t> bytes, std::string& why)
{
    const auto refuse = [&](const char* reason) -> std::optional<SaveJournal> {
        why = reason;
        return std::nullopt;
    };
    if (bytes.size() < kHeaderSize + 4 + kChecksumSize || std::memcmp(bytes.data(), kMagic.data(), kMagic.size()) != 0)
        return refuse("it is not a save journal of this program");
    const auto body = bytes.first(bytes.size() - kChecksumSize);
    Reader tail(bytes.last(kChecksumSize));
    if (tail.get(8) != fnv1a(body)) return refuse("it is damaged (its checksum does not match)");
    Reader in(body);
    in.take(kMagic.size());
    if (in.get(4) != kVersion) return refuse("it is a save journal of another version");
    const auto kind = in.get(4);
    if (kind != kFromBackup && kind != kFromRecords && kind != kFromPieces)
        return refuse("it is damaged (an unknown kind)");
    SaveJournal journal;
    journal.fileSize = in.get(8);
    const auto recordSize = in.get(4);
    const auto count = in.get(4);
    if (recordSize == 0 || recordSize > kLongestRecord || count > kMostRecords)
        return refuse("it is damaged (impossible sizes)");
    journal.recordSize = static_cast<std::uint32_t>(recordSize);
    for (std::string* name : {&journal.playerFileName, &journal.backupName}) {
        if (!in.has(2)) return refuse("it is damaged (cut short)");
        const auto length = static_cast<std::size_t>(in.get(2));
        if (!in.has(length)) return refuse("it is damaged (cut short)");
        const auto text = in.take(length);
        name->assign(text.begin(), text.end());
    }
    if ((kind == kFromBackup) != !journal.backupName.empty() || (kind == kFromBackup && count != 0))
        return refuse("it is damaged (its kind and contents disagree)");
    if (kind == kFromRecords && body.size() - in.at() != count * (2 + recordSize))
        return refuse("it is damaged (its records do not add up)");
    journal.pieces.reserve(count);
    for (std::uint64_t i = 0; i < count; ++i) {
        if (!in.has(kind == kFromRecords ? 2 : 4)) return refuse("it is damaged (its records do not add up)");
        Piece piece;
        piece.id = static_cast<std::uint16_t>(in.get(2));
        if (piece.id < 100) return refuse("it is damaged (a player id below 100)");
        // A whole record is the piece from its start.
        piece.start = kind == kFromRecords ? 0 : static_cast<std::uint8_t>(in.get(1));
        const std::uint64_t length = kind == kFromRecords ? recordSize : in.get(1);
        if (length == 0 || piece.start + length > recordSize || !in.has(length))
            return refuse("it is damaged (a record's part lies outside it)");
        piece.length = static_cast<std::uint8_t>(length);
        const auto old = in.take(length);
        journal.pieces.push_back(piece);
        journal.bytes.insert(journal.bytes.end(), old.begin(), old.end());
    }
    if (in.has(1)) return refuse("it is damaged (its records do not add up)");
    return journal;
}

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

bool SaveJournal::writeFor(const fs::path& playerFile, std::error_code& ec) const
{
    const fs::path temp = tempPathFor(playerFile);
    const fs::path target = pathFor(playerFile);
    // A temporary journal left by a save killed before it took its name: the
    // save lock we hold says no save is writing it now. Only a plain file.
    std::error_code statEc;
    if (fs::symlink_status(temp, statEc).type() == fs::file_type::regular) fs::remove(temp, statEc);

    const std::vector<std::uint8_t> encoded = encodeAs(utf8Name(playerFile));
    {
        // No wider than the file whose records it holds.
        SystemFile file = SystemFile::createNewLike(temp, playerFile, ec);
        if (!file.isOpen()) return false;
        if (!file.writeAt(0, encoded, ec) || !file.flush(ec)) {
            file = SystemFile();
            std::error_code removeEc;
            fs::remove(temp, removeEc);
            return false;
        }
    }
    if (!renameNoReplace(temp, target, ec)) {
        std::error_code removeEc;
        fs::remove(temp, removeEc);
        return false;
    }
    // Without this the name might not survive a crash, and the records
    // written next would have no way back: no save then, and no journal.
    if (syncFolder(folderOf(playerFile), ec)) return true;
    std::error_code removeEc;
    fs::remove(target, removeEc);
    return false;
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
        why = quoted(path) + ": " + reason;
        return std::nullopt;
    }
    const auto size = fs::file_size(playerFile, ec);
    if (journal->playerFileName != utf8Name(playerFile) || ec || size != journal->fileSize) {
        why = quoted(path) + " is the journal of another file (its name or size differs from " + quoted(playerFile) +
              ")";
        return std::nullopt;
    }
    for (const Piece& piece : journal->pieces) {
        if ((std::uint64_t{piece.id} - 99) * journal->recordSize + journal->recordSize > journal->fileSize) {
            why = quoted(path) + ": it is damaged (a record beyond the end of the file)";
            return std::nullopt;
        }
    }
    return journal;
}

bool SaveJournal::removeFor(const fs::path& playerFile, std::error_code& ec)
{
    if (!fs::remove(pathFor(playerFile), ec) && ec) return false;
    // The name is gone. Should the folder's flush fail, a crash might bring
    // it back, and recover would then put back a save that was whole: safe,
    // so the removal counts as done.
    std::error_code syncEc;
    (void)syncFolder(folderOf(playerFile), syncEc);
    return true;
}

JournalFinding inspectJournal(const fs::path& playerFile)
{
    std::error_code ec;
    const fs::path path = SaveJournal::pathFor(playerFile);
    if (fs::symlink_status(path, ec).type() == fs::file_type::not_found) return {};
    {
        SystemFile file = SystemFile::open(playerFile, SystemFile::Access::Read, ec);
        if (file.isOpen() && file.tryLockExclusive(ec) == SystemFile::LockResult::Busy)
            return {JournalState::Busy, {}};
    }
    std::string why;
    bool unread = false;
    if (!SaveJournal::readFor(playerFile, why, &unread))
        return {unread ? JournalState::Unreadable : JournalState::Foreign, why};
    return {JournalState::Interrupted, {}};
}

} // namespace trivane
