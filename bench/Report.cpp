/*
 * Collects the times of finished benchmark runs and prints them as a table of steps against their
 * baselines, with verdicts at the largest league size. declareStep() fills a list shared by the
 * whole process, while ReportRuns() files each run's time under its family name and player count.
 * The two meet by key in printTable(), which takes the medians of a step and its baseline, has
 * judgeRow() hold them against the targets, and adds up the misses. Steps must be declared and
 * benchmarks run before the table is printed.
 */
#include "bench/Report.h"

#include "bench/BenchLeague.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace trivane::bench {

namespace {

// A static inside the function is made on first use, so steps can be declared from any file
// without relying on initialization order. The order of declaration is the order of the table.
std::vector<StepInfo>& steps()
{
    static std::vector<StepInfo> all;
    return all;
}

double toMilliseconds(double value, benchmark::TimeUnit unit)
{
    switch (unit) {
    case benchmark::kNanosecond: return value / 1e6;
    case benchmark::kMicrosecond: return value / 1e3;
    case benchmark::kMillisecond: return value;
    case benchmark::kSecond: return value * 1e3;
    }
    // Reached only by a unit outside the cases above, whose value is passed through unscaled.
    return value;
}

std::string thousands(std::size_t n)
{
    std::string digits = std::to_string(n);
    // Works from the right, so an inserted comma never shifts the positions still to come: 1234567
    // becomes 1234,567 and then 1,234,567. Stopping at 3 keeps a comma from the front and the
    // unsigned index from wrapping.
    for (std::size_t i = digits.size(); i > 3; i -= 3) digits.insert(i - 3, ",");
    return digits;
}

// Gives fewer decimals as times grow: 0.5 prints as 0.500 ms, 12.5 as 12.50 ms and 250.4 as 250
// ms.
std::string milliseconds(double ms)
{
    char text[32];
    if (ms < 1.0)
        std::snprintf(text, sizeof text, "%.3f ms", ms);
    else if (ms < 100.0)
        std::snprintf(text, sizeof text, "%.2f ms", ms);
    else
        std::snprintf(text, sizeof text, "%.0f ms", ms);
    return text;
}

// What the table says of one step at one league size beside its times: its
// target, its growth from the smallest league and the verdict at the largest,
// with how many of its targets it missed.
struct RowVerdict {
    std::string target = "-";
    std::string growth;
    std::string verdict;
    // At most 3: one each for the ratio, the user-visible limit and the growth.
    int missed = 0;
};

// `stepMs` at `players`, `ratio` to the baseline (when `hasBase`), and
// `firstMs` the step's median at the smallest league (looked at only at the largest).
RowVerdict judgeRow(const StepInfo& step, std::size_t players, double stepMs, bool hasBase, double ratio,
                    double firstMs)
{
    const std::size_t smallest = kSizes.front();
    const std::size_t largest = kSizes.back();
    const double linear = static_cast<double>(largest) / static_cast<double>(smallest);
    // Going from 1,000 to 10,000 players, linear growth is x10 and n log n is 10 * 4 / 3, about
    // x13.3. The smallest size must be above 1, as log 1 would make the divisor zero.
    const double nlogn = linear * std::log(static_cast<double>(largest)) / std::log(static_cast<double>(smallest));
    RowVerdict row;
    std::string& verdict = row.verdict;
    // A target of 0 marks a step shown for reference: its target stays "-" and its ratio is not
    // judged. Otherwise the target is printed at each size, but the verdict waits for the largest
    // one and needs a baseline.
    if (step.targetRatio > 0) {
        char text[16];
        std::snprintf(text, sizeof text, "%gx", step.targetRatio);
        row.target = text;
        if (players == largest && hasBase) {
            const bool held = ratio <= step.targetRatio;
            verdict = held ? "held" : "MISSED";
            if (!held) ++row.missed;
        }
    }
    if (players == largest && step.userVisible) {
        // The limit itself already counts as over. The texts spell out 100 ms, so they go together
        // with kUserVisibleLimitMs.
        const bool fast = stepMs < kUserVisibleLimitMs;
        verdict += verdict.empty() ? "" : ", ";
        verdict += fast ? "< 100 ms" : "OVER 100 ms";
        if (!fast) ++row.missed;
    }
    // Skips the growth when the smallest size has no times, where the median is -1, and keeps the
    // division below from a zero. A step going from 2 ms to 30 ms where x10 is expected prints
    // "x15.0 (n x10.0)" and misses only if 15 exceeds kGrowthSlack times 10.
    if (players == largest && firstMs > 0) {
        char text[64];
        const double expected = step.growth == Growth::Linear ? linear : nlogn;
        std::snprintf(text, sizeof text, "x%.1f (%s x%.1f)", stepMs / firstMs,
                      step.growth == Growth::Linear ? "n" : "n log n", expected);
        row.growth = text;
        // Fixed costs make small leagues dear, so growth below the bound is fine.
        if (stepMs / firstMs > kGrowthSlack * expected) {
            verdict += verdict.empty() ? "" : ", ";
            verdict += "GROWS FASTER";
            ++row.missed;
        }
    }
    return row;
}

} // namespace

void declareStep(StepInfo step)
{
    steps().push_back(std::move(step));
}

