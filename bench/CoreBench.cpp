// The league core and the application logic, each step beside the raw cost of the
// bytes it handles: Open against reading the files, the main list's "All"
// fill against decoding its records from memory, the toolbar's sorts
// against a stable sort of integer keys, and the Apply Curve steps, Save
// against one positioned write per record.

#include "bench/AlignedRead.h"
#include "bench/BenchLeague.h"
#include "bench/CoreBench.h"
#include "bench/Processes.h"
#include "bench/Report.h"

#include "curves/Curves.h"
#include "league/PlayerCodec.h"
#include "league/Tleague.h"
#include "testing/CurveFill.h"
#include "logic/CurveSession.h"
#include "logic/ListRowStore.h"
#include "logic/PlayerBrowser.h"
#include "logic/PlayerEdits.h"
#include "logic/SortToolbar.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace trivane::bench {

namespace {

using logic::CurveSession;
using logic::ListRowStore;
namespace PlayerColumn = logic::PlayerColumn;
using logic::SortToolbar;

constexpr std::uint8_t kCurveMin = 20;
constexpr std::uint8_t kCurveMax = 99;
constexpr int kCurveRating = kSpeed;

// What every benchmark of one size shares: the league opened once, the
// player file in memory, the list filled with every player, the curve
// session of the largest group.
struct SizeState {
    const BenchLeague* files = nullptr;
    std::unique_ptr<Tleague> league;
    std::vector<std::uint8_t> playerBytes;
    std::vector<std::uint16_t> fillIds; // every id the "All" fill reads, in its order
    ListRowStore allRows;               // the "All" list with every player listed, in fill order
    logic::CurveSelection selection;
    ListRowStore curveRows{true};
    std::unique_ptr<CurveSession> session;
};

unsigned cellNumber(const std::string& text)
{
    unsigned value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The "All" view with the position box on "All", left unnarrowed so that
// every player of the league becomes a row: the longest list the fill and
// the sorts can be given.
logic::FillPlan everyPlayerPlan(const Tleague& league)
{
    logic::FillPlan plan = logic::planFill(league, league.TeamCount() + 1, logic::kFilterAll);
    plan.filter = logic::kFilterAll;
    return plan;
}

SizeState& sizeState(std::size_t players)
{
    static std::map<std::size_t, std::unique_ptr<SizeState>> states;
    auto& slot = states[players];
    if (slot) return *slot;

    slot = std::make_unique<SizeState>();
    SizeState& s = *slot;
    s.files = &benchLeague(players);
    s.league = std::make_unique<Tleague>(s.files->leagueFile.string());
    s.playerBytes = readInOneGo(s.files->playerFile);

    for (int t = 1; t <= s.league->TeamCount(); ++t)
        for (const std::uint16_t id : s.league->RosterIds(static_cast<std::uint8_t>(t)))
            if (id != 0) s.fillIds.push_back(id);
    for (const std::uint16_t id : s.league->FreeAgentIds()) s.fillIds.push_back(id);
    for (const std::uint16_t id : s.league->CollegeIds()) s.fillIds.push_back(id);

    logic::fillRows(s.allRows, *s.league, everyPlayerPlan(*s.league), logic::RatingMode::Actual);
    if (static_cast<std::size_t>(s.allRows.rowCount()) != s.fillIds.size())
        throw std::logic_error("the fill did not list every player");

    s.selection = largestGroup(*s.league, kCurveRating);
    s.session = std::make_unique<CurveSession>(s.curveRows);
    return s;
}

// ---- Open --------------------------------------------------------------------

std::array<std::string, 4> leagueFiles(const BenchLeague& files)
{
    return {files.leagueFile.string(), files.playerFile.string(), files.freeAgentFile.string(),
            files.collegeFile.string()};
}

void openBaseline(benchmark::State& state, std::size_t players)
{
    const std::array<std::string, 4> paths = leagueFiles(benchLeague(players));
    for (auto _ : state) {
        for (const std::string& path : paths) {
            std::size_t size = 0;
            const AlignedBytes bytes = readAligned(path.c_str(), size);
            if (!bytes) throw std::runtime_error("cannot read " + path);
            benchmark::DoNotOptimize(bytes.get());
        }
    }
}

#if defined(TRIVANE_BENCH_CLI_EXE)
// Open as a new process: trivane-cli info against a program that only reads the four files.
void openProcessBaseline(benchmark::State& state, std::size_t players)
{
    std::vector<std::string> argv{TRIVANE_BENCH_READ};
    for (const std::string& path : leagueFiles(benchLeague(players))) argv.push_back(path);
    for (auto _ : state) benchmark::DoNotOptimize(runProcess(argv).milliseconds);
}

void openProcess(benchmark::State& state, std::size_t players)
{
    const std::vector<std::string> argv{TRIVANE_BENCH_CLI_EXE, "info", benchLeague(players).leagueFile.string()};
    for (auto _ : state) benchmark::DoNotOptimize(runProcess(argv).milliseconds);
}
#endif

void open(benchmark::State& state, std::size_t players)
{
    const std::string path = benchLeague(players).leagueFile.string();
    std::optional<Tleague> league;
    for (auto _ : state) {
        league.emplace(path);
        benchmark::DoNotOptimize(league->PlayerCount());
        // Only the construction is measured; the release is the next open's business.
        state.PauseTiming();
        league.reset();
        state.ResumeTiming();
    }
}

// ---- The "All" fill -------------------------------------------------------------

// A player as plain values: what the list shows of a record, without a string.
struct PlainPlayer {
    std::uint16_t id;
    std::uint8_t position;
    std::uint8_t years;
    std::array<std::uint8_t, 8> actual;
    std::array<std::uint8_t, 8> potential;
    std::array<char, 28> name; // first, a space, last
    std::uint8_t nameLength;
};

// Decodes the records of `ids` through the substitution table into `out`.
void decodePlain(std::span<const std::uint8_t> bytes, std::size_t recordSize, const CodeTables& tables,
                 std::span<const std::uint16_t> ids, std::vector<PlainPlayer>& out)
{
    const auto& d = tables.decode;
    out.resize(ids.size());
    for (std::size_t k = 0; k < ids.size(); ++k) {
        const std::uint8_t* r = bytes.data() + recordOffset(ids[k], recordSize);
        PlainPlayer& p = out[k];
        p.id = static_cast<std::uint16_t>(d[r[1]] * 256 + d[r[0]]);
        std::size_t length = 0;
        for (std::size_t i = 0; i < 13 && d[r[2 + i]] != 0; ++i) p.name[length++] = static_cast<char>(d[r[2 + i]]);
        p.name[length++] = ' ';
        for (std::size_t i = 0; i < 13 && d[r[15 + i]] != 0; ++i) p.name[length++] = static_cast<char>(d[r[15 + i]]);
        p.nameLength = static_cast<std::uint8_t>(length);
        for (std::size_t i = 0; i < 8; ++i) {
            p.potential[i] = d[r[28 + i]];
            p.actual[i] = d[r[42 + i]];
        }
        p.position = d[r[41]];
        p.years = d[r[50]];
    }
}

void fillBaseline(benchmark::State& state, std::size_t players)
{
    const SizeState& s = sizeState(players);
    std::vector<PlainPlayer> decoded;
    for (auto _ : state) {
        decodePlain(s.playerBytes, s.league->RecordSize(), s.league->Tables(), s.fillIds, decoded);
        benchmark::DoNotOptimize(decoded.data());
    }
}

void fillEveryPlayer(benchmark::State& state, std::size_t players)
{
    const SizeState& s = sizeState(players);
    const logic::FillPlan plan = everyPlayerPlan(*s.league);
    ListRowStore rows;
    // Every timed fill replaces a full list, as a refill in the window does.
    logic::fillRows(rows, *s.league, plan, logic::RatingMode::Actual);
    for (auto _ : state) benchmark::DoNotOptimize(logic::fillRows(rows, *s.league, plan, logic::RatingMode::Actual));
    state.counters["rows"] = rows.rowCount();
}

// The same fill with unsaved edits: 1,000 players spread over the league
// (every one of a smaller league) with an actual and a potential changed.
void fillEdited(benchmark::State& state, std::size_t players)
{
    const SizeState& s = sizeState(players);
    const logic::FillPlan plan = everyPlayerPlan(*s.league);
    logic::PlayerEdits edits;
    const std::size_t count = std::min<std::size_t>(1000, s.fillIds.size());
    const std::size_t stride = s.fillIds.size() / count;
    for (std::size_t k = 0; k < count; ++k) {
        const TPlayer player = s.league->entryOf(s.fillIds[k * stride])->Player;
        edits.apply(edits.changesFor(player, logic::RatingMode::Actual, kSpeed, (player.Actual[kSpeed] + 1) % 100), true);
        edits.apply(edits.changesFor(player, logic::RatingMode::Potential, kHands, 99), true);
    }
    ListRowStore rows;
    logic::fillRows(rows, *s.league, plan, logic::RatingMode::Actual, &edits);
    for (auto _ : state)
        benchmark::DoNotOptimize(logic::fillRows(rows, *s.league, plan, logic::RatingMode::Actual, &edits));
    state.counters["edited"] = static_cast<double>(edits.playersChanged());
}

void fillAsShown(benchmark::State& state, std::size_t players)
{
    const SizeState& s = sizeState(players);
    // What the window does: "All" narrows the position box's "All" to "QB".
    const logic::FillPlan plan = logic::planFill(*s.league, s.league->TeamCount() + 1, logic::kFilterAll);
    ListRowStore rows;
    // Every timed fill replaces a full list, as a refill in the window does.
    logic::fillRows(rows, *s.league, plan, logic::RatingMode::Actual);
    for (auto _ : state) benchmark::DoNotOptimize(logic::fillRows(rows, *s.league, plan, logic::RatingMode::Actual));
    state.counters["rows"] = rows.rowCount();
}

// ---- Sorts ---------------------------------------------------------------------

enum class SortKind { Name, Number, Sum };

// The integer key each row sorts by: the rank of its name, its number, the sum of its eight ratings.
std::vector<std::uint32_t> sortKeys(const ListRowStore& rows, SortKind kind)
{
    const auto n = static_cast<std::size_t>(rows.rowCount());
    std::vector<std::uint32_t> keys(n);
    if (kind == SortKind::Name) {
        std::vector<std::uint32_t> byName(n);
        std::iota(byName.begin(), byName.end(), 0U);
        std::stable_sort(byName.begin(), byName.end(), [&](std::uint32_t a, std::uint32_t b) {
            return rows.cell(static_cast<int>(a), 0) < rows.cell(static_cast<int>(b), 0);
        });
        for (std::size_t rank = 0; rank < n; ++rank) keys[byName[rank]] = static_cast<std::uint32_t>(rank);
        return keys;
    }
    for (std::size_t r = 0; r < n; ++r) {
        const int row = static_cast<int>(r);
        if (kind == SortKind::Number) {
            keys[r] = cellNumber(rows.cell(row, PlayerColumn::Number));
        } else {
            for (int c = PlayerColumn::FirstRating; c < PlayerColumn::FirstRating + kRatingCount; ++c)
                keys[r] += cellNumber(rows.cell(row, c));
        }
    }
    return keys;
}

void sortBaseline(benchmark::State& state, std::size_t players, SortKind kind)
{
    const SizeState& s = sizeState(players);
    const std::vector<std::uint32_t> keys = sortKeys(s.allRows, kind);
    const bool descending = kind == SortKind::Sum;
    std::vector<std::uint32_t> order(keys.size());
    for (auto _ : state) {
        std::iota(order.begin(), order.end(), 0U);
        std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
            return descending ? keys[a] > keys[b] : keys[a] < keys[b];
        });
        benchmark::DoNotOptimize(order.data());
    }
}

