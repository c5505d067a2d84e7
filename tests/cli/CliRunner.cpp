/*
 * Turns an ended process into a CliResult, the same way on each platform. The platform's wait
 * functions pass collect the status and peak memory, and it adds the elapsed time and the captured
 * output. runCli goes through the same path, starting a process and waiting in one expression.
 */
#include "tests/cli/CliRunner.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#ifndef TRIVANE_CLI_PATH
#error "TRIVANE_CLI_PATH must name the trivane-cli binary"
#endif

namespace trivane::cli::test {

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

fs::path cliPath()
{
    return fs::path(TRIVANE_CLI_PATH);
}

std::vector<std::string> CliResult::errLines() const
{
    std::vector<std::string> lines;
    std::istringstream in(err);
    // "a\n\nb\n" gives "a", "" and "b"; empty stderr gives no lines.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

CliResult CliProcess::collect(int status, long peakResidentKiB)
{
    CliResult result;
    result.took = std::chrono::steady_clock::now() - m_started;
    result.peakResidentKiB = peakResidentKiB;
    result.status = status;
    result.out = slurp(m_capture.path() / "stdout");
    result.err = slurp(m_capture.path() / "stderr");
    // The POSIX child exits with 126 when its setup fails and 127 when execv does.
    if (result.status == 126 || result.status == 127)
        throw std::runtime_error("could not start " + cliPath().string() + " (status " +
                                 std::to_string(result.status) + ")");
    return result;
}

CliResult runCli(const std::vector<std::string>& args, const CliOptions& options)
{
    return CliProcess(args, options).wait();
}

} // namespace trivane::cli::test
