// The league file walk: framing, version detection, scrambling, the layouts
// of every record kind, and damaged files that must not derail it.

#include "LeagueTestSupport.h"

#include "league/CustomStuff.h"
#include "league/LeagueFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace trivane::testing {
namespace {

// Feeds hand-assembled league files to walkLeagueFile and compares the tables it returns with
// entries built separately from the unscrambled payloads. The expected-entry helpers spell the
// layouts out offset by offset, so a field read from the wrong place shows as a difference. Files
// are joined from leagueRecord pieces, and their order matters because an "L" record changes how
// later "T" records are read. Other tests damage the input with skipped kinds, foreign indexes,
// oversized or shortened payloads and files cut inside a record, and use intact records around the
// damage to show that the walk stayed in step.
TeamEntry expectedTeam(const Bytes& plain, std::uint8_t version)
{
    TeamEntry entry;
    entry.index = plain[0];
    for (std::size_t i = 0; i < 9; ++i) entry.singles[i] = plain[1 + i];
    const auto triple = [&plain](std::size_t at) { return std::array<std::uint8_t, 3>{plain[at], plain[at + 1], plain[at + 2]}; };
    // Seven triples follow the nine single bytes: field 0 takes bytes 10 to 12 and field 6 bytes
    // 28 to 30.
    for (std::size_t f = 0; f < 7; ++f) entry.triples[f] = triple(10 + 3 * f);
    // Version 0 has no bytes for triples 7 to 10, so they keep their default; the other versions
    // store them in bytes 31 to 42.
    if (version != 0) {
        for (std::size_t f = 7; f < 11; ++f) entry.triples[f] = triple(31 + 3 * (f - 7));
    }
    // The last four triples move up when those are absent: triple 11 starts at byte 31 in version
    // 0 and at byte 43 otherwise.
    const std::size_t later = version == 0 ? 31 : 43;
    for (std::size_t f = 11; f < 15; ++f) entry.triples[f] = triple(later + 3 * (f - 11));
    const std::size_t nameAt = teamNameOffset(version);
    // The destination's array size decides how many bytes are read. Nothing checks the bound here,
    // so the payload must be complete.
    const auto copy = [&plain](std::size_t at, auto& field) {
        for (std::size_t i = 0; i < field.size(); ++i) field[i] = plain[at + i];
    };
    // Only 17 of the 18 bytes in the entry's name come from the file. The last one is left alone,
    // so a name that fills all 17 bytes still ends in a zero.
    for (std::size_t i = 0; i < 17; ++i) entry.name[i] = plain[nameAt + i];
    copy(nameAt + 17, entry.block1);
    copy(nameAt + 34, entry.block2);
    copy(nameAt + 39, entry.block3);
    copy(nameAt + 56, entry.rest);
    return entry;
}

// Reads a payload of 295 bytes, the last word ending at byte 294. Byte 1 has no field in the entry
// and is passed over.
RosterEntry expectedRoster(const Bytes& plain)
{
    RosterEntry entry;
    entry.index = plain[0];
    // The ids are pairs stored low byte first, while the numbers are a separate run. Slot 62 has
    // its id in bytes 126 and 127 and its number in byte 190.
    for (std::size_t s = 0; s < 63; ++s) {
        entry.ids[s] = HexPairWord(plain[2 + 2 * s], plain[3 + 2 * s]);
        entry.numbers[s] = plain[128 + s];
    }
    for (std::size_t i = 0; i < 10; ++i) entry.misc[i] = plain[191 + i];
    // The blocks fill bytes 201 to 264: block 7 starts at 201 + 56 = 257, and the words begin
    // right behind it at 265.
    for (std::size_t b = 0; b < 8; ++b) {
        for (std::size_t i = 0; i < 8; ++i) entry.blocks[b][i] = plain[201 + 8 * b + i];
    }
    for (std::size_t w = 0; w < 15; ++w) entry.words[w] = HexPairWord(plain[265 + 2 * w], plain[266 + 2 * w]);
    return entry;
}

// Serves conferences and divisions alike, since both are read into the same 29-byte shape.
ConferenceEntry expectedConference(const Bytes& plain)
{
    ConferenceEntry entry;
    entry.index = plain[0];
    for (std::size_t i = 0; i < 3; ++i) entry.bytes[i] = plain[1 + i];
    for (std::size_t i = 0; i < 25; ++i) entry.block[i] = plain[4 + i];
    return entry;
}

// Fixes the argument type to Bytes, so that walk({}) means an empty file.
LeagueFileContents walk(const Bytes& bytes) { return walkLeagueFile(bytes); }

// Goes entry by entry so that a failure names the team or roster entry that differs. Teams and
// rosters share one loop and must have tables of the same size. Entry 0 is compared too, which is
// how a write under index 0 would show.
void expectSameTables(const LeagueFileContents& actual, const LeagueFileContents& expected)
{
    EXPECT_EQ(actual.version, expected.version);
    EXPECT_EQ(actual.teamCount, expected.teamCount);
    EXPECT_EQ(actual.values, expected.values);
    for (std::size_t i = 0; i < actual.teams.size(); ++i) {
        EXPECT_EQ(actual.teams[i], expected.teams[i]) << "team entry " << i;
        EXPECT_EQ(actual.rosters[i], expected.rosters[i]) << "roster entry " << i;
    }
    for (std::size_t i = 0; i < actual.conferences.size(); ++i) EXPECT_EQ(actual.conferences[i], expected.conferences[i]);
    for (std::size_t i = 0; i < actual.divisions.size(); ++i) EXPECT_EQ(actual.divisions[i], expected.divisions[i]);
}

// Gives each slot its own id and number, so a shifted slot is noticed: with firstId 100, slot 0
// holds id 100 and number 1, slot 62 holds id 162 and number 63. The cast wraps, so ids stay
// consecutive only up to a firstId of 65473.
FixtureTeam teamWithRoster(std::uint8_t index, const std::string& name, std::uint16_t firstId)
{
    FixtureTeam team = makeTeam(index, name);
    for (std::size_t s = 0; s < 63; ++s) {
        team.rosterIds[s] = static_cast<std::uint16_t>(firstId + s);
        team.rosterNumbers[s] = static_cast<std::uint8_t>(1 + s);
    }
    return team;
}

TEST(HexPairWord, IsHighTimes256PlusLow)
{
    struct Case {
        std::uint8_t low, high;
        std::uint16_t expected;
    };
    // Unequal halves catch swapped bytes: low 0x34 and high 0x12 give 18 * 256 + 52 = 4660, which
    // is 0x1234.
    const Case cases[] = {{0x34, 0x12, 0x1234}, {0, 0, 0}, {0xFF, 0xFF, 65535}, {0x01, 0x00, 1}, {0x00, 0x01, 256},
                          {0x0A, 0xB0, 0xB00A}};
    for (const Case& c : cases) {
        // Without the casts the stream would print the bytes as characters.
        EXPECT_EQ(HexPairWord(c.low, c.high), c.expected) << int(c.low) << "," << int(c.high);
    }
}

// Every field of every known kind lands where the layouts put it, for each
// version (and for a file without an "L" record, read as version 0).
TEST(LeagueWalk, FixtureLeagueReadsBackEveryField)
{
    struct Case {
        std::uint8_t version;
        bool leagueRecord;
    };
    for (const Case c : {Case{0, true}, Case{1, true}, Case{2, true}, Case{2, false}}) {
        SCOPED_TRACE("version " + std::to_string(c.version) + (c.leagueRecord ? "" : " without L record"));
        LeagueFixture fx = makeSmallLeague(c.version, 3);
        fx.writeLeagueRecord = c.leagueRecord;
        // The last case builds a version 2 league without its "L" record, so the expected entries
        // must follow this value and not c.version.
        const std::uint8_t version = fx.effectiveVersion();
        const LeagueFileContents contents = walk(fx.leagueFileBytes());

        EXPECT_EQ(contents.version, version);
        ASSERT_EQ(contents.teamCount, 3);
        for (const FixtureTeam& team : fx.teams) {
            EXPECT_EQ(contents.teams[team.index], expectedTeam(plainTeamPayload(team, version), version));
            EXPECT_EQ(nameBytes(contents.teams[team.index].name), team.name);
            EXPECT_EQ(contents.teams[team.index].name[17], 0);
            EXPECT_EQ(contents.rosters[team.index], expectedRoster(plainRosterPayload(team)));
            // Checks the ids against the fixture's own values as well, which do not depend on the
            // offsets in expectedRoster.
            EXPECT_EQ(contents.rosters[team.index].ids, team.rosterIds);
        }
        if (c.leagueRecord) {
            const Bytes l = leaguePayload();
            EXPECT_EQ(contents.values.byte0, l[0]);
            EXPECT_EQ(contents.values.byte1, l[1]);
            EXPECT_EQ(contents.values.bytes2to5, (std::array<std::uint8_t, 4>{l[2], l[3], l[4], l[5]}));
            EXPECT_EQ(contents.values.word6, 1998);
            EXPECT_EQ(contents.values.word8, 17);
            // The two halves differ, so a swapped read would give 0x0401 = 1025 instead of 260.
            EXPECT_EQ(contents.values.word10, 0x0104);
            EXPECT_EQ(contents.values.bytes12to14, (std::array<std::uint8_t, 3>{l[12], l[13], l[14]}));
            EXPECT_EQ(std::string(contents.values.block15.begin(), contents.values.block15.begin() + 22),
                      "Trivane Fixture League");
            EXPECT_EQ(contents.values.block40[0], 'C');
            EXPECT_EQ(contents.values.block65[0], 'S');
            EXPECT_EQ(contents.values.bytes84to86, (std::array<std::uint8_t, 3>{7, 8, 9}));
        } else {
            // With no "L" record nothing fills the league values, so they must equal a freshly
            // made object.
            EXPECT_EQ(contents.values, LeagueValues{});
        }
        // Both tables are checked at index 1 and at their highest valid index, 2 for conferences
        // and 6 for divisions.
        EXPECT_EQ(contents.conferences[1], expectedConference(conferencePayload(1, "Northern Conference")));
        EXPECT_EQ(contents.conferences[2], expectedConference(conferencePayload(2, "Southern Conference")));
        EXPECT_EQ(contents.divisions[1], expectedConference(conferencePayload(1, "North East")));
        EXPECT_EQ(contents.divisions[6], expectedConference(conferencePayload(6, "South Central")));
    }
}

TEST(LeagueWalk, VersionIsSetByTheLastMatchingTagCharacter)
{
    struct Case {
        std::vector<std::string> tags; // one "L" record each, in file order
        std::uint8_t expected;
    };
    // The characters '1', '2' and '3' select versions 0, 1 and 2, and the last of them wins: "321"
    // ends on '1' and gives 0, while "123" ends on '3' and gives 2. In "242" the 4 is passed over
    // and the closing 2 gives 1.
    const Case cases[] = {
        {{"a3b"}, 2}, {{"x2y"}, 1}, {{"a1b"}, 0}, {{"321"}, 0}, {{"123"}, 2}, {{"3ab"}, 2}, {{"ab2"}, 1},
        {{"242"}, 1}, {{"abc"}, 0}, {{"040"}, 0},
        {{"a3b", "abc"}, 2},   // three letters leave it unchanged
        {{"a3b", "x4y"}, 2},   // digits other than 1..3 too
        {{"a3b", "x2y"}, 1},
        {{"x2y", "q1q"}, 0},
        {{}, 0},               // no "L" record at all
    };
    for (const Case& c : cases) {
        Bytes file;
        std::string trace;
        // With an empty tag list the file stays empty, so that case walks zero bytes.
        for (const std::string& tags : c.tags) {
            file = concat({file, leagueRecord('L', tags, leaguePayload())});
            trace += tags + " ";
        }
        EXPECT_EQ(walk(file).version, c.expected) << "tags " << trace;
    }
}

// A "T" record is read in the layout of the version in force when it is read.
TEST(LeagueWalk, TeamLayoutFollowsTheVersionSetSoFar)
{
    const FixtureTeam early = makeTeam(1, "Early Birds");
    const FixtureTeam late = makeTeam(2, "Late Owls");
    const FixtureTeam later = makeTeam(3, "Later Larks");
    // The first team comes before any "L" record and is read as version 0. "a3b" switches to
    // version 2 for the second team, and "a1b" goes back to 0 for the third.
    const Bytes file = concat({teamRecords(early, 0), leagueRecord('L', "a3b", leaguePayload()), teamRecords(late, 2),
                               leagueRecord('L', "a1b", leaguePayload()), teamRecords(later, 0)});
    const LeagueFileContents contents = walk(file);
    // The final version is 0, yet team 2 must match the version 2 layout. A walk that applied the
    // last version to the whole file would misread it.
    EXPECT_EQ(contents.version, 0);
    ASSERT_EQ(contents.teamCount, 3);
    EXPECT_EQ(contents.teams[1], expectedTeam(plainTeamPayload(early, 0), 0));
    EXPECT_EQ(contents.teams[2], expectedTeam(plainTeamPayload(late, 2), 2));
    EXPECT_EQ(contents.teams[3], expectedTeam(plainTeamPayload(later, 0), 0));
}

// The masks built by hand from the examples, independent of any scrambler.
TEST(LeagueWalk, UnscramblesWithTheDocumentedMasks)
{
    // Bytes left at 0 here are not masked, so they unscramble to the mask itself; the test looks
    // only at bytes set below.
    Bytes team(171, 0);
    team[0] = 3;
    // The mask grows by one per byte from byte 1: 315 wraps to 59 there, and at byte 55 it is 315
    // + 54 = 369, which wraps to 113.
    team[1] = 59 ^ 0x11;  // mask (105 * 3 + 0) mod 256
    team[2] = 60 ^ 0x22;
    team[55] = 113 ^ 'H'; // first name byte in the version 1/2 layout
    team[56] = 114 ^ 'i';
    team[57] = 115;       // a zero after unscrambling ends the name
    Bytes roster(295, 0);
    roster[0] = 1;
    // The roster mask counts from byte 2: 105 * 1 + 0 = 105 there, and 105 + 126 = 231 at byte
    // 128. The unscrambled id bytes 0x2C and 0x01 make 0x012C = 300.
    roster[2] = 105 ^ 0x2C; // slot 0 id, low byte
    roster[3] = 106 ^ 0x01; // high byte
    roster[128] = 231 ^ 12; // slot 0 number
    const Bytes file =
        concat({leagueRecord('L', "a3b", leaguePayload()), leagueRecord('T', "t", team), leagueRecord('R', "r", roster)});
    const LeagueFileContents contents = walk(file);
    EXPECT_EQ(contents.teams[3].singles[0], 0x11);
    EXPECT_EQ(contents.teams[3].singles[1], 0x22);
    EXPECT_EQ(nameBytes(contents.teams[3].name), "Hi");
    EXPECT_EQ(contents.rosters[1].ids[0], 300);
    EXPECT_EQ(contents.rosters[1].numbers[0], 12);
}

TEST(LeagueWalk, TeamNameStopsAtTheFirstZeroOrFillsAll17Bytes)
{
    struct Case {
        std::string name;
        std::string expected;
    };
    // "Bramble Hill Bees" is exactly 17 bytes long and so has no zero of its own in the field. The
    // name with a zero inside passes its length, because std::string would otherwise stop at that
    // zero. The byte 0xE3 checks that values above 127 come through unchanged.
    const Case cases[] = {{"Hawks", "Hawks"},
                          {"Bramble Hill Bees", "Bramble Hill Bees"},
                          {"Bramble Hill Bees and more", "Bramble Hill Bees"},
                          {std::string("Ab\0cd", 5), "Ab"},
                          {"S\xE3o Marco Suns", "S\xE3o Marco Suns"},
                          {"", ""}};
    for (const std::uint8_t version : {std::uint8_t{0}, std::uint8_t{2}}) {
        for (const Case& c : cases) {
            const Bytes file = concat({leagueRecord('L', versionTags(version), leaguePayload()),
                                       teamRecords(makeTeam(7, c.name), version)});
            const LeagueFileContents contents = walk(file);
            EXPECT_EQ(nameBytes(contents.teams[7].name), c.expected) << "version " << int(version);
            EXPECT_EQ(contents.teams[7].name[17], 0);
        }
    }
}

TEST(LeagueWalk, KindsAreCaseSensitive)
{
    const FixtureTeam team = teamWithRoster(4, "Lower Case", 200);
    // The payloads are complete and the 'l' record's tag would select version 2, so only the case
    // of the kind letters keeps these records out.
    const Bytes file = concat({leagueRecord('t', "t01", teamPayload(team, 0)), leagueRecord('r', "r01", rosterPayload(team)),
                               leagueRecord('l', "a3b", leaguePayload())});
    const LeagueFileContents contents = walk(file);
    EXPECT_EQ(contents.teamCount, 0);
    EXPECT_EQ(contents.version, 0);
    EXPECT_EQ(contents.teams[4], TeamEntry{});
    EXPECT_EQ(contents.rosters[4], RosterEntry{});
}

TEST(LeagueWalk, DuplicateTeamIndexesCountTwiceAndTheSecondWins)
{
    const Bytes file = concat({teamRecords(teamWithRoster(4, "First", 100), 0), teamRecords(teamWithRoster(4, "Second", 300), 0)});
    const LeagueFileContents contents = walk(file);
    // The count goes by records and not by distinct indexes, so two records for index 4 give 2
    // although they share one entry.
    EXPECT_EQ(contents.teamCount, 2);
    EXPECT_EQ(nameBytes(contents.teams[4].name), "Second");
    EXPECT_EQ(contents.rosters[4].ids[0], 300);
}

// Records that are not taken in must be skipped by their length: each case
// hides a whole fake "T" record in the skipped bytes, which a reader that
// loses step would count as a team.
TEST(LeagueWalk, SkippedRecordsKeepTheWalkInStep)
{
    const Bytes fake = leagueRecord('T', "t01", teamPayload(makeTeam(9, "Fake Team"), 0));
    // Fills size bytes with the digits '0' to '6', none of them the letter of a known kind, and
    // copies the fake record in at fakeAt. If the record does not fit it is silently left out and
    // the case hides nothing, so size must be at least fakeAt + fake.size().
    const auto junk = [&fake](std::size_t size, std::size_t fakeAt) {
        Bytes bytes(size, 0x00);
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(0x30 + i % 7);
        if (fakeAt + fake.size() <= size) std::copy(fake.begin(), fake.end(), bytes.begin() + static_cast<std::ptrdiff_t>(fakeAt));
        return bytes;
    };
    struct Case {
        const char* what;
        Bytes prefix;
    };
    // Length 287 is 0x011F, stored low byte first in header bytes 4 and 5. A reader that used only
    // the low byte would skip 31 bytes and land exactly on the fake record.
    Bytes sLength287 = leagueRecord('S', "s01", junk(287, 31));
    ASSERT_EQ(sLength287[4], 0x1F);
    ASSERT_EQ(sLength287[5], 0x01);
    // The "C" case sets the same trap, with the fake at 29 + 2 = 31 behind a normal conference
    // payload. In the lower-case case the fake follows a whole team payload, where a reader that
    // assumed a fixed team size would look next.
    const Case cases[] = {
        {"S of length 0", leagueRecord('S', "s01", {})},
        {"S of length 0x011F with a record at 0x1F", sLength287},
        {"S longer than the work area", leagueRecord('S', "s01", junk(3000, 0))},
        {"C of length 287", leagueRecord('C', "c01", concat({conferencePayload(1, "East"), junk(258, 2)}))},
        {"unknown kind X", leagueRecord('X', "x01", junk(fake.size() + 10, 0))},
        {"unknown kind 0", leagueRecord('\0', "", junk(fake.size(), 0))},
        {"lower-case t", leagueRecord('t', "t01", concat({teamPayload(makeTeam(9, "Fake Team"), 0), fake}))},
    };
    const FixtureTeam real = teamWithRoster(5, "Real Team", 150);
    for (const Case& c : cases) {
        const LeagueFileContents contents = walk(concat({c.prefix, teamRecords(real, 0)}));
        EXPECT_EQ(contents.teamCount, 1) << c.what;
        EXPECT_EQ(nameBytes(contents.teams[5].name), "Real Team") << c.what;
        EXPECT_EQ(contents.rosters[5].ids[0], 150) << c.what;
        EXPECT_EQ(contents.teams[9], TeamEntry{}) << c.what;
    }
}

// Indexes outside the tables are ignored: the walk gives what it gives
// without the record, and writes nothing outside its tables (the sanitizer
// build catches a stray write).
TEST(LeagueWalk, RecordIndexesOutsideTheirTablesAreIgnored)
{
    const Bytes good = concat({leagueRecord('L', "a3b", leaguePayload()), leagueRecord('C', "c", conferencePayload(1, "East")),
                               leagueRecord('D', "d", conferencePayload(1, "North")), teamRecords(teamWithRoster(1, "Good", 100), 2)});
    struct Case {
        char kind;
        std::uint8_t index;
    };
    // Each group takes index 0, the first index past the table and a larger one. Valid indexes are
    // 1 to 30 for teams and rosters, 1 to 2 for conferences and 1 to 6 for divisions.
    const Case cases[] = {{'T', 0}, {'T', 31}, {'T', 255}, {'R', 0}, {'R', 31}, {'R', 200},
                          {'C', 0}, {'C', 3},  {'C', 255}, {'D', 0}, {'D', 7},  {'D', 255}};
    const LeagueFileContents expected = walk(good);
    for (const Case& c : cases) {
        const FixtureTeam bad = teamWithRoster(c.index, "Out Of Range", 500);
        Bytes record;
        switch (c.kind) {
        case 'T': record = leagueRecord('T', "t", teamPayload(bad, 2)); break;
        case 'R': record = leagueRecord('R', "r", rosterPayload(bad)); break;
        default: record = leagueRecord(c.kind, "x", conferencePayload(c.index, "Out Of Range")); break;
        }
        SCOPED_TRACE(std::string(1, c.kind) + " index " + std::to_string(c.index));
        expectSameTables(walk(concat({good, record})), expected);
        // Now the bad record comes first. The extra "L" record ahead of it makes the walk meet a
        // bad "T" in the version 2 layout it was written in, so only its index is wrong.
        expectSameTables(walk(concat({leagueRecord('L', "a3b", leaguePayload()), record, good})), expected);
    }
}

TEST(LeagueWalk, TeamCountNeverExceedsThirty)
{
    Bytes file;
    for (unsigned i = 0; i < 35; ++i) {
        // Indexes run from 1 to 30 and then start again at 1, so none is out of range and only the
        // cap can hold the count at 30.
        const auto index = static_cast<std::uint8_t>(1 + i % 30);
        file = concat({file, teamRecords(teamWithRoster(index, "Team " + std::to_string(i), 100), 0)});
    }
    const LeagueFileContents contents = walk(file);
    EXPECT_EQ(contents.teamCount, 30);
    for (std::size_t t = 1; t <= 30; ++t) EXPECT_EQ(contents.teams[t].index, t);
}

// A payload longer than the 1700-byte work area: whatever is kept of it, the
// walk goes on with the record that follows it, and nothing hidden in the
// long payload is taken as a record.
TEST(LeagueWalk, PayloadLongerThanTheWorkAreaKeepsTheWalkInStep)
{
    const Bytes fake = teamRecords(teamWithRoster(9, "Fake Team", 900), 0);
    for (const std::size_t length : {std::size_t{1701}, std::size_t{1800}, std::size_t{5000}}) {
        for (const char kind : {'T', 'R', 'C', 'L'}) {
            Bytes payload = kind == 'R' ? rosterPayload(teamWithRoster(3, "", 300)) : teamPayload(makeTeam(3, "Long"), 0);
            if (kind == 'C') payload = conferencePayload(1, "Long");
            if (kind == 'L') payload = leaguePayload();
            // Stretches a normal payload to the wanted length. The fake records go in at byte 400,
            // past the 295 bytes a roster uses, so they overwrite filler and no real field.
            payload.resize(length, 0x41);
            std::copy(fake.begin(), fake.end(), payload.begin() + 400);
            // The tag matters only for kind 'L', where it selects version 0, the layout the next
            // team is written in.
            const Bytes file = concat({leagueRecord(kind, "a1b", payload), teamRecords(teamWithRoster(4, "Next Team", 400), 0)});
            const LeagueFileContents contents = walk(file);
            SCOPED_TRACE(std::string(1, kind) + " of " + std::to_string(length) + " bytes");
            EXPECT_EQ(nameBytes(contents.teams[4].name), "Next Team");
            EXPECT_EQ(contents.rosters[4].ids[0], 400);
            EXPECT_EQ(contents.teams[9], TeamEntry{});
            // Whether an overlong "T" record counts as a team is left open, so the test sets only
            // an upper bound.
            EXPECT_LE(contents.teamCount, 2);
        }
    }
}

// Fields a short payload lacks read as zeros, never as the bytes an earlier,
// longer payload left behind.
TEST(LeagueWalk, FieldsAShortPayloadLacksReadAsZeros)
{
    const FixtureTeam full = teamWithRoster(1, "First Team", 100);
    const FixtureTeam shortTeam = teamWithRoster(2, "Second Team", 200);

    Bytes shortT = teamPayload(shortTeam, 2);
    shortT.resize(10); // index and the nine single bytes
    Bytes shortR = rosterPayload(shortTeam);
    shortR.resize(6); // index, byte 1, ids of slots 0 and 1
    // The full team comes first, so its longer payloads could leave bytes behind for the short
    // ones to pick up.
    const Bytes file = concat({leagueRecord('L', "a3b", leaguePayload()), teamRecords(full, 2), leagueRecord('T', "t", shortT),
                               leagueRecord('R', "r", shortR)});
    const LeagueFileContents contents = walk(file);
    ASSERT_EQ(contents.teamCount, 2);

    // Only the singles are filled in; triples and name stay zero. A walk that unscrambled the
    // missing bytes as well would show mask values there.
    TeamEntry expectedT;
    const Bytes plainT = plainTeamPayload(shortTeam, 2);
    expectedT.index = 2;
    for (std::size_t i = 0; i < 9; ++i) expectedT.singles[i] = plainT[1 + i];
    EXPECT_EQ(contents.teams[2], expectedT);

    RosterEntry expectedR;
    expectedR.index = 2;
    // Six bytes hold two whole ids, slot 0 in bytes 2 and 3 and slot 1 in bytes 4 and 5. The
    // numbers and all later fields must read 0.
    expectedR.ids[0] = 200;
    expectedR.ids[1] = 201;
    EXPECT_EQ(contents.rosters[2], expectedR);
    EXPECT_EQ(contents.teams[1], expectedTeam(plainTeamPayload(full, 2), 2));
}

TEST(LeagueWalk, FileEndingInsideARecordKeepsWhatWasRead)
{
    const Bytes good = teamRecords(teamWithRoster(1, "Whole Team", 100), 2);
    const Bytes cutTeam = leagueRecord('T', "t", teamPayload(teamWithRoster(2, "Cut Short Team", 200), 2));
    struct Case {
        const char* what;
        std::size_t keep; // bytes of the cut record that remain
    };
    // The header is 8 bytes with its length from byte 4, so keeping 5 leaves half the length.
    // Keeping 8 + 58 leaves payload bytes 0 to 57; the version 2 name starts at 55, so just "Cut"
    // remains.
    const Case cases[] = {{"header cut after the kind", 1}, {"header cut inside the length", 5},
                          {"whole header, no payload", 8},  {"payload cut before the name", 8 + 40},
                          {"payload cut inside the name", 8 + 58}};
    for (const Case& c : cases) {
        Bytes file = concat({leagueRecord('L', "a3b", leaguePayload()), good, cutTeam});
        file.resize(file.size() - cutTeam.size() + c.keep);
        const LeagueFileContents contents = walk(file);
        SCOPED_TRACE(c.what);
        EXPECT_EQ(nameBytes(contents.teams[1].name), "Whole Team");
        EXPECT_EQ(contents.rosters[1].ids[62], 162);
        EXPECT_LE(contents.teamCount, 2);
        // Whatever is kept of the cut team: no byte of team 1 shows through.
        const std::string cutName = nameBytes(contents.teams[2].name);
        // Searching backwards from position 0 can match only at the start, so this accepts an
        // empty name or a beginning of the right one, such as "Cut".
        EXPECT_TRUE(cutName.empty() || std::string("Cut Short Team").rfind(cutName, 0) == 0) << cutName;
    }
    EXPECT_EQ(walk({}).teamCount, 0);
    EXPECT_EQ(walk({}).version, 0);
}

} // namespace
} // namespace trivane::testing
