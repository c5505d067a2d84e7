// Writes the fuzz targets' starting corpora from the fixture writer, so that
// fuzzing starts from files in the game's real format. Deterministic: running
// it again gives the committed files byte for byte.
//   make_seeds <corpus folder>   (writes <folder>/fuzz_league_file/... etc.)

#include "interchange/RecipeJson.h"
#include "league/SaveJournal.h"
#include "testing/JournalBytes.h"
#include "testing/LeagueFixture.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace trivane::testing;
namespace fs = std::filesystem;

void append(Bytes& to, const Bytes& from) { to.insert(to.end(), from.begin(), from.end()); }

void put(const fs::path& folder, const std::string& name, const Bytes& bytes)
{
    fs::create_directories(folder);
    writeBytes(folder / name, bytes);
    std::printf("%s (%zu bytes)\n", (folder / name).string().c_str(), bytes.size());
}

LeagueFixture league(std::uint8_t version, int teams)
{
    return makeSmallLeague(version, teams, true, true);
}

void leagueSeeds(const fs::path& folder)
{
    for (std::uint8_t v = 0; v < 3; ++v) put(folder, "valid-v" + std::to_string(v), league(v, 2).leagueFileBytes());

    LeagueFixture noVersion = league(2, 1);
    noVersion.writeLeagueRecord = false;
    put(folder, "no-league-record", noVersion.leagueFileBytes());

    // The shapes a damaged file takes: an unknown kind, a lower-case kind, a
    // short "T", indexes outside their tables, a duplicate team, a length
    // beyond the work area and a record cut short by the end of the file.
    FixtureTeam team;
    team.index = 3;
    team.name = "Seventeen Letters";
    team.rosterIds[0] = 100;
    team.rosterIds[62] = 101;
    team.rosterNumbers[62] = 99;
    Bytes damaged = leagueRecord('L', "3x1", leaguePayload());
    append(damaged, leagueRecord('Q', "q01", Bytes(12, 0x51)));
    const Bytes teamBytes = teamPayload(team, 0);
    append(damaged, leagueRecord('t', "t01", teamBytes));
    append(damaged, leagueRecord('T', "t01", Bytes(teamBytes.begin(), teamBytes.begin() + 60)));
    FixtureTeam outside = team;
    outside.index = 31;
    append(damaged, leagueRecord('T', "t31", teamPayload(outside, 0)));
    append(damaged, leagueRecord('R', "r31", rosterPayload(outside)));
    append(damaged, leagueRecord('C', "c00", conferencePayload(0, "Nowhere")));
    append(damaged, leagueRecord('D', "d07", conferencePayload(7, "Nowhere")));
    append(damaged, leagueRecord('T', "t03", teamPayload(team, 0)));
    append(damaged, leagueRecord('S', "s01", Bytes(1800, 0x53)));
    append(damaged, leagueRecord('R', "r03", rosterPayload(team), 2000));
    put(folder, "damaged-records", damaged);

    // More "T" records than the team table holds: 30 indexes, then two repeats.
    Bytes crowded = leagueRecord('L', "a2b", leaguePayload());
    for (unsigned i = 1; i <= 32; ++i) {
        const auto index = static_cast<std::uint8_t>(i <= 30 ? i : i - 30);
        append(crowded, leagueRecord('T', "t01", Bytes{index}));
        append(crowded, leagueRecord('R', "r01", Bytes{index, 0}));
    }
    put(folder, "thirty-two-teams", crowded);
}

// The player fuzzer's header: flags, more flags, the .PYF, .PYC and .LGE part
// lengths, an id to read and the id written back, 16-bit values low byte first.
Bytes playerHeader(std::uint8_t flags, std::uint8_t moreFlags, std::size_t pyf, std::size_t pyc, std::size_t lge,
                   std::uint16_t readId, std::uint16_t writeId)
{
    Bytes header{flags, moreFlags};
    for (const std::size_t value : {pyf, pyc, lge, std::size_t{readId}, std::size_t{writeId}}) {
        header.push_back(static_cast<std::uint8_t>(value & 0xFFU));
        header.push_back(static_cast<std::uint8_t>((value >> 8U) & 0xFFU));
    }
    return header;
}

