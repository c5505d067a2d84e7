// The player file's code tables and the record codec, on records held in memory.

#include "LeagueTestSupport.h"

#include "league/PlayerCodec.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

namespace trivane::testing {
namespace {

// Checks, on bytes built in memory, that the substitution tables recovered from a player file
// invert the fixture's own table, and that a record survives decoding and in-place encoding. A
// fixture supplies plain players and an encode table, encodePlayer turns a player into stored
// bytes, and buildCodeTables must run on a file image before those bytes can be decoded. Decoding
// is compared with the plain player, while encoding is compared with the stored bytes, because
// encodeRecordInPlace works on top of an existing record and has to leave what it does not own.
CodeTables tablesOf(const LeagueFixture& fx)
{
    return buildCodeTables(fx.playerFileBytes(), fx.recordSize());
}

// Record k starts at k * recordSize, and slot 0 is the file's header, so the first player is k =
// 1: with 60-byte records k = 3 covers bytes 180..239. The result is a view into `file`, which
// must outlive it and hold the whole record.
std::span<const std::uint8_t> recordOf(const Bytes& file, std::size_t k, std::size_t recordSize)
{
    return std::span<const std::uint8_t>(file).subspan(k * recordSize, recordSize);
}

// Name is not stored in a record; decoding joins it from the two name fields with one space. It is
// set here the same way so that whole players can be compared, even when a part is empty.
TPlayer namedPlayer(const std::string& first, const std::string& last)
{
    TPlayer player = makePlayer(321, 4, 9);
    player.FirstName = first;
    player.LastName = last;
    player.Name = first + " " + last;
    return player;
}

TEST(CodeTables, CompleteFileGivesTheSubstitutionAndItsInverse)
{
    for (const std::uint8_t version : {std::uint8_t{0}, std::uint8_t{2}}) {
        const LeagueFixture fx = makeSmallLeague(version);
        const CodeTables tables = tablesOf(fx);
        EXPECT_EQ(tables.encode, fx.encodeTable) << "version " << int(version);
        // Going through all 256 plain values proves that no two share a stored byte, since a
        // shared one could decode to just one of them.
        for (unsigned j = 0; j < 256; ++j) {
            EXPECT_EQ(tables.decode[tables.encode[j]], j) << "plain " << j;
        }
    }
}

// Records 1..156 give plain 100..255 and records 157..256 plain 0..99; a
// short file leaves the rest at 0, and of two plain values with the same
// stored byte the larger decodes.
TEST(CodeTables, ShortFileAndDuplicateStoredBytes)
{
    LeagueFixture fx = makeSmallLeague(2);
    // The stored first byte of a record is the low byte of its id, and record k has id 99 + k. Ten
    // records therefore reveal the codes of plain 100..109 and no others.
    fx.players.resize(10); // ids 100..109
    const CodeTables tables = tablesOf(fx);
    for (unsigned j = 0; j < 256; ++j) {
        const bool held = j >= 100 && j < 110;
        EXPECT_EQ(tables.encode[j], held ? fx.encodeTable[j] : 0) << "plain " << j;
    }
    // The 246 missing plain values all encode to 0, and the largest of them, 255, is the one that
    // decodes.
    EXPECT_EQ(tables.decode[0], 255); // every missing plain value maps to stored 0
    for (unsigned j = 100; j < 110; ++j) {
        // If one of the ten known values is itself stored as 0, it loses that slot to 255, so its
        // inverse can't be expected here.
        if (fx.encodeTable[j] != 0) {
            EXPECT_EQ(tables.decode[fx.encodeTable[j]], j);
        }
    }

    // Just the first byte of three records is overwritten, which is enough to change the table.
    // Record 157 has id 256, whose low byte is 0, hence plain 0.
    Bytes file = makeSmallLeague(2).playerFileBytes();
    file[60 * 1] = 0x42;   // record 1: plain 100
    file[60 * 101] = 0x42; // record 101: plain 200
    file[60 * 157] = 0x43; // record 157: plain 0
    const CodeTables dup = buildCodeTables(file, 60);
    EXPECT_EQ(dup.encode[100], 0x42);
    EXPECT_EQ(dup.encode[200], 0x42);
    EXPECT_EQ(dup.encode[0], 0x43);
    // Plain 100 and 200 both claim 0x42 and the larger wins. This relies on the fixture's table
    // storing no plain value above 200 as 0x42, because that one would win instead.
    EXPECT_EQ(dup.decode[0x42], 200);
}

TEST(RecordCodec, DecodesWhatTheFixtureEncodes)
{
    // Largest values the fields can hold. MiscB stops at 254 because its byte stores the value
    // plus one, and potential stays below actual to show that decoding does not raise it.
    TPlayer extremes = makePlayer(65535, 14, 3);
    extremes.MiscWord = 0xFFFF;
    extremes.ExtraValue = 65535;
    extremes.ExtraByte = 255;
    extremes.Years = 255;
    extremes.MiscB = 254;
    for (int i = 1; i <= kRatingCount; ++i) {
        extremes.Actual[i] = 255;
        extremes.Potential[i] = 0;
    }
    TPlayer zeros = makePlayer(100, 0, 3);
    zeros.MiscWord = 0;
    zeros.MiscA = 0;
    zeros.MiscC = 0;
    zeros.ExtraValue = 0;
    zeros.Years = 0;
    // Id 4660 is 0x1234, so swapped id bytes would show. The names cover full fields, empty fields
    // and bytes above 127.
    const std::vector<TPlayer> players{
        makePlayer(100, 0, 1),
        makePlayer(4660, 12, 2),
        namedPlayer("Bartholomew J", "Vanderhoffman"), // 13 and 13 bytes: no zero in either field
        namedPlayer("", "Smith"),
        namedPlayer("", ""),
        namedPlayer("Ren\xE9", "Lef\xE8vre"),
        namedPlayer("A", "B"),
        extremes,
        zeros,
    };
    const auto table = makeSubstitution(5);
    LeagueFixture fx;
    fx.encodeTable = table;
    // 256 consecutive ids, 100..355, run through every low byte once, so the file gives a complete
    // table whatever the substitution is.
    fx.players.resize(256);
    for (std::size_t i = 0; i < 256; ++i) fx.players[i] = makePlayer(static_cast<std::uint16_t>(100 + i), 1, 1);
    for (const std::size_t size : {std::size_t{51}, std::size_t{60}}) {
        // The version decides the record size of the file image, so it must match `size` before
        // the tables are built from it.
        fx.version = size == 60 ? 2 : 0;
        const CodeTables tables = tablesOf(fx);
        for (const TPlayer& player : players) {
            const Bytes record = encodePlayer(player, size, table, recordTail(1));
            const TPlayer expected = decodedForm(player, size);
            EXPECT_EQ(decodeRecord(record, size, tables), expected)
                << player.FirstName << " " << player.LastName << " in " << size << "-byte records";
            // The lists' decode reads the same fields the same way, without a string.
            const ListedPlayer listed = decodeListed(record, tables);
            EXPECT_EQ(listed.Id, expected.Id);
            EXPECT_EQ(listed.Name(), expected.Name) << expected.Name;
            EXPECT_EQ(listed.Position, expected.Position);
            EXPECT_EQ(decodePosition(record, tables), expected.Position);
            EXPECT_EQ(listed.Years, expected.Years);
            EXPECT_EQ(listed.Actual, expected.Actual);
            EXPECT_EQ(listed.Potential, expected.Potential);
        }
    }
    // The loop ended with version 2, so the tables come from 60-byte records here. The separating
    // space stays even when a name is empty, which tells a stored nameless player (\" \") from the
    // empty player, whose Name is \"\".
    const TPlayer emptyFirst = decodeRecord(encodePlayer(namedPlayer("", "Smith"), 60, table), 60, tablesOf(fx));
    EXPECT_EQ(emptyFirst.Name, " Smith");
    EXPECT_EQ(decodeRecord(encodePlayer(namedPlayer("", ""), 60, table), 60, tablesOf(fx)).Name, " ");
}

TEST(RecordCodec, BytesBehindANameZeroHaveNoInfluence)
{
    const LeagueFixture fx = makeSmallLeague(2);
    const CodeTables tables = tablesOf(fx);
    Bytes record = encodePlayer(namedPlayer("Ethan", "Ng"), 60, fx.encodeTable);
    // The first name starts at byte 2, so \"Ethan\" takes bytes 2..6 and its zero is byte 7.
    ASSERT_EQ(record[7], fx.encodeTable[0]); // the zero after five characters
    // Fills the rest of both name fields with letters: bytes 8..14 behind \"Ethan\", and 18..27
    // behind \"Ng\", whose zero is byte 17. A decoder that read the full field would pick them up.
    for (std::size_t i = 8; i < 15; ++i) record[i] = fx.encodeTable['X'];
    for (std::size_t i = 18; i < 28; ++i) record[i] = fx.encodeTable['Y'];
    const TPlayer player = decodeRecord(record, 60, tables);
    EXPECT_EQ(player.FirstName, "Ethan");
    EXPECT_EQ(player.LastName, "Ng");
    EXPECT_EQ(player.Name, "Ethan Ng");
    // A later zero behind the first one does not move the end either.
    record[11] = fx.encodeTable[0];
    record[22] = fx.encodeTable[0];
    EXPECT_EQ(decodeListed(record, tables).Name(), "Ethan Ng");
}

// Byte 39 holds MiscB + 1, or 0; a stored 0 and a stored 1 both read as 0,
// and writing the unchanged player back keeps whichever was stored.
TEST(RecordCodec, MiscBByteIsKeptWhenUnchanged)
{
    const LeagueFixture fx = makeSmallLeague(2);
    const CodeTables tables = tablesOf(fx);
    struct Case {
        std::uint8_t plainByte39;
        std::uint8_t miscB;
    };
    // Stored 5 reads as 4 and 255 as 254, while 0 and 1 both read as 0. That last pair is why the
    // encoder has to look at the old byte before it writes.
    for (const Case c : {Case{0, 0}, Case{1, 0}, Case{5, 4}, Case{255, 254}}) {
        Bytes record = encodePlayer(makePlayer(150, 3, 1), 60, fx.encodeTable, recordTail(51));
        record[39] = fx.encodeTable[c.plainByte39];
        TPlayer player = decodeRecord(record, 60, tables);
        EXPECT_EQ(player.MiscB, c.miscB) << "stored " << int(c.plainByte39);

        // The encoder gets a copy of the stored record, not a blank buffer, since the kept byte
        // can come from nowhere else.
        Bytes written = record;
        encodeRecordInPlace(player, written, 60, tables);
        EXPECT_EQ(written, record) << "stored " << int(c.plainByte39);

        // 9 is stored as 10, which differs from all four starting bytes, so a changed value must
        // replace the old one.
        player.MiscB = 9;
        encodeRecordInPlace(player, written, 60, tables);
        EXPECT_EQ(decodeRecord(written, 60, tables).MiscB, 9) << "stored " << int(c.plainByte39);
    }
}

TEST(RecordCodec, ShortRecordsHoldNoExtraFields)
{
    const LeagueFixture fx = makeSmallLeague(2);
    const CodeTables tables = tablesOf(fx);
    TPlayer player = makePlayer(150, 3, 1);
    player.ExtraByte = 77;
    player.ExtraValue = 4321;
    const Bytes record = encodePlayer(player, 60, fx.encodeTable, recordTail(51));
    const TPlayer asLong = decodeRecord(record, 60, tables);
    EXPECT_EQ(asLong.ExtraByte, 77);
    EXPECT_EQ(asLong.ExtraValue, 4321);
    // The same bytes cut to 51: the extra fields must read as 0 and not be taken from what follows
    // the span.
    const TPlayer asShort = decodeRecord(std::span(record).first(51), 51, tables);
    EXPECT_EQ(asShort.ExtraByte, 0);
    EXPECT_EQ(asShort.ExtraValue, 0);

    // A 51-byte write touches 51 bytes and no more.
    Bytes buffer = record;
    // `changed` carries zeros in its extra fields, so a write running past byte 50 would wipe the
    // 77 and 4321 still in the buffer.
    TPlayer changed = asShort;
    changed.Years = 14;
    encodeRecordInPlace(changed, std::span(buffer).first(51), 51, tables);
    EXPECT_TRUE(std::equal(buffer.begin() + 51, buffer.end(), record.begin() + 51));
    EXPECT_EQ(decodeRecord(std::span(buffer).first(51), 51, tables).Years, 14);
}

// Decoding a stored record and encoding it back in place gives the stored
// bytes back, for every record of a league and both record sizes: bytes 54..59,
// the bytes behind a name's zero and byte 39 are kept, and potential is
// written as given (raising it to actual belongs to the save).
TEST(RecordCodec, EncodeInPlaceOfTheDecodedRecordChangesNothing)
{
    for (const std::uint8_t version : {std::uint8_t{0}, std::uint8_t{1}, std::uint8_t{2}}) {
        LeagueFixture fx = makeSmallLeague(version);
        // A potential of 60 under an actual of 90 must come back as 60; an encoder that raised it
        // would alter the stored bytes.
        fx.players[3].Actual[2] = 90;
        fx.players[3].Potential[2] = 60;
        const Bytes file = fx.playerFileBytes();
        const std::size_t size = fx.recordSize();
        const CodeTables tables = buildCodeTables(file, size);
        // Starts at 1 because slot 0 is the header, and includes the last player at k =
        // players.size().
        for (std::size_t k = 1; k <= fx.players.size(); ++k) {
            const auto stored = recordOf(file, k, size);
            Bytes record(stored.begin(), stored.end());
            encodeRecordInPlace(decodeRecord(stored, size, tables), record, size, tables);
            ASSERT_TRUE(std::equal(record.begin(), record.end(), stored.begin()))
                << "record " << k << " of version " << int(version);
        }
    }
}

TEST(RecordCodec, NamesOfThirteenBytesFillTheirFieldAndTouchNothingElse)
{
    const LeagueFixture fx = makeSmallLeague(2);
    const CodeTables tables = tablesOf(fx);
    const Bytes stored = encodePlayer(namedPlayer("Ann", "Lee"), 60, fx.encodeTable, recordTail(9));
    struct Case {
        std::string first, last;
    };
    for (const Case& c : {Case{"Bartholomew J", "Lee"}, Case{"Ann", "Vanderhoffman"}, Case{"Maximilianoes", "Fitzsimmonsen"},
                          Case{"Jo", "Lee"}}) {
        // Decoded afresh for each case, so a name set by an earlier case can't carry over.
        TPlayer player = decodeRecord(stored, 60, tables);
        player.FirstName = c.first;
        player.LastName = c.last;
        Bytes record = stored;
        encodeRecordInPlace(player, record, 60, tables);
        const TPlayer back = decodeRecord(record, 60, tables);
        EXPECT_EQ(back.FirstName, c.first);
        EXPECT_EQ(back.LastName, c.last);
        EXPECT_EQ(back.Id, 321);
        // The id in bytes 0..1 and everything from byte 28 on lie next to the name fields, where
        // an overlong copy or a zero written after 13 characters would land.
        EXPECT_TRUE(std::equal(record.begin(), record.begin() + 2, stored.begin())) << "id bytes";
        EXPECT_TRUE(std::equal(record.begin() + 28, record.end(), stored.begin() + 28)) << c.first << " " << c.last;
        // A name that did not change keeps its whole 13-byte field, including the bytes behind its
        // zero.
        if (c.last == "Lee") {
            EXPECT_TRUE(std::equal(record.begin() + 15, record.begin() + 28, stored.begin() + 15));
        }
        if (c.first == "Ann") {
            EXPECT_TRUE(std::equal(record.begin() + 2, record.begin() + 15, stored.begin() + 2));
        }
        // A 13-byte name has no zero, and 2 + 13 is already the last name's first byte. For \"Jo\"
        // the zero goes to byte 4, over the second \"n\" of \"Ann\".
        if (c.first.size() < 13) {
            EXPECT_EQ(record[2 + c.first.size()], fx.encodeTable[0]);
        }
    }
}

} // namespace
} // namespace trivane::testing
