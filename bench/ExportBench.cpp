// Exports and imports as the user runs them: a trivane-cli process each,
// from its start to its end, against the least such a process does (info:
// start, load the league, print a line).

#include "bench/ExportBench.h"

#include "bench/BenchLeague.h"
#include "bench/Processes.h"
#include "bench/Report.h"

#include "interchange/PlayerSheet.h"
#include "league/Tleague.h"
#include "logic/CurveSelection.h"
#include "testing/TempDir.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace trivane::bench {

namespace {

namespace fs = std::filesystem;

// The number of changed rows aimed at, not an exact count: importState() divides the player count
// by it to get a whole-number stride, so 2,500 players give a stride of 2 and 1,250 changes.
constexpr std::size_t kImportChanges = 1000;

// The league's "All" team choice with the position filter that lists the most players (OL).
std::vector<std::string> listArgs(const fs::path& league)
{
    // Loads the league in the bench's own process just to count its teams. The "All" choice is
    // passed as the number after the last team, so 32 teams give --team 33.
    const Tleague loaded(league.string());
    return {TRIVANE_BENCH_CLI_EXE, "list", league.string(), "--team", std::to_string(loaded.TeamCount() + 1),
            "--pos", "6"};
}

// One export command. The report finds medians by key, so the key must be the same string that
// registerExportBenchmarks() passes for this entry.
struct Export {
    const char* key;
    const char* label;
    std::vector<std::string> extra; // after the command's own arguments
    bool list = false;
};

const std::vector<Export>& exports()
{
    // The order is fixed: exportProcess<Index> picks its command by position here, and
    // registerExportBenchmarks() pairs those positions with keys by hand. Moving an entry would
    // time one command under another's key.
    static const std::vector<Export> all{
        {"export.players.json", "trivane-cli players (JSON)", {}},
        {"export.players.csv", "trivane-cli players --format csv", {"--format", "csv"}},
        {"export.list.json", "trivane-cli list, All, OL (JSON)", {}, true},
        {"export.list.csv", "trivane-cli list, All, OL --format csv", {"--format", "csv"}, true},
    };
    return all;
}

std::vector<std::string> exportArgs(const Export& e, const fs::path& league)
{
    // The extra arguments go last for both commands, so the list CSV entry ends as list LEAGUE
    // --team N --pos 6 --format csv.
    std::vector<std::string> args =
        e.list ? listArgs(league) : std::vector<std::string>{TRIVANE_BENCH_CLI_EXE, "players", league.string()};
    args.insert(args.end(), e.extra.begin(), e.extra.end());
    return args;
}

std::vector<std::string> infoArgs(const fs::path& league)
{
    return {TRIVANE_BENCH_CLI_EXE, "info", league.string()};
}

// Runs the command once per iteration. Callers build the arguments before the loop, so the league
// load in listArgs() is not timed. A command that fails throws from runProcess() and does not pass
// for a fast run.
void runEach(benchmark::State& state, const std::vector<std::string>& args)
{
    for (auto _ : state) benchmark::DoNotOptimize(runProcess(args).milliseconds);
}

// A league of its own for the imports, with two sheets that each change
// kImportChanges potentials from what the other leaves, so that every
// import writes as many records.
struct ImportState {
    testing::TempDir dir;
    fs::path leagueFile;
    fs::path sheets[2];
    // Index of the sheet to import next. It starts at the changed sheet because a fresh league
    // already equals the original one, and importing that first would change nothing. It outlives
    // a single call, so a repeated run goes on with the sheet the league does not hold yet.
    int next = 0;
};

// Writes a row for each player. With `raised` set, the first row and each `every`-th after it get
// another speed potential: a stride of 3 changes rows 0, 3 and 6. Without it the stride is not
// looked at.
void writeSheet(const fs::path& path, const Tleague& league, std::size_t every, bool raised)
{
    std::ofstream out(path, std::ios::binary);
    interchange::CsvWriter csv(out, interchange::CsvCells::Guarded);
    interchange::writePlayerSheetHeader(csv);
    const interchange::SheetTeams teams(league);
    std::size_t index = 0;
    for (TPlayerDB entry : league.Players()) {
        std::uint8_t& value = entry.Player.Potential[kSpeed];
        // The value has to differ for the import to have something to write, so 98 becomes 99,
        // while 99 steps down to 98 instead of leaving the range.
        if (raised && index++ % every == 0) value = static_cast<std::uint8_t>(value < 99 ? value + 1 : 98);
        interchange::writePlayerSheetRow(csv, teams, entry);
    }
    csv.finish();
}

ImportState& importState(std::size_t players)
{
    // Built once per league size and kept until the program ends, as the benchmark function can be
    // entered several times for one size. Callers fetch it before their timed loop, so the setup
    // is not measured.
    static std::map<std::size_t, std::unique_ptr<ImportState>> states;
    auto& state = states[players];
    if (state) return *state;
    state = std::make_unique<ImportState>();
    ImportState& s = *state;
    s.leagueFile = testing::makeDemoLeague(players, 7).writeTo(s.dir.path(), "IMPORT");
    const Tleague league(s.leagueFile.string());
    // The lower bound of 1 keeps the modulo in writeSheet() from dividing by zero: 600 players
    // give 600 / 1000 = 0, raised to 1, and each row is changed.
    const std::size_t every = std::max<std::size_t>(1, league.PlayerCount() / kImportChanges);
    s.sheets[0] = s.dir.path() / "changed.csv";
    s.sheets[1] = s.dir.path() / "original.csv";
    // Both sheets come from the same loaded league, so they differ in the raised values alone.
    writeSheet(s.sheets[0], league, every, true);
    writeSheet(s.sheets[1], league, every, false);
    return s;
}

void removeBackups(const fs::path& dir)
{
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() == ".bak") fs::remove(entry.path());
}

