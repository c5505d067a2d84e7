// Every read a command makes of a league's file, made to fail in turn with
// strace (an I/O error; a read that returns nothing before the end of the
// file): the command exits 1 naming the file, shows nothing as read, and
// leaves the league as it was, or a journal that recover puts back so. And
// the copies a save makes of the player file are no wider than it.

#include "league/SaveJournal.h"
#include "league/Tleague.h"
#include "testing/LeagueFixture.h"
#include "testing/SaveTesting.h"
#include "testing/ScopedUmask.h"
#include "testing/TempDir.h"
#include "testing/TestLeagues.h"
#include "tests/cli/CliRunner.h"
#include "tests/stress/StraceRun.h"
#include "tests/stress/StressLeague.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace trivane::stress {
namespace {

namespace fs = std::filesystem;
using cli::test::CliResult;
using cli::test::runCli;

const std::vector<std::string> kLeagueFiles{"LEAGUE.LGE", "LEAGUE.PYR", "LEAGUE.PYF", "LEAGUE.PYC"};

void copyFolder(const fs::path& from, const fs::path& to)
{
    for (const auto& entry : fs::directory_iterator(from)) fs::copy_file(entry.path(), to / entry.path().filename());
}

std::vector<std::string> respreadArgsIn(const fs::path& dir)
{
    return {"respread", (dir / "LEAGUE.LGE").string(), "--group", "17", "--players", "starters,free-agents,college",
            "--rating", "SP", "--min", "30", "--max", "90", "--curve", "bell"};
}

// One command on a league prepared for it, and what it must leave in the
// player file when it fails (after a recover, should it leave a journal).
struct Scenario {
    std::string name;
    testing::TempDir prepared;
    std::function<std::vector<std::string>(const fs::path& dir)> args;
    std::vector<std::string> files; // the files it reads, in the prepared folder
    Bytes playerFileAfterFailure;
    bool printsOnlyWhenDone = true; // stdout empty on a failure
};

std::unique_ptr<Scenario> scenario(const std::string& name)
{
    auto s = std::make_unique<Scenario>();
    s->name = name;
    const fs::path dir = s->prepared.path();
    const fs::path lge = testing::linemenLeague().writeTo(dir);
    s->files = kLeagueFiles;
    const auto leagueArg = [](const std::string& command) {
        return [command](const fs::path& d) { return std::vector<std::string>{command, (d / "LEAGUE.LGE").string()}; };
    };
    if (name == "info" || name == "players") {
        s->args = leagueArg(name);
    } else if (name == "respread") {
        s->args = respreadArgsIn;
        s->printsOnlyWhenDone = false;
    } else if (name == "respread --recipe") {
        const std::string recipe = R"({"version": 1, "steps": [{"group": 17, "players": ["starters", "free-agents",)"
                                   R"( "college"], "rating": "SP", "min": 30, "max": 90, "curve": "bell"}]})";
        testing::writeBytes(dir / "recipe.json", Bytes(recipe.begin(), recipe.end()));
        s->files.push_back("recipe.json");
        s->args = [](const fs::path& d) {
            return std::vector<std::string>{"respread", (d / "LEAGUE.LGE").string(), "--recipe",
                                            (d / "recipe.json").string()};
        };
        s->printsOnlyWhenDone = false;
    } else if (name == "import") {
        const std::string sheet = "id,actual_SP\n100,5\n101,6\n110,7\n";
        testing::writeBytes(dir / "sheet.csv", Bytes(sheet.begin(), sheet.end()));
        s->files.push_back("sheet.csv");
        s->args = [](const fs::path& d) {
            return std::vector<std::string>{"import", (d / "LEAGUE.LGE").string(), (d / "sheet.csv").string()};
        };
        s->printsOnlyWhenDone = false;
    } else if (name == "restore") {
        // A save first: its backup holds the file as it was.
        const CliResult saved = runCli(respreadArgsIn(dir));
        EXPECT_EQ(saved.status, 0) << saved.err;
        const auto backups = testing::backupsIn(dir);
        EXPECT_EQ(backups.size(), 1U);
        const std::string backup = backups.front().filename().string();
        s->files.push_back(backup);
        s->args = [backup](const fs::path& d) {
            return std::vector<std::string>{"restore", (d / "LEAGUE.LGE").string(), (d / backup).string()};
        };
        s->printsOnlyWhenDone = false;
    } else if (name == "recover" || name == "recover, from the backup") {
        // A save whose records went out but whose flush failed: its journal is kept.
        const Bytes before = testing::readBytes(dir / "LEAGUE.PYR");
        Tleague league(lge.string());
        testing::FlushFailingWriter failing(1);
        TPlayer player = league.entryOf(100)->Player;
        player.Actual[kSpeed] = static_cast<std::uint8_t>(player.Actual[kSpeed] == 5 ? 6 : 5);
        const SaveResult saved =
            savePlayers(league, {player}, testing::through(failing, name != "recover" ? Backup::Make : Backup::Skip));
        EXPECT_TRUE(saved.journal.has_value()) << saved.message;
        s->files.push_back(SaveJournal::pathFor(dir / "LEAGUE.PYR").filename().string());
        if (league.BackupPath()) s->files.push_back(league.BackupPath()->filename().string());
        s->args = leagueArg("recover");
        s->playerFileAfterFailure = before; // once recovered
    }
    if (s->playerFileAfterFailure.empty()) s->playerFileAfterFailure = testing::readBytes(dir / "LEAGUE.PYR");
    return s;
}

// Where a failed read the strace line tells of was asked to start, and how
// much it asked for: a read at or past the end that gives nothing is no fault.
struct ReadAsked {
    std::size_t count = 0;
    std::size_t offset = 0;
};
std::optional<ReadAsked> readAsked(const std::string& line)
{
    static const std::regex pread(R"(pread64\(\d+, .*, (\d+), (\d+)\)\s*= 0 \(INJECTED\))");
    std::smatch m;
    if (!std::regex_search(line, m, pread)) return std::nullopt;
    return ReadAsked{std::stoul(m[1].str()), std::stoul(m[2].str())};
}

// Runs `s` with each read of `file` failing in turn, one run each, until the
// command reads it no more. Returns how many runs made a read fail.
int failEachRead(const Scenario& s, const std::string& file, const std::string& call, const std::string& fault)
{
    const bool shortRead = fault == "retval=0";
    const std::uintmax_t size = fs::file_size(s.prepared.path() / file);
    int failed = 0;
    for (int when = 1;; ++when) {
        SCOPED_TRACE(s.name + ": " + call + " " + std::to_string(when) + " of " + file + " " + fault);
        testing::TempDir dir;
        copyFolder(s.prepared.path(), dir.path());
        const fs::path target = dir.path() / file;
        const TracedRun run = runInjected(s.args(dir.path()), {call, fault, when, target}, dir.path());
        if (run.injected.empty()) break; // past its last read of the file
        EXPECT_EQ(run.injected.size(), 1U);
        ++failed;
        const auto asked = shortRead ? readAsked(run.injected.front()) : std::nullopt;
        if (shortRead && (!asked || asked->count == 0 || asked->offset >= size)) {
            // Nothing where the file ends anyway: the command goes on as ever.
            EXPECT_EQ(run.result.status, 0) << run.injected.front() << "\n" << run.toolErr;
            continue;
        }
        EXPECT_EQ(run.result.status, 1) << run.injected.front() << "\n" << run.toolErr;
        EXPECT_NE(run.toolErr.find(target.string()), std::string::npos) << "the file is named: " << run.toolErr;
        if (s.printsOnlyWhenDone) {
            EXPECT_TRUE(run.result.out.empty()) << "nothing shown as read: " << run.result.out.substr(0, 200);
        } else if (!run.result.out.empty()) {
            const nlohmann::json doc = nlohmann::json::parse(run.result.out);
            EXPECT_TRUE(doc.value("saved", 0) == 0 && doc.value("written", 0) == 0) << run.result.out.substr(0, 200);
        }
        const fs::path pyr = dir.path() / "LEAGUE.PYR";
        if (fs::exists(SaveJournal::pathFor(pyr)) && s.name.rfind("recover", 0) != 0) {
            // A save that could not be confirmed keeps its journal, which puts the file back.
            EXPECT_NE(run.toolErr.find("journal"), std::string::npos) << run.toolErr;
        }
        if (fs::exists(SaveJournal::pathFor(pyr))) {
            const CliResult recovered = runCli({"recover", (dir.path() / "LEAGUE.LGE").string()});
            EXPECT_EQ(recovered.status, 0) << recovered.err;
        }
        EXPECT_TRUE(testing::readBytes(pyr) == s.playerFileAfterFailure) << "the player file is as it was";
        if (when > 60) {
            ADD_FAILURE() << "reads the file more often than any command should";
            break;
        }
    }
    return failed;
}

const char* const kScenarios[] = {"info",    "players", "respread", "respread --recipe",
                                  "import",  "restore", "recover",  "recover, from the backup"};

TEST(InjectedFailures, AnIoErrorAtEachReadOfEachFileFailsTheCommandNamingTheFile)
{
    if (!straceCanTrace()) GTEST_SKIP() << "no strace here, or it may not trace";
    int runs = 0;
    for (const char* name : kScenarios) {
        const auto s = scenario(name);
        for (const std::string& file : s->files) {
            const int failed = failEachRead(*s, file, "pread64", "error=EIO");
            EXPECT_GT(failed, 0) << name << " reads " << file;
            // The file layer reads with pread alone; a read(2) of these files would be tried here too.
            const int plain = failEachRead(*s, file, "read", "error=EIO");
            runs += failed + plain;
            std::cout << "[ failed   ] " << name << ": " << failed + plain << " reads of " << file << "\n";
        }
    }
    std::cout << "[ failed   ] " << runs << " reads in all, one run each\n";
}

TEST(InjectedFailures, AReadThatEndsBeforeTheFilesSizeFailsTheCommandNamingTheFile)
{
    if (!straceCanTrace()) GTEST_SKIP() << "no strace here, or it may not trace";
    for (const char* name : kScenarios) {
        const auto s = scenario(name);
        for (const std::string& file : s->files)
            EXPECT_GT(failEachRead(*s, file, "pread64", "retval=0"), 0) << name << " reads " << file;
    }
}

// A journal that cannot be read leaves unknown whether the player file is
// whole, so the other commands refuse the league; restoring a backup is the
// way out, and it still runs: it sets that journal aside and puts the backup
// back, as it does over any journal in its way.
TEST(InjectedFailures, ARestoreIsTheWayOutOfAJournalThatCannotBeRead)
{
    if (!straceCanTrace()) GTEST_SKIP() << "no strace here, or it may not trace";
    testing::TempDir prepared;
    const fs::path lge = testing::linemenLeague().writeTo(prepared.path());
    const Bytes before = testing::readBytes(prepared.path() / "LEAGUE.PYR");
    {
        // A save whose flush failed after its records went out keeps its journal beside its backup.
        Tleague league(lge.string());
        testing::FlushFailingWriter failing(1);
        TPlayer player = league.entryOf(100)->Player;
        player.Actual[kSpeed] = static_cast<std::uint8_t>(player.Actual[kSpeed] == 5 ? 6 : 5);
        ASSERT_TRUE(savePlayers(league, {player}, testing::through(failing, Backup::Make)).journal.has_value());
    }
    const auto backups = testing::backupsIn(prepared.path());
    ASSERT_EQ(backups.size(), 1U);
    const std::string backup = backups.front().filename().string();
    const std::string journal = SaveJournal::pathFor(prepared.path() / "LEAGUE.PYR").filename().string();

    int failed = 0;
    for (int when = 1;; ++when) {
        SCOPED_TRACE("read " + std::to_string(when) + " of the journal fails");
        testing::TempDir dir;
        copyFolder(prepared.path(), dir.path());
        const fs::path lgeHere = dir.path() / "LEAGUE.LGE";
        // Without the way out, a command that reads the league refuses it, naming the journal.
        const Injection journalFails{"pread64", "error=EIO", when, dir.path() / journal};
        const TracedRun info = runInjected({"info", lgeHere.string()}, journalFails, dir.path());
        const TracedRun run =
            runInjected({"restore", lgeHere.string(), (dir.path() / backup).string()}, journalFails, dir.path());
        if (run.injected.empty()) break;
        ++failed;
        if (!info.injected.empty()) {
            EXPECT_EQ(info.result.status, 1) << info.toolErr;
            EXPECT_NE(info.toolErr.find(journal), std::string::npos) << info.toolErr;
        }
        EXPECT_EQ(run.result.status, 0) << run.injected.front() << "\n" << run.toolErr;
        EXPECT_TRUE(testing::readBytes(dir.path() / "LEAGUE.PYR") == before) << "the backup is put back";
        EXPECT_FALSE(fs::exists(dir.path() / journal)) << "the journal is out of the way";
        EXPECT_TRUE(fs::exists(dir.path() / (journal + ".set-aside"))) << run.toolErr;
        EXPECT_NE(run.toolErr.find("set aside"), std::string::npos) << run.toolErr;
        ASSERT_LT(when, 20) << "a restore reads the journal a handful of times";
    }
    EXPECT_GT(failed, 0) << "the journal is read";
}

// Kept by a flush that fails after the records went out, the journal of a
// save shows its mode; the backup is whole before. Both have the player
// file's bits, 0600 or 0640, whatever the umask the tool runs with.
TEST(InjectedFailures, TheBackupAndTheJournalOfASaveHaveThePlayerFilesPermissionBits)
{
    if (!straceCanTrace()) GTEST_SKIP() << "no strace here, or it may not trace";
    for (const mode_t bits : {mode_t{0600}, mode_t{0640}}) {
        for (const mode_t mask : {mode_t{0}, mode_t{077}}) {
            const testing::ScopedUmask umask(mask); // the tool's, from its parent
            int journals = 0;
            int backups = 0;
            for (int when = 1;; ++when) {
                SCOPED_TRACE("bits " + std::to_string(bits) + ", umask " + std::to_string(mask) + ", flush " +
                             std::to_string(when) + " fails");
                testing::TempDir dir;
                testing::linemenLeague().writeTo(dir.path());
                const fs::path pyr = dir.path() / "LEAGUE.PYR";
                fs::permissions(pyr, static_cast<fs::perms>(bits));
                const TracedRun run = runInjected(respreadArgsIn(dir.path()), {"fsync", "error=EIO", when, {}}, dir.path());
                for (const fs::path& backup : testing::backupsIn(dir.path())) {
                    ++backups;
                    EXPECT_EQ(testing::permissionBits(backup), static_cast<int>(bits)) << backup;
                }
                if (fs::exists(SaveJournal::pathFor(pyr))) {
                    ++journals;
                    EXPECT_EQ(testing::permissionBits(SaveJournal::pathFor(pyr)), static_cast<int>(bits));
                }
                if (run.injected.empty()) {
                    EXPECT_EQ(run.result.status, 0) << run.toolErr;
                    break;
                }
                ASSERT_LT(when, 20) << "a save flushes a handful of times";
            }
            EXPECT_GT(journals, 0) << "some failed flush kept the journal";
            EXPECT_GT(backups, 0);
        }
    }
}

} // namespace
} // namespace trivane::stress
