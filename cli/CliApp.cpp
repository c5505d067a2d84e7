/*
 * Runs the command line from arguments to exit status. Each command adds its subcommand to one
 * shared parser; after parsing, the selected command writes its document to the output stream.
 * Failures end as one message on the error stream with a status: usage for a parse error, the
 * error's own for CliError, and the files status for other exceptions and for output that cannot
 * be written.
 */
#include "cli/CliApp.h"

#include "cli/BackupsCommand.h"
#include "cli/CliError.h"
#include "cli/Command.h"
#include "cli/CurvesCommand.h"
#include "cli/DemoCommand.h"
#include "cli/DiffCommand.h"
#include "cli/ImportCommand.h"
#include "cli/InfoCommand.h"
#include "cli/ListCommand.h"
#include "cli/PlayersCommand.h"
#include "cli/ReadCommand.h"
#include "cli/RecoverCommand.h"
#include "cli/RespreadCommand.h"
#include "cli/RestoreCommand.h"
#include "cli/SummaryCommand.h"

#include <CLI/CLI.hpp>

#include <exception>
#include <memory>
#include <new>
#include <string>
#include <vector>

#ifndef TRIVANE_VERSION
#error "TRIVANE_VERSION must be defined by the build"
#endif

namespace trivane::cli {

namespace {

// Returns the status it was given, so that a caller can report and leave in one return statement.
int fail(std::ostream& err, ExitStatus status, const std::string& message)
{
    err << kMessagePrefix << oneLine(message) << '\n' << std::flush;
    return static_cast<int>(status);
}

// The filter that accepts everything is needed: without a filter CLI11 lists only the subcommands
// that were parsed, and here parsing has just failed.
bool isSubcommand(const CLI::App& app, const std::string& name)
{
    for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; }))
        if (sub->get_name() == name) return true;
    return false;
}

} // namespace

int runCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err)
{
    CLI::App app("Reads the game's league files and re-spreads player ratings; prints JSON.", "trivane-cli");
    app.set_version_flag("--version", std::string("trivane-cli ") + TRIVANE_VERSION);
    app.require_subcommand(1);
    app.footer("Exit status: 0 done; 1 a file could not be read or written (a save that failed kept nothing, "
               "or, when it could not be confirmed on the disk, kept its journal for recover); 2 a usage error (a "
               "refused import sheet too); 3 respread saved every record, but its output could not be written "
               "(stderr says so and names the backup): do not run it again; import alike.");

    // Commands bind their options to their own members, so they must stay alive and in place from
    // construction through parse to run. Holding them by pointer keeps their addresses fixed while
    // the vector grows.
    std::vector<std::unique_ptr<Command>> commands;
    commands.push_back(std::make_unique<InfoCommand>(app));
    commands.push_back(std::make_unique<PlayersCommand>(app));
    commands.push_back(std::make_unique<ReadCommand>(app));
    commands.push_back(std::make_unique<ListCommand>(app));
    commands.push_back(std::make_unique<SummaryCommand>(app));
    commands.push_back(std::make_unique<CurvesCommand>(app));
    commands.push_back(std::make_unique<RespreadCommand>(app));
    commands.push_back(std::make_unique<BackupsCommand>(app));
    commands.push_back(std::make_unique<RestoreCommand>(app));
    commands.push_back(std::make_unique<ImportCommand>(app));
    commands.push_back(std::make_unique<RecoverCommand>(app));
    commands.push_back(std::make_unique<DiffCommand>(app));
    commands.push_back(std::make_unique<DemoCommand>(app));

    // Help and version are output like any document: one that cannot be
    // written is a failure, not a success.
    const auto printed = [&](int status) {
        // A buffered write may fail only when it is flushed, so the stream's state is tested after
        // that.
        out.flush();
        return out ? status : fail(err, ExitStatus::Files, "Cannot write the output.");
    };
    try {
        // CLI11 throws for help and version requests too, with types derived from ParseError, so
        // their handlers must stand before the general one or such a request would end as a usage
        // error.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return printed(app.exit(e, out, err));
    } catch (const CLI::CallForAllHelp& e) {
        return printed(app.exit(e, out, err));
    } catch (const CLI::CallForVersion& e) {
        return printed(app.exit(e, out, err));
    } catch (const CLI::ParseError& e) {
        // CLI11 reports a mistyped subcommand as a missing one; name it.
        if (argc > 1 && argv[1][0] != '-' && !isSubcommand(app, argv[1]))
            return fail(err, ExitStatus::Usage,
                        std::string("Unknown subcommand \"") + argv[1] + "\" (see trivane-cli --help)");
        // It also reports an unknown option before any subcommand as a
        // missing subcommand, which hides the mistyped option.
        if (app.get_subcommands().empty() && !app.remaining().empty())
            return fail(err, ExitStatus::Usage,
                        "The following argument was not expected: " + app.remaining().front() +
                            " (see trivane-cli --help)");
        // The parser's own exit codes are left unused here, so every parse error gives the one
        // usage status.
        return fail(err, ExitStatus::Usage, std::string(e.what()) + " (see trivane-cli --help)");
    }

    try {
        for (const auto& command : commands) {
            if (!command->selected()) continue;
            command->run(out, err);
            out.flush();
            if (!out) return fail(err, ExitStatus::Files, "Cannot write the output.");
            return static_cast<int>(ExitStatus::Ok);
        }
        // Reached only when parsing succeeded yet no command reports itself selected.
        return fail(err, ExitStatus::Usage, "No subcommand given (see trivane-cli --help)");
    } catch (const CliError& e) {
        // Pushes out what the command wrote before it failed, ahead of the message. The stream is
        // not tested again, since the command's own error decides the status.
        out.flush();
        return fail(err, e.status(), e.what());
    } catch (const std::bad_alloc&) {
        // Must come before the std::exception handler, which would otherwise catch this and print
        // the library's text.
        return fail(err, ExitStatus::Files, "Out of memory.");
    } catch (const std::exception& e) {
        return fail(err, ExitStatus::Files, e.what());
    }
}

} // namespace trivane::cli
