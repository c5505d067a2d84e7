/*
 * Turns teams, players and id lists held in memory into the bytes of a league's files and writes
 * them to disk. League records are made in layers: a plain payload is filled in, team and roster
 * payloads are scrambled with a key that depends on the team's index, and a header with kind, tags
 * and length goes in front. Player records instead pass byte by byte through a substitution table.
 * Bytes that carry no data get computed filler, so equal input gives equal files.
 */
#include "demoleague/LeagueFiles.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <string_view>

namespace trivane::demoleague {

namespace {

// Fills one fixed-length name field: the encoded text, an encoded zero, then filler that is not
// encoded. "Bo" gives two letters, the zero at index 2 and filler from index 3. A name that fills
// the field has no zero after it, and a longer one is cut.
void putName(std::uint8_t* out, const std::string& name, std::uint16_t id, std::size_t fieldOffset,
             const std::array<std::uint8_t, 256>& encode)
{
    const std::size_t length = std::min(name.size(), kNameFieldLength);
    for (std::size_t i = 0; i < kNameFieldLength; ++i) {
        if (i < length) {
            out[i] = encode[static_cast<unsigned char>(name[i])];
        } else if (i == length) {
            out[i] = encode[0];
        } else {
            out[i] = nameFillByte(id, fieldOffset + i);
        }
    }
}

// Writes one record at `out`, which must have room for recordSize bytes; the size is not checked
// here. The rating arrays count from 1, hence the offsets 27 + i and 41 + i for fields that begin
// at 28 and 42.
void encodeInto(std::uint8_t* out, const TPlayer& player, std::size_t recordSize,
                const std::array<std::uint8_t, 256>& encode, const std::array<std::uint8_t, 6>& tail)
{
    // The mask keeps each index inside the 256-entry table, whatever the width of the field passed
    // in.
    const auto e = [&encode](unsigned plain) { return encode[plain & 0xFFU]; };
    out[0] = e(lowByte(player.Id));
    out[1] = e(highByte(player.Id));
    putName(out + 2, player.FirstName, player.Id, 2, encode);
    putName(out + 15, player.LastName, player.Id, 15, encode);
    for (int i = 1; i <= kRatingCount; ++i) out[27 + i] = e(player.Potential[i]);
    out[36] = e(lowByte(player.MiscWord));
    out[37] = e(highByte(player.MiscWord));
    out[38] = e(player.MiscA);
    // Stored one higher than it is held, so 4 is written as the code for 5.
    out[39] = e(player.MiscB + 1U);
    out[40] = e(player.MiscC);
    out[41] = e(player.Position);
    for (int i = 1; i <= kRatingCount; ++i) out[41 + i] = e(player.Actual[i]);
    out[50] = e(player.Years);
    // The longer record adds nine bytes: three encoded ones and the six tail bytes, which are
    // copied without encoding.
    if (recordSize == 60) {
        const auto extra = static_cast<unsigned>(player.ExtraValue);
        out[51] = e(player.ExtraByte);
        out[52] = e(lowByte(extra));
        out[53] = e(highByte(extra));
        std::copy(tail.begin(), tail.end(), out + 54);
    }
}

void checkRecordSize(std::size_t recordSize)
{
    if (recordSize != 51 && recordSize != 60) throw std::invalid_argument("player records are 51 or 60 bytes");
}

void append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

} // namespace

// ---- LeagueFiles --------------------------------------------------------

std::size_t LeagueFiles::recordOffset(std::uint16_t id) const
{
    if (id < kFirstPlayerId) throw std::invalid_argument("ids below 100 have no record");
    return trivane::recordOffset(id, recordSize());
}

std::array<std::uint8_t, 256> LeagueFiles::decodeTable() const
{
    std::array<std::uint8_t, 256> decode{};
    // Inverts the table: if 65 encodes to 200, entry 200 becomes 65. This needs a permutation,
    // since two plain values sharing a code would overwrite each other and leave another entry 0.
    for (unsigned plain = 0; plain < 256; ++plain) decode[encodeTable[plain]] = lowByte(plain);
    return decode;
}

Bytes LeagueFiles::leagueFileBytes() const
{
    const std::uint8_t layout = effectiveVersion();
    Bytes out;
    out.reserve(64 + teams.size() * 500);
    // The tags come from `version` but the team layout from effectiveVersion(), so the two are set
    // separately. A version above 2 makes versionTags throw, and only when this record is written.
    if (writeLeagueRecord) append(out, leagueRecord('L', versionTags(version), leaguePayload()));
    append(out, leagueRecord('C', "c01", conferencePayload(1, "Northern Conference")));
    append(out, leagueRecord('C', "c02", conferencePayload(2, "Southern Conference")));
    // A skipped record with a body, between the others, so that a reader
    // which does not skip it by its length loses step at once.
    Bytes skipped(40);
    for (std::size_t i = 0; i < skipped.size(); ++i) skipped[i] = lowByte(static_cast<unsigned>(0x54 + i * 7));
    append(out, leagueRecord('S', "s01", skipped));
    constexpr std::array<std::string_view, 6> divisions{"North East", "North West", "North Central",
                                                        "South East", "South West", "South Central"};
    for (std::size_t d = 0; d < divisions.size(); ++d) {
        append(out, leagueRecord('D', "d0" + std::to_string(d + 1),
                                 conferencePayload(lowByte(static_cast<unsigned>(d + 1)), std::string(divisions[d]))));
    }
    // Each team record is followed directly by the same team's roster record.
    for (const LeagueTeam& team : teams) {
        append(out, leagueRecord('T', "t01", teamPayload(team, layout)));
        append(out, leagueRecord('R', "r01", rosterPayload(team)));
    }
    return out;
}

Bytes LeagueFiles::playerFileBytes() const
{
    const std::size_t size = recordSize();
    // One extra slot at the front holds the header, which is cut to a record's length if it is
    // longer. Two players at 51 bytes make a file of 153 bytes.
    Bytes out((players.size() + 1) * size, 0);
    std::copy_n(playerFileHeader.begin(), std::min(playerFileHeader.size(), size), out.begin());
    // A player's slot follows from the place in `players`, not from the Id, so the order of that
    // vector decides where each record lies.
    for (std::size_t k = 1; k <= players.size(); ++k) {
        encodeInto(out.data() + k * size, players[k - 1], size, encodeTable, recordTail(k));
    }
    return out;
}

Bytes LeagueFiles::listFileBytes(const std::vector<std::uint16_t>& ids, std::optional<std::uint16_t> countOverride)
{
    // With an override the stored count may differ from the number of ids, but all the ids are
    // still written. For ids 100 and 300 the file has 14 bytes: the count 2 at offset 8, then 64
    // 00 2C 01 in hex, low byte first.
    if (!countOverride && ids.size() > 0xFFFFU) throw std::invalid_argument("a list holds at most 65535 ids");
    const unsigned count = countOverride ? *countOverride : static_cast<unsigned>(ids.size());
    // Bytes 0..7 are not read; make them something other than zeros.
    Bytes out(10 + 2 * ids.size(), 0);
    constexpr std::string_view head = "TRVLIST\x01";
    std::copy(head.begin(), head.end(), out.begin());
    out[8] = lowByte(count);
    out[9] = highByte(count);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        out[10 + 2 * i] = lowByte(ids[i]);
        out[11 + 2 * i] = highByte(ids[i]);
    }
    return out;
}

