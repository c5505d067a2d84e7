// trivane-bench: runs every step at each league size, in rounds, and prints
// each benchmark's median over the rounds, then the table of steps beside
// their baselines with ratios, targets and growth. Google Benchmark's
// --benchmark_filter works as usual.

#include "bench/BenchLeague.h"
#include "bench/CoreBench.h"
#include "bench/ExportBench.h"
#include "bench/Report.h"
#include "bench/SaveBench.h"

#include <benchmark/benchmark.h>

#include <cstdio>

#if defined(TRIVANE_BENCH_GUI)
#include <QApplication>
#include <cstdlib>

namespace {

// The offscreen platform warns about every raise of the Working box; only
// real failures should reach the report.
void quietQtMessages(QtMsgType type, const QMessageLogContext& /*context*/, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace
#endif

int main(int argc, char** argv)
{
    using namespace trivane::bench;

#if defined(TRIVANE_BENCH_GUI)
    // Headless unless the caller chose a platform.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    qInstallMessageHandler(quietQtMessages);
    QApplication app(argc, argv);
#endif

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    declareCoreSteps();
    declareSaveSteps();
    declareExportSteps();
#if defined(TRIVANE_BENCH_GUI)
    declareGuiSteps();
#endif
    for (int round = 0; round < kRounds; ++round) {
        for (const std::size_t players : kSizes) {
            registerCoreBenchmarks(players);
            registerSaveBenchmarks(players);
            registerExportBenchmarks(players);
#if defined(TRIVANE_BENCH_GUI)
            registerGuiBenchmarks(players);
#endif
        }
    }

    MedianCollector reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRuns(stdout);
    int missed = reporter.printTable(stdout);
    missed += printExportMemory(stdout);
    missed += printRecipeMemory(stdout);
#if defined(TRIVANE_BENCH_GUI)
    missed += printGuiMemory(stdout);
#endif
    std::printf("%s\n", missed == 0 ? "All targets held." : "Some targets were missed (marked above).");
    benchmark::Shutdown();
    return 0;
}
