/*
 * Builds one large league on first use and judges other folders and files against it. The copying,
 * the respread arguments and the search for stray files all go through bigLeague(), so whichever
 * runs first pays for the building. A test copies the league, runs the tool on the copy, then
 * compares the player file record by record and lists what lies in the folder.
 */
#include "tests/stress/StressLeague.h"

#include "league/Tleague.h"
#include "logic/CurveSelection.h"
#include "logic/CurveSession.h"

#include <algorithm>
#include <set>

namespace trivane::stress {

namespace fs = std::filesystem;

namespace {

logic::CurveSelection everyKind(int group)
{
    logic::CurveSelection selection;
    selection.UseStarters = true;
    selection.UseFreeAgents = true;
    selection.UseCollege = true;
    selection.UseActual = true;
    selection.PositionGroup = static_cast<std::uint8_t>(group);
    selection.RatingIndex = static_cast<std::uint8_t>(kSpeed);
    return selection;
}

} // namespace

BigLeague::BigLeague()
{
    const testing::LeagueFixture fx = testing::makeDemoLeague(kSanitized ? 16000 : testing::kMaxPlayers);
    lge = fx.writeTo(dir.path());
    playerFile = fx.playerFileBytes();
    recordSize = fx.recordSize();
    const Tleague loaded(lge.string());
    const PlayerDatabase players = loaded.Players();
    for (int group = 0; group < logic::kPositionGroupCount; ++group) {
        const logic::CurveSelection selection = everyKind(group);
        // Counted on players loaded back from the written files, with the selection's own test,
        // not from the fixture's list.
        const auto size = static_cast<int>(std::count_if(
            players.begin(), players.end(), [&](const TPlayerDB& entry) { return logic::admits(selection, entry); }));
        // On a tie the lower group number stays, as only a larger count replaces it.
        if (size > largestGroupSize) {
            largestGroup = group;
            largestGroupSize = size;
        }
    }
}

const BigLeague& bigLeague()
{
    // Built at the first call, once even if threads race for it; if the constructor throws, the
    // next call tries again.
    static const BigLeague league;
    return league;
}

fs::path copyBigLeague(const fs::path& dir)
{
    const BigLeague& big = bigLeague();
    // copy_file throws when the target exists, so `dir` must not hold these names yet.
    for (const auto& entry : fs::directory_iterator(big.dir.path()))
        fs::copy_file(entry.path(), dir / entry.path().filename());
    return dir / big.lge.filename();
}

fs::path playerFileOf(const fs::path& lge)
{
    fs::path pyr = lge;
    return pyr.replace_extension(".PYR");
}

std::vector<std::string> respreadArgs(const fs::path& lge, int min, int max, const std::string& curve)
{
    // The group number comes from the big league, so `lge` should be a copy of it.
    return {"respread", lge.string(), "--group", std::to_string(bigLeague().largestGroup),
            "--players", "starters,free-agents,college", "--rating", "SP",
            "--min", std::to_string(min), "--max", std::to_string(max), "--curve", curve};
}

std::vector<std::size_t> recordsMatchingNone(const Bytes& file, const std::vector<const Bytes*>& versions,
                                             std::size_t recordSize)
{
    // `versions` must not be empty, and `recordSize` must not be 0 or the loop below would never
    // end.
    const std::size_t size = versions.front()->size();
    std::vector<std::size_t> odd;
    // Runs to the end of the longer file, a short last record included: 250 bytes in records of
    // 100 give records 0, 1 and 2.
    for (std::size_t r = 0; r * recordSize < std::max(size, file.size()); ++r) {
        const std::size_t at = r * recordSize;
        // Each record may match a different version, so a mix of whole records from two versions
        // yields an empty list. The size checks come first and keep the comparison inside both
        // buffers.
        const bool matches = file.size() == size && std::any_of(versions.begin(), versions.end(), [&](const Bytes* v) {
                                 return v->size() == size &&
                                        std::equal(file.begin() + static_cast<std::ptrdiff_t>(at),
                                                   file.begin() + static_cast<std::ptrdiff_t>(std::min(at + recordSize, size)),
                                                   v->begin() + static_cast<std::ptrdiff_t>(at));
                             });
        if (!matches) odd.push_back(r);
    }
    return odd;
}

std::vector<fs::path> backupsIn(const fs::path& dir)
{
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() == ".bak") found.push_back(entry.path());
    // Directory order is unspecified; sorting makes the positions in the result repeatable.
    std::sort(found.begin(), found.end());
    return found;
}

std::vector<std::string> otherFilesIn(const fs::path& dir)
{
    // Only names are compared, so a league file with changed contents is not listed.
    std::set<std::string> leagueFiles;
    for (const auto& entry : fs::directory_iterator(bigLeague().dir.path()))
        leagueFiles.insert(entry.path().filename().string());
    std::vector<std::string> others;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (leagueFiles.count(name) == 0 && entry.path().extension() != ".bak") others.push_back(name);
    }
    std::sort(others.begin(), others.end());
    return others;
}

} // namespace trivane::stress
