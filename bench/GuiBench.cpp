// The GUI measures, headless: the program's start with a league to the
// list's first paint, beside a bare window's; a change of the team box to
// "All" in the main window, from the change to the end of the list's first
// paint of its visible rows, beside the same fill and re-sort done on a bare
// row store; the ratings overview, from its making to the first paint of
// its heat map; the program's peak memory with the largest league.

#include "bench/BenchLeague.h"
#include "bench/CoreBench.h"
#include "bench/Processes.h"
#include "bench/Report.h"
#include "bench/ScratchSettings.h"

#include "league/Tleague.h"
#include "ui/chart/RatingHeatMap.h"
#include "ui/dialogs/Overview.h"
#include "ui/main/Main.h"
#include "ui/list/TEnhListView.h"
#include "logic/ListRowStore.h"
#include "logic/PlayerBrowser.h"
#include "logic/SortToolbar.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QObject>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>
#include <stdexcept>

namespace trivane::bench {

namespace {

// Counts the paints of one widget.
class PaintCounter final : public QObject {
public:
    explicit PaintCounter(QWidget* widget) : m_widget(widget) { widget->installEventFilter(this); }
    ~PaintCounter() override { m_widget->removeEventFilter(this); }
    PaintCounter(const PaintCounter&) = delete;
    PaintCounter& operator=(const PaintCounter&) = delete;

    int paints() const { return m_paints; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_widget && event->type() == QEvent::Paint) ++m_paints;
        return false;
    }

private:
    QWidget* m_widget;
    int m_paints = 0;
};

// Runs the event loop until `counter` has seen a paint; the paint is over
// when the event that caused it has been handled, which is before
// processEvents() returns.
void untilPainted(const PaintCounter& counter, int before)
{
    for (int spins = 0; counter.paints() == before; ++spins) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (spins > 100000) throw std::runtime_error("the list was never painted");
    }
}

// The main window, shown, over settings of its own that it reads as it is made.
struct Windows {
    Windows() { main.show(); }

    ScratchSettings settings;
    ui::TfMain main;
};

// Opens the bench league in `main` and lets it settle; false (the run
// skipped, saying why) when it did not open.
bool openIn(ui::TfMain& main, const BenchLeague& files, benchmark::State& state)
{
    main.openLeagueFile(QString::fromStdString(files.leagueFile.string()));
    if (main.league() == nullptr) {
        state.SkipWithError("the league did not open");
        return false;
    }
    QCoreApplication::processEvents();
    return true;
}

void teamChangeToAll(benchmark::State& state, std::size_t players)
{
    const BenchLeague& files = benchLeague(players);
    Windows windows;
    ui::TfMain& main = windows.main;
    if (!openIn(main, files, state)) return;
    const int allIndex = main.league()->TeamCount(); // "All" follows the teams
    QWidget* viewport = main.lvPlayers->viewport();
    if (!viewport->isVisible() || viewport->height() < main.lvPlayers->verticalHeader()->defaultSectionSize()) {
        state.SkipWithError("the list shows no rows");
        return;
    }
    PaintCounter counter(viewport);

    for (auto _ : state) {
        state.PauseTiming();
        // From the first team, painted, as the window opens on it.
        main.cbTeam->setCurrentIndex(0);
        main.lvPlayers->scrollToTop();
        const int shown = counter.paints();
        viewport->update();
        untilPainted(counter, shown);
        state.ResumeTiming();

        main.cbTeam->setCurrentIndex(allIndex); // the change handler fills and re-sorts
        // Only a paint after the handler shows the new rows (the Working box
        // lets the window paint before the fill starts).
        untilPainted(counter, counter.paints());
    }
    state.counters["rows"] = main.lvPlayers->rowCount();
}

