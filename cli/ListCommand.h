#pragma once

#include "cli/Command.h"
#include "cli/OutputFormat.h"

#include <string>

namespace trivane::cli {

// list LEAGUE: the main window's player list for one team choice and
// position filter, actual or potential, after a sort button or rating
// buttons were clicked.
class ListCommand : public Command {
public:
    explicit ListCommand(CLI::App& parent);
    void run(std::ostream& out, std::ostream& err) override;

private:
    std::string m_league;
    int m_team = 1;
    int m_filter = 0;
    bool m_potential = false;
    std::string m_sort; // name, number, pos or years; empty: no sort button
    std::string m_sums;
    FormatOption m_format;
};

} // namespace trivane::cli