// Exports the league file that the imports rewrite, not the shared bench league, so baseline and
// step work on the same players.
void importBaseline(benchmark::State& state, std::size_t players)
{
    runEach(state, {TRIVANE_BENCH_CLI_EXE, "players", importState(players).leagueFile.string(), "--format", "csv"});
}

void importProcess(benchmark::State& state, std::size_t players)
{
    ImportState& s = importState(players);
    for (auto _ : state) {
        // With its backup, as a user runs it.
        runProcess({TRIVANE_BENCH_CLI_EXE, "import", s.leagueFile.string(), s.sheets[s.next].string()});
        // Switches between 0 and 1. Importing the same sheet twice would find its changes already
        // made.
        s.next = 1 - s.next;
        // Writing the backup counts towards the import's time, but deleting it does not. Without
        // the deletion, backups would pile up in the directory from one iteration to the next.
        state.PauseTiming();
        removeBackups(s.dir.path());
        state.ResumeTiming();
    }
}

void infoProcess(benchmark::State& state, std::size_t players)
{
    runEach(state, infoArgs(benchLeague(players).leagueFile));
}

// A copy of the bench league with a backup of its player file, then a
// re-spread of its largest group (speed, every kind of player): what a
// diff against the backup lists, as after a season's first re-spread.
struct DiffState {
    testing::TempDir dir;
    fs::path leagueFile;
    fs::path backup;
};

const DiffState& diffState(std::size_t players)
{
    static std::map<std::size_t, std::unique_ptr<DiffState>> states;
    auto& state = states[players];
    if (state) return *state;
    state = std::make_unique<DiffState>();
    DiffState& s = *state;
    const BenchLeague& bench = benchLeague(players);
    // The re-spread below rewrites league files, so it works on copies; the bench league is shared
    // with the other benchmarks and has to stay as it is.
    for (const fs::path& file : {bench.leagueFile, bench.playerFile, bench.freeAgentFile, bench.collegeFile})
        fs::copy_file(file, s.dir.path() / file.filename());
    s.leagueFile = s.dir.path() / bench.leagueFile.filename();
    s.backup = s.dir.path() / (bench.playerFile.filename().string() + ".20260101-000000.bak");
    fs::copy_file(bench.playerFile, s.backup);
    const logic::CurveSelection largest = largestGroup(Tleague(s.leagueFile.string()), kSpeed);
    // Runs once, during setup. With --no-backup the copy made above stays the backup to compare
    // with.
    runProcess({TRIVANE_BENCH_CLI_EXE, "respread", s.leagueFile.string(), "--group",
                std::to_string(largest.PositionGroup), "--players", "starters,free-agents,college", "--rating", "SP",
                "--min", "30", "--max", "90", "--curve", "bell", "--no-backup"});
    return s;
}

