#include "league/Tleague.h"

#include "league/FileIO.h"
#include "league/LeagueError.h"
#include "league/ListFile.h"

#include <algorithm>
#include <fstream>
#include <limits>

namespace trivane {

namespace fs = std::filesystem;

namespace {

// Ids are 16-bit and start at 100, so no league can hold more players than this.
constexpr std::size_t kMaxPlayers = std::numeric_limits<std::uint16_t>::max() - kFirstPlayerId + 1;

std::size_t recordOffset(std::uint16_t id, std::size_t recordSize)
{
    return (static_cast<std::size_t>(id) - (kFirstPlayerId - 1)) * recordSize;
}

std::string quoted(const fs::path& path)
{
    return "\"" + path.string() + "\"";
}

[[noreturn]] void failUnreadable(const fs::path& playerFile)
{
    std::error_code ec;
    const auto status = fs::status(playerFile, ec);
    if (!fs::exists(status))
        throw LeagueError("Cannot open the league: the player file " + quoted(playerFile) + " does not exist.");
    if (fs::is_directory(status))
        throw LeagueError("Cannot open the league: the player file " + quoted(playerFile) + " is a folder.");
    throw LeagueError("Cannot open the league: the player file " + quoted(playerFile) + " cannot be read.");
}

bool listHasEntries(const fs::path& path)
{
    const auto head = readFilePrefix(path, kListIdsOffset);
    if (!head) return false;
    const auto count = listFileCount(*head);
    return count && *count != 0;
}

} // namespace

PlayerReader::PlayerReader(std::vector<std::uint8_t> bytes, std::size_t recordSize, const CodeTables& tables)
    : m_bytes(std::move(bytes)), m_recordSize(recordSize), m_tables(tables)
{
}

TPlayer PlayerReader::ReadPlayer(std::uint16_t id) const
{
    if (id < kFirstPlayerId) return {};
    const std::size_t offset = recordOffset(id, m_recordSize);
    if (offset > m_bytes.size() || m_bytes.size() - offset < m_recordSize) return {};
    return decodeRecord(std::span(m_bytes).subspan(offset, m_recordSize), m_recordSize, m_tables);
}

Tleague::Tleague(const std::string& path) : m_path(path)
{
    // The league file is only ever read; a missing or unreadable one gives a league without teams.
    if (const auto leagueBytes = readWholeFile(fs::path(m_path))) m_contents = walkLeagueFile(*leagueBytes);

    m_playerFile = resolveCaseInsensitive(fs::path(BasePath() + ".PYR"));
    const auto playerBytes = readWholeFile(m_playerFile);
    if (!playerBytes) failUnreadable(m_playerFile);

    const std::size_t recordSize = RecordSize();
    if (playerBytes->size() < recordSize) {
        throw LeagueError("Cannot open the league: the player file " + quoted(m_playerFile) + " holds " +
                          std::to_string(playerBytes->size()) + " bytes, less than one record of " +
                          std::to_string(recordSize) + " bytes.");
    }

    m_tables = buildCodeTables(*playerBytes, recordSize);
    const std::size_t records = playerBytes->size() / recordSize - 1; // whole records after the header
    m_playerCount = static_cast<std::uint16_t>(std::min(records, kMaxPlayers));

    m_players.resize(m_playerCount);
    std::span<const std::uint8_t> stored(*playerBytes);
    for (std::size_t i = 0; i < m_playerCount; ++i) {
        TPlayerDB& entry = m_players[i];
        entry.Player = decodeRecord(stored.subspan((i + 1) * recordSize, recordSize), recordSize, m_tables);
        entry.Section = kSectionNowhere;
        entry.Unlisted = 1;
    }

    // Later passes overwrite earlier ones: rosters, then free agents, then college.
    applyRosters();
    if (HasFreeAgents()) applyList(FreeAgentIds(), kTeamFreeAgents, kSectionFreeAgent);
    if (HasCollege()) applyList(CollegeIds(), kTeamCollege, kSectionCollege);
}

void Tleague::applyRosters()
{
    for (std::uint8_t t = 1; t <= TeamCount(); ++t) {
        const RosterEntry& roster = m_contents.rosters[t];
        for (int s = 0; s < kRosterSlots; ++s) {
            const auto slot = static_cast<std::size_t>(s);
            TPlayerDB* entry = entryOf(roster.ids[slot]);
            if (entry == nullptr) continue; // empty slot, or an id the player file does not hold
            entry->Unlisted = 0;
            entry->FreeAgent = 0;
            entry->College = 0;
            entry->Team = t;
            entry->Number = roster.numbers[slot];
            entry->Section = sectionOfSlot(s);
        }
    }
}

void Tleague::applyList(const std::vector<std::uint16_t>& ids, std::uint8_t team, std::uint8_t section)
{
    for (const std::uint16_t id : ids) {
        TPlayerDB* entry = entryOf(id);
        if (entry == nullptr) continue; // not in the player file: nothing to mark
        entry->Unlisted = 0;
        entry->FreeAgent = section == kSectionFreeAgent ? 1 : 0;
        entry->College = section == kSectionCollege ? 1 : 0;
        entry->Section = section;
        entry->Team = team;
        entry->Number = 0;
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

TPlayerDB* Tleague::entryOf(std::uint16_t id) noexcept
{
    if (id < kFirstPlayerId || static_cast<std::size_t>(id - kFirstPlayerId) >= m_players.size()) return nullptr;
    return &m_players[static_cast<std::size_t>(id - kFirstPlayerId)];
}

const TPlayerDB* Tleague::entryOf(std::uint16_t id) const noexcept
{
    return const_cast<Tleague*>(this)->entryOf(id);
}

TPlayer Tleague::ReadPlayer(std::uint16_t id) const
{
    if (id < kFirstPlayerId) return {};
    const std::size_t recordSize = RecordSize();
    std::ifstream in(m_playerFile, std::ios::binary);
    if (!in) return {};
    in.seekg(static_cast<std::streamoff>(recordOffset(id, recordSize)));
    std::vector<std::uint8_t> record(recordSize);
    in.read(reinterpret_cast<char*>(record.data()), static_cast<std::streamsize>(recordSize));
    // A record the file does not hold whole is no player.
    if (static_cast<std::size_t>(in.gcount()) != recordSize) return {};
    return decodeRecord(record, recordSize, m_tables);
}

PlayerReader Tleague::OpenReader() const
{
    auto bytes = readWholeFile(m_playerFile);
    return PlayerReader(bytes ? std::move(*bytes) : std::vector<std::uint8_t>{}, RecordSize(), m_tables);
}

WriteResult Tleague::WritePlayer(TPlayer player)
{
    for (int i = 1; i <= kRatingCount; ++i)
        if (player.Actual[i] > player.Potential[i]) player.Potential[i] = player.Actual[i];
    if (player.Id < kFirstPlayerId) return {WriteStatus::Skipped, {}};

    const std::size_t recordSize = RecordSize();
    const std::size_t offset = recordOffset(player.Id, recordSize);
    const std::string who = "player " + std::to_string(player.Id) + " in " + quoted(m_playerFile);

    std::fstream file(m_playerFile, std::ios::binary | std::ios::in | std::ios::out);
    if (!file) return {WriteStatus::CannotOpen, "Cannot write " + who + ": the file cannot be opened for writing."};

    std::error_code ec;
    const auto size = fs::file_size(m_playerFile, ec);
    if (ec || offset > size || size - offset < recordSize)
        return {WriteStatus::BeyondEnd, "Cannot write " + who + ": its record lies beyond the end of the file."};

    std::vector<std::uint8_t> record(recordSize);
    file.seekg(static_cast<std::streamoff>(offset));
    file.read(reinterpret_cast<char*>(record.data()), static_cast<std::streamsize>(recordSize));
    // Never write a record back from bytes we failed to read.
    if (!file || static_cast<std::size_t>(file.gcount()) != recordSize)
        return {WriteStatus::ShortRead, "Cannot write " + who + ": its stored record could not be read."};

    encodeRecordInPlace(player, record, recordSize, m_tables);

    file.seekp(static_cast<std::streamoff>(offset));
    file.write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(recordSize));
    file.flush();
    if (!file) return {WriteStatus::WriteFailed, "Cannot write " + who + ": the write failed."};
    return {WriteStatus::Written, {}};
}

} // namespace trivane
