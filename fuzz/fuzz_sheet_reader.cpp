// Feeds arbitrary bytes to the players' sheet reader against a small league:
// it either takes the sheet or refuses it with a SheetError (any other
// exception or a crash is a finding), and what it takes survives the trip
// through the writer: the sheet the export writes of the players as changed
// reads back as exactly the same changes, with no cell ignored and no
// potential raised. The read against the league's database gives what the
// read through a lookup gives.

#include "fuzz/FuzzCheck.h"
#include "interchange/PlayerSheet.h"
#include "interchange/SheetReader.h"
#include "league/PlayerCodec.h"
#include "league/PlayerDatabase.h"
#include "testing/TestLeagues.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using namespace trivane;
using interchange::SheetChange;

// The league as its database (entry i the player with id i + 100) and as a
// lookup of the same entries.
struct Setup {
    testing::LeagueFixture fx = testing::linemenLeague();
    testing::Bytes file = fx.playerFileBytes();
    CodeTables tables = buildCodeTables(file, fx.recordSize());
    std::vector<PlayerPlace> places;
    std::map<std::uint16_t, TPlayerDB> players;
    // Teams 1 and 2 (the players are on teams 0..2), one named like a formula.
    interchange::SheetTeams teams{std::vector<std::string>{"Bramble Hill Bees", "-Caf\xE9, \"Ol\xE9\""}};

    Setup()
    {
        for (const TPlayer& p : fx.players)
            places.push_back({static_cast<std::uint8_t>(p.Id % 3), static_cast<std::uint8_t>(p.Id % 100), 0, 0});
        const PlayerDatabase all = database();
        for (std::size_t i = 0; i < all.size(); ++i) players[static_cast<std::uint16_t>(kFirstPlayerId + i)] = all[i];
    }

    PlayerDatabase database() const { return PlayerDatabase(file, fx.recordSize(), tables, places); }

    std::optional<TPlayerDB> find(std::uint16_t id) const
    {
        const auto found = players.find(id);
        if (found == players.end()) return std::nullopt;
        return found->second;
    }
};

// What a read gives: the result, or the refusal's message.
struct Outcome {
    std::vector<TPlayer> players;
    std::vector<SheetChange> changes;
    std::vector<interchange::RaisedPotential> raised;
    std::vector<interchange::IgnoredCell> ignored;
    std::string refused;

    bool operator==(const Outcome&) const = default;
};

template <typename Players>
Outcome outcomeOf(std::span<const std::uint8_t> bytes, const Players& players, const interchange::SheetTeams& teams,
                  bool ignoreNames)
{
    try {
        interchange::SheetImport read = interchange::readPlayerSheet(bytes, players, teams, {ignoreNames});
        return {std::move(read.players), std::move(read.changes), std::move(read.raised), std::move(read.ignored), {}};
    } catch (const interchange::SheetError& e) {
        return {{}, {}, {}, {}, e.what()};
    }
}

std::vector<SheetChange> sorted(std::vector<SheetChange> changes)
{
    std::sort(changes.begin(), changes.end(), [](const SheetChange& a, const SheetChange& b) {
        return std::tie(a.id, a.potential, a.ratingIndex) < std::tie(b.id, b.potential, b.ratingIndex);
    });
    return changes;
}

void checkRoundTrip(const Setup& setup, const interchange::SheetImport& taken)
{
    std::map<std::uint16_t, TPlayerDB> changed = setup.players;
    for (const TPlayer& p : taken.players) changed.at(p.Id).Player = p;
    std::ostringstream text;
    {
        interchange::CsvWriter csv(text, interchange::CsvCells::Guarded);
        interchange::writePlayerSheetHeader(csv);
        for (const auto& [id, entry] : changed) interchange::writePlayerSheetRow(csv, setup.teams, entry);
        csv.finish();
    }
    const std::string sheet = text.str();
    const auto again = interchange::readPlayerSheet(
        std::span(reinterpret_cast<const std::uint8_t*>(sheet.data()), sheet.size()),
        [&](std::uint16_t id) { return setup.find(id); }, setup.teams);
    TRIVANE_FUZZ_CHECK(again.ignored.empty(), "the export of the changed players differs only in ratings");
    TRIVANE_FUZZ_CHECK(again.raised.empty(), "the export of the changed players raises no potential");
    TRIVANE_FUZZ_CHECK(sorted(again.changes) == sorted(taken.changes),
                       "the export of the changed players reads back as the same changes");
    TRIVANE_FUZZ_CHECK(again.players.size() == taken.players.size(), "as many players change");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Setup setup;
    const std::span<const std::uint8_t> bytes(data, size);
    const PlayerDatabase database = setup.database();
    for (const bool ignoreNames : {false, true}) {
        // The database passes rows that are the export's own unread; it must
        // read every sheet as the lookup does.
        TRIVANE_FUZZ_CHECK(outcomeOf(bytes, database, setup.teams, ignoreNames) ==
                               outcomeOf(bytes, interchange::PlayerLookup([&](std::uint16_t id) { return setup.find(id); }),
                                         setup.teams, ignoreNames),
                           "the database's read and the lookup's read agree");
        interchange::SheetImport taken;
        try {
            taken = interchange::readPlayerSheet(bytes, [&](std::uint16_t id) { return setup.find(id); },
                                                 setup.teams, {ignoreNames});
        } catch (const interchange::SheetError& e) {
            TRIVANE_FUZZ_CHECK(e.what()[0] != '\0', "a refusal says why");
            continue;
        }
        for (const TPlayer& p : taken.players)
            for (int i = 1; i <= kRatingCount; ++i)
                TRIVANE_FUZZ_CHECK(p.Actual[i] <= 99 && p.Potential[i] >= p.Actual[i],
                                   "taken ratings are 0..99, no potential below its actual");
        for (const interchange::RaisedPotential& r : taken.raised)
            TRIVANE_FUZZ_CHECK(r.asked < r.kept, "a raised potential is kept above the value asked");
        checkRoundTrip(setup, taken);
    }
    return 0;
}
