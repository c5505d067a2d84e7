#include "logic/PlayerBrowser.h"

#include "logic/ListUpdateBracket.h"
#include "logic/PlayerEdits.h"

#include <utility>

namespace trivane::logic {

namespace {

constexpr std::uint8_t kNoNumber = 255; // a roster slot's "no number" shows as 0

// The row of a player (a TPlayer or a ListedPlayer) with `ratings` (the
// set the list shows): numbers as numbers, the name and position as their
// bytes; no text is made here.
template <typename Player>
void appendRow(ListRowStore::RowAppender& out, const Player& player, std::string_view name, std::uint32_t order,
               std::uint8_t number, const RatingSet& ratings)
{
    static_assert(PlayerColumn::Count == 14 && PlayerColumn::FirstRating == 4 && kDisplayRatingOrder.size() == 8,
                  "the row below writes every column");
    out.beginRow(player.Id);
    out.text(PlayerColumn::Name, name);
    out.number(PlayerColumn::Number, number == kNoNumber ? 0U : number);
    out.text(PlayerColumn::Pos, positionShortName(player.Position));
    out.number(PlayerColumn::Years, player.Years);
    for (std::size_t k = 0; k < kDisplayRatingOrder.size(); ++k)
        out.number(PlayerColumn::FirstRating + static_cast<int>(k), ratings[kDisplayRatingOrder[k]]);
    out.number(PlayerColumn::Order, order);
    out.number(PlayerColumn::Sum, 0);
}

// What a fill walks with: where its rows go, the player file as read for
// it, the filter, the rating mode and the running Order counter.
struct FillWalk {
    ListRowStore::RowAppender& rows;
    const PlayerReader& reader;
    int filter;
    RatingMode mode;
    const PlayerEdits* edits; // nullptr when there are none: a row then costs no look
    std::uint32_t counter = 0;

    // A player the file holds and the filter takes becomes a row; the filter
    // looks at the position alone, so the others are not decoded.
    void add(std::uint16_t id, std::uint8_t number)
    {
        const std::span<const std::uint8_t> record = reader.recordOf(id);
        if (record.empty() || !PositionMatches(filter, decodePosition(record, reader.tables()))) return;
        const ListedPlayer player = decodeListed(record, reader.tables());
        if (player.Id == 0) return; // an empty slot's record
        const RatingSet* ratings = mode == RatingMode::Actual ? &player.Actual : &player.Potential;
        // A row with edits shows its edited ratings over the file's.
        RatingSet shown;
        if (const PlayerEdit* edit = edits != nullptr ? edits->find(player.Id) : nullptr) {
            shown = *ratings;
            edit->layOver(mode, shown);
            ratings = &shown;
        }
        appendRow(rows, player, player.Name(), ++counter, number, *ratings);
    }

    void roster(const Tleague& league, std::uint8_t team)
    {
        const auto ids = league.RosterIds(team);
        const auto numbers = league.RosterNumbers(team);
        for (std::size_t slot = 0; slot < ids.size(); ++slot) add(ids[slot], static_cast<std::uint8_t>(numbers[slot]));
    }

