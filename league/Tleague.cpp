#include "league/Tleague.h"

#include "league/FileIO.h"
#include "league/LeagueError.h"
#include "league/ListFile.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>
#include <limits>

namespace trivane {

namespace fs = std::filesystem;

namespace {

// Ids are 16-bit and start at 100, so no league can hold more players than this.
constexpr std::size_t kMaxPlayers = std::numeric_limits<std::uint16_t>::max() - kFirstPlayerId + 1;

// The most a league file can usefully hold. Every record is an 8-byte header
// and a payload whose length is a 16-bit word, so none is longer than
// 8 + 65,535 bytes. The league keeps one record per index: one "L", "C" 1..2,
// "D" 1..6, "T" 1..30 and "R" 1..30, 69 in all; the "S" records the walk
// skips are allowed as many again. A file past 138 records of the longest
// length holds nothing a valid league needs.
constexpr std::size_t kLeagueFileBound = 2 * (1 + 2 + 6 + 2 * kMaxTeams) * (kRecordHeaderSize + 65535);

constexpr std::size_t kLargestRecord = recordSizeForVersion(2);

// Two changed records this close are written in one write, the stored bytes
// between them with them: far cheaper than a system call per record.
constexpr std::size_t kMergeGap = std::size_t{1} << 16;

// The system copies a write into a file one page at a time, and a process
// killed meanwhile stops between two pages. Any page size is a multiple of this.
constexpr std::size_t kPageSize = 4096;

std::size_t recordOffset(std::uint16_t id, std::size_t recordSize)
{
    return (static_cast<std::size_t>(id) - (kFirstPlayerId - 1)) * recordSize;
}

// The header record and every record ids 100..65,535 address.
std::size_t playerFileBound(std::size_t recordSize)
{
    return (kMaxPlayers + 1) * recordSize;
}

std::string quoted(const fs::path& path)
{
    return "\"" + path.string() + "\"";
}

std::string withGrouping(std::size_t value)
{
    std::string digits = std::to_string(value);
    for (std::size_t i = digits.size(); i > 3; i -= 3) digits.insert(i - 3, ",");
    return digits;
}

std::string cutNote(const std::string& what, const fs::path& file, std::size_t bound)
{
    return "The " + what + " " + quoted(file) + " is larger than the " + withGrouping(bound) +
           " bytes its format can address; only those were read.";
}

bool isSpecial(const std::error_code& ec)
{
    return ec == FileError::NotRegular || ec == FileError::IsFolder;
}

// A folder, FIFO, device or socket where one of the league's files should be.
[[noreturn]] void failSpecial(const std::string& what, const fs::path& file, const std::error_code& ec)
{
    throw LeagueError("Cannot open the league: the " + what + " " + quoted(file) +
                      (ec == FileError::IsFolder ? " is a folder." : " is not a regular file (a device, FIFO or socket)."));
}

[[noreturn]] void failUnreadable(const fs::path& playerFile, const std::error_code& ec)
{
    if (isSpecial(ec)) failSpecial("player file", playerFile, ec);
    if (ec == std::errc::no_such_file_or_directory)
        throw LeagueError("Cannot open the league: the player file " + quoted(playerFile) + " does not exist.");
    throw LeagueError("Cannot open the league: the player file " + quoted(playerFile) + " cannot be read.");
}

bool listHasEntries(const fs::path& path)
{
    const auto head = readFilePrefix(path, kListIdsOffset);
    if (!head) return false;
    const auto count = listFileCount(*head);
    return count && *count != 0;
}

bool sameBytes(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0);
}

} // namespace

PlayerReader::PlayerReader(ByteBuffer bytes, std::size_t recordSize, const CodeTables& tables)
    : m_bytes(std::move(bytes)), m_recordSize(recordSize), m_tables(tables)
{
}

PlayerReader::PlayerReader(ByteBuffer records, std::vector<std::uint16_t> ids, std::size_t recordSize,
                           const CodeTables& tables)
    : m_bytes(std::move(records)), m_ids(std::move(ids)), m_recordSize(recordSize), m_tables(tables)
{
    assert(std::is_sorted(m_ids.begin(), m_ids.end()) && m_bytes.size() == m_ids.size() * m_recordSize);
}

