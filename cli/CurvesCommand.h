#pragma once

#include "cli/Command.h"

namespace trivane::cli {

// curves N MIN MAX: the four distributions over N rows, no league needed.
class CurvesCommand : public Command {
public:
    explicit CurvesCommand(CLI::App& parent);
    void run(std::ostream& out, std::ostream& err) override;

private:
    int m_count = 0;
    int m_min = 0;
    int m_max = 0;
};

} // namespace trivane::cli
