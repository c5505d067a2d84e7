#pragma once

// The names the players' sheet gives the team codes of the player database
// (its team_name column): a team of the league by its name, the free agents
// and the college players by the main list's team entries for them, any
// other code (a player on no team) none. Names are Latin-1, as the game
// stores them; each is also kept as the sheet's cell, made once for all the
// rows that name it.

#include "interchange/CsvWriter.h"
#include "league/LeagueFile.h"
#include "league/Tleague.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace trivane::interchange {

class SheetTeams {
public:
    // The longest name a team has: its field in the league file.
    static constexpr std::size_t kMostNameBytes = std::tuple_size_v<decltype(TeamEntry::name)>;

    // Only the free agents and the college players have names.
    SheetTeams();
    // Team k + 1 named teamNames[k] (Latin-1), for at most kMaxTeams teams;
    // a name is cut to kMostNameBytes.
    explicit SheetTeams(std::span<const std::string> teamNames);
    // The league's teams.
    explicit SheetTeams(const Tleague& league);

    std::string_view name(std::uint8_t team) const noexcept { return m_names[team]; }
    // What a cell takes: the widest cell of a name, and its bytes are
    // readable up to here, for a row writer that copies them in pieces.
    static constexpr std::size_t kCellRoom = 64;
    static_assert(CsvWriter::latin1CellRoom(kMostNameBytes) <= kCellRoom);

    // That name's cell as CsvWriter::latin1Cell writes it with `cells`; its
    // data() is readable for kCellRoom bytes.
    std::string_view cell(std::uint8_t team, CsvCells cells) const noexcept
    {
        const std::size_t k = cells == CsvCells::Guarded ? 0 : 1;
        return {m_cells[k][team].data(), m_cellSizes[k][team]};
    }

private:
    void setName(std::uint8_t team, std::string_view latin1);

    std::array<std::string, 256> m_names;
    // By team, the guarded cells [0] and the raw ones [1], and their sizes.
    std::array<std::array<std::array<char, kCellRoom>, 256>, 2> m_cells{};
    std::array<std::array<std::uint8_t, 256>, 2> m_cellSizes{};
};

} // namespace trivane::interchange