std::span<const std::uint8_t> PlayerReader::heldRecordOf(std::uint16_t id) const noexcept
{
    const auto at = std::lower_bound(m_ids.begin(), m_ids.end(), id);
    if (at == m_ids.end() || *at != id) return {};
    return m_bytes.span().subspan(static_cast<std::size_t>(at - m_ids.begin()) * m_recordSize, m_recordSize);
}

TPlayer PlayerReader::ReadPlayer(std::uint16_t id) const
{
    const auto record = recordOf(id);
    if (record.empty()) return {};
    return decodeRecord(record, m_recordSize, m_tables);
}

Tleague::Tleague(const std::string& path) : m_path(path)
{
    std::error_code ec;
    // The league file is only ever read; a missing or unreadable one gives a league without teams.
    if (const auto league = readBounded(fs::path(m_path), kLeagueFileBound, ec)) {
        m_contents = walkLeagueFile(league->bytes.span());
        if (league->cut) m_notes.push_back(cutNote("league file", fs::path(m_path), kLeagueFileBound));
    } else if (isSpecial(ec)) {
        failSpecial("league file", fs::path(m_path), ec);
    }

    m_playerFile = resolveCaseInsensitive(fs::path(BasePath() + ".PYR"));
    const std::size_t recordSize = RecordSize();
    auto player = readBounded(m_playerFile, playerFileBound(recordSize), ec);
    if (!player) failUnreadable(m_playerFile, ec);
    if (player->cut) m_notes.push_back(cutNote("player file", m_playerFile, playerFileBound(recordSize)));
    ByteBuffer& stored = player->bytes;

    if (stored.size() < recordSize) {
        throw LeagueError("Cannot open the league: the player file " + quoted(m_playerFile) + " holds " +
                          std::to_string(stored.size()) + " bytes, less than one record of " +
                          std::to_string(recordSize) + " bytes.");
    }

    m_tables = buildCodeTables(stored.span(), recordSize);
    m_tablesComplete = m_tables.complete();
    const std::size_t records = stored.size() / recordSize - 1; // whole records after the header
    m_playerCount = static_cast<std::uint16_t>(std::min(records, kMaxPlayers));

    // Every entry starts on no list; its record stays as stored until asked for.
    m_places.assign(m_playerCount, PlayerPlace{});
    m_known = std::move(stored); // the one copy of the file's bytes the league keeps
    m_writer = std::make_unique<FileRecordWriter>();

    // Later passes overwrite earlier ones: rosters, then free agents, then college.
    applyRosters();
    loadLists();
}

void Tleague::loadLists()
{
    const struct {
        fs::path file;
        const char* what;
        std::uint8_t team;
        std::uint8_t section;
    } lists[] = {{FreeAgentFilePath(), "free-agent list", kTeamFreeAgents, kSectionFreeAgent},
                 {CollegeFilePath(), "college list", kTeamCollege, kSectionCollege}};
    for (const auto& list : lists) {
        std::error_code ec;
        const auto bytes = readBounded(list.file, kListFileBound, ec);
        if (!bytes) {
            if (isSpecial(ec)) failSpecial(list.what, list.file, ec);
            continue; // a missing list is no list
        }
        if (bytes->cut) m_notes.push_back(cutNote(list.what, list.file, kListFileBound));
        applyList(parseListFile(bytes->bytes.span()), list.team, list.section);
    }
}

void Tleague::applyRosters()
{
    for (std::uint8_t t = 1; t <= TeamCount(); ++t) {
        const RosterEntry& roster = m_contents.rosters[t];
        for (int s = 0; s < kRosterSlots; ++s) {
            const auto slot = static_cast<std::size_t>(s);
            PlayerPlace* place = placeOf(roster.ids[slot]);
            if (place == nullptr) continue; // empty slot, or an id the player file does not hold
            *place = PlayerPlace{t, roster.numbers[slot], sectionOfSlot(s), 0};
        }
    }
}

