#include "league/LeagueFile.h"

#include "league/CustomStuff.h"

#include <algorithm>
#include <cstring>

namespace trivane {

namespace {

constexpr std::size_t kTeamLayoutEndV0 = 158;
constexpr std::size_t kTeamLayoutEndV1 = 170;
constexpr std::size_t kRosterLayoutEnd = 294;

using WorkArea = std::array<std::uint8_t, kWorkAreaSize>;

template <std::size_t N>
void copyBytes(std::array<std::uint8_t, N>& to, const WorkArea& from, std::size_t offset)
{
    std::memcpy(to.data(), from.data() + offset, N);
}

std::uint16_t wordAt(const WorkArea& work, std::size_t offset)
{
    return HexPairWord(work[offset], work[offset + 1]);
}

void decodeLeagueValues(const WorkArea& work, LeagueValues& values)
{
    values.byte0 = work[0];
    values.byte1 = work[1];
    copyBytes(values.bytes2to5, work, 2);
    values.word6 = wordAt(work, 6);
    values.word8 = wordAt(work, 8);
    values.word10 = wordAt(work, 10);
    copyBytes(values.bytes12to14, work, 12);
    copyBytes(values.block15, work, 15);
    copyBytes(values.block40, work, 40);
    copyBytes(values.block65, work, 65);
    copyBytes(values.bytes84to86, work, 84);
}

template <std::size_t N>
void decodeConference(const WorkArea& work, std::array<ConferenceEntry, N>& table)
{
    const std::uint8_t index = work[0];
    if (index < 1 || index >= N) return; // no room for it: ignored
    ConferenceEntry& entry = table[index];
    entry.index = index;
    copyBytes(entry.bytes, work, 1);
    copyBytes(entry.block, work, 4);
}

// Only the bytes actually read are unscrambled: the rest of the clean work area
// stays zero, so a short payload's missing fields read as plain zeros.
void decodeTeam(WorkArea work, std::size_t read, LeagueFileContents& contents)
{
    const std::uint8_t index = work[0];
    if (index < 1 || index > kMaxTeams) return; // no room for it: ignored, not counted

    const bool longLayout = contents.version != 0;
    const std::size_t end = longLayout ? kTeamLayoutEndV1 : kTeamLayoutEndV0;
    for (std::size_t k = 1; k <= end && k < read; ++k) work[k] ^= teamMask(index, k);

    TeamEntry team{};
    team.index = index;
    copyBytes(team.singles, work, 1);
    for (std::size_t i = 0; i < 7; ++i) copyBytes(team.triples[i], work, 10 + 3 * i);
    const std::size_t shift = longLayout ? 12 : 0;
    if (longLayout) {
        for (std::size_t i = 0; i < 4; ++i) copyBytes(team.triples[7 + i], work, 31 + 3 * i);
    }
    for (std::size_t i = 0; i < 4; ++i) copyBytes(team.triples[11 + i], work, 31 + shift + 3 * i);
    std::memcpy(team.name.data(), work.data() + 43 + shift, 17); // name[17] stays 0
    copyBytes(team.block1, work, 60 + shift);
    copyBytes(team.block2, work, 77 + shift);
    copyBytes(team.block3, work, 82 + shift);
    copyBytes(team.rest, work, 99 + shift);

    contents.teams[index] = team;
    // Duplicate indexes overwrite their entry yet still count, as in the game;
    // the count stays within the table so that team numbers stay addressable.
    if (contents.teamCount < kMaxTeams) ++contents.teamCount;
}

void decodeRoster(WorkArea work, std::size_t read, LeagueFileContents& contents)
{
    const std::uint8_t index = work[0];
    if (index < 1 || index > kMaxTeams) return; // no room for it: ignored

    for (std::size_t k = 2; k <= kRosterLayoutEnd && k < read; ++k) work[k] ^= rosterMask(index, k);

    RosterEntry roster{};
    roster.index = index;
    for (std::size_t s = 0; s < kRosterSlots; ++s) {
        roster.ids[s] = wordAt(work, 2 + 2 * s);
        roster.numbers[s] = work[128 + s];
    }
    copyBytes(roster.misc, work, 191);
    for (std::size_t i = 0; i < 8; ++i) copyBytes(roster.blocks[i], work, 201 + 8 * i);
    for (std::size_t i = 0; i < 15; ++i) roster.words[i] = wordAt(work, 265 + 2 * i);
    contents.rosters[index] = roster;
}

void applyVersionTags(const std::uint8_t* tags, std::uint8_t& version)
{
    // Each tag character that names a version sets it, so the last one counts.
    for (int i = 0; i < 3; ++i) {
        switch (tags[i]) {
        case '1': version = 0; break;
        case '2': version = 1; break;
        case '3': version = 2; break;
        default: break;
        }
    }
}

} // namespace

LeagueFileContents walkLeagueFile(std::span<const std::uint8_t> bytes)
{
    LeagueFileContents contents;
    std::size_t pos = 0;
    const std::size_t size = bytes.size();

    // A header cut short by the end of the file carries no payload: the walk ends.
    while (size - pos >= kRecordHeaderSize) {
        const std::uint8_t* header = bytes.data() + pos;
        const char kind = static_cast<char>(header[0]);
        const std::size_t length = HexPairWord(header[4], header[5]);
        pos += kRecordHeaderSize;

        const std::size_t available = std::min(length, size - pos);
        // Each payload starts from a clean work area, so a short payload's
        // missing fields read as zeros rather than as an earlier record's bytes.
        // Only the work area's worth is taken; every layout lies well inside it.
        WorkArea work{};
        const std::size_t read = std::min(available, kWorkAreaSize);
        std::memcpy(work.data(), bytes.data() + pos, read);

        switch (kind) {
        case 'L':
            applyVersionTags(header + 1, contents.version);
            decodeLeagueValues(work, contents.values);
            break;
        case 'C': decodeConference(work, contents.conferences); break;
        case 'D': decodeConference(work, contents.divisions); break;
        case 'T': decodeTeam(work, read, contents); break;
        case 'R': decodeRoster(work, read, contents); break;
        default: break; // "S" and unknown kinds: skipped by their length, so the walk stays in step
        }
        pos += available;
    }
    return contents;
}

} // namespace trivane
