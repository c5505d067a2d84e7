#pragma once

#include "cli/Command.h"

#include <string>

namespace trivane::cli {

// restore LEAGUE BACKUP: puts a backup of the league's player file back,
// after backing up the file as it is.
class RestoreCommand : public Command {
public:
    explicit RestoreCommand(CLI::App& parent);
    void run(std::ostream& out, std::ostream& err) override;

private:
    std::string m_league;
    std::string m_backup;
    bool m_noBackup = false;
};

} // namespace trivane::cli
