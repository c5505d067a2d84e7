#pragma once

#include "cli/Command.h"

#include <string>
#include <vector>

namespace trivane::cli {

// respread LEAGUE: one re-spread of a rating as the Options dialog, Apply
// and Save do it: the same players in the same order, the chosen curve
// written into their records (Match: the values of --like's players by
// rank). With --recipe: every re-spread of a recipe.
class RespreadCommand : public Command {
public:
    explicit RespreadCommand(CLI::App& parent);
    void run(std::ostream& out, std::ostream& err) override;

private:
    void runRecipe(std::ostream& out, std::ostream& err);

    std::vector<CLI::Option*> m_stepOptions; // the one re-spread's options, which --recipe replaces
    std::string m_recipe;
    std::string m_league;
    int m_group = 0;
    std::string m_players;
    std::string m_rating;
    bool m_potential = false;
    int m_min = 0;
    int m_max = 0;
    std::string m_curve;
    std::string m_like;
    bool m_dryRun = false;
    bool m_noBackup = false;
};

} // namespace trivane::cli