    void list(const std::vector<std::uint16_t>& ids)
    {
        for (const std::uint16_t id : ids) add(id, 0);
    }
};

// The player file as a fill of `choice` reads it: a team's roster or a
// short list (`listIds`) record by record, "All" in one read of the whole file.
PlayerReader readerFor(const Tleague& league, const TeamChoice& choice, const std::vector<std::uint16_t>& listIds)
{
    switch (choice.kind) {
    case TeamChoiceKind::SingleTeam: {
        const auto ids = league.RosterIds(choice.team);
        return league.OpenReader(ids);
    }
    case TeamChoiceKind::FreeAgentList:
    case TeamChoiceKind::CollegeList:
        return league.OpenReader(listIds);
    case TeamChoiceKind::AllTeams:
    case TeamChoiceKind::AllTeamsNoLists:
    case TeamChoiceKind::None:
        break;
    }
    return league.OpenReader();
}

} // namespace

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

std::vector<std::string> teamEntries(const Tleague& league)
{
    std::vector<std::string> entries;
    for (int t = 1; t <= league.TeamCount(); ++t) entries.push_back(league.TeamName(static_cast<std::uint8_t>(t)));
    entries.emplace_back("All");
    entries.emplace_back("All (No FA/Rook)");
    if (league.HasFreeAgents()) entries.emplace_back(kFreeAgentsEntry);
    if (league.HasCollege()) entries.emplace_back(kCollegeEntry);
    return entries;
}

const std::array<std::string_view, kFilterCount>& filterEntries()
{
    static constexpr std::array<std::string_view, kFilterCount> entries{
        "All", "Offense", "Defense", "QB", "RB", "REC", "OL", "DL", "LB", "DB", "K", "P"};
    return entries;
}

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

int effectiveFilter(const TeamChoice& choice, int filter)
{
    if (choice.narrowsFilter() && filter >= 0 && filter < kFilterQB) return kFilterQB;
    return filter;
}

FillPlan planFill(const Tleague& league, int teamChoice, int filter)
{
    FillPlan plan;
    plan.choice = classifyTeamChoice(league, teamChoice);
    plan.requestedFilter = filter;
    plan.filter = effectiveFilter(plan.choice, filter);
    return plan;
}

void AddPlayerRow(ListRowStore& rows, const TPlayer& player, std::uint32_t& counter, std::uint8_t number,
                  RatingMode mode)
{
    ListRowStore::RowAppender out(rows, PlayerColumn::Count);
    appendRow(out, player, player.Name, ++counter, number, mode == RatingMode::Actual ? player.Actual : player.Potential);
}

int fillRows(ListRowStore& rows, const Tleague& league, const FillPlan& plan, RatingMode mode,
             const PlayerEdits* edits)
{
    // One bracket around clearing and filling: a view resets once per fill.
    ListUpdateBracket bracket(rows);
    {
        ListUpdateBracket clearing(rows);
        rows.clear();
    }
    if (plan.choice.kind == TeamChoiceKind::None) return 0;

    ListRowStore::RowAppender out(rows, PlayerColumn::Count);
    // A list file is read once: the records read are those of the ids walked.
    const std::vector<std::uint16_t> listIds = plan.choice.kind == TeamChoiceKind::FreeAgentList ? league.FreeAgentIds()
                                               : plan.choice.kind == TeamChoiceKind::CollegeList ? league.CollegeIds()
                                                                                                  : std::vector<std::uint16_t>{};
    const PlayerReader reader = readerFor(league, plan.choice, listIds);
    FillWalk walk{out, reader, plan.filter, mode, edits != nullptr && !edits->empty() ? edits : nullptr, 0};

    switch (plan.choice.kind) {
    case TeamChoiceKind::SingleTeam:
        walk.roster(league, plan.choice.team);
        break;
    case TeamChoiceKind::AllTeams:
    case TeamChoiceKind::AllTeamsNoLists:
        for (int t = 1; t <= league.TeamCount(); ++t) walk.roster(league, static_cast<std::uint8_t>(t));
        if (plan.choice.kind == TeamChoiceKind::AllTeams) {
            // A missing, empty or unreadable list file yields no ids.
            walk.list(league.FreeAgentIds());
            walk.list(league.CollegeIds());
        }
        break;
    case TeamChoiceKind::FreeAgentList:
    case TeamChoiceKind::CollegeList:
        walk.list(listIds);
        break;
    case TeamChoiceKind::None:
        break;
    }
    return rows.rowCount();
}

FillPlan FillPlayerList(ListRowStore& rows, const Tleague& league, int teamChoice, int filter, RatingMode mode)
{
    const FillPlan plan = planFill(league, teamChoice, filter);
    fillRows(rows, league, plan, mode);
    return plan;
}

} // namespace trivane::logic
