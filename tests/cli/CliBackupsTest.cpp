// backups and restore end to end: the backups a re-spread leaves, and
// putting one back.

#include "tests/cli/CliExpect.h"

#include <gtest/gtest.h>

#include <regex>

namespace trivane::cli::test {
namespace {

namespace fs = std::filesystem;

// A straight re-spread of the six rostered linemen's speed from `max` down to 40.
std::vector<std::string> respread(const WrittenLeague& w, const std::string& max = "90")
{
    return {"respread", w.path(), "--group", "17",  "--players", "starters", "--rating", "SP",
            "--min",    "40",     "--max",   max,   "--curve",   "straight"};
}

TEST(Backups, ListsTheSavesBackupsNewestFirst)
{
    WrittenLeague w(linemenLeague());
    EXPECT_EQ(runOk({"backups", w.path()}), (json{{"backups", json::array()}}));

    const std::string first = runOk(respread(w))["backup"];
    const std::string second = runOk(respread(w, "95"))["backup"];
    fs::path foreign = w.dir.path() / (w.pyr().filename().string() + ".20200101-000000.bak");
    testing::Bytes cut = testing::readBytes(w.pyr());
    cut.resize(cut.size() - 60);
    testing::writeBytes(foreign, cut);

    const CliResult run = runCli({"backups", w.path()});
    ASSERT_EQ(run.status, 0) << run.err;
    const json doc = run.json();
    ASSERT_EQ(doc["backups"].size(), 3U) << doc.dump();
    EXPECT_EQ(keysInOrder(run.out, {"backups", "0"}),
              (std::vector<std::string>{"path", "time", "size", "differing_records", "refused"}));
    const json& newest = doc["backups"][0];
    const json& older = doc["backups"][1];
    const json& misfit = doc["backups"][2];
    // Two saves in one second get names that still sort by age.
    EXPECT_EQ(newest["path"], second);
    EXPECT_EQ(older["path"], first);
    // The second save, 95..40, moved the first five rows (the sixth keeps 40);
    // against the original all six differ.
    EXPECT_EQ(newest["differing_records"], 5);
    EXPECT_EQ(older["differing_records"], 6);
    EXPECT_EQ(newest["size"], testing::readBytes(w.pyr()).size());
    EXPECT_EQ(newest["refused"], nullptr);
    EXPECT_TRUE(std::regex_match(newest["time"].get<std::string>(),
                                 std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})")));
    EXPECT_EQ(misfit["path"], foreign.string());
    EXPECT_EQ(misfit["time"], "2020-01-01 00:00:00");
    EXPECT_EQ(misfit["differing_records"], nullptr);
    EXPECT_NE(misfit["refused"].get<std::string>().find("bytes"), std::string::npos) << misfit.dump();
}

} // namespace
} // namespace trivane::cli::test
