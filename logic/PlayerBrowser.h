#pragma once

// The main player list without its window: the team and position entries a
// league offers, what a team choice means, the filter a fill really uses,
// and the rows a fill produces. Qt-free, so the GUI and the command-line
// tool list the same players in the same order with the same cells.

#include "league/PlayerRecords.h"
#include "league/Tleague.h"
#include "logic/ListRowStore.h"
#include "logic/RatingMode.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace trivane::logic {

class PlayerEdits;

// Columns of the main list. Column 0 is the row caption, column k >= 1 its
// k-th sub-item; these numbers are also what the toolbar sorts by.
namespace PlayerColumn {
inline constexpr int Name = 0;
inline constexpr int Number = 1;
inline constexpr int Pos = 2;
inline constexpr int Years = 3;
inline constexpr int FirstRating = 4; // SP; the eight ratings are 4..11 in display order
inline constexpr int Order = 12;      // order of adding, "1" for the first row of a fill
inline constexpr int Sum = 13;        // rating sum; "0" when the row is added
inline constexpr int Count = 14;
} // namespace PlayerColumn

struct PlayerColumnInfo {
    std::string_view caption;
    int width; // pixels; the order and sum columns are zero-width (hidden)
};
const std::array<PlayerColumnInfo, PlayerColumn::Count>& playerColumns();

// The team box: every team's name in order, "All", "All (No FA/Rook)", then
// "Free Agents" when the league has a free-agent list and "Rookies" when it
// has a college list. Names are the files' single-byte (Latin-1) text.
std::vector<std::string> teamEntries(const Tleague& league);
// The entries of the free agents and of the college players, which the
// players' sheet names their team by too.
inline constexpr std::string_view kFreeAgentsEntry = "Free Agents";
inline constexpr std::string_view kCollegeEntry = "Rookies";

// The position box: "All", "Offense", "Defense", "QB", "RB", "REC", "OL",
// "DL", "LB", "DB", "K", "P"; a filter is an index into it.
inline constexpr int kFilterCount = 12;
inline constexpr int kFilterAll = 0;
inline constexpr int kFilterQB = 3;
const std::array<std::string_view, kFilterCount>& filterEntries();

// Whether a player of position `code` passes filter `filter`. "Offense" takes
// kickers along, "Defense" punters; an index outside 0..11 (no selection)
// matches nothing.
bool PositionMatches(int filter, std::uint8_t code);

enum class TeamChoiceKind {
    None,            // not an entry of the team box: lists nobody
    SingleTeam,      // one team's roster
    AllTeams,        // every roster, then the free agents, then the college players
    AllTeamsNoLists, // every roster
    FreeAgentList,
    CollegeList,
};

struct TeamChoice {
    TeamChoiceKind kind = TeamChoiceKind::None;
    std::uint8_t team = 0; // 1..TeamCount for SingleTeam, else 0

    // The all-teams fills are the long ones the Working box is shown for.
    bool allTeams() const { return kind == TeamChoiceKind::AllTeams || kind == TeamChoiceKind::AllTeamsNoLists; }
    // Every view but a single team narrows "All", "Offense" and "Defense" to "QB".
    bool narrowsFilter() const { return kind != TeamChoiceKind::None && kind != TeamChoiceKind::SingleTeam; }

    bool operator==(const TeamChoice&) const = default;
};

// What team choice `teamChoice` (the team box's position counted from 1)
// means for a league of `teamCount` teams: 1..T a team, T+1 "All", T+2
// "All (No FA/Rook)", T+3 the free-agent list when there is one, else the
// college list, T+4 the college list (an entry only when both lists exist).
// Anything else is None.
TeamChoice classifyTeamChoice(int teamChoice, std::uint8_t teamCount, bool hasFreeAgents);
// The same with the league's own team count and free-agent list (looked at anew).
TeamChoice classifyTeamChoice(const Tleague& league, int teamChoice);

// The filter a fill of `choice` uses: below "QB" it becomes "QB" for the
// all-teams and list views; a narrower filter, and any filter of a single
// team, stays as given.
int effectiveFilter(const TeamChoice& choice, int filter);

// A fill decided before any row changes, so a window can show its Working
// box and its position box can show the filter actually used.
struct FillPlan {
    TeamChoice choice;
    int requestedFilter = kFilterAll; // the position box's index when the fill was asked for
    int filter = kFilterAll;          // the filter the fill uses

    bool filterChanged() const { return filter != requestedFilter; }
    bool showsWorking() const { return choice.allTeams(); }
};
FillPlan planFill(const Tleague& league, int teamChoice, int filter);

// Appends the row of `player`: caption Name, then "#" (0 for 255), "Pos",
// "Yrs", SP AC AG ST HA EN IN DI from the ratings `mode` picks, the order
// number (the counter after it was raised by one) and "Sum" "0". The row's
// data is the player's id. The counter is wider than the game's 16 bits so
// that a fill of more than 65,535 rows (lists may repeat ids) keeps every
// order number distinct and the order of adding can always be restored.
void AddPlayerRow(ListRowStore& rows, const TPlayer& player, std::uint32_t& counter, std::uint8_t number,
                  RatingMode mode);

// Replaces the store's rows with those of `plan`, inside one update bracket
// (one reset for a view). Reads the player file once for the whole fill; an
// empty slot, a record the file does not hold and a list file that cannot be
// read add no row. A player with unsaved `edits` shows its edited ratings.
// Returns the number of rows.
int fillRows(ListRowStore& rows, const Tleague& league, const FillPlan& plan, RatingMode mode,
             const PlayerEdits* edits = nullptr);

// planFill and fillRows in one step; returns the plan (with the filter used).
FillPlan FillPlayerList(ListRowStore& rows, const Tleague& league, int teamChoice, int filter, RatingMode mode);

} // namespace trivane::logic
