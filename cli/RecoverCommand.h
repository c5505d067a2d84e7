#pragma once

#include "cli/Command.h"

#include <string>

namespace trivane::cli {

// recover LEAGUE: puts the player file back as it was before a save that
// was cut short, from that save's journal.
class RecoverCommand : public Command {
public:
    explicit RecoverCommand(CLI::App& parent);
    void run(std::ostream& out, std::ostream& err) override;

private:
    std::string m_league;
};

} // namespace trivane::cli
