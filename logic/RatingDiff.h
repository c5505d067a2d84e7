#pragma once

// What differs in the ratings between this league's player file and another
// one (a backup, or another league with the same player ids): every rating,
// actual or potential, of every player whose value is not the same. The
// Backups window lists it as what a restore would undo, and `trivane-cli
// diff` prints it. Only ratings are compared: a record that differs in its
// name, years or any other field alone lists nothing.
//
// The order is the players' (entry order, which is id order), then the
// ratings in the list's order (kDisplayRatingOrder: SP AC AG ST HA EN IN DI),
// a rating's actual before its potential.

#include "league/PlayerDatabase.h"
#include "league/PlayerRecords.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace trivane {
class Tleague;
}

namespace trivane::logic {

class Reference;

// One rating of one player that differs. Plain values: a diff of every
// player is one vector of these, nothing allocated per row.
struct RatingDifference {
    std::uint32_t entry = 0;      // the player's entry in both databases (id entry + 100)
    std::uint8_t ratingIndex = 0; // 1..8
    bool potential = false;
    std::uint8_t old = 0; // the other file's value
    std::uint8_t now = 0; // this league's value

    std::uint16_t id() const noexcept { return idOfRecord(entry + 1); }
    bool operator==(const RatingDifference&) const = default;
};

struct RatingDiff {
    std::vector<RatingDifference> changes; // in the order above
    std::size_t playersChanged = 0;        // players with at least one of them
};

// The differences of `now` from `other`, entry by entry over the first
// min(now.size(), other.size()) entries; a caller compares databases of one
// size (sameIdsMisfit).
RatingDiff diffRatings(const PlayerDatabase& now, const PlayerDatabase& other);

// Whether `other` holds the same players, by id, as `now`: the same number of
// player records, and each record's stored id the same as this league's
// record at that place. Names and every other field may differ. Empty when
// it does; else why not ("it holds 200 players, this league 300").
std::string sameIdsMisfit(const PlayerDatabase& now, const PlayerDatabase& other);

// `league`'s players (as it knows its player file) against `reference`'s. A
// backup is already known to hold this league's players; another league is
// checked by sameIdsMisfit first. Throws ReferenceError (Unfit) naming the
// reference's file when it is a league with other ids.
RatingDiff diffRatings(const Tleague& league, const Reference& reference);

} // namespace trivane::logic
