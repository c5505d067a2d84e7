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
    m_tablesComplete = m_tables.complete();
    const std::size_t records = playerBytes->size() / recordSize - 1; // whole records after the header
    m_playerCount = static_cast<std::uint16_t>(std::min(records, kMaxPlayers));

    // Each entry is built once, in place: the database is the largest thing a
    // league holds, and touching its memory twice would double the load's cost.
    m_players.reserve(m_playerCount);
    const std::span<const std::uint8_t> stored(*playerBytes);
    for (std::size_t i = 0; i < m_playerCount; ++i) {
        TPlayerDB& entry = m_players.emplace_back();
        entry.Player = decodeRecord(stored.subspan((i + 1) * recordSize, recordSize), recordSize, m_tables);
        entry.Section = kSectionNowhere;
        entry.Unlisted = 1;
    }

    m_known = std::move(*playerBytes);
    m_writer = std::make_unique<FileRecordWriter>();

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

void Tleague::setRecordWriter(std::unique_ptr<RecordWriter> writer)
{
    m_writer = writer ? std::move(writer) : std::make_unique<FileRecordWriter>();
}

void Tleague::BeginWrites()
{
    m_held = std::make_unique<RecordFile>(m_playerFile);
    if (!m_held->isOpen()) m_held.reset(); // each write then opens, and reports, on its own
}

WriteResult Tleague::WritePlayer(TPlayer player)
{
    for (int i = 1; i <= kRatingCount; ++i)
        if (player.Actual[i] > player.Potential[i]) player.Potential[i] = player.Actual[i];
    if (player.Id < kFirstPlayerId) return {WriteStatus::Skipped, {}, player.Id};

    const std::size_t recordSize = RecordSize();
    const std::size_t offset = recordOffset(player.Id, recordSize);
    const auto fail = [&](WriteStatus status, const std::string& why) {
        return WriteResult{status,
                           "Cannot write player " + std::to_string(player.Id) + " in " + quoted(m_playerFile) +
                               ": " + why,
                           player.Id};
    };

    // With an incomplete substitution some values have no stored form, and
    // re-encoding a record would silently change fields nobody edited.
    if (!m_tablesComplete) {
        return fail(WriteStatus::CannotEncode,
                    "the file's byte encoding is incomplete (it needs 256 player records with distinct codes), so "
                    "the record could not be written as meant. Nothing was written.");
    }

    std::optional<RecordFile> fresh;
    RecordFile* file = m_held.get();
    if (file == nullptr) file = &fresh.emplace(m_playerFile);
    if (!file->isOpen()) return fail(WriteStatus::CannotOpen, "the file cannot be opened for writing.");

    std::vector<std::uint8_t> stored(recordSize);
    const auto got = file->readAt(offset, stored);
    // Never write a record back from bytes we failed to read.
    if (!got) return fail(WriteStatus::ShortRead, "its stored record could not be read.");
    if (*got != recordSize) return fail(WriteStatus::BeyondEnd, "its record lies beyond the end of the file.");

    // Another program may have changed the file while the league was open;
    // our in-memory player would then overwrite its work with stale values.
    const bool known = offset + recordSize <= m_known.size();
    if (known && !std::equal(stored.begin(), stored.end(), m_known.begin() + static_cast<std::ptrdiff_t>(offset))) {
        return fail(WriteStatus::ChangedOnDisk,
                    "the file changed on disk since the league was opened. Nothing more was written; "
                    "reopen the league.");
    }

    if (m_backupEnabled && !m_backupPath) {
        m_backupPath = backupBeside(m_playerFile);
        if (!m_backupPath) return fail(WriteStatus::BackupFailed, "no backup of the file could be made beside it.");
    }

    std::vector<std::uint8_t> record = stored;
    encodeRecordInPlace(player, record, recordSize, m_tables);
    if (!m_writer->writeHeldAt(*file, m_playerFile, offset, record)) {
        // Put the stored bytes back so that no record is left half-written.
        const bool restored = m_writer->writeHeldAt(*file, m_playerFile, offset, stored);
        std::string why = "the write failed; ";
        if (restored) {
            why += "the record was left as it was.";
        } else {
            why += "the record may be damaged";
            why += m_backupPath ? "; restore the file from the backup " + quoted(*m_backupPath) + "." : ".";
        }
        return fail(WriteStatus::WriteFailed, why);
    }

    if (known) std::copy(record.begin(), record.end(), m_known.begin() + static_cast<std::ptrdiff_t>(offset));
    m_pending.push_back({player.Id, std::move(player)});
    return {WriteStatus::Written, {}, m_pending.back().id};
}

WriteResult Tleague::CommitWrites()
{
    m_held.reset();
    if (m_pending.empty()) return {};
    const auto pending = std::move(m_pending);
    m_pending.clear();

    if (!syncFileToDisk(m_playerFile)) {
        return {WriteStatus::WriteFailed,
                "Cannot finish the save: " + quoted(m_playerFile) + " could not be flushed to the disk.",
                pending.front().id};
    }

    const auto onDisk = readWholeFile(m_playerFile);
    const std::size_t recordSize = RecordSize();
    for (const PendingWrite& write : pending) {
        const std::size_t offset = recordOffset(write.id, recordSize);
        const auto failed = [&] {
            return WriteResult{WriteStatus::VerifyFailed,
                               "The save could not be verified: player " + std::to_string(write.id) + " in " +
                                   quoted(m_playerFile) + " does not read back as written.",
                               write.id};
        };
        if (!onDisk || offset > onDisk->size() || onDisk->size() - offset < recordSize) return failed();
        const TPlayer readBack =
            decodeRecord(std::span(*onDisk).subspan(offset, recordSize), recordSize, m_tables);
        // The ratings and the id are what a save changes; the substitution
        // must give them back exactly, and the disk must hold them.
        if (readBack.Id != write.meant.Id || readBack.Actual != write.meant.Actual ||
            readBack.Potential != write.meant.Potential)
            return failed();
    }
    return {};
}

} // namespace trivane
