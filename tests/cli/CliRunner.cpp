#include "tests/cli/CliRunner.h"

#include "testing/TempDir.h"
#include "tests/cli/ChildProcess.h"

#include <fstream>
#include <iterator>
#include <sstream>

#ifndef TRIVANE_CLI_PATH
#error "TRIVANE_CLI_PATH must name the trivane-cli binary"
#endif

namespace trivane::cli::test {

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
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
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

CliResult runCli(const std::vector<std::string>& args, const CliOptions& options)
{
    // Output goes to files, so a large document cannot block on a full pipe.
    testing::TempDir capture;
    const fs::path outFile = capture.path() / "stdout";
    const fs::path errFile = capture.path() / "stderr";
    CliResult result;
    result.status = runChildProcess(cliPath(), args, options, outFile, errFile);
    result.out = slurp(outFile);
    result.err = slurp(errFile);
    return result;
}

} // namespace trivane::cli::test