void Tleague::applyList(const std::vector<std::uint16_t>& ids, std::uint8_t team, std::uint8_t section)
{
    for (const std::uint16_t id : ids) {
        PlayerPlace* place = placeOf(id);
        if (place == nullptr) continue; // not in the player file: nothing to mark
        const auto flag = section == kSectionFreeAgent ? PlayerPlace::kFreeAgent : PlayerPlace::kCollege;
        *place = PlayerPlace{team, 0, section, flag};
    }
}

std::string Tleague::TeamName(std::uint8_t t) const
{
    if (t < 1 || t > TeamCount()) return {};
    const auto& name = m_contents.teams[t].name;
    const auto end = std::find(name.begin(), name.end(), std::uint8_t{0});
    return std::string(name.begin(), end);
}

std::array<std::uint16_t, kRosterSlots> Tleague::RosterIds(std::uint8_t t) const
{
    if (t < 1 || t > kMaxTeams) return {};
    return m_contents.rosters[t].ids;
}

std::array<std::uint16_t, kRosterSlots> Tleague::RosterNumbers(std::uint8_t t) const
{
    std::array<std::uint16_t, kRosterSlots> numbers{};
    if (t < 1 || t > kMaxTeams) return numbers;
    std::copy(m_contents.rosters[t].numbers.begin(), m_contents.rosters[t].numbers.end(), numbers.begin());
    return numbers;
}

std::string Tleague::PositionName(std::uint8_t code)
{
    return std::string(positionShortName(code));
}

std::string Tleague::BasePath() const
{
    return basePathOf(m_path);
}

fs::path Tleague::FreeAgentFilePath() const
{
    return resolveCaseInsensitive(fs::path(BasePath() + ".PYF"));
}

fs::path Tleague::CollegeFilePath() const
{
    return resolveCaseInsensitive(fs::path(BasePath() + ".PYC"));
}

bool Tleague::HasFreeAgents() const
{
    return listHasEntries(FreeAgentFilePath());
}

bool Tleague::HasCollege() const
{
    return listHasEntries(CollegeFilePath());
}

std::vector<std::uint16_t> Tleague::FreeAgentIds() const
{
    return readListFile(FreeAgentFilePath());
}

std::vector<std::uint16_t> Tleague::CollegeIds() const
{
    return readListFile(CollegeFilePath());
}

PlayerPlace* Tleague::placeOf(std::uint16_t id) noexcept
{
    if (id < kFirstPlayerId || static_cast<std::size_t>(id - kFirstPlayerId) >= m_places.size()) return nullptr;
    return &m_places[static_cast<std::size_t>(id - kFirstPlayerId)];
}

std::optional<TPlayerDB> Tleague::entryOf(std::uint16_t id) const
{
    if (id < kFirstPlayerId || static_cast<std::size_t>(id - kFirstPlayerId) >= m_places.size()) return std::nullopt;
    return Players()[static_cast<std::size_t>(id - kFirstPlayerId)];
}

TPlayer Tleague::ReadPlayer(std::uint16_t id) const
{
    if (id < kFirstPlayerId) return {};
    const std::size_t recordSize = RecordSize();
    std::error_code ec;
    SystemFile file = SystemFile::open(m_playerFile, SystemFile::Access::Read, ec);
    std::array<std::uint8_t, kLargestRecord> record{};
    const auto bytes = std::span(record).first(recordSize);
    const auto got = file.isOpen() ? file.readAt(recordOffset(id, recordSize), bytes, ec) : std::nullopt;
    // A record the file does not hold whole is no player.
    if (!got || *got != recordSize) return {};
    return decodeRecord(bytes, recordSize, m_tables);
}

PlayerReader Tleague::OpenReader() const
{
    std::error_code ec;
    auto snapshot = readBounded(m_playerFile, playerFileBound(RecordSize()), ec);
    return PlayerReader(snapshot ? std::move(snapshot->bytes) : ByteBuffer(), RecordSize(), m_tables);
}