// Runs info on the re-spread copy, so that the diff and its baseline load the same league.
void diffInfo(benchmark::State& state, std::size_t players)
{
    runEach(state, infoArgs(diffState(players).leagueFile));
}

void diffProcess(benchmark::State& state, std::size_t players)
{
    const DiffState& s = diffState(players);
    runEach(state, {TRIVANE_BENCH_CLI_EXE, "diff", s.leagueFile.string(), s.backup.string()});
}

// The ratings overview's figures of every group, over every kind of player.
void summaryProcess(benchmark::State& state, std::size_t players)
{
    runEach(state, {TRIVANE_BENCH_CLI_EXE, "summary", benchLeague(players).leagueFile.string(), "--players",
                    "starters,free-agents,college"});
}

// The index is a template argument so that each export becomes a function of its own with the same
// two parameters as the other benchmarks.
template <std::size_t Index>
void exportProcess(benchmark::State& state, std::size_t players)
{
    runEach(state, exportArgs(exports()[Index], benchLeague(players).leagueFile));
}

// A command's peak memory (getrusage's ru_maxrss of the child), through the peak helper.
long peakKiB(std::vector<std::string> args)
{
    // The helper becomes the program that is started, and the trivane-cli command line its
    // arguments.
    args.insert(args.begin(), TRIVANE_BENCH_PEAK_EXE);
    return medianPeakKiB(args);
}

} // namespace

// Targets are ratios to the baseline's median: with info at 10 ms, an export at 25 ms is 2.5x and
// holds its 3x. A key that no benchmark was registered under gets no row in the table.
void declareExportSteps()
{
    for (const Export& e : exports())
        declareStep({e.key, "export.info", e.label, "process: trivane-cli info", 3, Growth::Linear});
    declareStep({"import.process", "import.players.csv", "trivane-cli import, 1,000 changes",
                 "process: the export of that sheet", 4, Growth::Linear});
    declareStep({"diff.process", "diff.info", "trivane-cli diff, backup after a re-spread",
                 "process: trivane-cli info", 2, Growth::Linear});
    declareStep({"summary.process", "export.info", "trivane-cli summary, 21 groups, all kinds",
                 "process: trivane-cli info", 2, Growth::Linear});
}

void registerExportBenchmarks(std::size_t players)
{
    addBenchmark("export.info", players, infoProcess);
    addBenchmark("export.players.json", players, exportProcess<0>);
    addBenchmark("export.players.csv", players, exportProcess<1>);
    addBenchmark("export.list.json", players, exportProcess<2>);
    addBenchmark("export.list.csv", players, exportProcess<3>);
    addBenchmark("import.players.csv", players, importBaseline);
    addBenchmark("import.process", players, importProcess);
    addBenchmark("diff.info", players, diffInfo);
    addBenchmark("diff.process", players, diffProcess);
    addBenchmark("summary.process", players, summaryProcess);
}

// Info is measured once and subtracted from each export's peak: 30,720 KiB against 20,480 KiB is
// +10.0 MiB, within the limit of 16. An export that peaks below info gives a negative figure and
// counts as held.
int printExportMemory(std::FILE* out)
{
    const fs::path league = benchLeague(kSizes.back()).leagueFile;
    const long info = peakKiB(infoArgs(league));
    int missed = 0;
    for (const Export& e : exports()) {
        const long peak = peakKiB(exportArgs(e, league));
        const double aboveMiB = static_cast<double>(peak - info) / 1024.0;
        const bool held = aboveMiB <= kExportMemoryLimitMiB;
        if (!held) ++missed;
        std::fprintf(out, "Peak memory, %s: %.1f MiB, info %.1f MiB: %+.1f MiB (target <= %.0f MiB above) %s\n",
                     e.label, static_cast<double>(peak) / 1024.0, static_cast<double>(info) / 1024.0, aboveMiB,
                     kExportMemoryLimitMiB, held ? "held" : "MISSED");
    }
    return missed;
}

} // namespace trivane::bench