void sortStep(benchmark::State& state, std::size_t players, SortKind kind)
{
    const SizeState& s = sizeState(players);
    ListRowStore rows;
    for (auto _ : state) {
        state.PauseTiming();
        rows = s.allRows; // every click starts from the list as filled
        SortToolbar toolbar;
        if (kind == SortKind::Sum)
            for (int tag = SortToolbar::kSortButtonCount + 1; tag < SortToolbar::kButtonCount; ++tag)
                toolbar.setDown(tag, true);
        state.ResumeTiming();
        // "Name" is button 1, "#" button 2; the eighth rating button makes the sum of all eight.
        toolbar.clickAndHandle(kind == SortKind::Name ? 1 : kind == SortKind::Number ? 2 : SortToolbar::kButtonCount,
                               rows);
        benchmark::DoNotOptimize(rows.rowCount());
    }
    state.counters["rows"] = rows.rowCount();
}

// ---- Apply Curve ----------------------------------------------------------------

// The raw cost of what the fill and order do: pick the admitted entries and
// sort integer keys three times (the re-sort at the end of the fill, then by
// position and by rating).
void curveFillBaseline(benchmark::State& state, std::size_t players)
{
    const SizeState& s = sizeState(players);
    // Decoded once beforehand: the baseline is the scan and the sorts.
    const PlayerDatabase database = s.league->Players();
    const std::vector<TPlayerDB> entries(database.begin(), database.end());
    std::vector<std::uint32_t> nameRank(entries.size());
    {
        std::vector<std::uint32_t> byName(entries.size());
        std::iota(byName.begin(), byName.end(), 0U);
        std::stable_sort(byName.begin(), byName.end(), [&](std::uint32_t a, std::uint32_t b) {
            return entries[a].Player.Name < entries[b].Player.Name;
        });
        for (std::size_t rank = 0; rank < byName.size(); ++rank)
            nameRank[byName[rank]] = static_cast<std::uint32_t>(rank);
    }
    std::vector<std::uint32_t> admitted;
    for (auto _ : state) {
        admitted.clear();
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (logic::admits(s.selection, entries[i])) admitted.push_back(static_cast<std::uint32_t>(i));
        std::stable_sort(admitted.begin(), admitted.end(),
                         [&](std::uint32_t a, std::uint32_t b) { return nameRank[a] < nameRank[b]; });
        std::stable_sort(admitted.begin(), admitted.end(), [&](std::uint32_t a, std::uint32_t b) {
            return entries[a].Player.Position < entries[b].Player.Position;
        });
        std::stable_sort(admitted.begin(), admitted.end(), [&](std::uint32_t a, std::uint32_t b) {
            return entries[a].Player.Actual[kCurveRating] > entries[b].Player.Actual[kCurveRating];
        });
        benchmark::DoNotOptimize(admitted.data());
    }
}

