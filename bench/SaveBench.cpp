// Saving as the user meets it: the largest group's save against what a save
// did before it was batched (and against one write of its span, the floor),
// a whole command-line re-spread against the least a process can do to save
// the player file, a two-step recipe against one re-spread, and a Match
// re-spread against a Straight one plus the reading of its reference.

#include "bench/SaveBench.h"

#include "bench/BenchLeague.h"
#include "bench/Processes.h"
#include "bench/Report.h"

#include "league/Tleague.h"
#include "testing/CurveFill.h"
#include "testing/TempDir.h"
#include "logic/CurveSession.h"
#include "logic/ListRowStore.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace trivane::bench {

namespace {

namespace fs = std::filesystem;

constexpr std::uint8_t kMin = 20;
constexpr std::uint8_t kMax = 99;

// A league of its own, so that these saves never change the files the other
// steps' league has loaded.
struct SaveState {
    testing::TempDir dir;
    fs::path leagueFile;
    fs::path playerFile;
    fs::path scratchFile;
    std::vector<std::uint8_t> playerBytes;
    std::unique_ptr<Tleague> league;
    logic::CurveSelection selection;
    logic::ListRowStore rows{true};
    std::unique_ptr<logic::CurveSession> session;
    std::array<fs::path, 2> references; // two other leagues of the same size, made on first use
};

SaveState& saveState(std::size_t players)
{
    static std::map<std::size_t, std::unique_ptr<SaveState>> states;
    auto& state = states[players];
    if (state) return *state;
    state = std::make_unique<SaveState>();
    SaveState& s = *state;
    s.leagueFile = testing::makeDemoLeague(players, 7).writeTo(s.dir.path(), "SAVE");
    s.playerFile = s.dir.path() / "SAVE.PYR";
    s.scratchFile = s.dir.path() / "SCRATCH.PYR";
    s.playerBytes = readInOneGo(s.playerFile);
    testing::writeBytes(s.scratchFile, s.playerBytes);
    s.league = std::make_unique<Tleague>(s.leagueFile.string());
    s.selection = largestGroup(*s.league, kSpeed);
    s.session = std::make_unique<logic::CurveSession>(s.rows);
    testing::fillCurveList(*s.session, *s.league, s.selection);
    s.session->apply(kMin, kMax);
    return s;
}

void removeBackups(const fs::path& dir)
{
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() == ".bak") fs::remove(entry.path());
}

// ---- The largest group's save --------------------------------------------------

// What a save did before it was batched: one positioned write per record
// into a copy of the file, then the flush to the disk.
void groupSaveBaseline(benchmark::State& state, std::size_t players)
{
    SaveState& s = saveState(players);
    const std::size_t recordSize = s.league->RecordSize();
    std::vector<std::uint64_t> offsets;
    for (int r = 0; r < s.session->curveCount(); ++r)
        offsets.push_back(recordOffset(static_cast<std::uint16_t>(s.rows.data(r)), recordSize));
    const std::string path = s.scratchFile.string();
    for (auto _ : state) writeEachRecord(path, s.playerBytes, offsets, recordSize, true);
    state.counters["rows"] = s.session->curveCount();
}

// The physical floor: the whole span of the group's records in one
// positioned write, then the flush.
void groupSaveFloor(benchmark::State& state, std::size_t players)
{
    SaveState& s = saveState(players);
    const std::size_t recordSize = s.league->RecordSize();
    std::uint64_t lo = UINT64_MAX;
    std::uint64_t hi = 0;
    for (int r = 0; r < s.session->curveCount(); ++r) {
        const auto at = recordOffset(static_cast<std::uint16_t>(s.rows.data(r)), recordSize);
        lo = std::min(lo, at);
        hi = std::max(hi, at + recordSize);
    }
    const std::string path = s.scratchFile.string();
    for (auto _ : state) writeEachRecord(path, s.playerBytes, {lo}, static_cast<std::size_t>(hi - lo), true);
}

void groupSave(benchmark::State& state, std::size_t players)
{
    SaveState& s = saveState(players);
    // The first save also makes the backup, once; the step is a save as the user repeats it.
    if (!s.session->save(*s.league, logic::CurveKind::Straight).ok()) {
        state.SkipWithError("the first save failed");
        return;
    }
    int round = 0;
    for (auto _ : state) {
        // Alternate curves so that every save changes the records.
        const auto kind = (round++ % 2 == 0) ? logic::CurveKind::Bell : logic::CurveKind::Straight;
        const logic::SaveOutcome outcome = s.session->save(*s.league, kind);
        if (!outcome.ok()) {
            state.SkipWithError(outcome.errorText().c_str());
            break;
        }
    }
    state.counters["rows"] = s.session->curveCount();
}

