/*
 * Turns a rating diff into typed list rows, taking each player's name, number and position from
 * the league's own database and the two values from the diff. The old rows go and the new ones
 * come inside one update bracket, and a closing sort puts them in the store's current order.
 */
#include "logic/DifferenceRows.h"

#include "league/PlayerCodec.h"
#include "logic/ListUpdateBracket.h"

#include <array>
#include <charconv>

namespace trivane::logic {

namespace {

constexpr std::uint8_t kNoNumber = 255; // a roster slot's "no number" shows as 0, as the main list shows it

} // namespace

void fillDifferenceRows(ListRowStore& rows, const PlayerDatabase& now, const RatingDiff& diff)
{
    const ListUpdateBracket bracket(rows);
    rows.clear();
    {
        ListRowStore::RowAppender out(rows, DifferenceColumn::Count);
        // All ones stands for "no entry yet", so the first change decodes its player.
        std::uint32_t named = ~std::uint32_t{0};
        ListedPlayer player;
        std::uint8_t number = 0;
        for (const RatingDifference& change : diff.changes) {
            // A player's several rows are decoded once.
            if (change.entry != named) {
                named = change.entry;
                player = decodeListed(now.record(change.entry), now.tables());
                const std::uint8_t placed = now.place(change.entry).number;
                number = placed == kNoNumber ? 0 : placed;
            }
            out.beginRow(change.id());
            out.text(DifferenceColumn::Name, player.Name());
            out.number(DifferenceColumn::Number, number);
            out.text(DifferenceColumn::Pos, positionShortName(player.Position));
            out.text(DifferenceColumn::Rating, ratingShortName(change.ratingIndex));
            out.text(DifferenceColumn::Kind, change.potential ? "Potential" : "Actual");
            out.number(DifferenceColumn::Old, change.old);
            out.number(DifferenceColumn::Now, change.now);
            std::array<char, 8> text{};
            const int delta = int{change.now} - int{change.old};
            char* end = text.data();
            // to_chars writes a minus but no plus, so the plus is put in by hand: 60 to 72 reads
            // "+12", 72 to 69 reads "-3".
            if (delta > 0) *end++ = '+';
            end = std::to_chars(end, text.data() + text.size(), delta).ptr;
            out.text(DifferenceColumn::Change, std::string_view(text.data(), static_cast<std::size_t>(end - text.data())));
            out.number(DifferenceColumn::Id, change.id());
        }
    }
    // Also orders a store that does not sort automatically, and replaces the re-sort the added
    // rows may have left pending.
    rows.sortBy(rows.sortColumn(), rows.sortDirection());
}

} // namespace trivane::logic