void curveFill(benchmark::State& state, std::size_t players)
{
    SizeState& s = sizeState(players);
    for (auto _ : state) benchmark::DoNotOptimize(testing::fillCurveList(*s.session, *s.league, s.selection));
    state.counters["rows"] = s.session->curveCount();
}

void applyBaseline(benchmark::State& state, std::size_t players)
{
    SizeState& s = sizeState(players);
    if (s.session->curveCount() == 0) testing::fillCurveList(*s.session, *s.league, s.selection);
    const auto n = static_cast<std::uint16_t>(s.session->curveCount());
    for (auto _ : state) {
        CurveSet curves = ApplyCurves(n, kCurveMin, kCurveMax);
        benchmark::DoNotOptimize(curves.straight.data());
    }
}

void apply(benchmark::State& state, std::size_t players)
{
    SizeState& s = sizeState(players);
    if (s.session->curveCount() == 0) testing::fillCurveList(*s.session, *s.league, s.selection);
    for (auto _ : state) s.session->apply(kCurveMin, kCurveMax);
    state.counters["rows"] = s.session->curveCount();
}

// ---- Save ------------------------------------------------------------------------

void saveBaseline(benchmark::State& state, std::size_t players)
{
    SizeState& s = sizeState(players);
    if (s.session->curveCount() == 0) testing::fillCurveList(*s.session, *s.league, s.selection);
    const std::size_t recordSize = s.league->RecordSize();
    std::vector<std::uint64_t> offsets;
    for (int r = 0; r < s.session->curveCount(); ++r)
        offsets.push_back(recordOffset(static_cast<std::uint16_t>(s.curveRows.data(r)), recordSize));
    // Into a copy of the player file, so that the league's own file is what it loaded.
    const std::string path = s.files->scratchPlayerFile.string();
    for (auto _ : state) writeEachRecord(path, s.playerBytes, offsets, recordSize, false);
}

