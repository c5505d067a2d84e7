#pragma once

#include "cli/Command.h"

#include <cstddef>
#include <string>

namespace trivane::cli {

// demo DIR [--players N]: writes the demo league DIR/DEMO.LGE with its player
// file and both list files.
class DemoCommand : public Command {
public:
    explicit DemoCommand(CLI::App& parent);
    void run(std::ostream& out, std::ostream& err) override;

private:
    std::string m_dir;
    std::size_t m_players = 0;
};

} // namespace trivane::cli
