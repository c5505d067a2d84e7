#pragma once

// Players' sheets for the import preview's test and screenshots: a league's
// players held in memory, looked up as the import looks them up, and the
// changes a sheet makes to them, read by the import's own reader.

#include "interchange/SheetReader.h"
#include "testing/LeagueFixture.h"

#include <cstdint>
#include <map>
#include <string>

namespace trivane::ui {

struct SheetPlayers {
    std::map<std::uint16_t, TPlayerDB> entries;
    interchange::SheetTeams teams; // none: the entries are on no team

    explicit SheetPlayers(const testing::LeagueFixture& fx)
    {
        for (const TPlayer& p : fx.players) {
            TPlayerDB entry;
            entry.Player = testing::decodedForm(p, fx.recordSize());
            entry.Number = static_cast<std::uint8_t>(p.Id % 100);
            entries[p.Id] = entry;
        }
    }

    interchange::PlayerLookup lookup() const
    {
        return [this](std::uint16_t id) -> std::optional<TPlayerDB> {
            const auto found = entries.find(id);
            if (found == entries.end()) return std::nullopt;
            return found->second;
        };
    }

    interchange::SheetImport read(const std::string& sheet) const
    {
        return interchange::readPlayerSheet(
            std::span(reinterpret_cast<const std::uint8_t*>(sheet.data()), sheet.size()), lookup(), teams);
    }
};

} // namespace trivane::ui
