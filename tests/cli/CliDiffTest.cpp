// diff end to end: what a re-spread changed against its backup, another
// league with the same player ids, and every OTHER it must refuse, none of
// which changes a file.

#include "testing/FolderFiles.h"
#include "tests/cli/CliExpect.h"

#include <gtest/gtest.h>


namespace trivane::cli::test {
namespace {

namespace fs = std::filesystem;

using testing::filesUnder;

// One entry as diff prints it. "old" is the value in the backup or the other league, "now" the
// value in the league named first.
json change(std::uint16_t id, const std::string& name, const char* rating, bool potential, int old, int now)
{
    return json{{"id", id}, {"name", name}, {"rating", rating}, {"potential", potential}, {"old", old}, {"new", now}};
}

TEST(Diff, ListsWhatARespreadChangedAgainstItsBackup)
{
    WrittenLeague w(linemenLeague());
    // This run changes the player file on disk, while the fixture in memory keeps the values from
    // before. The fixture can therefore supply the "old" side and the rows the "new" side.
    const json respread = runOk({"respread", w.path(), "--group", "17", "--players", "starters", "--rating", "SP",
                                 "--min", "40", "--max", "90", "--curve", "straight"});
    const std::string backup = respread["backup"];

    // From the re-spread's rows and the fixture: each new speed, and the
    // potential raised to it where it was below (a save's rule), by id.
    std::map<std::uint16_t, json> byId;
    for (const json& row : respread["rows"]) {
        const std::uint16_t id = row["id"];
        const TPlayer& p = w.player(id);
        const int now = row["new"];
        json changes = json::array();
        if (now != p.Actual[kSpeed]) changes.push_back(change(id, utf8(p.Name), "SP", false, p.Actual[kSpeed], now));
        // With speed 50, potential 60 and a new speed of 70, both lines apply and the player has
        // two changes, 50 to 70 and 60 to 70. A new speed of 55 changes the actual rating alone.
        if (now > p.Potential[kSpeed]) changes.push_back(change(id, utf8(p.Name), "SP", true, p.Potential[kSpeed], now));
        // Players without a change are left out, so the size of the map is the expected
        // players_changed, however many changes each of them has.
        if (!changes.empty()) byId[id] = changes;
    }
    json expected = json::array();
    for (const auto& [id, changes] : byId)
        for (const json& c : changes) expected.push_back(c);
    ASSERT_GE(byId.size(), 2U) << "the re-spread changes several players";

    // Taken after the re-spread, which does write, so that it covers the diff alone.
    const auto before = filesUnder(w.dir.path());
    const CliResult run = runCli({"diff", w.path(), backup});
    const json doc = expectSuccess(run);
    EXPECT_EQ(doc["changes"], expected) << doc.dump();
    EXPECT_EQ(doc["players_changed"], byId.size());
    // The shape import prints its changes in.
    EXPECT_EQ(keysInOrder(run.out), (std::vector<std::string>{"changes", "players_changed"}));
    EXPECT_EQ(keysInOrder(run.out, {"changes", "0"}),
              (std::vector<std::string>{"id", "name", "rating", "potential", "old", "new"}));
    EXPECT_EQ(filesUnder(w.dir.path()), before) << "a diff writes nothing";

    // The file against itself as it is now: nothing differs.
    const fs::path copy = w.dir.path() / "now.copy";
    // A copy under another name is needed because the player file itself is refused as the second
    // argument.
    fs::copy_file(w.pyr(), copy);
    EXPECT_EQ(runOk({"diff", w.path(), copy.string()}), (json{{"changes", json::array()}, {"players_changed", 0}}));
}

TEST(Diff, AnotherLeagueWithTheSameIdsIsComparedAndNamedByThisOne)
{
    testing::LeagueFixture mine = linemenLeague();
    TPlayer& emile = mine.players[101 - 100];
    // One byte for each accented letter, as the league files hold them. The output must carry them
    // as UTF-8, so \xC9 is expected as \xC3\x89.
    emile.FirstName = "\xC9mile";
    emile.LastName = "Br\xF6nte";
    emile.Name = emile.FirstName + " " + emile.LastName;
    WrittenLeague w(mine);

    testing::LeagueFixture theirs = mine;
    // With another table the same values are stored as other bytes. Only the two ratings changed
    // below may be reported, so the comparison has to be made on decoded values.
    theirs.encodeTable = testing::makeSubstitution(99);
    // A different name is not a change, and the entry for this player must carry the name from the
    // league given first.
    theirs.players[101 - 100].FirstName = "Other";
    theirs.players[101 - 100].Actual[kHands] = 33;
    theirs.players[125 - 100].Potential[kDiscipline] = 97;
    fs::create_directory(w.dir.path() / "last season");
    const fs::path other = theirs.writeTo(w.dir.path() / "last season", "Old");
    const TPlayer& eli = w.player(125);

    const auto before = filesUnder(w.dir.path());
    const json doc = runOk({"diff", w.path(), other.string()});
    // The other league's values are the old ones: hands go from 33 to this league's value, not the
    // reverse.
    const json expected{change(101, "\xC3\x89mile Br\xC3\xB6nte", "HA", false, 33, emile.Actual[kHands]),
                        change(125, utf8(eli.Name), "DI", true, 97, eli.Potential[kDiscipline])};
    EXPECT_EQ(doc["changes"], expected) << doc.dump();
    EXPECT_EQ(doc["players_changed"], 2);
    EXPECT_EQ(filesUnder(w.dir.path()), before);
}

TEST(Diff, WhatIsNeitherAFittingBackupNorALeagueWithTheSameIdsIsRefusedAndNothingChanges)
{
    WrittenLeague w(linemenLeague());
    const fs::path dir = w.dir.path();
    testing::LeagueFixture more = linemenLeague();
    more.players.push_back(more.players.back());
    // The copied record still has the id of the one before it. Ids start at 100, so the new last
    // one is the count plus 99.
    more.players.back().Id = static_cast<std::uint16_t>(more.players.size() + 99);
    fs::create_directory(dir / "more");
    const fs::path moreLeague = more.writeTo(dir / "more", "MORE");
    testing::LeagueFixture renumbered = linemenLeague();
    // Index 20 is record 21 in the message, which counts from 1. The number of players stays the
    // same, so only the id can give this league away.
    renumbered.players[20].Id = 5000;
    fs::create_directory(dir / "renumbered");
    const fs::path renumberedLeague = renumbered.writeTo(dir / "renumbered", "RENUM");
    const fs::path shorter = dir / "LEAGUE.PYR.20200101-000000.bak";
    testing::Bytes cut = testing::readBytes(w.pyr());
    // The name is that of a backup but the size no longer matches the player file, so the size
    // alone must lead to the refusal.
    cut.resize(cut.size() - 60);
    testing::writeBytes(shorter, cut);

    struct Refusal {
        const char* what;
        fs::path other;
        // 2 when OTHER is there but does not fit, 1 when it or its player file is missing.
        int status;
        std::vector<std::string> fragments;
    };
    const std::vector<Refusal> refusals{
        {"a league with one player more", moreLeague, 2,
         {"MORE.LGE", "it holds " + std::to_string(more.players.size()) + " players"}},
        {"a league with another id", renumberedLeague, 2,
         {"RENUM.LGE", "record 21 holds the player with id 5000"}},
        {"a backup of another size", shorter, 2, {shorter.filename().string(), "bytes"}},
        {"the player file itself", w.pyr(), 2, {"LEAGUE.PYR", "the player file itself"}},
        {"a missing backup", dir / "LEAGUE.PYR.20990101-000000.bak", 1, {"20990101-000000", "does not exist"}},
        {"a missing league", dir / "NONE.LGE", 1, {"NONE.LGE", "does not exist"}},
        {"a league without its player file",
         [&] {
             // This runs while the table is being built, so the folder exists before the files are
             // recorded below. Only the .LGE is copied, which leaves the league without players.
             fs::create_directory(dir / "lone");
             fs::copy_file(w.lge, dir / "lone" / "LONE.LGE");
             return dir / "lone" / "LONE.LGE";
         }(),
         1, {"LONE"}},
    };
    // Must come after the table, whose last entry creates files of its own.
    const auto before = filesUnder(dir);
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        expectFailure(runCli({"diff", w.path(), r.other.string()}), r.status, r.fragments);
        // Compared after each refusal and not once at the end, so that a stray write is reported
        // under the case that made it.
        EXPECT_EQ(filesUnder(dir), before);
    }
    // And a LEAGUE that cannot be read is the files' fault as for every command.
    expectFailure(runCli({"diff", (dir / "GONE.LGE").string(), shorter.string()}), 1, {"GONE.LGE"});
}

} // namespace
} // namespace trivane::cli::test
