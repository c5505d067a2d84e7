#pragma once

// Ratings changed by hand (or taken from a sheet) and not yet saved: for
// each changed player, which of its sixteen rating cells (eight actual,
// eight potential) differ from the player file and what they hold now. A
// list fill shows these values in place of the file's, so an edit stays on
// screen through every refill, sort and Actual/Potential switch until it is
// saved or dropped. Qt-free; the window keeps its undo steps as lists of
// RatingChange.

#include "league/PlayerRecords.h"
#include "league/Tleague.h"
#include "logic/RatingMode.h"

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace trivane::logic {

// One cell of one player as an edit changes it: shown `before`, then `after`.
struct RatingChange {
    std::uint16_t id = 0;
    RatingMode set = RatingMode::Actual;
    int ratingIndex = 1;    // 1..8
    std::uint8_t disk = 0;  // what the player file holds
    std::uint8_t before = 0;
    std::uint8_t after = 0;

    bool operator==(const RatingChange&) const = default;
};

// A player's edited cells: cell k is rating set k / 8 (0 actual, 1 potential),
// rating index k % 8 + 1.
struct PlayerEdit {
    std::array<std::uint8_t, 2 * kRatingCount> value{};
    std::array<std::uint8_t, 2 * kRatingCount> disk{};
    std::uint16_t edited = 0; // bit k: cell k differs from the file

    static constexpr int cellOf(RatingMode set, int ratingIndex)
    {
        return static_cast<int>(set) * kRatingCount + ratingIndex - 1;
    }
    bool isEdited(RatingMode set, int ratingIndex) const { return (edited >> cellOf(set, ratingIndex)) & 1U; }
    std::uint8_t valueOf(RatingMode set, int ratingIndex) const
    {
        return value[static_cast<std::size_t>(cellOf(set, ratingIndex))];
    }
    std::uint8_t diskOf(RatingMode set, int ratingIndex) const
    {
        return disk[static_cast<std::size_t>(cellOf(set, ratingIndex))];
    }

    // The one overlay of the edits on a player: the edited cells of `set`
    // laid over `ratings` (the file's), the others left as they are. The
    // list's fill, the sheet's export and a save all show a player so.
    void layOver(RatingMode set, RatingSet& ratings) const
    {
        for (int rating = 1; rating <= kRatingCount; ++rating)
            if (isEdited(set, rating)) ratings[rating] = valueOf(set, rating);
    }
    // Both rating sets of `player`.
    void layOver(TPlayer& player) const
    {
        layOver(RatingMode::Actual, player.Actual);
        layOver(RatingMode::Potential, player.Potential);
    }
};

class PlayerEdits {
public:
    // The highest rating a cell takes.
    static constexpr int kMostRating = 99;

    bool empty() const noexcept { return m_players.empty(); }
    // Players with at least one cell that differs from the file.
    std::size_t playersChanged() const noexcept { return m_players.size(); }

    // The player's edits, or nullptr when it has none. Inline: a fill asks
    // once a row, and most rows have none.
    const PlayerEdit* find(std::uint16_t id) const
    {
        if (!m_has.test(id)) return nullptr;
        const auto found = m_players.find(id);
        return found != m_players.end() ? &found->second : nullptr;
    }
    // What a cell shows: its edited value, or `disk` when it is not edited.
    std::uint8_t shown(std::uint16_t id, RatingMode set, int ratingIndex, std::uint8_t disk) const;
    // `player` (as the file holds it) as shown: both its rating sets with
    // its edits laid over them; unchanged when it has none.
    void layOver(TPlayer& player) const;

    // What typing `value` (0..99) into a cell of `player` (as the file holds
    // it) changes, given the edits so far: the cell, and a potential that
    // would be below its actual rating raised to it, as a save raises it
    // (an actual typed above the potential raises the potential; a
    // potential typed below the actual becomes the actual). Empty when
    // nothing would change. Throws std::out_of_range for a value outside
    // 0..99 or a rating index outside 1..8.
    std::vector<RatingChange> changesFor(const TPlayer& player, RatingMode set, int ratingIndex, int value) const;

    // Sets each changed cell to its `after` value (forward) or its `before`
    // value; a cell back at the file's value is no longer an edit.
    void apply(std::span<const RatingChange> changes, bool forward);

    // Every edit dropped.
    void clear();

    // The changed players as a save writes them: each as `league` holds it,
    // with its edited cells; in id order. A player the league no longer
    // holds is left out.
    std::vector<TPlayer> changedPlayers(const Tleague& league) const;

    const std::map<std::uint16_t, PlayerEdit>& players() const noexcept { return m_players; }

private:
    std::map<std::uint16_t, PlayerEdit> m_players;
    std::bitset<65536> m_has; // the ids in m_players, for a look without a search
};

// The records a save of `changes` writes (an import's, made forward): each
// player they change, as `league` holds it with the changes laid over it,
// in the order the changes first name it. A player the league does not
// hold, or whose changes leave it as the file holds it, is left out.
std::vector<TPlayer> playersChangedBy(const Tleague& league, std::span<const RatingChange> changes);

} // namespace trivane::logic