// One seed: the league's own lists and player file, cut to `records` records
// after the header (0: all of them), under the given flags.
Bytes playerSeed(const LeagueFixture& fx, std::uint8_t flags, std::uint8_t moreFlags, std::size_t records,
                 std::uint16_t readId, std::uint16_t writeId)
{
    const Bytes lge = (flags & 0x03U) == 3 ? fx.leagueFileBytes() : Bytes{};
    const Bytes pyf = (flags & 0x04U) != 0 ? LeagueFixture::listFileBytes(*fx.freeAgents) : Bytes{};
    const Bytes pyc = (flags & 0x08U) != 0 ? LeagueFixture::listFileBytes(*fx.college) : Bytes{};
    Bytes pyr = fx.playerFileBytes();
    if (records != 0) pyr.resize(std::min(pyr.size(), (records + 1) * fx.recordSize()));

    Bytes seed = playerHeader(flags, moreFlags, pyf.size(), pyc.size(), lge.size(), readId, writeId);
    append(seed, lge);
    append(seed, pyf);
    append(seed, pyc);
    append(seed, pyr);
    return seed;
}

void playerSeeds(const fs::path& folder)
{
    // Whole player files (complete code tables), so that the write-back checks
    // that need an exact substitution start out reachable.
    put(folder, "v0-complete-lists-write", playerSeed(league(0, 3), 0x0C, 0x00, 0, 150, 104));
    put(folder, "v2-complete-held-change-backup-commit", playerSeed(league(2, 3), 0xE6, 0x12, 0, 355, 120));
    // Short player files: incomplete tables, ids beyond the end.
    put(folder, "v1-short-own-league-college", playerSeed(league(1, 3), 0x0B, 0x02, 30, 130, 110));
    put(folder, "v2-short-lower-case-tamper", playerSeed(league(2, 3), 0x16, 0x01, 25, 200, 101));
    put(folder, "v2-short-held-failing-write", playerSeed(league(2, 3), 0x02, 0x14, 20, 100, 105));
    // A whole file whose substitution the fuzzer keeps complete, so that its
    // mutations still reach the write, the restore and the read-back.
    put(folder, "v1-complete-kept-held-failing-write-commit",
        playerSeed(league(1, 3), 0x61, 0x36, 0, 140, 230));
    // A player file shorter than one record: the league must be refused.
    Bytes tooShort = playerHeader(0x02, 0x00, 0, 0, 0, 100, 100);
    append(tooShort, Bytes(20, 0x41));
    put(folder, "v2-less-than-one-record", tooShort);
}

void listSeeds(const fs::path& folder)
{
    put(folder, "three-ids", LeagueFixture::listFileBytes({400, 401, 402}));
    put(folder, "in-and-out-of-range", LeagueFixture::listFileBytes({0, 99, 100, 101, 359, 360, 65535}));
    put(folder, "count-zero", LeagueFixture::listFileBytes({120, 121}, 0));
    put(folder, "count-beyond-the-ids", LeagueFixture::listFileBytes({150, 151}, 9));
    put(folder, "no-count", Bytes(9, 0x20));
}

Bytes textBytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

void recipeSeeds(const fs::path& folder)
{
    using trivane::logic::CurveKind;
    trivane::logic::Recipe recipe;
    recipe.steps.push_back({17, true, true, false, 7, false, 30, 90, CurveKind::Bell});
    recipe.steps.push_back({19, false, false, true, 2, true, 99, 0, CurveKind::Log});
    recipe.steps.push_back({0, true, true, true, 8, false, 55, 55, CurveKind::Exp});
    put(folder, "three-steps-as-written", textBytes(trivane::interchange::recipeText(recipe)));
    trivane::logic::Recipe match;
    match.steps.push_back({17, true, false, false, 7, false, 30, 90, CurveKind::Match});
    match.steps.back().like = "backups/LEAGUE.PYR.20270101-120000.bak";
    put(folder, "a-match-step", textBytes(trivane::interchange::recipeText(match)));
    // As a person writes one: on one line, fields in any order, a rating by
    // number and in lower case, "potential" left out, a straight curve.
    put(folder, "by-hand",
        textBytes(R"({"steps":[{"curve":"straight","max":9,"min":1,"rating":"st","players":["college","starters"],)"
                  R"("group":20},{"group":15,"players":["free-agents"],"rating":"4","min":10,"max":80,)"
                  R"("curve":"bell","potential":true}],"version":1})"));
    // The shapes a refusal takes: a number beyond any type, a key twice, a
    // misspelt field, text after the document and deep nesting.
    put(folder, "number-too-large",
        textBytes(R"({"version":1,"steps":[{"group":17,"players":["starters"],"rating":"SP","min":1e999,"max":90,)"
                  R"("curve":"bell"}]})"));
    put(folder, "key-twice",
        textBytes(R"({"version":2,"version":1,"steps":[{"group":1,"players":["starters"],"rating":1,"min":30,)"
                  R"("min":95,"max":2,"curve":"exp"}]})"));
    put(folder, "misspelt-field",
        textBytes(R"({"version":1,"steps":[{"group":1,"players":["starters"],"rating":"AC","potental":true,)"
                  R"("min":0,"max":99,"curve":"log"}]} )"));
    put(folder, "after-the-document", textBytes(R"({"version":1,"steps":[]} {"version":1})"));
    put(folder, "nested", textBytes(R"({"version":1,"steps":[[[[[[[[[[[[[[[[[[[{"group":1}]]]]]]]]]]]]]]]]]]]})"));
}