std::filesystem::path LeagueFiles::writeTo(const std::filesystem::path& dir, const std::string& baseName) const
{
    const std::filesystem::path league = dir / (baseName + ".LGE");
    writeBytes(league, leagueFileBytes());
    writeBytes(dir / (baseName + ".PYR"), playerFileBytes());
    // A list that is not set writes no file and leaves one already there untouched; a list that is
    // set but empty writes a file of ten bytes.
    if (freeAgents) writeBytes(dir / (baseName + ".PYF"), listFileBytes(*freeAgents));
    if (college) writeBytes(dir / (baseName + ".PYC"), listFileBytes(*college));
    return league;
}

// ---- Players --------------------------------------------------------------


Bytes leagueRecord(char kind, const std::string& tags, const Bytes& payload, std::optional<std::uint16_t> lengthOverride)
{
    // An override stores a length that need not match the payload, which is still appended whole.
    if (!lengthOverride && payload.size() > 0xFFFFU) throw std::invalid_argument("a payload holds at most 65535 bytes");
    const unsigned length = lengthOverride ? *lengthOverride : static_cast<unsigned>(payload.size());
    // The tags always take three bytes: "t1" gains a space and "d010" is cut to "d01".
    std::string tag = tags.substr(0, std::min<std::size_t>(tags.size(), 3));
    tag.resize(3, ' ');
    // The header is eight bytes: kind, three tags, the length low byte first, and two bytes left
    // at zero.
    Bytes out(8 + payload.size(), 0);
    out[0] = static_cast<std::uint8_t>(kind);
    out[1] = static_cast<std::uint8_t>(tag[0]);
    out[2] = static_cast<std::uint8_t>(tag[1]);
    out[3] = static_cast<std::uint8_t>(tag[2]);
    out[4] = lowByte(length);
    out[5] = highByte(length);
    std::copy(payload.begin(), payload.end(), out.begin() + 8);
    return out;
}

