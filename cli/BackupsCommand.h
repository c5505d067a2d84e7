#pragma once

#include "cli/Command.h"

#include <string>

namespace trivane::cli {

// backups LEAGUE: the backups of the league's player file, newest first, with
// how many player records each would change back and why one cannot be restored.
class BackupsCommand : public Command {
public:
    explicit BackupsCommand(CLI::App& parent);
    void run(std::ostream& out, std::ostream& err) override;

private:
    std::string m_league;
};

} // namespace trivane::cli