// ---- A command-line re-spread as a process ------------------------------------

void respreadBaseline(benchmark::State& state, std::size_t players)
{
    SaveState& s = saveState(players);
    const std::vector<std::string> args{TRIVANE_BENCH_COPY_EXE, s.playerFile.string(), s.scratchFile.string()};
    for (auto _ : state) runProcess(args);
}

// The league opened anew after processes changed its file.
void reopen(SaveState& s)
{
    s.league = std::make_unique<Tleague>(s.leagueFile.string());
    testing::fillCurveList(*s.session, *s.league, s.selection);
    s.session->apply(kMin, kMax);
}

// Runs the two argument lists in turn, so that every run changes records,
// as a user runs them (with the backup, removed after each run), then opens
// the league anew: the processes changed its file.
void runSavingProcesses(benchmark::State& state, SaveState& s, const std::array<std::vector<std::string>, 2>& args)
{
    std::size_t round = 0;
    for (auto _ : state) {
        runProcess(args[round++ % 2]);
        state.PauseTiming();
        removeBackups(s.dir.path());
        state.ResumeTiming();
    }
    reopen(s);
}

std::vector<std::string> respreadArgs(const SaveState& s, const char* curve, std::uint8_t min = kMin,
                                      std::uint8_t max = kMax)
{
    return {TRIVANE_BENCH_CLI_EXE, "respread", s.leagueFile.string(), "--group",
            std::to_string(s.selection.PositionGroup), "--players", "starters,free-agents,college",
            "--rating", "SP", "--min", std::to_string(min), "--max", std::to_string(max), "--curve", curve};
}

void respreadProcess(benchmark::State& state, std::size_t players)
{
    SaveState& s = saveState(players);
    runSavingProcesses(state, s, {respreadArgs(s, "bell"), respreadArgs(s, "straight")});
}

// Two other leagues of the league's size, for Match to take their values.
const std::array<fs::path, 2>& referencesOf(SaveState& s, std::size_t players)
{
    if (s.references[0].empty())
        for (std::size_t k = 0; k < 2; ++k)
            s.references[k] = testing::makeDemoLeague(players, static_cast<std::uint32_t>(11 + k))
                                  .writeTo(s.dir.path(), "REF" + std::to_string(k));
    return s.references;
}

// What a Match re-spread costs at least: a Straight one, and the reading of
// the other league (info, a process of its own), each run changing records.
void matchBaseline(benchmark::State& state, std::size_t players)
{
    SaveState& s = saveState(players);
    const auto& references = referencesOf(s, players);
    std::size_t round = 0;
    for (auto _ : state) {
        const std::size_t k = round++ % 2;
        // Every other run the other way up, so that each changes the records.
        runProcess(k == 0 ? respreadArgs(s, "straight") : respreadArgs(s, "straight", kMax, kMin));
        runProcess({TRIVANE_BENCH_CLI_EXE, "info", references[k].string()});
        state.PauseTiming();
        removeBackups(s.dir.path());
        state.ResumeTiming();
    }
    reopen(s);
}

// respread --curve match --like the other league, alternating the two.
void matchProcess(benchmark::State& state, std::size_t players)
{
    SaveState& s = saveState(players);
    const auto& references = referencesOf(s, players);
    std::array<std::vector<std::string>, 2> args;
    for (std::size_t k = 0; k < 2; ++k) {
        args[k] = respreadArgs(s, "match");
        args[k].insert(args[k].end(), {"--like", references[k].string()});
    }
    runSavingProcesses(state, s, args);
}

// A two-step recipe of the largest group as one process: both steps saved as one.
void recipeProcess(benchmark::State& state, std::size_t players)
{
    SaveState& s = saveState(players);
    const std::string group = std::to_string(s.selection.PositionGroup);
    std::array<std::vector<std::string>, 2> args;
    for (std::size_t k = 0; k < 2; ++k) {
        const std::string text =
            R"({"version": 1, "steps": [{"group": )" + group +
            R"(, "players": ["starters", "free-agents", "college"], "rating": "SP", "min": 20, "max": 99, "curve": ")" +
            (k == 0 ? "bell" : "straight") + R"("}, {"group": )" + group +
            R"(, "players": ["starters", "free-agents", "college"], "rating": "SP", "potential": true, "min": 30, "max": 90, "curve": ")" +
            (k == 0 ? "log" : "exp") + R"("}]})";
        const fs::path recipe = s.dir.path() / ("two-steps-" + std::to_string(k) + ".json");
        testing::writeBytes(recipe, std::vector<std::uint8_t>(text.begin(), text.end()));
        args[k] = {TRIVANE_BENCH_CLI_EXE, "respread", s.leagueFile.string(), "--recipe", recipe.string()};
    }
    runSavingProcesses(state, s, args);
}