PlayerReader Tleague::OpenReader(std::span<const std::uint16_t> ids) const
{
    // A read per record costs a call into the system; past a few hundred,
    // one read of the whole file is the cheaper.
    if (ids.size() > kRecordsReadOneByOne) return OpenReader();
    std::vector<std::uint16_t> wanted;
    for (const std::uint16_t id : ids)
        if (id >= kFirstPlayerId) wanted.push_back(id);
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());

    const std::size_t size = RecordSize();
    std::error_code ec;
    SystemFile file = SystemFile::open(m_playerFile, SystemFile::Access::Read, ec);
    if (!file.isOpen()) return PlayerReader(ByteBuffer(), RecordSize(), m_tables);
    ByteBuffer records(wanted.size() * size);
    std::vector<std::uint16_t> held;
    std::size_t filled = 0;
    for (const std::uint16_t id : wanted) {
        const auto got = file.readAt(recordOffset(id, size), records.span().subspan(filled, size), ec);
        // A record cut short by the end of the file, or unreadable, is not held.
        if (!got || *got < size) continue;
        held.push_back(id);
        filled += size;
    }
    records.shrink(filled);
    return PlayerReader(std::move(records), std::move(held), size, m_tables);
}

void Tleague::setRecordWriter(std::unique_ptr<RecordWriter> writer)
{
    m_writer = writer ? std::move(writer) : std::make_unique<FileRecordWriter>();
}

bool Tleague::BeginWrites()
{
    std::error_code ec;
    m_held = SystemFile::open(m_playerFile, SystemFile::Access::ReadWrite, ec);
    // Without the file or its lock each write opens, and reports, on its own.
    if (!m_held->isOpen() || m_held->tryLockExclusive(ec) != SystemFile::LockResult::Locked) m_held.reset();
    return m_held.has_value();
}

WriteResult Tleague::WritePlayer(TPlayer player)
{
    for (int i = 1; i <= kRatingCount; ++i)
        if (player.Actual[i] > player.Potential[i]) player.Potential[i] = player.Actual[i];
    const Change change{player.Id, &player, {}};
    SaveResult saved = save(std::span(&change, 1), false);
    return std::move(saved.outcome);
}

SaveResult Tleague::WritePlayers(std::vector<TPlayer> players)
{
    std::vector<Change> changes;
    changes.reserve(players.size());
    for (TPlayer& player : players) {
        for (int i = 1; i <= kRatingCount; ++i)
            if (player.Actual[i] > player.Potential[i]) player.Potential[i] = player.Actual[i];
        changes.push_back({player.Id, &player, {}});
    }
    return save(changes, true);
}

SaveResult Tleague::WriteRecords(std::uint16_t firstId, std::span<const std::uint8_t> records)
{
    const std::size_t recordSize = RecordSize();
    const std::size_t count = records.size() / recordSize;
    if (firstId < kFirstPlayerId || records.size() % recordSize != 0 ||
        firstId + count > std::size_t{std::numeric_limits<std::uint16_t>::max()} + 1) {
        return {0, {WriteStatus::BeyondEnd,
                    "Cannot write the records given for " + quoted(m_playerFile) +
                        ": they are not whole records of player ids 100 to 65535. Nothing was written.",
                    firstId}};
    }
    std::vector<Change> changes(count);
    for (std::size_t i = 0; i < count; ++i)
        changes[i] = {static_cast<std::uint16_t>(firstId + i), nullptr, records.subspan(i * recordSize, recordSize)};
    // The database tells what the file holds: the save keeps the league's bytes current.
    return save(changes, true);
}

