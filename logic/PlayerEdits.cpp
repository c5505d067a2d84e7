/*
 * Keeps rating changes apart from the player records until a save, and answers what a cell shows
 * meanwhile. changesFor works out what one typed value would change without touching the edits;
 * apply then puts such a list in force, forward or backward. m_players and m_has have to change
 * together, since find takes a clear bit as its answer and does not search the map. changedPlayers
 * and playersChangedBy lay the edits over copies of the league's records, so the league itself
 * stays as it was.
 */
#include "logic/PlayerEdits.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace trivane::logic {

namespace {

std::uint8_t fileValue(const TPlayer& player, RatingMode set, int ratingIndex)
{
    return set == RatingMode::Actual ? player.Actual[ratingIndex] : player.Potential[ratingIndex];
}

} // namespace

// The edited bit decides, not the stored number: a cell put back to the file's value keeps its old
// number in `value` while the player has other edits.
std::uint8_t PlayerEdits::shown(std::uint16_t id, RatingMode set, int ratingIndex, std::uint8_t disk) const
{
    const PlayerEdit* edit = find(id);
    return edit != nullptr && edit->isEdited(set, ratingIndex) ? edit->valueOf(set, ratingIndex) : disk;
}

void PlayerEdits::layOver(TPlayer& player) const
{
    if (const PlayerEdit* edit = find(player.Id)) edit->layOver(player);
}

// `player` must carry the file's ratings, not ones already laid over, because fileValue reads the
// `disk` of each change from it. Both checks come first: the index goes straight into the rating
// sets, and a value of 300 would narrow to 44.
std::vector<RatingChange> PlayerEdits::changesFor(const TPlayer& player, RatingMode set, int ratingIndex,
                                                  int value) const
{
    if (ratingIndex < 1 || ratingIndex > kRatingCount)
        throw std::out_of_range("rating index " + std::to_string(ratingIndex) + " is not 1..8");
    if (value < 0 || value > kMostRating)
        throw std::out_of_range("a rating of " + std::to_string(value) + " is not 0..99");

    const auto shownNow = [&](RatingMode which) {
        return shown(player.Id, which, ratingIndex, fileValue(player, which, ratingIndex));
    };
    const auto change = [&](RatingMode which, std::uint8_t after) {
        return RatingChange{player.Id, which, ratingIndex, fileValue(player, which, ratingIndex), shownNow(which), after};
    };

    const auto typed = static_cast<std::uint8_t>(value);
    std::vector<RatingChange> changes;
    // The potential follows as a save stores it: never below the actual.
    const std::uint8_t actual = set == RatingMode::Actual ? typed : shownNow(RatingMode::Actual);
    // With 70 actual and 75 potential shown, typing an actual of 80 gives two changes, 70 to 80
    // and 75 to 80. Typing a potential of 60 gives one, 75 to 70.
    const std::uint8_t potential =
        storedPotential(actual, set == RatingMode::Potential ? typed : shownNow(RatingMode::Potential));
    // Compared with what is shown, not with the file, so typing the file's value over an edit
    // still yields a change; apply then sees `after` equal to `disk` and drops the edit.
    if (actual != shownNow(RatingMode::Actual)) changes.push_back(change(RatingMode::Actual, actual));
    if (potential != shownNow(RatingMode::Potential)) changes.push_back(change(RatingMode::Potential, potential));
    return changes;
}

// The list is walked front to back in both directions, so a list to be undone should name a cell
// once, as those from changesFor do.
void PlayerEdits::apply(std::span<const RatingChange> changes, bool forward)
{
    for (const RatingChange& change : changes) {
        const std::uint8_t value = forward ? change.after : change.before;
        // Rating 3 of the potentials is cell 1 * 8 + 3 - 1 = 10, so its bit is 1 << 10.
        const int cell = PlayerEdit::cellOf(change.set, change.ratingIndex);
        const auto bit = static_cast<std::uint16_t>(1U << cell);
        auto found = m_players.find(change.id);
        if (value == change.disk) {
            // Back at the file's value: no longer an edit, and a player with
            // none left is no longer changed.
            if (found == m_players.end()) continue;
            found->second.edited = static_cast<std::uint16_t>(found->second.edited & ~bit);
            if (found->second.edited == 0) {
                m_players.erase(found);
                // Cleared along with the map entry, so that the bit and the map keep agreeing.
                m_has.reset(change.id);
            }
            continue;
        }
        if (found == m_players.end()) {
            found = m_players.emplace(change.id, PlayerEdit{}).first;
            m_has.set(change.id);
        }
        PlayerEdit& edit = found->second;
        edit.value[static_cast<std::size_t>(cell)] = value;
        edit.disk[static_cast<std::size_t>(cell)] = change.disk;
        edit.edited = static_cast<std::uint16_t>(edit.edited | bit);
    }
}

void PlayerEdits::clear()
{
    m_players.clear();
    m_has.reset();
}

// The id order comes from walking the map, which is sorted by its key.
std::vector<TPlayer> PlayerEdits::changedPlayers(const Tleague& league) const
{
    std::vector<TPlayer> players;
    players.reserve(m_players.size());
    for (const auto& [id, edit] : m_players) {
        const auto entry = league.entryOf(id);
        if (!entry) continue;
        TPlayer player = entry->Player;
        edit.layOver(player);
        players.push_back(std::move(player));
    }
    return players;
}

std::vector<TPlayer> playersChangedBy(const Tleague& league, std::span<const RatingChange> changes)
{
    // A scratch set of edits folds the list first, so a player whose cells all end at the file's
    // values has no entry left and is skipped below.
    PlayerEdits edits;
    edits.apply(changes, true);
    std::vector<TPlayer> players;
    players.reserve(edits.playersChanged());
    std::bitset<65536> taken;
    for (const RatingChange& change : changes) {
        const PlayerEdit* edit = edits.find(change.id);
        if (edit == nullptr || taken.test(change.id)) continue;
        // Marked before the league is asked, so a player named by several changes is looked up and
        // added at most once.
        taken.set(change.id);
        const auto entry = league.entryOf(change.id);
        if (!entry) continue;
        TPlayer player = entry->Player;
        edit->layOver(player);
        players.push_back(std::move(player));
    }
    return players;
}

} // namespace trivane::logic