void save(benchmark::State& state, std::size_t players)
{
    SizeState& s = sizeState(players);
    if (s.session->curveCount() == 0) testing::fillCurveList(*s.session, *s.league, s.selection);
    if (!s.session->curvesApplied()) s.session->apply(kCurveMin, kCurveMax);
    // The first save of a league also copies the player file for a backup,
    // once; the step measured is a save as the user repeats it.
    if (!s.session->save(*s.league, logic::CurveKind::Straight).ok()) {
        state.SkipWithError("the first save failed");
        return;
    }
    for (auto _ : state) {
        const logic::SaveOutcome outcome = s.session->save(*s.league, logic::CurveKind::Bell);
        if (!outcome.ok()) {
            state.SkipWithError(outcome.errorText().c_str());
            break;
        }
    }
    state.counters["rows"] = s.session->curveCount();
}



} // namespace

void declareCoreSteps()
{
    declareStep({"open", "open.base", "Open (Tleague construction), warm", "read the 4 files, aligned, once each", 3,
                 Growth::Linear});
#if defined(TRIVANE_BENCH_CLI_EXE)
    declareStep({"open.process", "open.process.base", "trivane-cli info, a new process",
                 "a process that only reads the 4 files", 2, Growth::Linear});
#endif
    declareStep({"fill.every", "fill.base", "\"All\" fill, every player a row", "plain-struct decode, same records", 2,
                 Growth::Linear});
    declareStep({"fill.edited", "fill.every", "\"All\" fill, 1,000 players edited", "the same fill without edits", 1.2,
                 Growth::Linear});
    declareStep({"fill.shown", "fill.base", "\"All\" fill as shown (\"All\" -> \"QB\")",
                 "plain-struct decode, same records", 1.5, Growth::Linear});
    declareStep({"sort.name", "sort.name.base", "Sort by \"Name\" (every player)", "stable sort of int keys", 3,
                 Growth::NLogN});
    declareStep({"sort.number", "sort.number.base", "Sort by \"#\" (every player)", "stable sort of int keys", 3,
                 Growth::NLogN});
    declareStep({"sort.sum", "sort.sum.base", "Sort by sum of 8 ratings (every player)", "stable sort of int keys", 3,
                 Growth::NLogN});
    declareStep({"curve.fill", "curve.fill.base", "Apply Curve fill + order (largest group)",
                 "scan + 3 stable sorts of int keys", 0, Growth::NLogN});
    declareStep({"curve.apply", "curve.apply.base", "Apply (four curves into the list)", "the four generators", 0,
                 Growth::Linear});
    declareStep({"save", "save.base", "Save (every listed player)", "one pwrite per record", 3, Growth::Linear});
}