SaveResult Tleague::save(std::span<const Change> changes, bool verifyNow)
{
    const auto firstWritten = std::find_if(changes.begin(), changes.end(),
                                           [](const Change& c) { return c.id >= kFirstPlayerId; });
    // Ids below 100 have no record: nothing to write, by design.
    if (firstWritten == changes.end()) return {changes.size(), {WriteStatus::Skipped, {}, changes.empty() ? 0U : changes.back().id}};
    const auto skipped = static_cast<std::size_t>(firstWritten - changes.begin());
    const auto failAt = [&](WriteStatus status, const std::string& why) {
        return SaveResult{skipped, {status,
                                    "Cannot write player " + std::to_string(firstWritten->id) + " in " +
                                        quoted(m_playerFile) + ": " + why,
                                    firstWritten->id}};
    };

    // With an incomplete substitution some values have no stored form, and
    // re-encoding a record would silently change fields nobody edited.
    if (firstWritten->player != nullptr && !m_tablesComplete) {
        return failAt(WriteStatus::CannotEncode,
                      "the file's byte encoding is incomplete (it needs 256 player records with distinct codes), "
                      "so the record could not be written as meant. Nothing was written.");
    }

    if (m_held) return saveLocked(*m_held, changes, verifyNow);
    std::error_code ec;
    SystemFile file = SystemFile::open(m_playerFile, SystemFile::Access::ReadWrite, ec);
    if (!file.isOpen()) return failAt(WriteStatus::CannotOpen, "the file cannot be opened for writing.");
    switch (file.tryLockExclusive(ec)) {
    case SystemFile::LockResult::Locked:
        break;
    case SystemFile::LockResult::Busy:
        return {skipped, {WriteStatus::Locked,
                          "Cannot save now: another program is saving " + quoted(m_playerFile) +
                              "; nothing was written.",
                          firstWritten->id}};
    case SystemFile::LockResult::Failed:
        return failAt(WriteStatus::CannotOpen,
                      "the file cannot be locked for the save (" + errorText(ec) + "). Nothing was written.");
    }
    return saveLocked(file, changes, verifyNow); // the lock goes with the file, after the read-back
}

// The records of one save where they lie in the file: the range they span,
// read once and patched, the old bytes of the records to write, and the runs
// of nearby records that go out as one write each.
class Tleague::Batch {
public:
    struct Run {
        std::size_t begin; // in the range
        std::size_t end;
    };

    Batch(std::span<const Change> changes, std::size_t recordSize) : m_changes(changes), m_recordSize(recordSize)
    {
        for (const Change& change : changes) {
            if (change.id < kFirstPlayerId) continue;
            m_lo = std::min(m_lo, recordOffset(change.id, recordSize));
            m_hi = std::max(m_hi, recordOffset(change.id, recordSize) + recordSize);
        }
        m_range = ByteBuffer(m_hi - m_lo);
    }

    std::size_t lo() const noexcept { return m_lo; }
    ByteBuffer& range() noexcept { return m_range; }
    const std::vector<Run>& runs() const noexcept { return m_runs; }
    std::size_t recordSize() const noexcept { return m_recordSize; }
    bool isSkipped(std::size_t i) const noexcept { return m_changes[i].id < kFirstPlayerId; }
    // Where change `i`'s record lies in the range.
    std::size_t at(std::size_t i) const noexcept { return recordOffset(m_changes[i].id, m_recordSize) - m_lo; }
    std::span<std::uint8_t> record(std::size_t i) noexcept { return m_range.span().subspan(at(i), m_recordSize); }
    std::span<const std::uint8_t> run(std::size_t r) const noexcept
    {
        return m_range.span().subspan(m_runs[r].begin, m_runs[r].end - m_runs[r].begin);
    }

