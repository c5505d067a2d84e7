#pragma once

#include "cli/Command.h"
#include "cli/OutputFormat.h"

#include <string>

namespace trivane::cli {

// players LEAGUE: the whole player database as the league loaded it.
class PlayersCommand : public Command {
public:
    explicit PlayersCommand(CLI::App& parent);
    void run(std::ostream& out, std::ostream& err) override;

private:
    std::string m_league;
    FormatOption m_format;
};

} // namespace trivane::cli