// Overview... as the user first clicks it: the window made, its figures of
// the open league (every group's spread, the heat map's medians), shown,
// to the end of the heat map's first paint. A new window each round.
void overviewFirstPaint(benchmark::State& state, std::size_t players)
{
    const BenchLeague& files = benchLeague(players);
    Windows windows;
    ui::TfMain& main = windows.main;
    if (!openIn(main, files, state)) return;
    for (auto _ : state) {
        auto overview = std::make_unique<ui::TfOverview>(&main);
        {
            const PaintCounter counter(overview->heatMap);
            overview->FillOverview(main.league());
            overview->show();
            untilPainted(counter, 0);
        }
        state.PauseTiming();
        overview.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// The same work without a window: the "All" fill and the re-sort by the
// pressed ratings on a bare row store.
void fillAndResort(benchmark::State& state, std::size_t players)
{
    const Tleague league(benchLeague(players).leagueFile.string());
    const logic::FillPlan plan = logic::planFill(league, league.TeamCount() + 1, logic::kFilterAll);
    logic::ListRowStore rows;
    logic::SortToolbar toolbar;
    for (auto _ : state) {
        logic::fillRows(rows, league, plan, logic::RatingMode::Actual);
        toolbar.SpeedButton5Click(rows);
        benchmark::DoNotOptimize(rows.rowCount());
    }
}


// The program started with the league on its command line, to the list's
// first paint, against a bare Qt Widgets window's first paint.
void startBaseline(benchmark::State& state, std::size_t /*players*/)
{
    const std::vector<std::string> argv{TRIVANE_BENCH_GUI_PROBE, "--minimal"};
    for (auto _ : state) benchmark::DoNotOptimize(runProcess(argv).milliseconds);
}

// For reference: the bare window showing one label, as cheap as a window with text gets.
void startWithLabel(benchmark::State& state, std::size_t /*players*/)
{
    const std::vector<std::string> argv{TRIVANE_BENCH_GUI_PROBE, "--label"};
    for (auto _ : state) benchmark::DoNotOptimize(runProcess(argv).milliseconds);
}

void startWithLeague(benchmark::State& state, std::size_t players)
{
    const std::vector<std::string> argv{TRIVANE_BENCH_GUI_PROBE, benchLeague(players).leagueFile.string()};
    for (auto _ : state) benchmark::DoNotOptimize(runProcess(argv).milliseconds);
}

} // namespace

void declareGuiSteps()
{
    declareStep({"gui.start", "gui.start.base", "GUI: start with the league to list painted",
                 "a bare Qt Widgets window's first paint", 1.5, Growth::Linear});
    declareStep({"gui.start.label", "gui.start.base", "GUI: a bare window with one label",
                 "a bare Qt Widgets window's first paint", 0, Growth::Linear});
    declareStep({"gui.team", "gui.team.base", "GUI: team -> \"All\", to list painted",
                 "same fill + re-sort, no window", 0, Growth::Linear});
    declareStep({"gui.overview", "gui.team", "GUI: Overview..., heat map painted",
                 "team -> \"All\", to list painted", 1.5, Growth::Linear});
}

void registerGuiBenchmarks(std::size_t players)
{
    addBenchmark("gui.start.base", players, startBaseline);
    addBenchmark("gui.start", players, startWithLeague);
    addBenchmark("gui.start.label", players, startWithLabel);
    addBenchmark("gui.team.base", players, fillAndResort);
    addBenchmark("gui.team", players, teamChangeToAll);
    addBenchmark("gui.overview", players, overviewFirstPaint);
}

int printGuiMemory(std::FILE* out)
{
    const std::size_t players = kSizes.back();
    const long empty = medianPeakKiB({TRIVANE_BENCH_GUI_PROBE});
    const long withLeague = medianPeakKiB({TRIVANE_BENCH_GUI_PROBE, benchLeague(players).leagueFile.string()});
    const double aboveMiB = static_cast<double>(withLeague - empty) / 1024.0;
    const bool held = aboveMiB <= kGuiMemoryLimitMiB;
    std::fprintf(out,
                 "GUI peak memory to the list's first paint: %.1f MiB with the %zu-player league, %.1f MiB "
                 "started empty: %+.1f MiB (target <= %.0f MiB above) %s\n",
                 static_cast<double>(withLeague) / 1024.0, players, static_cast<double>(empty) / 1024.0, aboveMiB,
                 kGuiMemoryLimitMiB, held ? "held" : "MISSED");
    return held ? 0 : 1;
}

} // namespace trivane::bench
