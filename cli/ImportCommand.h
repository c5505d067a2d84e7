#pragma once

#include "cli/Command.h"

#include <string>

namespace trivane::cli {

// import LEAGUE FILE.csv: the rating cells of a players' sheet (as players
// --format csv writes it, edited in a spreadsheet) written into the player
// file, after every row was checked.
class ImportCommand : public Command {
public:
    explicit ImportCommand(CLI::App& parent);
    void run(std::ostream& out, std::ostream& err) override;

private:
    std::string m_league;
    std::string m_sheet;
    bool m_dryRun = false;
    bool m_noBackup = false;
    bool m_ignoreNames = false;
};

} // namespace trivane::cli
