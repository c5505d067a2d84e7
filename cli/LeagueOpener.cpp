#include "cli/LeagueOpener.h"

#include "cli/CliError.h"
#include "league/FileIO.h"
#include "league/LeagueError.h"
#include "league/QuotedPath.h"
#include "league/SaveJournal.h"
#include "league/SystemFile.h"

#include <filesystem>
#include <system_error>

namespace trivane::cli {

namespace fs = std::filesystem;

std::unique_ptr<Tleague> openLeague(const std::string& path, std::ostream& err, UnreadJournal unread)
{
    const fs::path wanted(path);
    const fs::path found = resolveCaseInsensitive(wanted);
    std::error_code ec;
    const auto status = fs::status(found, ec);
    const std::string named = "the league file " + quoted(wanted);
    if (!fs::exists(status)) throw CliError::files("Cannot open the league: " + named + " does not exist.");
    if (fs::is_directory(status)) throw CliError::files("Cannot open the league: " + named + " is a folder.");
    // The league core reads an unreadable league file as one without teams;
    // from a script that would pass for an empty league. The file layer's
    // open never waits on a FIFO or device and refuses them at once.
    if (!SystemFile::open(found, SystemFile::Access::Read, ec).isOpen()) {
        const bool special = ec == FileError::NotRegular;
        throw CliError::files("Cannot open the league: " + named +
                              (special ? " is not a regular file (a device, FIFO or socket)."
                                       : " cannot be read (" + errorText(ec) + ")."));
    }

    std::unique_ptr<Tleague> league;
    try {
        // The name as typed when it is the one found: on Windows string() is
        // UTF-8, while a path is read back from a string in the code page the
        // typed name came in, so a Latin-1 letter would not survive the trip.
        league = std::make_unique<Tleague>(found == wanted ? path : found.string());
    } catch (const LeagueError& error) {
        throw CliError::files(error.what());
    }
    for (const std::string& note : league->Notes()) err << kMessagePrefix << "note: " << oneLine(note) << '\n';
    // A save cut short is told at every command until it is put back.
    const JournalFinding journal = inspectJournal(league->PlayerFilePath());
    // A journal that cannot be read leaves unknown whether the player file is whole.
    if (journal.state == JournalState::Unreadable && unread == UnreadJournal::Refuse)
        throw CliError::files("Cannot open the league: " + journal.problem + ".");
    if (journal.state == JournalState::Unreadable)
        err << kMessagePrefix << "note: " << oneLine(journal.problem)
            << "; the player file may be half-written: restore a backup of it\n";
    else if (journal.state == JournalState::Interrupted)
        err << kMessagePrefix << "note: a save of " << league->PlayerFilePath().string()
            << " was interrupted; run trivane-cli recover " << path << " to put it back as it was\n";
    else if (journal.state == JournalState::Foreign)
        err << kMessagePrefix << "note: " << oneLine(journal.problem) << "; it was left as it is\n";
    err.flush();
    return league;
}

} // namespace trivane::cli
