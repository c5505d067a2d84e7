#pragma once

#include "cli/Command.h"

#include <string>

namespace trivane::cli {

// diff LEAGUE OTHER: every rating that differs between the league's player
// file and OTHER, a backup of it or another league with the same player ids.
class DiffCommand : public Command {
public:
    explicit DiffCommand(CLI::App& parent);
    void run(std::ostream& out, std::ostream& err) override;

private:
    std::string m_league;
    std::string m_other;
};

} // namespace trivane::cli
