/*
 * Fills the table that gives each team code its name and its two ready-made cells. The
 * constructors here all end in the span one, which calls setName for every code that has a name. A
 * code without such a call keeps an empty name and cells of size zero.
 */
#include "interchange/SheetTeams.h"

#include "logic/PlayerBrowser.h"

#include <algorithm>
#include <vector>

namespace trivane::interchange {

namespace {

std::vector<std::string> teamNamesOf(const Tleague& league)
{
    std::vector<std::string> names;
    // Team numbers start at 1, so names[0] is team 1, which the span constructor files under code
    // 1 again.
    for (int t = 1; t <= league.TeamCount(); ++t) names.push_back(league.TeamName(static_cast<std::uint8_t>(t)));
    return names;
}

} // namespace

SheetTeams::SheetTeams() : SheetTeams(std::span<const std::string>{}) {}

SheetTeams::SheetTeams(std::span<const std::string> teamNames)
{
    const std::size_t teams = std::min<std::size_t>(teamNames.size(), kMaxTeams);
    // The cut bounds the cell too: kCellRoom is checked only for names up to kMostNameBytes.
    for (std::size_t k = 0; k < teams; ++k)
        setName(static_cast<std::uint8_t>(k + 1), std::string_view(teamNames[k]).substr(0, kMostNameBytes));
    setName(kTeamFreeAgents, logic::kFreeAgentsEntry);
    setName(kTeamCollege, logic::kCollegeEntry);
}

SheetTeams::SheetTeams(const Tleague& league) : SheetTeams(teamNamesOf(league)) {}

void SheetTeams::setName(std::uint8_t team, std::string_view latin1)
{
    m_names[team] = std::string(latin1);
    for (const CsvCells cells : {CsvCells::Guarded, CsvCells::Raw}) {
        const std::size_t k = cells == CsvCells::Guarded ? 0 : 1;
        char* const cell = m_cells[k][team].data();
        m_cellSizes[k][team] = static_cast<std::uint8_t>(CsvWriter::latin1CellAt(cell, latin1, cells) - cell);
    }
}

} // namespace trivane::interchange
