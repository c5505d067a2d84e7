// Opens a league whose player file (and optionally league and list files) come
// from the input, then reads players every way the program does and writes one
// back. Beyond "no crash", it holds the league to the promises its callers
// build on: a short player file is refused and nothing else is, every way of
// reading a player agrees, the list marks hold, and a write touches the bytes
// of one record and nothing else (a failed one touches nothing).
//
// Input: a 12-byte header, then the parts it sizes, then the player file.
//   0      flags: bits 0-1 league file (0..2: a valid league of that version,
//          3: from the input), bit 2 .PYF present, bit 3 .PYC present,
//          bit 4 sibling names in lower case, bit 5 backups on, bit 6 unused
//          (it once ended a hold), bit 7 change the player before writing it
//   1      more flags: bit 0 change the record on disk before the write,
//          bit 1 write twice, bit 2 the first write fails halfway, bit 3 no
//          player file at all, bit 4 hold the save lock for the writes
//          (the lock given up afterwards), bit 5 make the byte substitution complete
//          (byte 0 of records 1..256 a permutation keyed by byte 12), so that
//          mutated files still reach the whole write path
//   2..3   .PYF length   4..5 .PYC length   6..7 .LGE length (flags 0-1 = 3)
//   8..9   an id to read  10..11 the id whose player is written back
//   then   .LGE part, .PYF part, .PYC part (each cut to what is left),
//          then the player file: everything that remains.

#include "fuzz/FuzzCheck.h"
#include "fuzz/ScratchFolder.h"
#include "league/LeagueError.h"
#include "league/LeagueFile.h"
#include "league/ListFile.h"
#include "league/RecordWriter.h"
#include "league/SaveJournal.h"
#include "league/SaveTransaction.h"
#include "league/Tleague.h"
#include "testing/LeagueFixture.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

using namespace trivane;
using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

constexpr std::size_t kHeaderSize = 12;
constexpr std::size_t kMaxPlayers = 65535 - 99;

class Input {
public:
    explicit Input(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    std::uint8_t byteAt(std::size_t i) const { return i < m_bytes.size() ? m_bytes[i] : 0; }
    std::uint16_t wordAt(std::size_t i) const
    {
        return static_cast<std::uint16_t>(byteAt(i) | (byteAt(i + 1) << 8U));
    }
    // The next `wanted` bytes after the header, fewer when the input ends.
    std::span<const std::uint8_t> take(std::size_t wanted)
    {
        const std::size_t start = std::min(std::max(m_pos, kHeaderSize), m_bytes.size());
        const std::size_t n = std::min(wanted, m_bytes.size() - start);
        m_pos = start + n;
        return m_bytes.subspan(start, n);
    }
    std::span<const std::uint8_t> rest() { return take(m_bytes.size()); }
    // Bytes counted from the end, for the changes made to a player before writing it.
    std::uint8_t fromEnd(std::size_t k) const { return k < m_bytes.size() ? m_bytes[m_bytes.size() - 1 - k] : 0; }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_pos = kHeaderSize;
};

// Fails its first write after putting half of the record on the disk, the way
// a full disk or a pulled drive leaves a record; later writes go through.
class HalfWriteThenFail final : public RecordWriter {
public:
    bool writeAt(const fs::path& file, std::uint64_t offset, std::span<const std::uint8_t> bytes) override
    {
        if (m_failed) return m_real.writeAt(file, offset, bytes);
        m_failed = true;
        (void)m_real.writeAt(file, offset, bytes.first(bytes.size() / 2));
        return false;
    }
    bool tried() const noexcept { return m_failed; }

private:
    FileRecordWriter m_real;
    bool m_failed = false;
};

bool isPermutation(const CodeTables& tables)
{
    std::array<bool, 256> seen{};
    for (const std::uint8_t stored : tables.encode) {
        if (seen[stored]) return false;
        seen[stored] = true;
    }
    return true;
}

std::string storedName(const std::string& name)
{
    std::string cut = name.substr(0, std::min(name.find('\0'), kNameFieldLength));
    return cut;
}

// Gives records 1..256 distinct stored low id bytes, which is what makes the
// substitution complete, without touching any other byte of the file.
void completeSubstitution(Bytes& playerFile, std::span<const std::uint8_t> leagueBytes, std::uint8_t key)
{
    const std::size_t recordSize = recordSizeForVersion(walkLeagueFile(leagueBytes).version);
    for (std::size_t record = 1; record <= 256; ++record) {
        const std::size_t offset = record * recordSize;
        if (offset >= playerFile.size()) break;
        playerFile[offset] = static_cast<std::uint8_t>(((record + 99) % 256) ^ key);
    }
}

struct Setup {
    fuzz::ScratchFolder folder{"player"};
    std::array<Bytes, 3> validLeagues;