    // Keeps the old bytes of the first `limit` changes' records, writes their
    // new bytes into the range, and groups them into runs.
    void patch(std::size_t limit, const CodeTables& tables)
    {
        for (std::size_t i = 0; i < limit; ++i)
            if (m_changes[i].id >= kFirstPlayerId) m_offsets.push_back(at(i));
        std::sort(m_offsets.begin(), m_offsets.end());
        m_offsets.erase(std::unique(m_offsets.begin(), m_offsets.end()), m_offsets.end());
        m_old = ByteBuffer(m_offsets.size() * m_recordSize);
        for (std::size_t k = 0; k < m_offsets.size(); ++k)
            std::copy_n(m_range.data() + m_offsets[k], m_recordSize, m_old.data() + k * m_recordSize);
        for (std::size_t i = 0; i < limit; ++i) {
            const Change& change = m_changes[i];
            if (change.id < kFirstPlayerId) continue;
            if (change.player != nullptr)
                encodeRecordInPlace(*change.player, record(i), m_recordSize, tables);
            else
                std::copy(change.stored.begin(), change.stored.end(), record(i).begin());
        }
        std::vector<Run> merged;
        for (const std::size_t at : m_offsets) {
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
                const std::size_t into = page * kPageSize % m_recordSize; // how far into its record it falls
                const std::size_t record = page * kPageSize - m_lo - into;
                if (into == 0 || !changesAcross(record, into)) continue;
                if (record > from) m_runs.push_back({from, record});
                m_runs.push_back({record, record + m_recordSize});
                from = record + m_recordSize;
            }
            if (from < run.end) m_runs.push_back({from, run.end});
        }
    }

    // The run that holds the record at `at` in the range.
    std::size_t runOf(std::size_t at) const
    {
        const auto run = std::upper_bound(m_runs.begin(), m_runs.end(), at,
                                          [](std::size_t value, const Run& r) { return value < r.begin; });
        return static_cast<std::size_t>(run - m_runs.begin()) - 1;
    }

    // The range as it must end when only the first `written` changes stand:
    // their records new, every other record old, the bytes between as read.
    ByteBuffer keeping(std::size_t written) const
    {
        ByteBuffer wanted = ByteBuffer::copyOf(m_range.span());
        std::vector<bool> keepNew(m_offsets.size(), false);
        for (std::size_t i = 0; i < written; ++i) {
            if (m_changes[i].id < kFirstPlayerId) continue;
            const auto k = std::lower_bound(m_offsets.begin(), m_offsets.end(), at(i)) - m_offsets.begin();
            keepNew[static_cast<std::size_t>(k)] = true;
        }
        for (std::size_t k = 0; k < m_offsets.size(); ++k)
            if (!keepNew[k]) std::copy_n(m_old.data() + k * m_recordSize, m_recordSize, wanted.data() + m_offsets[k]);
        return wanted;
    }

private:
    // Whether the patched record at `at` differs from its old bytes both
    // before and after `into` bytes into it.
    bool changesAcross(std::size_t at, std::size_t into) const
    {
        const auto found = std::lower_bound(m_offsets.begin(), m_offsets.end(), at);
        if (found == m_offsets.end() || *found != at) return false; // between the records to write: as read
        const std::uint8_t* was = m_old.data() + static_cast<std::size_t>(found - m_offsets.begin()) * m_recordSize;
        const std::uint8_t* now = m_range.data() + at;
        return !std::equal(now, now + into, was) && !std::equal(now + into, now + m_recordSize, was + into);
    }

    std::span<const Change> m_changes;
    std::size_t m_recordSize;
    std::size_t m_lo = SIZE_MAX;
    std::size_t m_hi = 0;
    ByteBuffer m_range;
    std::vector<std::size_t> m_offsets; // of the records to write, in the range, in file order
    ByteBuffer m_old;                    // their bytes as read, in that order
    std::vector<Run> m_runs;
};

