/*
 * Runs the tool with strace in front of it, then separates what strace did from what the tool
 * said. The fault goes in on strace's command line, and the hits come back in its trace file, read
 * after the run and then deleted. The sanitizer setting travels through strace's -E into the
 * traced tool's environment.
 */
#include "tests/stress/StraceRun.h"

#include "testing/LeagueFixture.h"

#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace trivane::stress {

namespace fs = std::filesystem;

namespace {

// LeakSanitizer's end-of-run check cannot run under ptrace: it is left out,
// the process's other sanitizer options kept.
std::string withoutLeakCheck()
{
    const char* options = std::getenv("ASAN_OPTIONS");
    std::string value = options != nullptr ? options : "";
    // The last value of a repeated sanitizer option wins, so ours goes at the end:
    // abort_on_error=1 becomes abort_on_error=1:detect_leaks=0.
    if (!value.empty()) value += ":";
    return "ASAN_OPTIONS=" + value + "detect_leaks=0";
}

} // namespace

bool straceCanTrace()
{
    try {
        cli::test::CliOptions options;
        options.tracer = {"strace", "-f", "-qq", "-o", "/dev/null", "-E", withoutLeakCheck()};
        return cli::test::runCli({"--version"}, options).status == 0;
    } catch (const std::runtime_error&) {
        return false; // no strace to start
    }
}

TracedRun runInjected(const std::vector<std::string>& args, const Injection& injection, const fs::path& scratch)
{
    // The name is fixed, so two runs at once need a scratch folder each.
    const fs::path trace = scratch / "strace.out";
    cli::test::CliOptions options;
    options.tracer = {"strace", "-f", "-qq", "-o", trace.string(), "-E", withoutLeakCheck()};
    if (!injection.file.empty()) {
        options.tracer.push_back("-P");
        options.tracer.push_back(injection.file.string());
    }
    // With fsync, error=EIO and 2 this adds inject=fsync:error=EIO:when=2.
    options.tracer.insert(options.tracer.end(),
                          {"-e", "trace=" + injection.call, "-e",
                           "inject=" + injection.call + ":" + injection.fault + ":when=" + std::to_string(injection.when)});
    TracedRun run{cli::test::runCli(args, options), {}, {}};

    const testing::Bytes traced = testing::readBytes(trace);
    std::istringstream lines(std::string(traced.begin(), traced.end()));
    for (std::string line; std::getline(lines, line);)
        if (line.find("(INJECTED)") != std::string::npos) run.injected.push_back(line);
    std::istringstream err(run.result.err);
    // A kept line gets its newline back, even a last one that had none.
    for (std::string line; std::getline(err, line);)
        if (line.rfind("strace: ", 0) != 0) run.toolErr += line + "\n";
    fs::remove(trace);
    return run;
}

} // namespace trivane::stress