void registerCoreBenchmarks(std::size_t players)
{
    addBenchmark("open.base", players, openBaseline);
    addBenchmark("open", players, open);
#if defined(TRIVANE_BENCH_CLI_EXE)
    addBenchmark("open.process.base", players, openProcessBaseline);
    addBenchmark("open.process", players, openProcess);
#endif
    addBenchmark("fill.base", players, fillBaseline);
    addBenchmark("fill.every", players, fillEveryPlayer);
    addBenchmark("fill.edited", players, fillEdited);
    addBenchmark("fill.shown", players, fillAsShown);
    addBenchmark("sort.name.base", players, [](benchmark::State& st, std::size_t n) { sortBaseline(st, n, SortKind::Name); });
    addBenchmark("sort.name", players, [](benchmark::State& st, std::size_t n) { sortStep(st, n, SortKind::Name); });
    addBenchmark("sort.number.base", players,
        [](benchmark::State& st, std::size_t n) { sortBaseline(st, n, SortKind::Number); });
    addBenchmark("sort.number", players, [](benchmark::State& st, std::size_t n) { sortStep(st, n, SortKind::Number); });
    addBenchmark("sort.sum.base", players, [](benchmark::State& st, std::size_t n) { sortBaseline(st, n, SortKind::Sum); });
    addBenchmark("sort.sum", players, [](benchmark::State& st, std::size_t n) { sortStep(st, n, SortKind::Sum); });
    addBenchmark("curve.fill.base", players, curveFillBaseline);
    addBenchmark("curve.fill", players, curveFill);
    addBenchmark("curve.apply.base", players, applyBaseline);
    addBenchmark("curve.apply", players, apply);
    addBenchmark("save.base", players, saveBaseline);
    addBenchmark("save", players, save);
}

} // namespace trivane::bench