// Version 0 is 12 bytes shorter, all of them before the name, whose offset drops by the same 12;
// from the name onwards both layouts have 116 bytes.
std::size_t teamPayloadSize(std::uint8_t version) { return version == 0 ? 159 : 171; }

std::size_t teamNameOffset(std::uint8_t version) { return version == 0 ? 43 : 55; }

Bytes plainTeamPayload(const LeagueTeam& team, std::uint8_t version)
{
    Bytes plain(teamPayloadSize(version));
    plain[0] = team.index;
    // Non-zero, different in every field, so that a field read from the wrong
    // offset shows as a wrong value rather than as a matching zero.
    for (std::size_t k = 1; k < plain.size(); ++k) plain[k] = lowByte(static_cast<unsigned>(team.index * 37U + k * 11U + 0x21U) | 1U);
    // The name goes over the filler, so it must be written second. It is padded with zeros to 17
    // bytes and cut there if longer.
    const std::size_t nameAt = teamNameOffset(version);
    for (std::size_t i = 0; i < 17; ++i) {
        plain[nameAt + i] = i < team.name.size() ? static_cast<std::uint8_t>(team.name[i]) : 0;
    }
    return plain;
}

Bytes plainRosterPayload(const LeagueTeam& team)
{
    Bytes plain(kRosterPayloadSize);
    plain[0] = team.index;
    plain[1] = 0xA5;
    // The 63 ids fill bytes 2 to 127 and the 63 numbers bytes 128 to 190, so the filler starts at
    // 191.
    for (std::size_t s = 0; s < 63; ++s) {
        plain[2 + 2 * s] = lowByte(team.rosterIds[s]);
        plain[3 + 2 * s] = highByte(team.rosterIds[s]);
        plain[128 + s] = team.rosterNumbers[s];
    }
    for (std::size_t k = 191; k < plain.size(); ++k) plain[k] = lowByte(static_cast<unsigned>(team.index * 53U + k * 3U + 0x11U) | 1U);
    return plain;
}

// XORs each byte with a key that starts at 105 times the index and rises by one per byte, modulo
// 256. For index 2, byte 1 is combined with 210 and byte 2 with 211. Byte 0, the index, stays
// plain because a reader needs it to form the key. Applying the function twice restores the
// payload.
void scrambleTeamPayload(Bytes& payload, std::uint8_t index)
{
    for (std::size_t k = 1; k < payload.size(); ++k) payload[k] ^= lowByte(static_cast<unsigned>(105U * index + k - 1U));
}

// The same key sequence as for a team, but it starts at byte 2, so the first two bytes stay plain.
void scrambleRosterPayload(Bytes& payload, std::uint8_t index)
{
    for (std::size_t k = 2; k < payload.size(); ++k) payload[k] ^= lowByte(static_cast<unsigned>(105U * index + k - 2U));
}

