/*
 * Compares two player databases rating by rating and lists the cells that differ. The overload for
 * a league and a reference fetches both databases, checks the ids when the reference is another
 * league, and passes them to the overload that does the comparing. That one pairs records by their
 * place alone, so its result makes sense only if the same place means the same player on both
 * sides.
 */
#include "logic/RatingDiff.h"

#include "league/PlayerCodec.h"
#include "league/QuotedPath.h"
#include "league/Tleague.h"
#include "logic/Reference.h"

#include <algorithm>
#include <cstring>

namespace trivane::logic {

namespace {

// The id entry `index`'s record stores.
std::uint16_t storedId(const PlayerDatabase& players, std::size_t index)
{
    // Decoded with the database's own tables, as the two sides may use different substitutions.
    return decodeListed(players.record(index), players.tables()).Id;
}

} // namespace

RatingDiff diffRatings(const PlayerDatabase& now, const PlayerDatabase& other)
{
    RatingDiff diff;
    // Stopping at the shorter database keeps the index valid in both.
    const std::size_t count = std::min(now.size(), other.size());
    // Under one substitution equal bytes are equal values, so a record left
    // as it was (most of them, after a re-spread of one group) is passed by
    // its bytes alone, never decoded.
    const bool oneSubstitution = now.tables().decode == other.tables().decode;
    for (std::size_t index = 0; index < count; ++index) {
        const std::span<const std::uint8_t> nowRecord = now.record(index);
        const std::span<const std::uint8_t> otherRecord = other.record(index);
        // Unequal bytes prove nothing yet, since the difference may lie in the name or another
        // field; such a record goes on to the comparison of ratings. The length is taken from this
        // side, so both sides need records of one size.
        if (oneSubstitution && std::memcmp(nowRecord.data(), otherRecord.data(), nowRecord.size()) == 0) continue;
        const StoredRatings mine = decodeRatings(nowRecord, now.tables());
        const StoredRatings theirs = decodeRatings(otherRecord, other.tables());
        // Lets the player be counted once however many cells differ: three differing ratings add
        // three changes but raise playersChanged by one.
        const std::size_t before = diff.changes.size();
        for (const int rating : kDisplayRatingOrder) {
            for (const bool potential : {false, true}) {
                const std::uint8_t was = potential ? theirs.Potential[rating] : theirs.Actual[rating];
                const std::uint8_t is = potential ? mine.Potential[rating] : mine.Actual[rating];
                if (was == is) continue;
                // The fields are filled by position, so the other file's value has to come before
                // this league's.
                diff.changes.push_back({static_cast<std::uint32_t>(index), static_cast<std::uint8_t>(rating),
                                        potential, was, is});
            }
        }
        if (diff.changes.size() != before) ++diff.playersChanged;
    }
    return diff;
}

// The sizes are compared first so that the loop can read both sides at one index. It stops at the
// first mismatch and reports the place counted from 1: entry 0 is player record 1.
std::string sameIdsMisfit(const PlayerDatabase& now, const PlayerDatabase& other)
{
    if (now.size() != other.size())
        return "it holds " + std::to_string(other.size()) + " players, this league " + std::to_string(now.size());
    for (std::size_t index = 0; index < now.size(); ++index) {
        const std::uint16_t mine = storedId(now, index);
        const std::uint16_t theirs = storedId(other, index);
        if (mine != theirs)
            return "its player record " + std::to_string(index + 1) + " holds the player with id " +
                   std::to_string(theirs) + ", this league's the one with id " + std::to_string(mine);
    }
    return {};
}

RatingDiff diffRatings(const Tleague& league, const Reference& reference)
{
    const PlayerDatabase now = league.Players();
    const PlayerDatabase other = reference.players();
    // This has to come before the diff, which would otherwise pair different players and list
    // their ratings as changes.
    if (reference.kind() == Reference::Kind::League) {
        if (const std::string misfit = sameIdsMisfit(now, other); !misfit.empty())
            throw ReferenceError(ReferenceError::Cause::Unfit, "Cannot compare with " + quoted(reference.path()) +
                                                                   ": " + misfit +
                                                                   ": it is not a league with the same players.");
    }
    return diffRatings(now, other);
}

} // namespace trivane::logic
