#pragma once

// A player database held in memory whose entries reach every branch of the
// writers and readers of names and numbers: empty and full-length names,
// Latin-1 letters, quotes, commas, backslashes, control characters and
// formula starts; every position code and some no position has; bytes at 0,
// 99, 100 and 255; words at their widest; every place a load can give; team
// names of the same kinds, one at its longest.

#include "interchange/SheetTeams.h"
#include "league/PlayerCodec.h"
#include "league/PlayerDatabase.h"
#include "testing/LeagueFixture.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace trivane::cli::test {

class VariedDatabase {
public:
    // At least 256 players, so the code tables are complete; no rating above `highestRating`.
    explicit VariedDatabase(std::uint8_t version, std::size_t players = 300, std::uint8_t highestRating = 255)
    {
        static const std::vector<std::pair<std::string, std::string>> names{
            {"Mason", "Hadley"},
            {"", ""},
            {"", "Smith"},
            {"Ren\xE9", "Lef\xE8vre"},
            {"Bartholomew J", "Vanderhoffman"}, // 13 and 13 bytes: no zero in either field
            {"\xC9\xE9\xE8\xEA\xEB\xFF\xC0\xE0\xA0\xB4\xD7\xF7\xFE", "\x80\x81\x9F"},
            {"=SUM(A1)", "-5"},
            {"+1", "@home"},
            {"O\"Neil", "Back\\slash"},
            {"Comma, Jr", "Semi;colon"},
            {"\x01" "ctrl", "del\x7F"},
            {"Line\nBreak", "Cr\rTab\t"},
            {"\tLead", "'quoted'"},
            {"\x1F", "\x1B[0m"},
            {"Anne", "=1+1"},
            {"", "-dash"}, // the name starts with the blank: not guarded as the last name is
            {"Jo", "Smith, Jr"},
            {"Al", "Say \"hi\""},
            {"Cr\r", "Lf\n"},
        };
        m_fixture.version = version;
        m_fixture.encodeTable = testing::makeSubstitution(11);
        for (std::size_t i = 0; i < players; ++i) {
            const auto id = static_cast<std::uint16_t>(kFirstPlayerId + i);
            // Every position code 0..14, and codes past them.
            const auto position = static_cast<std::uint8_t>(i % 17 < 15 ? i % 17 : 200 + i % 17);
            TPlayer player = testing::makePlayer(id, static_cast<std::uint8_t>(i % 15), 3);
            player.Position = position;
            const auto& [first, last] = names[i % names.size()];
            player.FirstName = first;
            player.LastName = last;
            player.Name = first + " " + last;
            static constexpr std::uint8_t kBytes[] = {0, 9, 10, 99, 100, 255};
            const auto extreme = [&](std::size_t k) { return kBytes[(i + k) % std::size(kBytes)]; };
            if (i % 3 == 0) {
                for (int r = 1; r <= kRatingCount; ++r) {
                    player.Actual[r] = std::min(extreme(static_cast<std::size_t>(r)), highestRating);
                    player.Potential[r] = std::min(extreme(static_cast<std::size_t>(r) + 2), highestRating);
                }
                player.Years = extreme(1);
                player.MiscA = extreme(2);
                player.MiscB = static_cast<std::uint8_t>(extreme(3) == 255 ? 254 : extreme(3));
                player.MiscC = extreme(4);
                player.ExtraByte = extreme(5);
            }
            static constexpr std::uint16_t kWords[] = {0, 7, 99, 100, 255, 256, 999, 1000, 9999, 10000, 65535};
            player.MiscWord = kWords[i % std::size(kWords)];
            player.ExtraValue = kWords[(i + 4) % std::size(kWords)];
            if (version != 2) {
                player.ExtraByte = 0;
                player.ExtraValue = 0;
            }
            m_fixture.players.push_back(player);

            PlayerPlace place;
            place.team = static_cast<std::uint8_t>(i % 7 == 0 ? kTeamFreeAgents : i % 7 == 1 ? kTeamCollege : i % 31);
            place.number = extreme(0);
            place.section = static_cast<std::uint8_t>(i % 7);
            place.flags = static_cast<std::uint8_t>(i % 8);
            m_places.push_back(place);
        }
        m_file = m_fixture.playerFileBytes();
        m_tables = buildCodeTables(m_file, m_fixture.recordSize());
    }

    PlayerDatabase database() const { return PlayerDatabase(m_file, m_fixture.recordSize(), m_tables, m_places); }

    // The names of teams 1..30 (the entries are on teams 0..30, 98 and 99).
    static interchange::SheetTeams teams()
    {
        static const std::vector<std::string> names{
            "Bramble Hill Bees", "", "Caf\xE9 Ol\xE9", "=Formula", "-Dash", "Comma, Inc", "Say \"hi\"",
            "Line\nBreak", "\x01" "ctrl", "del\x7F", "\x80\x81\x9F\xFF", "Seventeen bytes!!",
        };
        std::vector<std::string> teams;
        for (std::size_t t = 0; t < static_cast<std::size_t>(kMaxTeams); ++t) teams.push_back(names[t % names.size()]);
        return interchange::SheetTeams(teams);
    }

private:
    testing::LeagueFixture m_fixture;
    testing::Bytes m_file;
    CodeTables m_tables;
    std::vector<PlayerPlace> m_places;
};

} // namespace trivane::cli::test