// A recipe of `steps` re-spreads over every group and rating in turn.
fs::path recipeOf(const SaveState& s, int steps)
{
    static const char* const kCurves[] = {"bell", "straight", "log", "exp"};
    std::string text = R"({"version": 1, "steps": [)";
    for (int k = 0; k < steps; ++k) {
        text += std::string(k == 0 ? "" : ", ") + R"({"group": )" + std::to_string(k % 21) +
                R"(, "players": ["starters", "free-agents", "college"], "rating": )" + std::to_string(1 + k % 8) +
                R"(, "min": 20, "max": 99, "curve": ")" + kCurves[k % 4] + R"("})";
    }
    text += "]}";
    const fs::path recipe = s.dir.path() / ("steps-" + std::to_string(steps) + ".json");
    testing::writeBytes(recipe, std::vector<std::uint8_t>(text.begin(), text.end()));
    return recipe;
}

} // namespace

int printRecipeMemory(std::FILE* out)
{
    SaveState& s = saveState(kSizes.back());
    // Each run from the same player file, so that each changes the same records.
    const auto peak = [&](std::vector<std::string> args) {
        args.insert(args.begin(), TRIVANE_BENCH_PEAK_EXE);
        const long kib = medianPeakKiB(args, [&] {
            removeBackups(s.dir.path());
            testing::writeBytes(s.playerFile, s.playerBytes);
        });
        removeBackups(s.dir.path());
        return static_cast<double>(kib) / 1024.0;
    };
    const double info = peak({TRIVANE_BENCH_CLI_EXE, "info", s.leagueFile.string()});
    // Five rounds of the groups change every record they can; four times as
    // many steps must take no more memory. Above info a recipe holds its working copy
    // of the player file and what its save and report need of each changed
    // record, bounded by the league.
    const double few =
        peak({TRIVANE_BENCH_CLI_EXE, "respread", s.leagueFile.string(), "--recipe", recipeOf(s, 105).string()});
    const double many =
        peak({TRIVANE_BENCH_CLI_EXE, "respread", s.leagueFile.string(), "--recipe", recipeOf(s, 420).string()});
    const double file = static_cast<double>(fs::file_size(s.playerFile)) / (1024.0 * 1024.0);
    const bool held = many - few <= 1.0;
    std::fprintf(out,
                 "Peak memory, trivane-cli respread --recipe: 105 steps %.1f MiB, 420 steps %.1f MiB (%+.1f MiB, "
                 "target <= +1 MiB) %s; above info (%.1f MiB) %.1f MiB, the player file being %.1f MiB\n",
                 few, many, many - few, held ? "held" : "MISSED", info, many - info, file);
    // The league was saved meanwhile: the saving steps reload it before they run.
    reopen(s);
    return held ? 0 : 1;
}

void declareSaveSteps()
{
    declareStep({"save.group", "save.group.base", "Save, largest group (journaled, flushed, read back)",
                 "one pwrite per record + fsync", 0.5, Growth::Linear});
    declareStep({"save.group", "save.group.floor", "Save, largest group (journaled, flushed, read back)",
                 "one pwrite of the record span + fsync (floor)", 0, Growth::Linear, false});
    declareStep({"respread.process", "respread.process.base", "trivane-cli respread, largest group",
                 "process: copy the PYR + fsync", 3, Growth::Linear});
    declareStep({"recipe.process", "respread.process", "trivane-cli respread --recipe, two steps",
                 "one trivane-cli respread process", 1.3, Growth::Linear});
    declareStep({"match.process", "match.process.base", "trivane-cli respread --curve match --like",
                 "respread straight + info of reference", 1.3, Growth::Linear});
}

void registerSaveBenchmarks(std::size_t players)
{
    addBenchmark("save.group.base", players, groupSaveBaseline);
    addBenchmark("save.group.floor", players, groupSaveFloor);
    addBenchmark("save.group", players, groupSave);
    addBenchmark("respread.process.base", players, respreadBaseline);
    addBenchmark("respread.process", players, respreadProcess);
    addBenchmark("recipe.process", players, recipeProcess);
    addBenchmark("match.process.base", players, matchBaseline);
    addBenchmark("match.process", players, matchProcess);
}

} // namespace trivane::bench
