/*
 * Fills a ListRowStore with the players that a team choice and a position filter select, and
 * supplies the column heads and the entries of both choices. FillPlayerList first turns the two
 * numbers into a FillPlan, then fillRows clears the store and walks rosters, id lists or both.
 * Each id goes through addIfMatching, which drops non-matching records, and appendRow, which
 * builds the cells. One counter runs through all walks of a fill, so it numbers the accepted rows
 * in the order they were added.
 */
#include "view/PlayerBrowser.h"

#include "view/ListUpdateBracket.h"

#include <utility>

namespace trivane::view {

namespace {

constexpr std::uint8_t kNoNumber = 255; // a roster slot's "no number" shows as 0

// The row of a player (a TPlayer or a ListedPlayer): numbers as numbers, the
// name and position as their bytes; no text is made here.
template <typename Player>
void appendRow(ListRowStore& rows, const Player& player, std::string_view name, std::uint32_t& counter,
               std::uint8_t number, RatingMode mode)
{
    // The cells are placed by position alone, so a column added or moved in PlayerColumn needs the
    // same change here and in playerColumns().
    static_assert(PlayerColumn::Count == 14 && PlayerColumn::FirstRating == 4 && kDisplayRatingOrder.size() == 8,
                  "the row below lists every column in order");
    // Raised before use: with a counter starting at 0 the first row shows 1. Players turned away
    // earlier never get here, so the numbers have no gaps.
    ++counter;
    const RatingSet& ratings = mode == RatingMode::Actual ? player.Actual : player.Potential;
    const auto rating = [&](std::size_t k) { return ListCell::number(ratings[kDisplayRatingOrder[k]]); };
    // Built whole rather than default-filled and overwritten: a fill makes one per player.
    const std::array<ListCell, PlayerColumn::Count> cells{
        ListCell::text(name),
        ListCell::number(number == kNoNumber ? 0U : number),
        ListCell::text(positionShortName(player.Position)),
        ListCell::number(player.Years),
        rating(0), rating(1), rating(2), rating(3), rating(4), rating(5), rating(6), rating(7),
        ListCell::number(counter), // Order
        ListCell::number(0),       // Sum
    };
    rows.addRow(cells, player.Id);
}

// A player the file holds and the filter takes becomes a row; the filter
// looks at the position alone, so the others are not decoded.
void addIfMatching(ListRowStore& rows, const PlayerReader& reader, std::uint16_t id, int filter,
                   std::uint32_t& counter, std::uint8_t number, RatingMode mode)
{
    // The cheap tests come first: an id without a record ends here, and a position the filter
    // refuses ends before decodeListed runs.
    const std::span<const std::uint8_t> record = reader.recordOf(id);
    if (record.empty() || !PositionMatches(filter, decodePosition(record, reader.tables()))) return;
    const ListedPlayer player = decodeListed(record, reader.tables());
    if (player.Id == 0) return; // an empty slot's record
    appendRow(rows, player, player.Name(), counter, number, mode);
}

// Ids and numbers are parallel by slot, so numbers must be at least as long as ids. A number of
// 255 reaches appendRow unchanged and becomes 0 there.
void walkRoster(ListRowStore& rows, const Tleague& league, const PlayerReader& reader, std::uint8_t team,
                int filter, std::uint32_t& counter, RatingMode mode)
{
    const auto ids = league.RosterIds(team);
    const auto numbers = league.RosterNumbers(team);
    for (std::size_t slot = 0; slot < ids.size(); ++slot)
        addIfMatching(rows, reader, ids[slot], filter, counter, static_cast<std::uint8_t>(numbers[slot]), mode);
}

// A listed player has no roster slot, so 0 is passed and the "#" column shows 0.
void walkList(ListRowStore& rows, const std::vector<std::uint16_t>& ids, const PlayerReader& reader, int filter,
              std::uint32_t& counter, RatingMode mode)
{
    for (const std::uint16_t id : ids) addIfMatching(rows, reader, id, filter, counter, 0, mode);
}

} // namespace

// The order must match the cells built in appendRow, with the rating heads in the order of
// kDisplayRatingOrder. The table is static, so the returned reference stays valid.
const std::array<PlayerColumnInfo, PlayerColumn::Count>& playerColumns()
{
    static constexpr std::array<PlayerColumnInfo, PlayerColumn::Count> columns{{
        {"Name", 100},
        {"#", 24},
        {"Pos", 33},
        {"Yrs", 27},
        {"SP", 27},
        {"AC", 27},
        {"AG", 27},
        {"ST", 27},
        {"HA", 27},
        {"EN", 27},
        {"IN", 27},
        {"DI", 27},
        {" ", 0},
        {"Sum", 0},
    }};
    return columns;
}

// The order is tied to classifyTeamChoice: the entry at index k is choice k + 1. Without free
// agents "Rookies" moves up one place, which is why T+3 can mean either list.
std::vector<std::string> teamEntries(const Tleague& league)
{
    std::vector<std::string> entries;
    // An int counter ends even at 255 teams, where a std::uint8_t would wrap to 0 and loop
    // forever.
    for (int t = 1; t <= league.TeamCount(); ++t) entries.push_back(league.TeamName(static_cast<std::uint8_t>(t)));
    entries.emplace_back("All");
    entries.emplace_back("All (No FA/Rook)");
    if (league.HasFreeAgents()) entries.emplace_back("Free Agents");
    if (league.HasCollege()) entries.emplace_back("Rookies");
    return entries;
}

// An entry's index is the filter number PositionMatches takes: "RB" is index 4, which accepts
// codes 1 and 2.
const std::array<std::string_view, kFilterCount>& filterEntries()
{
    static constexpr std::array<std::string_view, kFilterCount> entries{
        "All", "Offense", "Defense", "QB", "RB", "REC", "OL", "DL", "LB", "DB", "K", "P"};
    return entries;
}

// Filters 1 and 2 are exact complements, so each code falls under one of them; code 13 lies above
// 7 yet counts with filter 1. An unknown filter matches nobody.
bool PositionMatches(int filter, std::uint8_t code)
{
    switch (filter) {
    case 0: return true;
    case 1: return code <= 7 || code == 13;
    case 2: return code > 7 && code != 13;
    case 3: return code == 0;
    case 4: return code == 1 || code == 2;
    case 5: return code == 3 || code == 4;
    case 6: return code >= 5 && code <= 7;
    case 7: return code == 8 || code == 9;
    case 8: return code == 10;
    case 9: return code == 11 || code == 12;
    case 10: return code == 13;
    case 11: return code == 14;
    default: return false;
    }
}

// With 28 teams, 1 to 28 are single teams, 29 is all teams with the lists and 30 all teams without
// them. 31 is the free-agent list if there is one, otherwise the college list, and 32 is the
// college list.
TeamChoice classifyTeamChoice(int teamChoice, std::uint8_t teamCount, bool hasFreeAgents)
{
    const int t = teamCount;
    if (teamChoice >= 1 && teamChoice <= t)
        return {TeamChoiceKind::SingleTeam, static_cast<std::uint8_t>(teamChoice)};
    if (teamChoice == t + 1) return {TeamChoiceKind::AllTeams, 0};
    if (teamChoice == t + 2) return {TeamChoiceKind::AllTeamsNoLists, 0};
    // T+3 names the free-agent list when there is one, else the college list;
    // T+4 is the college list (an entry only when both lists exist).
    if (teamChoice == t + 3)
        return {hasFreeAgents ? TeamChoiceKind::FreeAgentList : TeamChoiceKind::CollegeList, 0};
    if (teamChoice == t + 4) return {TeamChoiceKind::CollegeList, 0};
    return {};
}

TeamChoice classifyTeamChoice(const Tleague& league, int teamChoice)
{
    const std::uint8_t t = league.TeamCount();
    // Only T+3 depends on the lists; spare the file look for every other choice.
    return classifyTeamChoice(teamChoice, t, teamChoice == t + 3 && league.HasFreeAgents());
}

// Only filters from 0 to just below kFilterQB are raised, and only for a choice that narrows. A
// negative filter passes through and then matches nobody in PositionMatches.
int effectiveFilter(const TeamChoice& choice, int filter)
{
    if (choice.narrowsFilter() && filter >= 0 && filter < kFilterQB) return kFilterQB;
    return filter;
}

// Keeps the filter asked for beside the one in force, so a caller can tell when the choice
// narrowed it.
FillPlan planFill(const Tleague& league, int teamChoice, int filter)
{
    FillPlan plan;
    plan.choice = classifyTeamChoice(league, teamChoice);
    plan.requestedFilter = filter;
    plan.filter = effectiveFilter(plan.choice, filter);
    return plan;
}

// Adds the player without any filter or id test. The caller owns the counter and must pass the
// same one for each row of a list to keep the numbering running.
void AddPlayerRow(ListRowStore& rows, const TPlayer& player, std::uint32_t& counter, std::uint8_t number,
                  RatingMode mode)
{
    appendRow(rows, player, player.Name, counter, number, mode);
}

int fillRows(ListRowStore& rows, const Tleague& league, const FillPlan& plan, RatingMode mode)
{
    // One bracket around clearing and filling: a view resets once per fill.
    ListUpdateBracket bracket(rows);
    {
        ListUpdateBracket clearing(rows);
        rows.clear();
    }
    // Tested after the clearing, so a choice that names nothing leaves an empty list rather than
    // the previous rows.
    if (plan.choice.kind == TeamChoiceKind::None) return 0;

    ListUpdateBracket filling(rows);
    // One reader serves every walk of the fill.
    const PlayerReader reader = league.OpenReader();
    std::uint32_t counter = 0;
    const int filter = plan.filter;

    switch (plan.choice.kind) {
    case TeamChoiceKind::SingleTeam:
        walkRoster(rows, league, reader, plan.choice.team, filter, counter, mode);
        break;
    case TeamChoiceKind::AllTeams:
    case TeamChoiceKind::AllTeamsNoLists:
        for (int t = 1; t <= league.TeamCount(); ++t)
            walkRoster(rows, league, reader, static_cast<std::uint8_t>(t), filter, counter, mode);
        if (plan.choice.kind == TeamChoiceKind::AllTeams) {
            // A missing, empty or unreadable list file yields no ids.
            walkList(rows, league.FreeAgentIds(), reader, filter, counter, mode);
            walkList(rows, league.CollegeIds(), reader, filter, counter, mode);
        }
        break;
    case TeamChoiceKind::FreeAgentList:
        walkList(rows, league.FreeAgentIds(), reader, filter, counter, mode);
        break;
    case TeamChoiceKind::CollegeList:
        walkList(rows, league.CollegeIds(), reader, filter, counter, mode);
        break;
    case TeamChoiceKind::None:
        break;
    }
    // The store was cleared above, so this counts just the rows this fill added.
    return rows.rowCount();
}

FillPlan FillPlayerList(ListRowStore& rows, const Tleague& league, int teamChoice, int filter, RatingMode mode)
{
    const FillPlan plan = planFill(league, teamChoice, filter);
    fillRows(rows, league, plan, mode);
    return plan;
}

} // namespace trivane::view
