#include "cli/PlayersCommand.h"

#include "cli/CsvWriter.h"
#include "cli/JsonOutput.h"
#include "view/Latin1.h"
#include "cli/LeagueOpener.h"

#include <sstream>

namespace trivane::cli {

using view::latin1ToUtf8;

namespace {

std::vector<std::string> csvHeader()
{
    std::vector<std::string> header{"id",     "first_name", "last_name", "name",     "team",     "unlisted",
                                    "college", "free_agent", "number",    "section", "position", "years"};
    for (const char* set : {"actual_", "potential_"})
        for (int i = 1; i <= kRatingCount; ++i) header.push_back(set + std::string(ratingShortName(i)));
    for (const char* name : {"misc_word", "misc_a", "misc_b", "misc_c", "extra_byte", "extra_value"})
        header.emplace_back(name);
    return header;
}

std::vector<std::string> csvRow(const TPlayerDB& entry)
{
    const TPlayer& p = entry.Player;
    const auto n = [](auto value) { return std::to_string(value); };
    std::vector<std::string> row{n(p.Id),           latin1ToUtf8(p.FirstName), latin1ToUtf8(p.LastName),
                                 latin1ToUtf8(p.Name), n(entry.Team),          n(entry.Unlisted),
                                 n(entry.College),  n(entry.FreeAgent),       n(entry.Number),
                                 n(entry.Section),  n(p.Position),            n(p.Years)};
    for (const RatingSet* set : {&p.Actual, &p.Potential})
        for (int i = 1; i <= kRatingCount; ++i) row.push_back(n((*set)[i]));
    for (const auto value : {static_cast<int>(p.MiscWord), static_cast<int>(p.MiscA), static_cast<int>(p.MiscB),
                             static_cast<int>(p.MiscC), static_cast<int>(p.ExtraByte), static_cast<int>(p.ExtraValue)})
        row.push_back(n(value));
    return row;
}

} // namespace

PlayersCommand::PlayersCommand(CLI::App& parent)
    : Command(parent.add_subcommand("players", "List every player of the league's player database"))
{
    m_app->add_option("LEAGUE", m_league, "The league file (.LGE)")->required();
    addFormatOption(*m_app, m_format);
}

void PlayersCommand::run(std::ostream& out, std::ostream& err)
{
    const auto league = openLeague(m_league, err);
    const auto& players = league->Players();

    if (m_format.isCsv()) {
        std::ostringstream text;
        CsvWriter csv(text, m_format.csvCells());
        csv.writeRow(csvHeader());
        for (const TPlayerDB& entry : players) csv.writeRow(csvRow(entry));
        out << text.str();
        return;
    }

    Json list = Json::array();
    for (const TPlayerDB& entry : players) list.push_back(entryJson(entry));
    writeJson(out, Json{{"players", std::move(list)}});
}

} // namespace trivane::cli
