#include "cli/ListCommand.h"

#include "cli/Arguments.h"
#include "cli/CliError.h"
#include "cli/CsvWriter.h"
#include "cli/DecimalRange.h"
#include "cli/JsonOutput.h"
#include "view/Latin1.h"
#include "cli/LeagueOpener.h"
#include "view/ListRowStore.h"
#include "view/PlayerBrowser.h"
#include "view/SortToolbar.h"

#include <algorithm>
#include <map>
#include <sstream>

namespace trivane::cli {

using view::latin1ToUtf8;

namespace {

namespace Col = view::PlayerColumn;

// The toolbar button over a rating's column: SP is the first rating button.
int ratingButtonTag(int ratingIndex)
{
    const auto it = std::find(kDisplayRatingOrder.begin(), kDisplayRatingOrder.end(), ratingIndex);
    return view::SortToolbar::kSortButtonCount + 1 + static_cast<int>(it - kDisplayRatingOrder.begin());
}

// The sort buttons are the first four of the toolbar, over Name, #, Pos and Yrs.
int sortButtonTag(const std::string& name)
{
    static const std::map<std::string, int> tags{{"name", 1}, {"number", 2}, {"pos", 3}, {"years", 4}};
    return tags.at(name);
}

// The list's number cells are plain decimal text written by the fill and the toolbar.
int number(const view::ListRowStore& rows, int row, int column)
{
    return std::stoi(rows.cell(row, column));
}

Json rowJson(const view::ListRowStore& rows, int r)
{
    Json ratings = Json::array();
    for (int c = Col::FirstRating; c < Col::FirstRating + kRatingCount; ++c) ratings.push_back(number(rows, r, c));
    Json row = Json::object();
    row["name"] = gameText(rows.cell(r, Col::Name));
    row["number"] = number(rows, r, Col::Number);
    row["pos"] = gameText(rows.cell(r, Col::Pos));
    row["years"] = number(rows, r, Col::Years);
    row["ratings"] = std::move(ratings);
    row["order"] = number(rows, r, Col::Order);
    row["sum"] = number(rows, r, Col::Sum);
    return row;
}

std::vector<std::string> csvHeader()
{
    std::vector<std::string> header{"name", "number", "pos", "years"};
    for (const int index : kDisplayRatingOrder) header.emplace_back(ratingShortName(index));
    header.emplace_back("order");
    header.emplace_back("sum");
    return header;
}

// The columns in list order: Name, #, Pos, Yrs, the ratings, order, sum.
std::vector<std::string> csvRow(const view::ListRowStore& rows, int r)
{
    std::vector<std::string> fields;
    for (int c = 0; c < Col::Count; ++c) fields.push_back(latin1ToUtf8(rows.cell(r, c)));
    return fields;
}

} // namespace

ListCommand::ListCommand(CLI::App& parent)
    : Command(parent.add_subcommand("list", "List a team's players as the main window shows them"))
{
    m_app->add_option("LEAGUE", m_league, "The league file (.LGE)")->required();
    m_app->add_option("--team", m_team,
                      "Team choice, counted from 1 in the order of info's team_entries: the teams, All, "
                      "All (No FA/Rook), then Free Agents and Rookies where the league has them (default 1)")
        ->transform(DecimalRange(1, 65535));
    m_app
        ->add_option("--pos", m_filter,
                     "Position filter 0..11: All, Offense, Defense, QB, RB, REC, OL, DL, LB, DB, K, P (default 0); "
                     "every view but a single team turns All, Offense and Defense into QB")
        ->transform(DecimalRange(0, view::kFilterCount - 1));
    m_app->add_flag("--potential", m_potential, "Show the potential ratings instead of the actual ones");
    auto* sort = m_app->add_option("--sort", m_sort, "Press a sort button: name, number, pos or years")
                     ->check(CLI::IsMember({"name", "number", "pos", "years"}));
    auto* sum = m_app->add_option("--sum", m_sums,
                                  "Press rating buttons, in the order given (R[,R...], each 1..8 or " +
                                      ratingNames(" ") + "): rows by the sum of those ratings, highest first");
    sort->excludes(sum);
    addFormatOption(*m_app, m_format);
}

void ListCommand::run(std::ostream& out, std::ostream& err)
{
    std::vector<int> ratingsPressed;
    // An empty --sum is a mistake, not "no rating buttons".
    if (m_app->count("--sum") > 0) {
        for (const std::string& part : splitCommas(m_sums)) {
            const int index = parseRating(part, "--sum");
            // A second click on a button would release it again; name each once.
            if (std::find(ratingsPressed.begin(), ratingsPressed.end(), index) == ratingsPressed.end())
                ratingsPressed.push_back(index);
        }
    }

    const auto league = openLeague(m_league, err);
    const auto entryCount = static_cast<int>(view::teamEntries(*league).size());
    if (m_team < 1 || m_team > entryCount)
        throw CliError::usage("--team: " + std::to_string(m_team) + " is not a team choice of this league (1.." +
                              std::to_string(entryCount) + ")");

    // The main list never sorts by itself; only the toolbar reorders it.
    view::ListRowStore rows(false);
    const view::RatingMode mode = m_potential ? view::RatingMode::Potential : view::RatingMode::Actual;
    const view::FillPlan plan = view::FillPlayerList(rows, *league, m_team, m_filter, mode);

    view::SortToolbar toolbar;
    if (!m_sort.empty()) toolbar.clickAndHandle(sortButtonTag(m_sort), rows);
    for (const int index : ratingsPressed) toolbar.clickAndHandle(ratingButtonTag(index), rows);

    if (m_format.isCsv()) {
        std::ostringstream text;
        CsvWriter csv(text, m_format.csvCells());
        csv.writeRow(csvHeader());
        for (int r = 0; r < rows.rowCount(); ++r) csv.writeRow(csvRow(rows, r));
        out << text.str();
        return;
    }

    Json list = Json::array();
    for (int r = 0; r < rows.rowCount(); ++r) list.push_back(rowJson(rows, r));
    Json document = Json::object();
    document["team_choice"] = m_team;
    document["pos_filter"] = plan.filter;
    document["rows"] = std::move(list);
    writeJson(out, document);
}

} // namespace trivane::cli