Bytes teamPayload(const LeagueTeam& team, std::uint8_t version)
{
    Bytes payload = plainTeamPayload(team, version);
    scrambleTeamPayload(payload, team.index);
    return payload;
}

Bytes rosterPayload(const LeagueTeam& team)
{
    Bytes payload = plainRosterPayload(team);
    scrambleRosterPayload(payload, team.index);
    return payload;
}

// This payload is not scrambled. The texts are copied without a bounds check, so each must end
// before the next field; the zeros the buffer starts with then terminate them.
Bytes leaguePayload()
{
    Bytes plain(87, 0);
    plain[0] = 3;
    plain[1] = 1;
    plain[2] = 2;
    plain[3] = 0;
    plain[4] = 1;
    plain[5] = 4;
    plain[6] = lowByte(1998); // a season
    plain[7] = highByte(1998);
    plain[8] = lowByte(17);
    plain[9] = highByte(17);
    plain[10] = lowByte(0x0104);
    plain[11] = highByte(0x0104);
    plain[12] = 5;
    plain[13] = 9;
    plain[14] = 1;
    const auto put = [&plain](std::size_t at, std::string_view text) {
        std::copy(text.begin(), text.end(), plain.begin() + static_cast<std::ptrdiff_t>(at));
    };
    put(15, "Trivane Fixture League");
    put(40, "Commissioner's Office");
    put(65, "Season Two");
    plain[82] = 0xEE; // not read
    plain[83] = 0xEE;
    plain[84] = 7;
    plain[85] = 8;
    plain[86] = 9;
    return plain;
}

// Serves conference and division records alike. The three bytes after the index are derived from
// it: index 2 gives 7, 12 and 17. A name is cut at 25 bytes, and one of that length has no zero
// after it.
Bytes conferencePayload(std::uint8_t index, const std::string& name)
{
    Bytes plain(29, 0);
    plain[0] = index;
    plain[1] = lowByte(index * 3U + 1U);
    plain[2] = lowByte(index * 5U + 2U);
    plain[3] = lowByte(index * 7U + 3U);
    std::copy_n(name.begin(), std::min<std::size_t>(name.size(), 25), plain.begin() + 4);
    return plain;
}

std::string versionTags(std::uint8_t version)
{
    switch (version) {
    case 0: return "a1b";
    case 1: return "x2y";
    case 2: return "a3b";
    default: throw std::invalid_argument("league versions are 0, 1 and 2");
    }
}

// ---- Player records -------------------------------------------------------

std::array<std::uint8_t, 6> recordTail(std::size_t recordIndex)
{
    std::array<std::uint8_t, 6> tail{};
    // Setting the lowest bit keeps each byte from being zero: record 1 starts with 31 + 91 = 122,
    // stored as 123.
    for (std::size_t i = 0; i < tail.size(); ++i) tail[i] = lowByte(static_cast<unsigned>(recordIndex * 31U + i * 67U + 0x5BU) | 1U);
    return tail;
}

std::uint8_t nameFillByte(std::uint16_t id, std::size_t offset)
{
    // Mixing in the offset within the record makes the filler differ between the two name fields.
    // Id 100 at offset 5 gives 1544, whose low byte 8 becomes 9.
    return lowByte(static_cast<unsigned>(id * 13U + offset * 41U + 0x27U) | 1U);
}

Bytes encodePlayer(const TPlayer& player, std::size_t recordSize, const std::array<std::uint8_t, 256>& encodeTable,
                   const std::array<std::uint8_t, 6>& tail)
{
    // encodeInto trusts its size, so a wrong one has to be stopped before the buffer is made.
    checkRecordSize(recordSize);
    Bytes out(recordSize, 0);
    encodeInto(out.data(), player, recordSize, encodeTable, tail);
    return out;
}

void writeBytes(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot create " + path.string());
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so a full disk may show only now; the stream is
    // therefore tested after it. A failed write can leave a partial file behind.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

} // namespace trivane::demoleague
