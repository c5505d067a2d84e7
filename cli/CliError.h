#pragma once

#include <stdexcept>
#include <string>

namespace trivane::cli {

// Exit statuses scripts rely on.
enum class ExitStatus : int {
    Ok = 0,
    Files = 1, // a league could not be built, a file could not be written
    Usage = 2, // an unknown subcommand or option, a value out of range
    // respread saved every record but could not write its document: done,
    // and not to be run again as if it had failed
    SavedWithoutOutput = 3,
};

// The prefix of every line the tool writes to stderr.
inline constexpr const char* kMessagePrefix = "trivane-cli: ";

// Scripts read one line per message, whatever the message held.
inline std::string oneLine(std::string text)
{
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// A failure a subcommand reports: the one-line message for stderr (without
// the program's prefix) and the exit status it ends the run with.
class CliError : public std::runtime_error {
public:
    CliError(ExitStatus status, const std::string& message) : std::runtime_error(message), m_status(status) {}

    static CliError usage(const std::string& message) { return CliError(ExitStatus::Usage, message); }
    static CliError files(const std::string& message) { return CliError(ExitStatus::Files, message); }

    ExitStatus status() const noexcept { return m_status; }

private:
    ExitStatus m_status;
};

} // namespace trivane::cli
