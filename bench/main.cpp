// trivane-bench: runs every step at each league size and prints the table of
// medians, baselines, ratios and growth after Google Benchmark's own report.
// Google Benchmark's flags work as usual (--benchmark_filter=... and so on).

#include "bench/BenchLeague.h"
#include "bench/CoreBench.h"
#include "bench/Report.h"

#include <benchmark/benchmark.h>

#include <cstdio>

#if defined(TRIVANE_BENCH_GUI)
#include <QApplication>
#include <cstdlib>
#endif

int main(int argc, char** argv)
{
    using namespace trivane::bench;

#if defined(TRIVANE_BENCH_GUI)
    // Headless unless the caller chose a platform.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
#endif

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    declareCoreSteps();
#if defined(TRIVANE_BENCH_GUI)
    declareGuiSteps();
#endif
    for (const std::size_t players : kSizes) {
        registerCoreBenchmarks(players);
#if defined(TRIVANE_BENCH_GUI)
        registerGuiBenchmarks(players);
#endif
    }

    MedianCollector reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const int missed = reporter.printTable(stdout);
    std::printf("%s\n", missed == 0 ? "All targets held." : "Some targets were missed (marked above).");
    benchmark::Shutdown();
    return 0;
}