// The restore target's inputs: a first byte (odd: patches of the league's
// player file; 2: backups on), then a whole backup or three-byte patches.
void restoreSeeds(const fs::path& folder)
{
    const LeagueFixture fx = league(2, 2);
    const Bytes file = fx.playerFileBytes();
    Bytes whole{0x00};
    append(whole, file);
    put(folder, "the-file-itself", whole);
    Bytes cut{0x02};
    append(cut, Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(file.size() / 2)));
    put(folder, "half-the-file", cut);
    // Bytes of players 100 and 104, and one of the header record.
    const auto patch = [](std::uint8_t mode, std::vector<std::pair<std::size_t, std::uint8_t>> changes) {
        Bytes bytes{mode};
        for (const auto& [at, value] : changes) {
            bytes.push_back(static_cast<std::uint8_t>(at & 0xFF));
            bytes.push_back(static_cast<std::uint8_t>(at >> 8));
            bytes.push_back(value);
        }
        return bytes;
    };
    put(folder, "one-record", patch(0x03, {{fx.recordOffset(100) + 40, 0x11}}));
    put(folder, "two-records-and-the-header",
        patch(0x01, {{fx.recordOffset(100) + 40, 0x11}, {fx.recordOffset(104) + 3, 0x7F}, {2, 0x00}}));
}

// Journals of each kind a save writes, one written from the format, and one
// as earlier releases wrote (read only to be refused).
void journalSeeds(const fs::path& folder)
{
    const Bytes found(16 * 60, 0x41);
    trivane::SaveJournal fromBackup;
    fromBackup.playerFileName = "LEAGUE.PYR";
    fromBackup.fileSize = found.size();
    fromBackup.recordSize = 60;
    fromBackup.found = trivane::FileIdentifier::of(found, 60);
    fromBackup.backupName = "LEAGUE.PYR.20261225-120000.bak";
    Bytes was(60, 0x41);
    Bytes now = was;
    now[30] = 0x42;
    now[38] = 0x43;
    fromBackup.addChange(100, was, now);
    put(folder, "from-a-backup", fromBackup.encode());

    trivane::SaveJournal parts = fromBackup;
    parts.backupName.clear();
    parts.pieces.clear();
    parts.newBytes.clear();
    parts.addChange(100, was, now);
    parts.addChange(110, was, Bytes(60, 0x44));
    put(folder, "old-and-new-parts", parts.encode());

    put(folder, "from-the-format",
        journalBytes(3, found, 60, {{101, 2, {0x41, 0x41}, {0x45, 0x46}}, {114, 59, {0x41}, {0x47}}}));
    put(folder, "earlier-version", earlierJournalBytes(3, found.size(), 60, {{100, 30, {0x41}}}));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    try {
        const fs::path root(argv[1]);
        leagueSeeds(root / "fuzz_league_file");
        playerSeeds(root / "fuzz_player_file");
        listSeeds(root / "fuzz_list_file");
        recipeSeeds(root / "fuzz_recipe");
        restoreSeeds(root / "fuzz_backup_restore");
        journalSeeds(root / "fuzz_journal");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_seeds: %s\n", error.what());
        return 1;
    }
    return 0;
}
