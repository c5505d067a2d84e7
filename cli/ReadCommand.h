#pragma once

#include "cli/Command.h"

#include <string>

namespace trivane::cli {

// read LEAGUE ID: one player record straight from the player file.
class ReadCommand : public Command {
public:
    explicit ReadCommand(CLI::App& parent);
    void run(std::ostream& out, std::ostream& err) override;

private:
    std::string m_league;
    int m_id = 0;
};

} // namespace trivane::cli
