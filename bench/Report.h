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

// Passes everything on to the console reporter and keeps each benchmark's
// median (milliseconds) by family and player count.
class MedianCollector : public benchmark::ConsoleReporter {
public:
    bool ReportContext(const Context& context) override;
    void ReportRuns(const std::vector<Run>& reports) override;

    // Prints the table; returns the number of targets missed.
    int printTable(std::FILE* out) const;

private:
    std::map<std::pair<std::string, std::size_t>, double> m_medians;
};

// The absolute limit for a user-visible step at the largest size.
inline constexpr double kUserVisibleLimitMs = 100.0;

} // namespace trivane::bench
