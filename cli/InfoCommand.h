#pragma once

#include "cli/Command.h"

#include <string>

namespace trivane::cli {

// info LEAGUE: the league's files, format and sizes, the team box's entries
// and every team's name and roster.
class InfoCommand : public Command {
public:
    explicit InfoCommand(CLI::App& parent);
    void run(std::ostream& out, std::ostream& err) override;

private:
    std::string m_league;
};

} // namespace trivane::cli