// Can be called many times during a run; times add up under their key across calls. Failed runs
// are set aside for printRuns() and leave no time behind, so they cannot pull a median down.
void MedianCollector::ReportRuns(const std::vector<Run>& reports)
{
    for (const Run& run : reports) {
        if (run.error_occurred) {
            m_errors.push_back(run.benchmark_name() + ": " + run.error_message);
            continue;
        }
        // With repetitions the library also reports aggregates such as the mean; counted as runs,
        // they would distort the median.
        if (run.run_type != Run::RT_Iteration) continue;
        // Families are named "<key>" and take the player count as their one argument.
        const std::string& args = run.run_name.args;
        const std::pair<std::string, std::size_t> key{run.run_name.function_name,
                                                      args.empty() ? 0 : std::stoul(args)};
        auto& times = m_times[key];
        // An empty list means the key is new, so it enters m_order once, and printRuns() can
        // follow the order of the runs.
        if (times.empty()) m_order.push_back(key);
        times.push_back(toMilliseconds(run.GetAdjustedRealTime(), run.time_unit));
    }
}

// Returns -1 when nothing was recorded, which callers tell from a real time by its sign. It sorts
// a copy: 5, 1, 3 gives 3, and 4, 1, 3, 2 gives the mean of 2 and 3, 2.5.
double MedianCollector::median(const std::string& family, std::size_t players) const
{
    const auto found = m_times.find({family, players});
    if (found == m_times.end() || found->second.empty()) return -1;
    std::vector<double> times = found->second;
    std::sort(times.begin(), times.end());
    const std::size_t n = times.size();
    return n % 2 == 1 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
}

void MedianCollector::printRuns(std::FILE* out) const
{
    std::fprintf(out, "\n%-26s %7s %11s %11s %11s %6s\n", "benchmark", "players", "median", "lowest", "highest",
                 "runs");
    for (const auto& key : m_order) {
        const auto& times = m_times.at(key);
        const auto [low, high] = std::minmax_element(times.begin(), times.end());
        std::fprintf(out, "%-26s %7s %11s %11s %11s %6zu\n", key.first.c_str(), thousands(key.second).c_str(),
                     milliseconds(median(key.first, key.second)).c_str(), milliseconds(*low).c_str(),
                     milliseconds(*high).c_str(), times.size());
    }
    for (const std::string& error : m_errors) std::fprintf(out, "ERROR %s\n", error.c_str());
}

int MedianCollector::printTable(std::FILE* out) const
{
    int missed = 0;
    const std::size_t smallest = kSizes.front();
    const std::size_t largest = kSizes.back();

    std::fprintf(out, "\n%-44s %7s %11s %11s %7s %7s  %s\n", "step (baseline)", "players", "median", "baseline",
                 "ratio", "target", "growth");
    std::fprintf(out, "%s\n", std::string(120, '-').c_str());
    for (const StepInfo& step : steps()) {
        // Counts printed rows, not sizes, so the step's name still comes first when the smaller
        // sizes have no times.
        int row = 0;
        for (const std::size_t players : kSizes) {
            const double stepMs = median(step.key, players);
            if (stepMs < 0) continue;
            const double baseMs = median(step.baselineKey, players);
            // Without a usable baseline the row is still printed, with "-" for baseline and ratio,
            // and judgeRow() leaves the ratio out of its verdict.
            const bool hasBase = baseMs > 0;
            const double ratio = hasBase ? stepMs / baseMs : 0;
            const double firstMs = players == largest ? median(step.key, smallest) : 0;
            const RowVerdict judged = judgeRow(step, players, stepMs, hasBase, ratio, firstMs);
            missed += judged.missed;
            const std::string& target = judged.target;
            const std::string& growth = judged.growth;
            const std::string& verdict = judged.verdict;
            char ratioText[16] = "-";
            if (hasBase) std::snprintf(ratioText, sizeof ratioText, "%.2fx", ratio);
            // The step's name on its first row, what it is measured against on the second.
            const std::string first = row == 0 ? step.label : row == 1 ? "  vs " + step.baselineLabel : "";
            char line[256];
            std::snprintf(line, sizeof line, "%-44s %7s %11s %11s %7s %7s  %s%s%s", first.c_str(),
                          thousands(players).c_str(), milliseconds(stepMs).c_str(),
                          hasBase ? milliseconds(baseMs).c_str() : "-", ratioText, target.c_str(), growth.c_str(),
                          growth.empty() || verdict.empty() ? "" : "  ", verdict.c_str());
            std::string text(line);
            // Rows below the largest size have no growth or verdict, which leaves blanks at the
            // end of the line.
            text.erase(text.find_last_not_of(' ') + 1);
            std::fprintf(out, "%s\n", text.c_str());
            ++row;
        }
    }
    std::fprintf(out, "%s\n", std::string(120, '-').c_str());
    std::fprintf(out, "ratio = step median / baseline median, both measured in this run; target and the %.0f ms\n"
                      "limit apply at %s players; growth = median at %s / median at %s players.\n",
                 kUserVisibleLimitMs, thousands(largest).c_str(), thousands(largest).c_str(),
                 thousands(smallest).c_str());
    return missed;
}

} // namespace trivane::bench
