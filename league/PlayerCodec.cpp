#include "league/PlayerCodec.h"

#include "league/CustomStuff.h"

#include <cassert>

namespace trivane {

namespace {

constexpr std::size_t kIdOffset = 0;
constexpr std::size_t kFirstNameOffset = 2;
constexpr std::size_t kLastNameOffset = 15;
constexpr std::size_t kPotentialOffset = 28;
constexpr std::size_t kMiscWordOffset = 36;
constexpr std::size_t kMiscAOffset = 38;
constexpr std::size_t kMiscBOffset = 39;
constexpr std::size_t kMiscCOffset = 40;
constexpr std::size_t kActualOffset = 42;
constexpr std::size_t kYearsOffset = 50;
constexpr std::size_t kExtraByteOffset = 51;
constexpr std::size_t kExtraValueOffset = 52;

void encodeName(const std::string& name, std::span<std::uint8_t> record, std::size_t offset, const CodeTables& tables)
{
    const std::size_t length = std::min(name.size(), kNameFieldLength);
    for (std::size_t i = 0; i < length; ++i)
        record[offset + i] = tables.encode[static_cast<std::uint8_t>(name[i])];
    // A full-length name has no terminator; bytes behind the terminator keep what they held.
    if (length < kNameFieldLength) record[offset + length] = tables.encode[0];
}

std::uint8_t decodeMiscB(std::uint8_t plain)
{
    return plain == 0 ? 0 : static_cast<std::uint8_t>(plain - 1);
}

} // namespace

CodeTables buildCodeTables(std::span<const std::uint8_t> playerFile, std::size_t recordSize)
{
    CodeTables tables;
    // Byte 0 of a record is its id's low byte: byte 0 of records 1..256 is
    // the stored form of every plain byte value.
    for (std::size_t record = 1; record <= 256; ++record) {
        const std::size_t plain = idOfRecord(record) % 256U;
        const std::size_t offset = record * recordSize;
        tables.encode[plain] = offset < playerFile.size() ? playerFile[offset] : 0;
    }
    // Increasing order: where two plain values share a stored byte, the larger one stays.
    for (std::size_t plain = 0; plain < 256; ++plain)
        tables.decode[tables.encode[plain]] = static_cast<std::uint8_t>(plain);
    return tables;
}

TPlayer decodeRecord(std::span<const std::uint8_t> record, std::size_t recordSize, const CodeTables& tables)
{
    // One decode for both forms: the names are the fields' strings.
    const PlayerFields fields = decodeFields(record, recordSize, tables);
    TPlayer player;
    player.Id = fields.Id;
    player.FirstName = fields.FirstName();
    player.LastName = fields.LastName();
    player.Name = fields.Name();
    player.Actual = fields.Actual;
    player.Potential = fields.Potential;
    player.MiscWord = fields.MiscWord;
    player.MiscA = fields.MiscA;
    player.MiscB = fields.MiscB;
    player.MiscC = fields.MiscC;
    player.Position = fields.Position;
    player.Years = fields.Years;
    player.ExtraByte = fields.ExtraByte;
    player.ExtraValue = fields.ExtraValue;
    return player;
}

PlayerFields decodeFields(std::span<const std::uint8_t> record, std::size_t recordSize, const CodeTables& tables)
{
    assert(record.size() >= recordSize);
    const auto& d = tables.decode;
    // The fields a list shows are read in one place, for every decode.
    PlayerFields player{decodeListed(record, tables)};
    player.MiscWord = HexPairWord(d[record[kMiscWordOffset]], d[record[kMiscWordOffset + 1]]);
    player.MiscA = d[record[kMiscAOffset]];
    player.MiscB = decodeMiscB(d[record[kMiscBOffset]]);
    player.MiscC = d[record[kMiscCOffset]];
    if (recordSize == kRecordSizeLong) {
        player.ExtraByte = d[record[kExtraByteOffset]];
        player.ExtraValue = HexPairWord(d[record[kExtraValueOffset]], d[record[kExtraValueOffset + 1]]);
    }
    return player;
}

ListedPlayer decodeListed(std::span<const std::uint8_t> record, const CodeTables& tables)
{
    assert(record.size() > kYearsOffset);
    const auto& d = tables.decode;
    ListedPlayer player;
    player.Id = HexPairWord(d[record[kIdOffset]], d[record[kIdOffset + 1]]);
    // A name is its field's characters up to the first zero (at most 13),
    // read without a branch per character: each field is decoded
    // whole into place and its length is where its first zero is. The first
    // name's field leaves room for the space and the whole last name's field.
    static_assert(sizeof(player.name) == 2 * kNameFieldLength + 1);
    const auto decodeField = [&](std::size_t offset, char* to) {
        std::size_t length = kNameFieldLength;
        for (std::size_t i = kNameFieldLength; i-- > 0;) {
            const std::uint8_t c = d[record[offset + i]];
            to[i] = static_cast<char>(c);
            length = c == 0 ? i : length;
        }
        return length;
    };
    std::size_t length = decodeField(kFirstNameOffset, player.name.data());
    player.firstNameLength = static_cast<std::uint8_t>(length);
    player.name[length++] = ' ';
    length += decodeField(kLastNameOffset, player.name.data() + length);
    player.nameLength = static_cast<std::uint8_t>(length);
    const StoredRatings ratings = decodeRatings(record, tables);
    player.Actual = ratings.Actual;
    player.Potential = ratings.Potential;
    player.Position = d[record[kPositionOffset]];
    player.Years = d[record[kYearsOffset]];
    return player;
}

StoredRatings decodeRatings(std::span<const std::uint8_t> record, const CodeTables& tables)
{
    assert(record.size() >= kActualOffset + static_cast<std::size_t>(kRatingCount));
    const auto& d = tables.decode;
    StoredRatings ratings;
    for (int i = 1; i <= kRatingCount; ++i) {
        ratings.Potential[i] = d[record[kPotentialOffset + static_cast<std::size_t>(i - 1)]];
        ratings.Actual[i] = d[record[kActualOffset + static_cast<std::size_t>(i - 1)]];
    }
    return ratings;
}

void setRatingInPlace(std::span<std::uint8_t> record, bool actual, int ratingIndex, std::uint8_t value,
                      const CodeTables& tables)
{
    assert(ratingIndex >= 1 && ratingIndex <= kRatingCount);
    assert(record.size() >= kActualOffset + static_cast<std::size_t>(kRatingCount));
    const auto at = static_cast<std::size_t>(ratingIndex - 1);
    std::uint8_t& potential = record[kPotentialOffset + at];
    std::uint8_t& actualByte = record[kActualOffset + at];
    if (actual)
        actualByte = tables.encode[value];
    else
        potential = tables.encode[value];
    // Every rating's potential as a save stores it; a potential that holds
    // keeps its stored byte.
    for (std::size_t i = 0; i < static_cast<std::size_t>(kRatingCount); ++i) {
        const std::uint8_t was = tables.decode[record[kPotentialOffset + i]];
        const std::uint8_t stored = storedPotential(tables.decode[record[kActualOffset + i]], was);
        if (stored != was) record[kPotentialOffset + i] = tables.encode[stored];
    }
}

void encodeRecordInPlace(const TPlayer& player, std::span<std::uint8_t> record, std::size_t recordSize,
                         const CodeTables& tables)
{
    assert(record.size() >= recordSize);
    const auto& e = tables.encode;
    record[kIdOffset] = e[lowByte(player.Id)];
    record[kIdOffset + 1] = e[highByte(player.Id)];
    encodeName(player.FirstName, record, kFirstNameOffset, tables);
    encodeName(player.LastName, record, kLastNameOffset, tables);
    for (int i = 1; i <= kRatingCount; ++i) {
        record[kPotentialOffset + static_cast<std::size_t>(i - 1)] = e[player.Potential[i]];
        record[kActualOffset + static_cast<std::size_t>(i - 1)] = e[player.Actual[i]];
    }
    record[kMiscWordOffset] = e[lowByte(player.MiscWord)];
    record[kMiscWordOffset + 1] = e[highByte(player.MiscWord)];
    record[kMiscAOffset] = e[player.MiscA];
    // A stored 0 and a stored 1 both decode to MiscB 0: keep the stored byte
    // whenever it already decodes to MiscB, so an unchanged player writes back unchanged.
    if (decodeMiscB(tables.decode[record[kMiscBOffset]]) != player.MiscB)
        record[kMiscBOffset] = e[static_cast<std::uint8_t>(player.MiscB + 1U)];
    record[kMiscCOffset] = e[player.MiscC];
    record[kPositionOffset] = e[player.Position];
    record[kYearsOffset] = e[player.Years];
    if (recordSize == kRecordSizeLong) {
        const auto extra = static_cast<std::uint16_t>(static_cast<std::uint32_t>(player.ExtraValue) & 0xFFFFU);
        record[kExtraByteOffset] = e[player.ExtraByte];
        record[kExtraValueOffset] = e[lowByte(extra)];
        record[kExtraValueOffset + 1] = e[highByte(extra)];
    }
}

} // namespace trivane
