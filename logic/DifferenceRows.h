#pragma once

// The rows of a list of rating differences (the Backups window's): one row
// per rating that differs, in the diff's order, with typed cells, so that a
// header click sorts numbers as numbers. Made straight into the store, with
// no text or row made per difference.

#include "league/PlayerDatabase.h"
#include "logic/ListRowStore.h"
#include "logic/RatingDiff.h"

namespace trivane::logic {

namespace DifferenceColumn {
inline constexpr int Name = 0;   // this league's name of the player
inline constexpr int Number = 1; // the roster number, 0 off a roster
inline constexpr int Pos = 2;    // "QB" .. "P"
inline constexpr int Rating = 3; // "SP" .. "DI"
inline constexpr int Kind = 4;   // "Actual" or "Potential"
inline constexpr int Old = 5;    // the other file's value
inline constexpr int Now = 6;    // this league's value
inline constexpr int Change = 7; // now - old, with its sign ("+12", "-3"): ordered as a number
inline constexpr int Id = 8;     // the player's id: the diff's own order, sorted by it
inline constexpr int Count = 9;
} // namespace DifferenceColumn

// Replaces the rows of `rows` with those of `diff`, whose entries are those
// of `now`; each row's data is the player's id. The rows keep the store's
// sort: sorted by its sort column and direction after the fill.
void fillDifferenceRows(ListRowStore& rows, const PlayerDatabase& now, const RatingDiff& diff);

} // namespace trivane::logic
