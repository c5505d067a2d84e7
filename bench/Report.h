#pragma once

// The suite's summary: every step beside its baseline at each size, the
// ratio of their medians, the target it is held to, and how the step's cost
// grows from the smallest to the largest league.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace trivane::bench {

enum class Growth { Linear, NLogN };

struct StepInfo {
    std::string key;          // the benchmark family of the step
    std::string baselineKey;  // the benchmark family of its baseline
    std::string label;        // what the table calls the step
    std::string baselineLabel;
    double targetRatio = 0;   // 0: no ratio target
    Growth growth = Growth::Linear;
    bool userVisible = true;  // held to the absolute limit at the largest size
};

// Steps appear in the table in the order they are declared.
void declareStep(StepInfo step);

// Prints the machine's context as the console reporter does, then keeps the
// wall time of every run (milliseconds per iteration) by family and player
// count instead of printing it; the medians come out at the end.
class MedianCollector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& reports) override;

    // Each benchmark's median, lowest and highest time over its runs.
    void printRuns(std::FILE* out) const;
    // Prints the table; returns the number of targets missed.
    int printTable(std::FILE* out) const;

private:
    double median(const std::string& family, std::size_t players) const;

    std::map<std::pair<std::string, std::size_t>, std::vector<double>> m_times;
    std::vector<std::pair<std::string, std::size_t>> m_order; // first-run order
    std::vector<std::string> m_errors;
};

// The absolute limit for a user-visible step at the largest size.
inline constexpr double kUserVisibleLimitMs = 100.0;
// A step grows as it should while its growth from the smallest to the
// largest league stays within this factor of n (or n log n); the rest is
// the noise of a shared machine.
inline constexpr double kGrowthSlack = 1.25;

} // namespace trivane::bench