SaveResult Tleague::saveLocked(SystemFile& file, std::span<const Change> changes, bool verifyNow)
{
    const std::size_t recordSize = RecordSize();
    SaveResult result;
    const auto fail = [&](std::size_t index, WriteStatus status, const std::string& why) {
        const std::uint16_t id = changes[index].id;
        result.written = index;
        result.outcome = {status,
                          "Cannot write player " + std::to_string(id) + " in " + quoted(m_playerFile) + ": " + why,
                          id};
    };

    // The span of every record to write, read in one go.
    Batch batch(changes, recordSize);
    std::size_t firstWritten = 0;
    while (changes[firstWritten].id < kFirstPlayerId) ++firstWritten;
    std::error_code ec;
    const auto got = file.readAt(batch.lo(), batch.range().span(), ec);
    // Never write a record back from bytes we failed to read.
    if (!got) {
        fail(firstWritten, WriteStatus::ShortRead, "its stored record could not be read.");
        return result;
    }

    // Checked in the order given: the save stops at the first record it must
    // not write, and writes the ones before.
    std::size_t limit = changes.size();
    for (std::size_t i = 0; i < changes.size(); ++i) {
        if (changes[i].id < kFirstPlayerId) continue;
        if (batch.at(i) + recordSize > *got) {
            fail(i, WriteStatus::BeyondEnd, "its record lies beyond the end of the file.");
            limit = i;
            break;
        }
        // Another program may have changed the file while the league was open;
        // our in-memory player would then overwrite its work with stale values.
        const std::size_t offset = batch.lo() + batch.at(i);
        if (offset + recordSize <= m_known.size() &&
            !sameBytes(batch.record(i), m_known.span().subspan(offset, recordSize))) {
            fail(i, WriteStatus::ChangedOnDisk,
                 "the file changed on disk since the league was opened. Nothing more was written; "
                 "reopen the league.");
            limit = i;
            break;
        }
    }
    const auto toWrite = changes.first(limit);
    if (std::none_of(toWrite.begin(), toWrite.end(), [](const Change& c) { return c.id >= kFirstPlayerId; })) {
        if (limit == changes.size()) result.written = limit;
        return result;
    }
    const SaveResult stopped = result; // the check's verdict, once the writes are done

    if (m_backupEnabled && !m_backupPath) {
        m_backupPath = backupBeside(file, m_playerFile, ec);
        if (!m_backupPath) {
            fail(firstWritten, WriteStatus::BackupFailed,
                 "no backup of the file could be made beside it (" + errorText(ec) + ").");
            m_backupError = errorText(ec); // a caller may offer to save without one
            return result;
        }
    }

    batch.patch(limit, m_tables);
    std::size_t runsDone = 0;
    while (runsDone < batch.runs().size() &&
           m_writer->writeHeldAt(file, m_playerFile, batch.lo() + batch.runs()[runsDone].begin, batch.run(runsDone)))
        ++runsDone;

    std::size_t written = limit;
    result = stopped;
    if (runsDone < batch.runs().size()) {
        bool restored = true;
        written = putBackAfterFailedWrite(file, batch, limit, runsDone, restored);
        std::string why = "the write failed; ";
        if (restored) {
            why += "the record was left as it was.";
        } else {
            why += "the record may be damaged";
            why += m_backupPath ? "; restore the file from the backup " + quoted(*m_backupPath) + "." : ".";
        }
        if (written < limit) {
            fail(written, WriteStatus::WriteFailed, why);
        } else if (!restored) {
            // Every record reads back as meant, but bytes between them may not.
            fail(limit - 1, WriteStatus::WriteFailed, why);
            result.written = limit;
        }
    }

    // What this league wrote is what the records must hold at the next save.
    std::vector<Expected> expected;
    expected.reserve(written);
    for (std::size_t i = 0; i < written; ++i) {
        if (changes[i].id < kFirstPlayerId) continue;
        const std::size_t offset = batch.lo() + batch.at(i);
        const auto record = batch.record(i);
        if (offset + recordSize <= m_known.size()) std::copy(record.begin(), record.end(), m_known.data() + offset);
        expected.push_back({changes[i].id, record, changes[i].player});
    }
    if (result.outcome.ok()) result.written = written;
    if (expected.empty()) return result;

    if (!verifyNow) {
        for (const Expected& e : expected)
            m_pending.push_back({e.id, std::vector<std::uint8_t>(e.record.begin(), e.record.end()),
                                 e.meant != nullptr ? *e.meant : TPlayer{}});
        return result;
    }
    WriteResult committed;
    if (!file.flush(ec)) {
        committed = {WriteStatus::WriteFailed,
                     "Cannot finish the save: " + quoted(m_playerFile) + " could not be flushed to the disk (" +
                         errorText(ec) + ").",
                     expected.front().id};
    } else {
        committed = verifyOnDisk(expected);
    }
    if (!committed.ok()) {
        if (result.outcome.ok())
            result.outcome = std::move(committed);
        else
            result.outcome.message += "\n" + committed.message;
    }
    return result;
}

