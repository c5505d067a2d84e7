#pragma once

#include <CLI/CLI.hpp>

#include <ostream>

namespace trivane::cli {

// One subcommand: registers its options on construction and, when the
// command line chose it, runs and writes its whole output to `out`, and to
// `err` the notes a run that goes on has for the user. Failures are thrown
// as CliError (or LeagueError), never printed here.
class Command {
public:
    explicit Command(CLI::App* app) : m_app(app) {}
    virtual ~Command() = default;
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

    bool selected() const { return m_app->parsed(); }
    virtual void run(std::ostream& out, std::ostream& err) = 0;

protected:
    CLI::App* m_app;
};

} // namespace trivane::cli