    Setup()
    {
        for (std::uint8_t v = 0; v < 3; ++v) validLeagues[v] = testing::makeSmallLeague(v, 3).leagueFileBytes();
    }
};

struct Files {
    fs::path league, players, freeAgents, college;
};

void checkDatabase(const Tleague& league, bool hasFreeAgentFile, std::span<const std::uint8_t> freeAgentBytes,
                   bool hasCollegeFile, std::span<const std::uint8_t> collegeBytes)
{
    const auto expectHas = [](bool present, std::span<const std::uint8_t> bytes) {
        return present && bytes.size() >= 10 && (bytes[8] != 0 || bytes[9] != 0);
    };
    TRIVANE_FUZZ_CHECK(league.HasFreeAgents() == expectHas(hasFreeAgentFile, freeAgentBytes),
                       "HasFreeAgents answers whether the list exists and counts any id");
    TRIVANE_FUZZ_CHECK(league.HasCollege() == expectHas(hasCollegeFile, collegeBytes),
                       "HasCollege answers whether the list exists and counts any id");
    const auto freeAgents = league.FreeAgentIds();
    const auto college = league.CollegeIds();
    TRIVANE_FUZZ_CHECK(freeAgents == (hasFreeAgentFile ? parseListFile(freeAgentBytes) : std::vector<std::uint16_t>{}),
                       "FreeAgentIds are the ids the list file holds");
    TRIVANE_FUZZ_CHECK(college == (hasCollegeFile ? parseListFile(collegeBytes) : std::vector<std::uint16_t>{}),
                       "CollegeIds are the ids the list file holds");

    for (const TPlayerDB& entry : league.Players()) {
        switch (entry.Section) {
        case kSectionNowhere:
            TRIVANE_FUZZ_CHECK(entry.Unlisted == 1 && entry.Team == 0 && entry.FreeAgent == 0 && entry.College == 0 &&
                                   entry.Number == 0,
                               "an unlisted player carries no list marks");
            break;
        case kSectionFreeAgent:
            TRIVANE_FUZZ_CHECK(entry.Unlisted == 0 && entry.Team == kTeamFreeAgents && entry.FreeAgent == 1 &&
                                   entry.College == 0 && entry.Number == 0,
                               "a free agent carries the free-agent marks");
            break;
        case kSectionCollege:
            TRIVANE_FUZZ_CHECK(entry.Unlisted == 0 && entry.Team == kTeamCollege && entry.FreeAgent == 0 &&
                                   entry.College == 1 && entry.Number == 0,
                               "a college player carries the college marks");
            break;
        default:
            TRIVANE_FUZZ_CHECK(entry.Section <= kSectionRoster3 && entry.Unlisted == 0 && entry.Team >= 1 &&
                                   entry.Team <= league.TeamCount() && entry.FreeAgent == 0 && entry.College == 0,
                               "a rostered player has a team and no list marks");
        }
    }
    // The college list is applied last, so every college id the database holds is a college player.
    if (league.HasCollege()) {
        for (const std::uint16_t id : college) {
            if (const auto entry = league.entryOf(id))
                TRIVANE_FUZZ_CHECK(entry->College == 1, "the college list wins over every other place");
        }
    }
    if (league.HasFreeAgents()) {
        for (const std::uint16_t id : freeAgents) {
            const auto entry = league.entryOf(id);
            const bool alsoCollege =
                league.HasCollege() && std::find(college.begin(), college.end(), id) != college.end();
            if (entry && !alsoCollege)
                TRIVANE_FUZZ_CHECK(entry->FreeAgent == 1, "the free-agent list wins over the rosters");
        }
    }
}

void checkReads(const Tleague& league, const std::vector<std::uint16_t>& ids)
{
    const PlayerReader reader = league.OpenReader();
    for (const std::uint16_t id : ids) {
        const TPlayer direct = league.ReadPlayer(id);
        TRIVANE_FUZZ_CHECK(direct == reader.ReadPlayer(id), "ReadPlayer and the reader's ReadPlayer agree");
        if (const auto entry = league.entryOf(id)) {
            TRIVANE_FUZZ_CHECK(direct == entry->Player, "a player reads as the load decoded it");
        } else {
            TRIVANE_FUZZ_CHECK(direct == TPlayer{}, "an id without a whole record reads as the empty player");
        }
    }
}

// Saves `player` (under `held` when the caller holds the lock) and checks
// that the player file changed in the record of its id only, or, when the
// save was refused, not at all.
SaveResult checkedWrite(Tleague& league, const fuzz::ScratchFolder& folder, const fs::path& playerFile,
                        const TPlayer& player, bool halfWriteFails, SaveLock* held, SaveOptions options)
{
    const Bytes before = folder.read(playerFile);
    HalfWriteThenFail failing;
    if (halfWriteFails) options.writer = &failing;
    SaveTransaction save(league);
    save.addPlayer(player);
    const SaveResult result = held != nullptr ? save.commit(*held, options) : save.commit(options);
    // A record that already holds the player's bytes needs no write, so none fails.
    const bool failedHalfway = halfWriteFails && failing.tried();
    const Bytes after = folder.read(playerFile);

    TRIVANE_FUZZ_CHECK(after.size() == before.size(), "a write never changes the size of the player file");
    if (result.status != WriteStatus::Written) {
        TRIVANE_FUZZ_CHECK(after == before, "a refused or failed write leaves the player file as it was");
        TRIVANE_FUZZ_CHECK(result.status == WriteStatus::Skipped || !result.message.empty(),
                           "a failed write says why");
        return result;
    }
    TRIVANE_FUZZ_CHECK(!failedHalfway, "a write that failed halfway is reported as failed");
    const std::size_t recordSize = league.RecordSize();
    const std::size_t offset = recordOffset(player.Id, recordSize);
    TRIVANE_FUZZ_CHECK(offset + recordSize <= after.size(), "a write stays inside the file");
    TRIVANE_FUZZ_CHECK(std::equal(after.begin(), after.begin() + static_cast<std::ptrdiff_t>(offset), before.begin()) &&
                           std::equal(after.begin() + static_cast<std::ptrdiff_t>(offset + recordSize), after.end(),
                                      before.begin() + static_cast<std::ptrdiff_t>(offset + recordSize)),
                       "a write changes no byte outside the player's record");
    if (recordSize == kRecordSizeLong) {
        TRIVANE_FUZZ_CHECK(std::equal(after.begin() + static_cast<std::ptrdiff_t>(offset + 54),
                                      after.begin() + static_cast<std::ptrdiff_t>(offset + 60),
                                      before.begin() + static_cast<std::ptrdiff_t>(offset + 54)),
                           "a write keeps the record's uninterpreted tail");
    }
    return result;
}

// With a complete substitution every value written reads back.
void checkReadBack(Tleague& league, const fuzz::ScratchFolder& folder, const TPlayer& player, const TPlayer& asRead,
                   std::uint16_t writeId, bool changePlayer, const Bytes& original)
{
    const fs::path playerFile = league.PlayerFilePath();
    const std::size_t recordSize = league.RecordSize();
    const TPlayer back = league.ReadPlayer(player.Id);
    TRIVANE_FUZZ_CHECK(back.Id == player.Id && back.Actual == player.Actual && back.Position == player.Position &&
                           back.Years == player.Years && back.MiscA == player.MiscA &&
                           back.MiscB == player.MiscB && back.MiscC == player.MiscC &&
                           back.MiscWord == player.MiscWord && back.FirstName == storedName(player.FirstName) &&
                           back.LastName == storedName(player.LastName),
                       "a written player reads back as written");
    if (recordSize == kRecordSizeLong) {
        TRIVANE_FUZZ_CHECK(back.ExtraByte == player.ExtraByte &&
                               back.ExtraValue == static_cast<std::int32_t>(static_cast<std::uint32_t>(player.ExtraValue) & 0xFFFFU),
                           "the long record's extra values read back as written, cut to 16 bits");
    } else {
        TRIVANE_FUZZ_CHECK(back.ExtraByte == 0 && back.ExtraValue == 0, "short records hold no extra values");
    }
    for (int i = 1; i <= kRatingCount; ++i) {
        TRIVANE_FUZZ_CHECK(back.Potential[i] == std::max(player.Potential[i], player.Actual[i]),
                           "potential is written raised to actual");
    }
    const bool unchanged = !changePlayer && player.Id == writeId;
    bool potentialsHold = true;
    for (int i = 1; i <= kRatingCount; ++i) potentialsHold = potentialsHold && asRead.Potential[i] >= asRead.Actual[i];
    if (unchanged && potentialsHold) {
        TRIVANE_FUZZ_CHECK(folder.read(playerFile) == original, "writing an unchanged player changes no byte");
    }
}

void checkWriteBack(Tleague& league, const fuzz::ScratchFolder& folder, Input& input, std::uint8_t flags,
                    std::uint8_t moreFlags, std::uint16_t writeId)
{
    const bool changePlayer = (flags & 0x80U) != 0;
    const bool tamper = (moreFlags & 0x01U) != 0;
    const bool writeTwice = (moreFlags & 0x02U) != 0;
    const bool halfWriteFails = (moreFlags & 0x04U) != 0;
    const bool holdOpen = (moreFlags & 0x10U) != 0;
    const fs::path playerFile = league.PlayerFilePath();

    TPlayer player = league.ReadPlayer(writeId);
    const TPlayer asRead = player;
    if (changePlayer) {
        // The curve workflow changes ratings; a name may be too long or hold a zero.
        // MiscB stays below 255, as every decoded one does: it is stored one higher.
        const std::uint8_t which = input.fromEnd(0);
        player.Actual[which % 8 + 1] = input.fromEnd(1);
        player.Potential[(which >> 3U) % 8 + 1] = input.fromEnd(2);
        player.MiscB = static_cast<std::uint8_t>(input.fromEnd(3) % 255U);
        player.ExtraByte = input.fromEnd(4);
        player.FirstName = std::string(1, static_cast<char>(which)) + player.LastName + "Xx";
        const auto magnitude = static_cast<std::int32_t>(input.fromEnd(5) | (input.fromEnd(6) << 8U));
        player.ExtraValue = (which & 1U) != 0 ? -magnitude : magnitude;
    }
    SaveOptions options;
    options.backup = (flags & 0x20U) != 0 ? Backup::Make : Backup::Skip;

    const Bytes original = folder.read(playerFile);
    const std::size_t recordSize = league.RecordSize();
    const std::size_t offset = recordOffset(player.Id, recordSize);
    const bool recordHeld = player.Id >= kFirstPlayerId && offset + recordSize <= original.size();
    // A save opens the file first; another program may change it while it is held.
    std::optional<SaveLock> held;
    if (holdOpen) held.emplace(playerFile);
    SaveLock* const lock = held && held->held() ? &*held : nullptr;
    if (tamper && recordHeld) {
        // Another program changed the record after the league was loaded.
        Bytes changed = original;
        changed[offset + 2] = static_cast<std::uint8_t>(changed[offset + 2] ^ 0x5AU);
        folder.write(playerFile.filename().string(), changed);
    }

    // With an incomplete substitution a write may be refused before the record is
    // looked at; it must still be refused.
    const bool exact = isPermutation(league.Tables());
    const SaveResult first = checkedWrite(league, folder, playerFile, player, halfWriteFails, lock, options);
    const bool refused = first.status != WriteStatus::Written && first.status != WriteStatus::Skipped;
    if (tamper && recordHeld)
        TRIVANE_FUZZ_CHECK(exact ? first.status == WriteStatus::ChangedOnDisk : refused,
                           "a record changed on disk is not overwritten");
    if (player.Id < kFirstPlayerId) TRIVANE_FUZZ_CHECK(first.status == WriteStatus::Skipped, "ids below 100 write nothing");
    if (!recordHeld && player.Id >= kFirstPlayerId)
        TRIVANE_FUZZ_CHECK(exact ? first.status == WriteStatus::BeyondEnd : refused,
                           "a record beyond the end is not written");
    if (first.status == WriteStatus::Written && (flags & 0x20U) != 0) {
        // A save that changes no byte needs no backup, and makes none.
        const bool changed = folder.read(playerFile) != original;
        TRIVANE_FUZZ_CHECK(league.BackupPath().has_value() == changed, "a backup exactly when the file changes");
        TRIVANE_FUZZ_CHECK(!changed || folder.read(*league.BackupPath()) == original,
                           "the backup holds the player file as it was before the first write");
    }
    TRIVANE_FUZZ_CHECK(!fs::exists(SaveJournal::pathFor(playerFile)), "a save on a sound disk leaves no journal");

    if (first.status == WriteStatus::Written && exact)
        checkReadBack(league, folder, player, asRead, writeId, changePlayer, original);

    if (writeTwice && first.status == WriteStatus::Written) {
        const SaveResult second = checkedWrite(league, folder, playerFile, player, false, lock, options);
        TRIVANE_FUZZ_CHECK(second.status == WriteStatus::Written, "a player this league wrote can be written again");
    }
    if (holdOpen) {
        held.reset();
        TRIVANE_FUZZ_CHECK(SaveLock(playerFile).held(), "a lock held for the saves is given up with its scope");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Setup setup;
    Input input(std::span<const std::uint8_t>(data, size));
    const std::uint8_t flags = input.byteAt(0);
    const std::uint8_t moreFlags = input.byteAt(1);
    const unsigned leagueSource = flags & 0x03U;
    const bool hasFreeAgentFile = (flags & 0x04U) != 0;
    const bool hasCollegeFile = (flags & 0x08U) != 0;
    const bool lowerCase = (flags & 0x10U) != 0;

    const std::span<const std::uint8_t> leagueBytes =
        leagueSource == 3 ? input.take(input.wordAt(6)) : std::span<const std::uint8_t>(setup.validLeagues[leagueSource]);
    const auto freeAgentBytes = hasFreeAgentFile ? input.take(input.wordAt(2)) : std::span<const std::uint8_t>{};
    const auto collegeBytes = hasCollegeFile ? input.take(input.wordAt(4)) : std::span<const std::uint8_t>{};
    const auto rest = input.rest();
    Bytes playerBytes(rest.begin(), rest.end());
    if ((moreFlags & 0x20U) != 0) completeSubstitution(playerBytes, leagueBytes, input.byteAt(kHeaderSize));

    const fuzz::ScratchFolder& folder = setup.folder;
    folder.clear();
    const fs::path leagueFile = folder.write("LEAGUE.LGE", leagueBytes);
    // The game's home platform matches names without regard to case.
    const bool noPlayerFile = (moreFlags & 0x08U) != 0;
    if (!noPlayerFile) folder.write(lowerCase ? "league.pyr" : "LEAGUE.PYR", playerBytes);
    if (hasFreeAgentFile) folder.write(lowerCase ? "League.pyf" : "LEAGUE.PYF", freeAgentBytes);
    if (hasCollegeFile) folder.write(lowerCase ? "league.Pyc" : "LEAGUE.PYC", collegeBytes);

    const std::size_t recordSize = recordSizeForVersion(walkLeagueFile(leagueBytes).version);
    std::optional<Tleague> league;
    try {
        league.emplace(leagueFile.string());
    } catch (const LeagueError& error) {
        TRIVANE_FUZZ_CHECK(noPlayerFile || playerBytes.size() < recordSize,
                           "only a missing player file or one shorter than one record is refused");
        TRIVANE_FUZZ_CHECK(std::string(error.what()).find("PYR") != std::string::npos ||
                               std::string(error.what()).find("pyr") != std::string::npos,
                           "the refusal names the player file");
        return 0;
    }
    TRIVANE_FUZZ_CHECK(!noPlayerFile && playerBytes.size() >= recordSize,
                       "a missing player file, or one shorter than one record, is refused");
    TRIVANE_FUZZ_CHECK(league->RecordSize() == recordSize, "the record size follows the league's version");
    TRIVANE_FUZZ_CHECK(league->PlayerCount() == std::min(playerBytes.size() / recordSize - 1, kMaxPlayers) &&
                           league->Players().size() == league->PlayerCount(),
                       "PlayerCount counts the whole records after the header");

    checkDatabase(*league, hasFreeAgentFile, freeAgentBytes, hasCollegeFile, collegeBytes);

    const auto count = league->PlayerCount();
    std::vector<std::uint16_t> ids{0,
                                   99,
                                   100,
                                   101,
                                   static_cast<std::uint16_t>(count + 99),
                                   static_cast<std::uint16_t>(count + 100),
                                   input.wordAt(8),
                                   65535};
    for (const auto& list : {league->FreeAgentIds(), league->CollegeIds()})
        ids.insert(ids.end(), list.begin(), list.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(list.size(), 3)));
    if (league->TeamCount() > 0) {
        const auto roster = league->RosterIds(1);
        ids.insert(ids.end(), roster.begin(), roster.begin() + 3);
    }
    checkReads(*league, ids);

    checkWriteBack(*league, folder, input, flags, moreFlags, input.wordAt(10));
    return 0;
}
