#include "interchange/SheetTeams.h"

#include "logic/PlayerBrowser.h"

#include <algorithm>
#include <vector>

namespace trivane::interchange {

namespace {

std::string cellOf(std::string_view latin1, CsvCells cells)
{
    std::string cell(CsvWriter::latin1CellRoom(latin1.size()), '\0');
    const char* const end = CsvWriter::latin1CellAt(cell.data(), latin1, cells);
    cell.resize(static_cast<std::size_t>(end - cell.data()));
    return cell;
}

std::vector<std::string> teamNamesOf(const Tleague& league)
{
    std::vector<std::string> names;
    for (int t = 1; t <= league.TeamCount(); ++t) names.push_back(league.TeamName(static_cast<std::uint8_t>(t)));
    return names;
}

} // namespace

SheetTeams::SheetTeams() : SheetTeams(std::span<const std::string>{}) {}

SheetTeams::SheetTeams(std::span<const std::string> teamNames)
{
    const std::size_t teams = std::min<std::size_t>(teamNames.size(), kMaxTeams);
    for (std::size_t k = 0; k < teams; ++k)
        setName(static_cast<std::uint8_t>(k + 1), std::string_view(teamNames[k]).substr(0, kMostNameBytes));
    setName(kTeamFreeAgents, logic::kFreeAgentsEntry);
    setName(kTeamCollege, logic::kCollegeEntry);
}

SheetTeams::SheetTeams(const Tleague& league) : SheetTeams(teamNamesOf(league)) {}

void SheetTeams::setName(std::uint8_t team, std::string_view latin1)
{
    m_names[team] = std::string(latin1);
    m_guardedCells[team] = cellOf(latin1, CsvCells::Guarded);
    m_rawCells[team] = cellOf(latin1, CsvCells::Raw);
}

} // namespace trivane::interchange
