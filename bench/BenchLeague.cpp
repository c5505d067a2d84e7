/*
 * Writes demo leagues to disk on demand and supplies the raw file operations that benchmarks are
 * compared with. A league is built once per player count, then served from a map that lives until
 * exit, so its files and the returned reference can be shared between benchmarks. The reader here
 * also warms the system's cache for those files. The remaining functions pick the largest curve
 * group, write records one by one and register benchmarks with an iteration count that falls as
 * leagues grow.
 */
#include "bench/BenchLeague.h"

#include "testing/TempDir.h"
#include "logic/CurveSession.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>

namespace trivane::bench {

namespace fs = std::filesystem;

const BenchLeague& benchLeague(std::size_t players)
{
    // Leagues and their folder live until exit: every benchmark of a size shares them.
    static testing::TempDir folder;
    // Map nodes do not move, so a reference handed out for one size stays valid when another size
    // is added.
    static std::map<std::size_t, BenchLeague> leagues;
    const auto found = leagues.find(players);
    if (found != leagues.end()) return found->second;

    const testing::LeagueFixture fixture = testing::makeDemoLeague(players, 7);
    const fs::path dir = folder.path() / ("league" + std::to_string(players));
    fs::create_directories(dir);
    BenchLeague league;
    league.players = fixture.players.size();
    league.leagueFile = fixture.writeTo(dir, "LEAGUE");
    league.playerFile = dir / "LEAGUE.PYR";
    league.freeAgentFile = dir / "LEAGUE.PYF";
    league.collegeFile = dir / "LEAGUE.PYC";
    league.scratchPlayerFile = dir / "SCRATCH.PYR";
    // Written the way the league's own file was (one stream write), so that the
    // system caches both alike.
    testing::writeBytes(league.scratchPlayerFile, testing::readBytes(league.playerFile));
    // Touch every file once so that the first measurement finds them cached too.
    for (const fs::path& file : {league.leagueFile, league.playerFile, league.freeAgentFile, league.collegeFile,
                                 league.scratchPlayerFile})
        (void)readInOneGo(file);
    // Stored only once every file is written and read: an exception before this leaves no entry,
    // and the next call builds the league again.
    return leagues.emplace(players, std::move(league)).first->second;
}

std::vector<std::uint8_t> readInOneGo(const fs::path& path)
{
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec) throw std::runtime_error("cannot size " + path.string());
    // The deleter closes the file on the throwing paths too; it is not run for a null pointer.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.string().c_str(), "rb"),
                                                                &std::fclose);
    if (!file) throw std::runtime_error("cannot open " + path.string());
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
        throw std::runtime_error("cannot read " + path.string());
    return bytes;
}

// The combined group that lists the most players when every kind is admitted.
logic::CurveSelection largestGroup(const Tleague& league, std::uint8_t ratingIndex)
{
    logic::CurveSelection best;
    std::size_t bestCount = 0;
    const PlayerDatabase players = league.Players();
    for (int group = 0; group < logic::kPositionGroupCount; ++group) {
        logic::CurveSelection selection;
        selection.UseStarters = selection.UseFreeAgents = selection.UseCollege = true;
        selection.UseActual = true;
        selection.PositionGroup = static_cast<std::uint8_t>(group);
        selection.RatingIndex = ratingIndex;
        const auto count = static_cast<std::size_t>(std::count_if(
            players.begin(), players.end(), [&](const TPlayerDB& entry) { return logic::admits(selection, entry); }));
        // Strictly greater, so a tie keeps the lower group: counts of 40, 55 and 55 choose group
        // 1. If no group admits a player, the default selection is returned.
        if (count > bestCount) {
            bestCount = count;
            best = selection;
        }
    }
    return best;
}

// Each offset serves both as the place in `bytes` and in the file, so `bytes` must be an image of
// the file from its start and hold `recordSize` bytes at every offset. The file must exist
// already; it is neither created nor truncated.
void writeEachRecord(const std::string& path, const std::vector<std::uint8_t>& bytes,
                     const std::vector<std::uint64_t>& offsets, std::size_t recordSize, bool flush)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("cannot open " + path);
    for (const std::uint64_t offset : offsets) {
        const auto written = ::pwrite(fd, bytes.data() + offset, recordSize, static_cast<off_t>(offset));
        benchmark::DoNotOptimize(written);
    }
    // One flush covers all the records, rather than one for each write.
    if (flush) ::fsync(fd);
    ::close(fd);
}

std::int64_t iterationsFor(std::size_t players)
{
    // Integer division: 2500 players give 80 iterations and 16000 give 12, while 65436 would give
    // 3 and is raised to 5.
    return std::max<std::int64_t>(5, static_cast<std::int64_t>(200000 / players));
}

void addBenchmark(const char* family, std::size_t players, void (*body)(benchmark::State&, std::size_t))
{
    // The body runs after this function has returned, hence the captures by value. It takes its
    // size from the capture; Arg tells apart the runs of one family in the reported names.
    benchmark::RegisterBenchmark(family, [players, body](benchmark::State& state) { body(state, players); })
        ->Arg(static_cast<std::int64_t>(players))
        ->Iterations(iterationsFor(players))
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
}

} // namespace trivane::bench
