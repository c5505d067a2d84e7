/*
 * Registers the list command's options and runs it: the chosen team's players are filled into a
 * row store, reordered by clicks replayed on a toolbar object, and written from that store as CSV
 * or JSON. The store is what the steps share, so the fill must come before the clicks and the
 * clicks before the writing. The --sum ratings are parsed and the team choice is checked before
 * anything goes to the output, so a refusal leaves it empty.
 */
#include "cli/ListCommand.h"

#include "cli/Arguments.h"
#include "cli/CliError.h"
#include "cli/DecimalRange.h"
#include "cli/JsonOutput.h"
#include "cli/JsonWriter.h"
#include "cli/LeagueOpener.h"
#include "logic/ListRowStore.h"
#include "logic/PlayerBrowser.h"
#include "logic/SortToolbar.h"

#include <algorithm>
#include <map>

namespace trivane::cli {

namespace {

namespace Col = logic::PlayerColumn;

// The toolbar button over a rating's column: SP is the first rating button.
int ratingButtonTag(int ratingIndex)
{
    // The tag goes by the rating's place in display order, not by its index: the rating shown
    // third gets kSortButtonCount + 3. The index must be in kDisplayRatingOrder, or find yields
    // end() and the tag lies one past the last rating's.
    const auto it = std::find(kDisplayRatingOrder.begin(), kDisplayRatingOrder.end(), ratingIndex);
    return logic::SortToolbar::kSortButtonCount + 1 + static_cast<int>(it - kDisplayRatingOrder.begin());
}

// The sort buttons are the first four of the toolbar, over Name, #, Pos and Yrs.
int sortButtonTag(const std::string& name)
{
    static const std::map<std::string, int> tags{{"name", 1}, {"number", 2}, {"pos", 3}, {"years", 4}};
    // at() throws std::out_of_range for a name outside the map; the check on --sort admits just
    // these four, and run() skips the call when the option is empty.
    return tags.at(name);
}

// The list's number cells are plain decimal text written by the fill and the toolbar.
std::int64_t number(const logic::ListRowStore& rows, int row, int column)
{
    const logic::ListCell cell = rows.cellAt(row, column);
    if (cell.isNumber()) return cell.numberValue();
    // A cell kept as text must start with a number: std::stoi throws on an empty or wordy one,
    // which would end the command in the middle of a row.
    return std::stoi(std::string(cell.textValue()));
}

void writeNumber(JsonWriter& json, std::string_view key, const logic::ListRowStore& rows, int r, int column)
{
    json.key(key);
    json.value(number(rows, r, column));
}

void writeRow(JsonWriter& json, const logic::ListRowStore& rows, int r)
{
    json.beginObject();
    json.key("name");
    // Cells hold Latin-1, so text() would not do here: it would take a lone 0xE9 for broken UTF-8
    // and write U+FFFD.
    json.latin1Text(rows.cell(r, Col::Name));
    writeNumber(json, "number", rows, r, Col::Number);
    json.key("pos");
    json.latin1Text(rows.cell(r, Col::Pos));
    writeNumber(json, "years", rows, r, Col::Years);
    json.key("ratings");
    json.beginArray();
    // The array carries no names, so a rating is known by its place alone, which is that of its
    // column in the list.
    for (int c = Col::FirstRating; c < Col::FirstRating + kRatingCount; ++c) json.value(number(rows, r, c));
    json.endArray();
    writeNumber(json, "order", rows, r, Col::Order);
    writeNumber(json, "sum", rows, r, Col::Sum);
    json.endObject();
}

void writeCsvHeader(interchange::CsvWriter& csv)
{
    // These names are matched to writeCsvRow's cells by position only, so a column added or moved
    // in the list needs the same change here.
    for (const char* name : {"name", "number", "pos", "years"}) csv.cell(name);
    for (const int index : kDisplayRatingOrder) csv.cell(ratingShortName(index));
    csv.cell("order");
    csv.cell("sum");
    csv.endRow();
}

// The columns in list order: Name, #, Pos, Yrs, the ratings, order, sum.
void writeCsvRow(interchange::CsvWriter& csv, const logic::ListRowStore& rows, int r)
{
    for (int c = 0; c < Col::Count; ++c) {
        const logic::ListCell cell = rows.cellAt(r, c);
        // Unlike number(), this does not parse text cells: digits held as text go out through
        // latin1Cell.
        if (cell.isNumber())
            csv.number(cell.numberValue());
        else
            csv.latin1Cell(cell.textValue());
    }
    csv.endRow();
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
        ->transform(DecimalRange(0, logic::kFilterCount - 1));
    m_app->add_flag("--potential", m_potential, "Show the potential ratings instead of the actual ones");
    auto* sort = m_app->add_option("--sort", m_sort, "Press a sort button: name, number, pos or years")
                     ->check(CLI::IsMember({"name", "number", "pos", "years"}));
    auto* sum = m_app->add_option("--sum", m_sums,
                                  "Press rating buttons, in the order given (R[,R...], each 1..8 or " +
                                      ratingNames(" ") + "): rows by the sum of those ratings, highest first");
    // With the two options exclusive, at most one of the click steps in run() does anything.
    sort->excludes(sum);
    addFormatOption(*m_app, m_format);
}

void ListCommand::run(std::ostream& out, std::ostream& err)
{
    std::vector<int> ratingsPressed;
    // An empty --sum is a mistake, not "no rating buttons".
    if (m_app->count("--sum") > 0) {
        for (const std::string& part : splitCommas(m_sums)) {
            // Duplicates are compared by index, so a rating given once by number and once by name
            // still counts as one press.
            const int index = parseRating(part, "--sum");
            // A second click on a button would release it again; name each once.
            if (std::find(ratingsPressed.begin(), ratingsPressed.end(), index) == ratingsPressed.end())
                ratingsPressed.push_back(index);
        }
    }

    const auto league = openLeague(m_league, err);
    const auto entryCount = static_cast<int>(logic::teamEntries(*league).size());
    if (m_team < 1 || m_team > entryCount)
        throw CliError::usage("--team: " + std::to_string(m_team) + " is not a team choice of this league (1.." +
                              std::to_string(entryCount) + ")");

    // The main list never sorts by itself; only the toolbar reorders it.
    logic::ListRowStore rows(false);
    const logic::RatingMode mode = m_potential ? logic::RatingMode::Potential : logic::RatingMode::Actual;
    // The plan tells which filter the fill settled on, which can differ from m_filter.
    const logic::FillPlan plan = logic::FillPlayerList(rows, *league, m_team, m_filter, mode);

    // One toolbar takes all the clicks, as the sum builds up from the buttons already pressed.
    logic::SortToolbar toolbar;
    if (!m_sort.empty()) toolbar.clickAndHandle(sortButtonTag(m_sort), rows);
    for (const int index : ratingsPressed) toolbar.clickAndHandle(ratingButtonTag(index), rows);

    // Each row goes out as it is made, as the players command writes them.
    if (m_format.isCsv()) {
        interchange::CsvWriter csv(out, m_format.csvCells());
        if (m_format.byteOrderMark) csv.byteOrderMark();
        writeCsvHeader(csv);
        for (int r = 0; r < rows.rowCount(); ++r) writeCsvRow(csv, rows, r);
        csv.finish();
        return;
    }

    JsonWriter json(out);
    json.beginObject();
    json.key("team_choice");
    json.value(m_team);
    json.key("pos_filter");
    // The filter in effect, not the one asked for: with the All team choice and --pos 0, the
    // help's rule turns All into QB, and 3 is written.
    json.value(plan.filter);
    json.key("rows");
    json.beginArray();
    for (int r = 0; r < rows.rowCount(); ++r) writeRow(json, rows, r);
    json.endArray();
    json.endObject();
    json.finish();
}

} // namespace trivane::cli
