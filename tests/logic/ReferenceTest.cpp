/*
 * Checks what Reference::open takes as the other side of a comparison. A backup of the league's
 * own player file is read through that league, while a league file is opened as a league of its
 * own. The remaining cases are refused with a ReferenceError, whose cause tells a missing or
 * incomplete source from one that is there but does not fit. Each test builds its files in a
 * temporary folder.
 */
#include "logic/Reference.h"

#include "testing/LeagueFixture.h"
#include "testing/TempDir.h"
#include "testing/TestLeagues.h"

#include <gtest/gtest.h>

#include <optional>

namespace trivane::logic {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;

constexpr std::uint16_t kBoBrown = 103; // a tackle of speed 90

fs::path writeLeague(const testing::LeagueFixture& fx, const fs::path& folder, const std::string& base = "LEAGUE")
{
    fs::create_directories(folder);
    return fx.writeTo(folder, base);
}

// Each member's initializer relies on ones above it: the folder, the written fixture, the opened
// league, then its player file. Changing the order would use members before they are built.
struct Leagues {
    testing::TempDir dir;
    testing::LeagueFixture fx = testing::linemenLeague();
    fs::path leagueFile = writeLeague(fx, dir.path() / "mine");
    Tleague league{leagueFile.string()};
    fs::path playerFile = league.PlayerFilePath();

    // A copy of this league's player file with Bo Brown's speed at `speed`.
    fs::path backupWithSpeed(std::uint8_t speed, const std::string& name = "LEAGUE.PYR.20270101-120000.bak") const
    {
        testing::LeagueFixture changed = fx;
        changed.players[kBoBrown - 100].Actual[kSpeed] = speed;
        // The changed league is written whole into a folder of its own, so it cannot overwrite
        // this league's files; then its player file alone is copied beside this league's.
        // copy_file throws if the name exists, so a second backup needs another name.
        const fs::path other = writeLeague(changed, dir.path() / ("for-" + name));
        const fs::path backup = playerFile.parent_path() / name;
        fs::copy_file(other.parent_path() / "LEAGUE.PYR", backup);
        return backup;
    }
};

std::uint8_t speedOf(const PlayerDatabase& players, std::uint16_t id)
{
    // Holds for records in id order from 100, so 103 is read at index 3.
    return players[static_cast<std::size_t>(id - 100)].Player.Actual[kSpeed];
}

TEST(References, ABackupIsReadAsThisLeaguesPlayerFileAndALeagueAsItself)
{
    Leagues l;
    const auto backup = Reference::open(l.league, l.backupWithSpeed(41));
    EXPECT_EQ(backup->kind(), Reference::Kind::Backup);
    // Compares addresses: a backup brings no league of its own and refers to the one it was opened
    // with.
    EXPECT_EQ(&backup->league(), &l.league);
    EXPECT_EQ(speedOf(backup->players(), kBoBrown), 41);
    EXPECT_EQ(speedOf(l.league.Players(), kBoBrown), 90) << "the league itself is not touched";
    EXPECT_EQ(backup->players().place(kBoBrown - 100).team, l.league.Players().place(kBoBrown - 100).team);

    testing::LeagueFixture other = testing::linemenLeague();
    other.players[kBoBrown - 100].Actual[kSpeed] = 12;
    const fs::path otherLeague = writeLeague(other, l.dir.path() / "theirs", "OTHER");
    const auto league = Reference::open(l.league, otherLeague);
    EXPECT_EQ(league->kind(), Reference::Kind::League);
    EXPECT_EQ(speedOf(league->players(), kBoBrown), 12);
    EXPECT_EQ(league->league().Path(), otherLeague.string());
}

TEST(References, WhatIsNeitherALeagueNorAFittingBackupIsRefusedNamingIt)
{
    Leagues l;
    testing::LeagueFixture bigger = testing::linemenLeague();
    bigger.players.push_back(bigger.players.back());
    bigger.players.back().Id = static_cast<std::uint16_t>(bigger.players.size() + 99);
    const fs::path biggerFile = writeLeague(bigger, l.dir.path() / "bigger").parent_path() / "LEAGUE.PYR";
    // Has the name of a backup but is a folder, so the name alone must not be enough.
    const fs::path folder = l.dir.path() / "mine" / "LEAGUE.PYR.20270101-130000.bak";
    fs::create_directory(folder);
    fs::path empty = l.dir.path() / "empty";
    fs::create_directory(empty);

    using Cause = ReferenceError::Cause;
    struct Case {
        const char* what;
        fs::path other;
        Cause cause;
    };
    // Unreadable covers files that are missing, the player file of LONE.lge among them; Unfit
    // covers those that exist but are no backup of this league's player file.
    const std::vector<Case> cases{
        {"a file that is not there", l.dir.path() / "mine" / "LEAGUE.PYR.20270101-140000.bak", Cause::Unreadable},
        {"a league file that is not there", l.dir.path() / "NONE.LGE", Cause::Unreadable},
        {"a league without its player file", [&] {
             const fs::path lge = empty / "LONE.lge";
             fs::copy_file(l.leagueFile, lge);
             return lge;
         }(), Cause::Unreadable},
        {"the player file itself", l.playerFile, Cause::Unfit},
        {"a folder", folder, Cause::Unfit},
        {"a player file of another size", biggerFile, Cause::Unfit},
        {"the league file as a backup", [&] {
             const fs::path copy = l.dir.path() / "mine" / "LEAGUE.LGE.copy";
             fs::copy_file(l.leagueFile, copy);
             return copy;
         }(), Cause::Unfit},
    };
    for (const Case& c : cases) {
        std::optional<ReferenceError> refused;
        try {
            (void)Reference::open(l.league, c.other);
        } catch (const ReferenceError& error) {
            refused = error;
        }
        ASSERT_TRUE(refused.has_value()) << c.what;
        EXPECT_EQ(refused->cause(), c.cause) << c.what << ": " << refused->what();
        EXPECT_NE(std::string(refused->what()).find(c.other.filename().string()), std::string::npos)
            << c.what << ": " << refused->what();
    }
}

TEST(References, ALinkIsNoBackupEvenToAFittingOne)
{
#if defined(_WIN32)
    GTEST_SKIP() << "symbolic links need a privilege on Windows that tests do not have";
#else
    Leagues l;
    const fs::path real = l.backupWithSpeed(41);
    const fs::path link = l.playerFile.parent_path() / "LEAGUE.PYR.20270101-150000.bak";
    // The target is relative and resolved from the link's own folder, where the real backup lies.
    // That backup would be accepted, so being a link is the only ground for refusal.
    fs::create_symlink(real.filename(), link);
    try {
        (void)Reference::open(l.league, link);
        FAIL() << "a link was taken";
    } catch (const ReferenceError& error) {
        EXPECT_EQ(error.cause(), ReferenceError::Cause::Unfit) << error.what();
    }
#endif
}

} // namespace
} // namespace trivane::logic
