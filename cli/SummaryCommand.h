#pragma once

#include "cli/Command.h"

#include <string>

namespace trivane::cli {

// summary LEAGUE: how each position group's eight ratings are spread (the
// ratings overview's figures), and with --like the same of another league
// or of a backup of this league's player file beside them.
class SummaryCommand : public Command {
public:
    explicit SummaryCommand(CLI::App& parent);
    void run(std::ostream& out, std::ostream& err) override;

private:
    std::string m_league;
    std::string m_players = "starters";
    bool m_potential = false;
    int m_group = 0;
    std::string m_like;
};

} // namespace trivane::cli