// A write failed partway. What reached the file decides: the records that
// read back whole and new stay written up to the first that does not (in the
// order given); everything else is put back as it was. Returns how many of
// the changes stand written; `restored` tells whether the put-back went through.
std::size_t Tleague::putBackAfterFailedWrite(SystemFile& file, Batch& batch, std::size_t limit, std::size_t runsDone,
                                             bool& restored)
{
    const ByteBuffer& range = batch.range();
    ByteBuffer onDisk(range.size());
    std::error_code ec;
    const auto back = file.readAt(batch.lo(), onDisk.span(), ec);
    const bool readBack = back && *back == range.size();
    const std::size_t recordSize = batch.recordSize();
    // A record of a run written whole is written; one of the failed run when
    // it now holds its new bytes; one of a later run is not.
    const auto reachedDisk = [&](std::size_t i) {
        const std::size_t at = batch.at(i);
        const std::size_t run = batch.runOf(at);
        if (run < runsDone) return true;
        return run == runsDone && readBack &&
               sameBytes(onDisk.span().subspan(at, recordSize), range.span().subspan(at, recordSize));
    };
    std::size_t written = 0;
    while (written < limit && (batch.isSkipped(written) || reachedDisk(written))) ++written;

    // Every run tried is written again as wanted, whatever it reads back as:
    // the failed write leaves nothing about it to trust.
    const ByteBuffer wanted = batch.keeping(written);
    restored = true;
    for (std::size_t r = 0; r <= runsDone && r < batch.runs().size(); ++r) {
        const auto& run = batch.runs()[r];
        const auto bytes = wanted.span().subspan(run.begin, run.end - run.begin);
        restored = m_writer->writeHeldAt(file, m_playerFile, batch.lo() + run.begin, bytes) && restored;
    }
    return written;
}

WriteResult Tleague::verifyOnDisk(std::span<const Expected> written) const
{
    const std::size_t recordSize = RecordSize();
    // Walked in file order, read in chunks through one small buffer; the
    // failure reported is the first in the order the records were given.
    std::vector<std::size_t> order(written.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return written[a].id < written[b].id; });

    // Read by the file's name anew: the save must have reached the league's
    // file, not one removed or replaced while it was held open.
    std::error_code ec;
    SystemFile file = SystemFile::open(m_playerFile, SystemFile::Access::Read, ec);
    constexpr std::size_t kChunkRecords = 4096;
    ByteBuffer chunk(kChunkRecords * recordSize);
    std::size_t chunkStart = 0;
    std::size_t chunkHeld = 0; // bytes of the chunk read from chunkStart
    std::size_t firstBad = written.size();
    for (const std::size_t i : order) {
        const Expected& e = written[i];
        const std::size_t offset = recordOffset(e.id, recordSize);
        if (offset < chunkStart || offset + recordSize > chunkStart + chunkHeld) {
            chunkStart = offset;
            const auto got = file.isOpen() ? file.readAt(offset, chunk.span(), ec) : std::nullopt;
            chunkHeld = got.value_or(0);
        }
        bool good = offset + recordSize <= chunkStart + chunkHeld;
        const auto onDisk = good ? chunk.span().subspan(offset - chunkStart, recordSize) : std::span<const std::uint8_t>{};
        good = good && sameBytes(onDisk, e.record);
        if (good && e.meant != nullptr) {
            const TPlayer readBack = decodeRecord(onDisk, recordSize, m_tables);
            // The ratings and the id are what a save changes; the substitution
            // must give them back exactly, and the disk must hold them.
            good = readBack.Id == e.meant->Id && readBack.Actual == e.meant->Actual &&
                   readBack.Potential == e.meant->Potential;
        }
        if (!good) firstBad = std::min(firstBad, i);
    }
    if (firstBad == written.size()) return {};
    const std::uint16_t id = written[firstBad].id;
    return {WriteStatus::VerifyFailed,
            "The save could not be verified: player " + std::to_string(id) + " in " + quoted(m_playerFile) +
                " does not read back as written.",
            id};
}

WriteResult Tleague::CommitWrites()
{
    const std::vector<Pending> pending = std::move(m_pending);
    m_pending.clear();
    WriteResult result;
    if (!pending.empty()) {
        std::error_code ec;
        SystemFile opened;
        SystemFile* file = m_held ? &*m_held : &(opened = SystemFile::open(m_playerFile, SystemFile::Access::ReadWrite, ec));
        if (!file->isOpen() || !file->flush(ec)) {
            result = {WriteStatus::WriteFailed,
                      "Cannot finish the save: " + quoted(m_playerFile) + " could not be flushed to the disk.",
                      pending.front().id};
        } else {
            std::vector<Expected> expected;
            expected.reserve(pending.size());
            for (const Pending& p : pending) expected.push_back({p.id, p.record, &p.meant});
            result = verifyOnDisk(expected);
        }
    }
    m_held.reset(); // the save is over: others may save now
    return result;
}

} // namespace trivane
