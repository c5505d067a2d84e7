// summary end to end: each group's spread of its eight ratings against a
// league whose values are known, the same of another league or a backup
// beside it with --like, and the references it refuses, touching no file.

#include "tests/cli/CliExpect.h"

#include <gtest/gtest.h>

#include <map>

namespace trivane::cli::test {
namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 1;
constexpr int kUsage = 2;

// {"min", "p10", "p25", "median", "p75", "p90", "max", "mean"}.
json figures(int min, int p10, int p25, int median, int p75, int p90, int max, double mean)
{
    return json{{"min", min}, {"p10", p10}, {"p25", p25}, {"median", median}, {"p75", p75},
                {"p90", p90}, {"max", max}, {"mean", mean}};
}

std::map<std::string, testing::Bytes> folderBytes(const fs::path& dir)
{
    std::map<std::string, testing::Bytes> bytes;
    for (const std::string& name : fileNames(dir))
        if (fs::is_regular_file(dir / name)) bytes[name] = testing::readBytes(dir / name);
    return bytes;
}

// A backup of the linemen league's player file in which the centres 100 and
// 102 and the guard 101 run 50 and the tackle 103 runs 99.
fs::path writeBackup(const WrittenLeague& w, const std::string& name = "LEAGUE.PYR.20270101-120000.bak")
{
    testing::LeagueFixture changed = linemenLeague();
    for (const std::size_t entry : {0U, 1U, 2U}) changed.players[entry].Actual[kSpeed] = 50;
    changed.players[3].Actual[kSpeed] = 99;
    testing::TempDir other;
    changed.writeTo(other.path(), "LEAGUE");
    const fs::path backup = w.dir.path() / name;
    fs::copy_file(other.path() / "LEAGUE.PYR", backup);
    return backup;
}

TEST(Summary, AGroupsRatingsArePercentilesByNearestRankAndTheExactMean)
{
    WrittenLeague w(linemenLeague());
    const CliResult run = runCli({"summary", w.path(), "--group", "17"});
    const json doc = expectSuccess(run);
    ASSERT_EQ(doc["groups"].size(), 1U);
    EXPECT_EQ(keysInOrder(run.out, {"groups", "0"}),
              (std::vector<std::string>{"group", "name", "count", "ratings", "like"}));
    EXPECT_EQ(keysInOrder(run.out, {"groups", "0", "ratings"}),
              (std::vector<std::string>{"SP", "AC", "AG", "ST", "HA", "EN", "IN", "DI"}));
    EXPECT_EQ(keysInOrder(run.out, {"groups", "0", "ratings", "SP"}),
              (std::vector<std::string>{"min", "p10", "p25", "median", "p75", "p90", "max", "mean"}));
    const json& linemen = doc["groups"][0];
    EXPECT_EQ(linemen["group"], 17);
    EXPECT_EQ(linemen["name"], "Offensive Linemen");
    EXPECT_EQ(linemen["like"], nullptr);

    struct Case {
        std::vector<std::string> options;
        int count;
        json speed;
    };
    // The rostered linemen run 80 80 80 80 70 90, the free agent 85, the
    // college tackle 60; their potentials are 5 more. The means are the
    // exact quotients, read back as the same doubles.
    const std::vector<Case> cases{
        {{}, 6, figures(70, 70, 80, 80, 80, 90, 90, 80.0)},
        {{"--players", "starters,free-agents"}, 7, figures(70, 70, 80, 80, 85, 90, 90, 565.0 / 7)},
        {{"--players", "free-agents,starters", "--potential"}, 7, figures(75, 75, 85, 85, 90, 95, 95, 600.0 / 7)},
        {{"--players", "college"}, 1, figures(60, 60, 60, 60, 60, 60, 60, 60.0)},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"summary", w.path(), "--group", "17"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        SCOPED_TRACE(::testing::PrintToString(c.options));
        const json group = runOk(args)["groups"][0];
        EXPECT_EQ(group["count"], c.count);
        EXPECT_EQ(group["ratings"]["SP"], c.speed);
        EXPECT_TRUE(group["ratings"]["SP"]["mean"].is_number_float());
    }
}

TEST(Summary, EveryGroupInOrderAndAGroupWithoutPlayersHasNoFigures)
{
    WrittenLeague w(linemenLeague());
    const json groups = runOk({"summary", w.path()})["groups"];
    ASSERT_EQ(groups.size(), 21U);
    for (int group = 0; group < 21; ++group) EXPECT_EQ(groups[static_cast<std::size_t>(group)]["group"], group);
    EXPECT_EQ(groups[0]["name"], "Quarterbacks");
    EXPECT_EQ(groups[15]["name"], "Runningbacks");
    EXPECT_EQ(groups[20]["name"], "K/P");
    EXPECT_EQ(groups[5]["count"], 3);   // the rostered centres
    EXPECT_EQ(groups[10]["count"], 14); // every other rostered player is a linebacker
    EXPECT_EQ(groups[17]["count"], 6);
    const json& kickers = groups[13];
    EXPECT_EQ(kickers["count"], 0);
    for (const char* rating : {"SP", "AC", "AG", "ST", "HA", "EN", "IN", "DI"})
        EXPECT_EQ(kickers["ratings"][rating], nullptr) << rating;
}

TEST(Summary, LikeSetsABackupOrAnotherLeagueBesideEachGroup)
{
    WrittenLeague w(linemenLeague());
    const fs::path backup = writeBackup(w);
    testing::LeagueFixture faster = linemenLeague();
    faster.players[104 - 100].Actual[kSpeed] = 20; // the guard Cy Young
    testing::TempDir otherDir;
    const fs::path other = faster.writeTo(otherDir.path(), "OTHER");

    const json withBackup = runOk({"summary", w.path(), "--group", "17", "--like", backup.string()})["groups"][0];
    EXPECT_EQ(withBackup["ratings"]["SP"], figures(70, 70, 80, 80, 80, 90, 90, 80.0)) << "this league as it is";
    EXPECT_EQ(withBackup["like"]["count"], 6);
    EXPECT_EQ(withBackup["like"]["ratings"]["SP"], figures(50, 50, 50, 50, 80, 99, 99, 399.0 / 6));
    EXPECT_EQ(withBackup["like"]["ratings"]["AC"], withBackup["ratings"]["AC"]) << "only the speeds differ";

    const json groups = runOk({"summary", w.path(), "--like", other.string()})["groups"];
    ASSERT_EQ(groups.size(), 21U);
    EXPECT_EQ(groups[6]["like"]["ratings"]["SP"], figures(20, 20, 20, 20, 80, 80, 80, 50.0)); // guards 80 and 20
    EXPECT_EQ(groups[13]["like"], (json{{"count", 0},
                                        {"ratings", {{"SP", nullptr}, {"AC", nullptr}, {"AG", nullptr},
                                                     {"ST", nullptr}, {"HA", nullptr}, {"EN", nullptr},
                                                     {"IN", nullptr}, {"DI", nullptr}}}}));
}

TEST(Summary, RefusesWhatItCannotCompareWithAndTouchesNoFile)
{
    WrittenLeague w(linemenLeague());
    writeBackup(w);
    testing::Bytes cut = testing::readBytes(w.pyr());
    cut.resize(cut.size() - 60);
    testing::writeBytes(w.dir.path() / "LEAGUE.PYR.20270102-120000.bak", cut);
    // A league file whose player file is not there.
    testing::TempDir lonely;
    const fs::path half = linemenLeague().writeTo(lonely.path(), "HALF");
    fs::remove(lonely.path() / "HALF.PYR");
    WrittenLeague bare(linemenLeague(2, false, false), "BARE");
    const auto before = folderBytes(w.dir.path());

    struct Case {
        std::vector<std::string> args; // "L" stands for the league, "D/" for a file beside it
        int status;
        std::vector<std::string> fragments;
    };
    const std::vector<Case> cases{
        {{"--like", "D/LEAGUE.PYR.20270103-120000.bak"}, kFiles, {"20270103-120000", "does not exist"}},
        {{"--like", "D/GONE.LGE"}, kFiles, {"GONE.LGE", "does not exist"}},
        {{"--like", half.string()}, kFiles, {"HALF"}},
        {{"--like", "D/LEAGUE.PYR.20270102-120000.bak"}, kUsage, {"20270102-120000", "bytes"}},
        {{"--like", "D/LEAGUE.PYF"}, kUsage, {"LEAGUE.PYF"}},
        {{"--like", ""}, kUsage, {"--like"}},
        {{"--players", "starters,pros"}, kUsage, {"--players", "pros"}},
        {{"--group", "21"}, kUsage, {"--group", "21"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"summary", w.path()};
        for (const std::string& arg : c.args)
            args.push_back(arg.rfind("D/", 0) == 0 ? (w.dir.path() / arg.substr(2)).string() : arg);
        SCOPED_TRACE(::testing::PrintToString(c.args));
        expectFailure(runCli(args), c.status, c.fragments);
    }
    // A kind of player the league has no list of, as respread refuses it.
    expectFailure(runCli({"summary", bare.path(), "--players", "college"}), kUsage, {"--players", "BARE"});
    EXPECT_EQ(folderBytes(w.dir.path()), before);
}

} // namespace
} // namespace trivane::cli::test
