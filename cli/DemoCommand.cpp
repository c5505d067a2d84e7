/*
 * Creates the target folder, has a demo league built and written there, and prints the league's
 * path as JSON. A folder that cannot be created, or a std::runtime_error from building or writing,
 * becomes a files error before anything is printed.
 */
#include "cli/DemoCommand.h"

#include "cli/CliError.h"
#include "cli/DecimalRange.h"
#include "cli/JsonOutput.h"
#include "demoleague/DemoLeague.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace trivane::cli {

namespace fs = std::filesystem;

DemoCommand::DemoCommand(CLI::App& parent)
    : Command(parent.add_subcommand("demo", "Write the demo league DIR/DEMO.LGE, .PYR, .PYF and .PYC"))
{
    m_app->add_option("DIR", m_dir, "Folder to write into (created when missing)")->required();
    // The transform sees only a value that was given; without the option m_players stays 0, and
    // makeDemoLeague receives that.
    m_app
        ->add_option("--players", m_players,
                     "Players in all: " + std::to_string(demoleague::kDemoRosterPlayers) + " (full rosters) up to " +
                         std::to_string(demoleague::kMaxPlayers) + "; default " +
                         std::to_string(demoleague::kDemoDefaultPlayers))
        ->transform(DecimalRange(static_cast<long long>(demoleague::kDemoRosterPlayers), static_cast<long long>(demoleague::kMaxPlayers)));
}

void DemoCommand::run(std::ostream& out, std::ostream& /*err*/)
{
    const fs::path dir = fs::absolute(fs::path(m_dir));
    std::error_code ec;
    // With an error_code the call reports failure through ec instead of throwing; a folder that
    // already exists leaves ec clear.
    fs::create_directories(dir, ec);
    if (ec) throw CliError::files("Cannot write the demo league: the folder \"" + dir.string() +
                                  "\" cannot be created (" + ec.message() + ").");

    fs::path league;
    try {
        // std::filesystem::filesystem_error derives from std::runtime_error, so the handler below
        // covers it too.
        league = demoleague::makeDemoLeague(m_players).writeTo(dir, "DEMO");
    } catch (const std::runtime_error& error) {
        throw CliError::files(std::string("Cannot write the demo league: ") + error.what() + ".");
    }
    writeJson(out, Json{{"league", pathText(league)}});
}

} // namespace trivane::cli
