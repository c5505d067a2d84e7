#include "league/Tleague.h"

#include "league/FileIO.h"
#include "league/LeagueError.h"
#include "league/ListFile.h"
#include "league/QuotedPath.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>
#include <limits>

namespace trivane {

namespace fs = std::filesystem;

namespace {

// The most a league file can usefully hold. Every record is an 8-byte header
// and a payload whose length is a 16-bit word, so none is longer than
// 8 + 65,535 bytes. The league keeps one record per index: one "L", "C" 1..2,
// "D" 1..6, "T" 1..30 and "R" 1..30, 69 in all; the "S" records the walk
// skips are allowed as many again. A file past 138 records of the longest
// length holds nothing a valid league needs.
constexpr std::size_t kLeagueFileBound = 2 * (1 + 2 + 6 + 2 * kMaxTeams) * (kRecordHeaderSize + 65535);

constexpr std::size_t kLargestRecord = recordSizeForVersion(2);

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

// One of the league's files that the load could not read: what it is, and why.
[[noreturn]] void failUnreadable(const std::string& what, const fs::path& file, const std::error_code& ec)
{
    if (isSpecial(ec)) failSpecial(what, file, ec);
    if (isMissingFile(ec))
        throw LeagueError("Cannot open the league: the " + what + " " + quoted(file) + " does not exist.");
    throw LeagueError("Cannot open the league: " + unreadableText(what, file, ec) + ".");
}

// One read anew after the load (a list, the player file for a fill) that failed.
[[noreturn]] void failRead(const std::string& what, const fs::path& file, const std::error_code& ec)
{
    std::string text = unreadableText(what, file, ec);
    text.front() = 'T';
    throw LeagueError(text + ".");
}

bool listHasEntries(const fs::path& path, const char* what)
{
    std::error_code ec;
    const auto head = readFilePrefix(path, kListIdsOffset, ec);
    if (!head) {
        if (isMissingFile(ec)) return false;
        failRead(what, path, ec);
    }
    const auto count = listFileCount(*head);
    return count && *count != 0;
}

std::vector<std::uint16_t> listIds(const fs::path& path, const char* what)
{
    std::error_code ec;
    auto ids = readListFile(path, ec);
    if (!ids) failRead(what, path, ec);
    return std::move(*ids);
}

constexpr const char* kFreeAgentList = "free-agent list";
constexpr const char* kCollegeList = "college list";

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
    // The league file is only ever read; a missing one gives a league
    // without teams, one that is there but cannot be read no league.
    if (const auto league = readBounded(fs::path(m_path), kLeagueFileBound, ec)) {
        m_contents = walkLeagueFile(league->bytes.span());
        if (league->cut) m_notes.push_back(cutNote("league file", fs::path(m_path), kLeagueFileBound));
    } else if (!isMissingFile(ec)) {
        failUnreadable("league file", fs::path(m_path), ec);
    }

    m_playerFile = resolveCaseInsensitive(fs::path(BasePath() + ".PYR"));
    const std::size_t recordSize = RecordSize();
    auto player = readBounded(m_playerFile, playerFileBound(recordSize), ec);
    if (!player) failUnreadable("player file", m_playerFile, ec);
    if (player->cut) m_notes.push_back(cutNote("player file", m_playerFile, playerFileBound(recordSize)));
    ByteBuffer& stored = player->bytes;

    if (stored.size() < recordSize) {
        throw LeagueError("Cannot open the league: the player file " + quoted(m_playerFile) + " holds " +
                          std::to_string(stored.size()) + " bytes, less than one record of " +
                          std::to_string(recordSize) + " bytes.");
    }

    m_tables = buildCodeTables(stored.span(), recordSize);
    const std::size_t records = stored.size() / recordSize - 1; // whole records after the header
    m_playerCount = static_cast<std::uint16_t>(std::min(records, kMostPlayers));

    // Every entry starts on no list; its record stays as stored until asked for.
    m_places.assign(m_playerCount, PlayerPlace{});
    m_known = std::move(stored); // the one copy of the file's bytes the league keeps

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
    } lists[] = {{FreeAgentFilePath(), kFreeAgentList, kTeamFreeAgents, kSectionFreeAgent},
                 {CollegeFilePath(), kCollegeList, kTeamCollege, kSectionCollege}};
    for (const auto& list : lists) {
        std::error_code ec;
        const auto bytes = readBounded(list.file, kListFileBound, ec);
        if (!bytes) {
            if (!isMissingFile(ec)) failUnreadable(list.what, list.file, ec);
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
    return listHasEntries(FreeAgentFilePath(), kFreeAgentList);
}

bool Tleague::HasCollege() const
{
    return listHasEntries(CollegeFilePath(), kCollegeList);
}

std::vector<std::uint16_t> Tleague::FreeAgentIds() const
{
    return listIds(FreeAgentFilePath(), kFreeAgentList);
}

std::vector<std::uint16_t> Tleague::CollegeIds() const
{
    return listIds(CollegeFilePath(), kCollegeList);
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
    if (!file.isOpen()) failRead("player file", m_playerFile, ec);
    std::array<std::uint8_t, kLargestRecord> record{};
    const auto bytes = std::span(record).first(recordSize);
    const auto got = file.readAt(recordOffset(id, recordSize), bytes, ec);
    if (!got) failRead("player file", m_playerFile, ec);
    // A record the file does not hold whole is no player.
    if (*got != recordSize) return {};
    return decodeRecord(bytes, recordSize, m_tables);
}

PlayerReader Tleague::OpenReader() const
{
    std::error_code ec;
    auto snapshot = readBounded(m_playerFile, playerFileBound(RecordSize()), ec);
    if (!snapshot) failRead("player file", m_playerFile, ec);
    return PlayerReader(std::move(snapshot->bytes), RecordSize(), m_tables);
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
    if (!file.isOpen()) failRead("player file", m_playerFile, ec);
    ByteBuffer records(wanted.size() * size);
    std::vector<std::uint16_t> held;
    std::size_t filled = 0;
    for (const std::uint16_t id : wanted) {
        const auto got = file.readAt(recordOffset(id, size), records.span().subspan(filled, size), ec);
        if (!got) failRead("player file", m_playerFile, ec);
        // A record cut short by the end of the file is not held.
        if (*got < size) continue;
        held.push_back(id);
        filled += size;
    }
    records.shrink(filled);
    return PlayerReader(std::move(records), std::move(held), size, m_tables);
}

void Tleague::recordWritten(std::uint16_t id, std::span<const std::uint8_t> record) noexcept
{
    const std::size_t offset = recordOffset(id, RecordSize());
    assert(id >= kFirstPlayerId && record.size() == RecordSize() && offset + record.size() <= m_known.size());
    std::copy(record.begin(), record.end(), m_known.data() + offset);
}

} // namespace trivane
