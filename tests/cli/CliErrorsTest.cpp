// How the tool fails: usage errors exit 2, files that fail exit 1; either
// way one "trivane-cli: " line on stderr says what and where, stdout stays
// empty and no file changes.

#include "tests/cli/CliExpect.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace trivane::cli::test {
namespace {

namespace fs = std::filesystem;

constexpr int kUsage = 2;
constexpr int kFiles = 1;

// The league and everything beside it, byte for byte.
std::map<std::string, testing::Bytes> folderBytes(const fs::path& dir)
{
    std::map<std::string, testing::Bytes> bytes;
    for (const std::string& name : fileNames(dir))
        if (fs::is_regular_file(dir / name)) bytes[name] = testing::readBytes(dir / name);
    return bytes;
}

struct UsageCase {
    std::vector<std::string> args; // "L" stands for a valid league, "D" for a fresh folder
    std::vector<std::string> fragments;
};

TEST(UsageErrors, ExitTwoNamingTheMistakeAndTouchNothing)
{
    WrittenLeague w(testing::makeSmallLeague(2, 2, true, true));
    WrittenLeague noLists(testing::makeSmallLeague(2, 2, false, false), "BARE");
    const auto before = folderBytes(w.dir.path());
    testing::TempDir demoDir;

    const std::vector<std::string> respread{"respread", "L", "--group", "17", "--players", "starters",
                                            "--rating", "SP", "--min", "35", "--max", "90", "--curve", "bell"};
    // The re-spread above with one option replaced (or left out when `value` is empty).
    const auto respreadWith = [&](const std::string& option, const std::string& value) {
        std::vector<std::string> args;
        for (std::size_t i = 0; i < respread.size(); ++i) {
            if (respread[i] == option) {
                if (!value.empty()) {
                    args.push_back(option);
                    args.push_back(value);
                }
                ++i;
                continue;
            }
            args.push_back(respread[i]);
        }
        return args;
    };

    const std::vector<UsageCase> cases{
        {{}, {"subcommand"}},
        {{"bogus", "L"}, {"Unknown subcommand", "bogus"}},
        {{"--bogus"}, {"--bogus"}},
        {{"info"}, {"LEAGUE", "required"}},
        {{"info", "L", "extra"}, {"extra"}},
        {{"info", "L", "--team", "1"}, {"--team"}},
        {{"read", "L"}, {"ID"}},
        {{"read", "L", "abc"}, {"ID", "abc"}},
        {{"read", "L", "-1"}, {"ID", "-1"}},
        {{"read", "L", "65536"}, {"ID", "65536"}},
        {{"read", "L", "0x64"}, {"ID", "0x64"}},
        {{"curves", "3", "0"}, {"MAX"}},
        {{"curves", "3", "0", "100"}, {"MAX", "100"}},
        {{"curves", "3", "x", "9"}, {"MIN", "x"}},
        {{"curves", "65536", "0", "9"}, {"N", "65536"}},
        {{"curves", "3", "1.5", "9"}, {"MIN", "1.5"}},
        {{"list", "L", "--team", "0"}, {"--team", "0"}},
        {{"list", "L", "--team", "7"}, {"--team", "7", "1..6"}}, // past "Rookies"
        {{"list", "L", "--pos", "12"}, {"--pos", "12"}},
        {{"list", "L", "--sort", "age"}, {"--sort", "age"}},
        {{"list", "L", "--sort", "name", "--sum", "SP"}, {"--sort", "--sum"}},
        {{"list", "L", "--sum", "SP,,AC"}, {"--sum"}},
        {{"list", "L", "--sum", ""}, {"--sum"}},
        {{"list", "L", "--sum", "QQ"}, {"--sum", "QQ"}},
        {{"list", "L", "--format", "xml"}, {"--format", "xml"}},
        {{"players", "L", "--format", "xml"}, {"--format", "xml"}},
        {{"demo", "D", "--players", "10"}, {"--players", "10"}},
        {{"demo", "D", "--players", "65437"}, {"--players", "65437"}},
        {respreadWith("--curve", ""), {"--curve", "required"}},
        {respreadWith("--curve", "spline"), {"--curve", "spline"}},
        {respreadWith("--group", "21"), {"--group", "21"}},
        {respreadWith("--group", "-1"), {"--group"}},
        {respreadWith("--rating", "9"), {"--rating", "9"}},
        {respreadWith("--rating", "0"), {"--rating", "0"}},
        {respreadWith("--rating", "speed"), {"--rating", "speed"}},
        {respreadWith("--players", "starters,pros"), {"--players", "pros"}},
        {respreadWith("--players", "starters,"), {"--players"}},
        {respreadWith("--min", "100"), {"--min", "100"}},
        {respreadWith("--max", "5a"), {"--max", "5a"}},
    };
    for (const UsageCase& c : cases) {
        std::vector<std::string> args;
        for (const std::string& arg : c.args)
            args.push_back(arg == "L" ? w.path() : arg == "D" ? (demoDir.path() / "demo").string() : arg);
        const CliResult r = runCli(args);
        SCOPED_TRACE(::testing::PrintToString(c.args));
        expectFailure(r, kUsage, c.fragments);
    }
    EXPECT_EQ(folderBytes(w.dir.path()), before) << "no file written, no backup made";
    EXPECT_FALSE(fs::exists(demoDir.path() / "demo")) << "no demo league written";

    // The kinds of players a league does not have are no re-spread at all;
    // along with starters they are left out, as the dialog disables them.
    const auto onBare = [&](const std::string& kinds) {
        std::vector<std::string> args = respreadWith("--players", kinds);
        args[1] = noLists.path();
        args.push_back("--dry-run");
        return args;
    };
    expectFailure(runCli(onBare("free-agents,college")), kUsage, {"--players", "BARE.LGE"});
    EXPECT_EQ(runOk(onBare("college,starters,free-agents")), runOk(onBare("starters")));
}

// ---- files that fail ---------------------------------------------------------

struct FileCase {
    const char* what;
    // Damages the written league; returns the file the message must name.
    std::function<std::string(WrittenLeague&)> damage;
    bool needsPermissions = false;
};

const std::vector<FileCase>& fileCases()
{
    static const std::vector<FileCase> cases{
        {"league file missing",
         [](WrittenLeague& w) {
             fs::remove(w.lge);
             return std::string("LEAGUE.LGE");
         }},
        {"league file is a folder",
         [](WrittenLeague& w) {
             fs::remove(w.lge);
             fs::create_directory(w.lge);
             return std::string("LEAGUE.LGE");
         }},
        {"league file unreadable",
         [](WrittenLeague& w) {
             fs::permissions(w.lge, fs::perms::none);
             return std::string("LEAGUE.LGE");
         },
         true},
        {"player file missing",
         [](WrittenLeague& w) {
             fs::remove(w.pyr());
             return std::string("LEAGUE.PYR");
         }},
        {"player file is a folder",
         [](WrittenLeague& w) {
             fs::remove(w.pyr());
             fs::create_directory(w.pyr());
             return std::string("LEAGUE.PYR");
         }},
        {"player file empty",
         [](WrittenLeague& w) {
             fs::resize_file(w.pyr(), 0);
             return std::string("LEAGUE.PYR");
         }},
        {"player file shorter than one record",
         [](WrittenLeague& w) {
             fs::resize_file(w.pyr(), w.fx.recordSize() - 1);
             return std::string("LEAGUE.PYR");
         }},
        {"player file unreadable",
         [](WrittenLeague& w) {
             fs::permissions(w.pyr(), fs::perms::none);
             return std::string("LEAGUE.PYR");
         },
         true},
    };
    return cases;
}

TEST(FileErrors, EveryCommandThatOpensTheLeagueExitsOneNamingTheFile)
{
    const std::vector<std::vector<std::string>> commands{
        {"info"},
        {"players"},
        {"players", "--format", "csv"},
        {"read", "100"},
        {"list", "--team", "1"},
        {"list", "--format", "csv"},
        {"respread", "--group", "17", "--players", "starters", "--rating", "SP", "--min", "35", "--max", "90",
         "--curve", "bell"},
        {"respread", "--group", "17", "--players", "starters", "--rating", "SP", "--min", "35", "--max", "90",
         "--curve", "bell", "--dry-run"},
    };
    for (const FileCase& c : fileCases()) {
        // Windows has no permission bits that keep the owner from reading.
        if (c.needsPermissions && !kHasPermissionBits) continue;
        WrittenLeague w(testing::makeSmallLeague(2, 2, true, true));
        const std::string named = c.damage(w);
        const auto before = folderBytes(w.dir.path());
        CliOptions options;
        options.dropRoot = c.needsPermissions;
        for (const auto& command : commands) {
            std::vector<std::string> args{command.front(), w.path()};
            args.insert(args.end(), command.begin() + 1, command.end());
            SCOPED_TRACE(std::string(c.what) + ": " + ::testing::PrintToString(command));
            expectFailure(runCli(args, options), kFiles, {"Cannot open the league", named});
        }
        EXPECT_EQ(folderBytes(w.dir.path()), before) << c.what;
    }
}

// The sibling files are found without regard to letter case, but a league
// file that is not there is a mistyped path, not a league without teams.
TEST(FileErrors, LetterCaseOfTheFilesDoesNotMatter)
{
    WrittenLeague w(testing::makeSmallLeague(2, 2, true, true), "MiXed");
    fs::rename(w.pyr(), w.dir.path() / "mixed.pyr");
    const std::string typed = (w.dir.path() / "MIXED.lge").string();
    const json info = runOk({"info", typed});
    EXPECT_EQ(info["team_count"], 2);
    EXPECT_EQ(info["player_count"], w.fx.players.size());
    expectFailure(runCli({"info", (w.dir.path() / "MIXD.LGE").string()}), kFiles, {"MIXD.LGE", "does not exist"});
}

// Every argument reaches the tool as it was given, whatever it holds: the
// message quotes the missing league's path back.
TEST(FileErrors, AMissingLeagueIsNamedExactlyAsGiven)
{
    testing::TempDir dir;
    const std::vector<std::string> names{
        "two words.LGE", "quote\"d.LGE", "back\\\"slash.LGE", "trailing backslashes\\\\", "tab\tand more", "-dash.LGE",
    };
    for (const std::string& name : names) {
        const std::string path = (dir.path() / name).string();
        SCOPED_TRACE(path);
        expectFailure(runCli({"info", path}), kFiles, {"\"" + path + "\" does not exist"});
    }
}

TEST(FileErrors, DemoIntoAFolderThatCannotBeMade)
{
    testing::TempDir dir;
    const fs::path blocker = dir.path() / "file";
    testing::writeBytes(blocker, {1, 2, 3});
    expectFailure(runCli({"demo", (blocker / "sub").string()}), kFiles,
                  {"demo league", (fs::path("file") / "sub").string()});
    expectFailure(runCli({"demo", blocker.string()}), kFiles, {"demo league"});
    EXPECT_EQ(testing::readBytes(blocker), (testing::Bytes{1, 2, 3}));
}

// A file larger than its format can address is read as far as the format
// goes; the run goes on and says so on stderr, one note a file, while stdout
// keeps its one document.
TEST(FileNotes, AFileLargerThanItsFormatGetsANoteAndTheRunGoesOn)
{
    const std::vector<std::pair<std::string, std::function<void(WrittenLeague&)>>> cases{
        {"LEAGUE.PYR",
         [](WrittenLeague& w) {
             // A hole past the last record the ids address (65,436 of them).
             fs::resize_file(w.pyr(), (testing::kMaxPlayers + 1) * w.fx.recordSize() + 1);
         }},
        {"LEAGUE.PYF",
         [](WrittenLeague& w) {
             // The count word and 65,535 ids are all a list can hold.
             fs::resize_file(w.dir.path() / "LEAGUE.PYF", 10 + 2 * 65535 + 2);
         }},
    };
    const std::vector<std::vector<std::string>> commands{
        {"info"},
        {"players", "--format", "csv"},
        {"list", "--team", "1"},
        {"respread", "--group", "17", "--players", "starters,free-agents", "--rating", "SP", "--min", "35", "--max",
         "90", "--curve", "bell", "--dry-run"},
    };
    for (const auto& [file, enlarge] : cases) {
        WrittenLeague w(linemenLeague());
        enlarge(w);
        for (const auto& command : commands) {
            SCOPED_TRACE(file + ": " + command.front());
            std::vector<std::string> args{command.front(), w.path()};
            args.insert(args.end(), command.begin() + 1, command.end());
            const CliResult run = runCli(args);
            EXPECT_EQ(run.status, 0) << run.err;
            const std::vector<std::string> lines = run.errLines();
            ASSERT_EQ(lines.size(), 1U) << run.err;
            EXPECT_EQ(lines[0].rfind("trivane-cli: note: ", 0), 0U) << lines[0];
            EXPECT_NE(lines[0].find((w.dir.path() / file).string()), std::string::npos) << lines[0];
            EXPECT_NE(lines[0].find("larger than"), std::string::npos) << lines[0];
            EXPECT_EQ(run.out.find("note"), std::string::npos) << "stdout holds the document alone";
            EXPECT_FALSE(run.out.empty());
        }
        // What the format addresses still reads as it was written.
        const json info = runCli({"info", w.path()}).json();
        EXPECT_EQ(info["player_count"], file == "LEAGUE.PYR" ? testing::kMaxPlayers : w.fx.players.size());
    }
}

// A document that cannot be written is a failure when nothing was saved.
TEST(OutputErrors, AFullDiskForStdoutExitsOne)
{
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    WrittenLeague w(linemenLeague());
    CliOptions full;
    full.stdoutPath = "/dev/full";
    const std::vector<std::vector<std::string>> runs{
        {"--version"},
        {"--help"},
        {"info", "--help"},
        {"curves", "3", "0", "99"},
        {"info", w.path()},
        {"players", w.path(), "--format", "csv"},
        {"list", w.path(), "--format", "csv"},
        {"respread", w.path(), "--group", "17", "--players", "starters", "--rating", "SP", "--min", "35", "--max",
         "90", "--curve", "bell", "--dry-run"},
    };
    const testing::Bytes original = testing::readBytes(w.pyr());
    for (const auto& args : runs) {
        SCOPED_TRACE(::testing::PrintToString(args));
        expectFailure(runCli(args, full), kFiles, {"Cannot write the output"});
    }
    EXPECT_EQ(testing::readBytes(w.pyr()), original);
}

} // namespace
} // namespace trivane::cli::test
