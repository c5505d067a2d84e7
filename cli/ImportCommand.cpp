/*
 * Takes the ratings of an edited sheet into a league and reports the outcome as one JSON object.
 * The sheet is read and checked as a whole, its rating changes become a list of changed players,
 * and that list goes to disk in a single save unless this is a dry run or the list is empty. The
 * report is written after the save, since it states how many records were written and where the
 * backup is. A failed save is raised only after the report, so its JSON is still printed.
 */
#include "cli/ImportCommand.h"

#include "cli/ChangeJson.h"
#include "cli/CliError.h"
#include "cli/JsonOutput.h"
#include "cli/JsonWriter.h"
#include "cli/LeagueOpener.h"
#include "cli/SaveOutput.h"
#include "interchange/SheetEdits.h"
#include "interchange/SheetReader.h"
#include "league/SaveTransaction.h"
#include "logic/PlayerEdits.h"
#include "league/SystemFile.h"

namespace trivane::cli {

namespace {

// The one place an import's players reach the player file: one save of them
// all, under the save's lock, with its backup (unless turned off), its
// check that no record changed on disk since the league was read, and its
// read-back.
SaveResult saveImportedPlayers(Tleague& league, std::vector<TPlayer> players, const SaveOptions& options)
{
    // The list is taken by value and moved on, so a caller that moves its vector in must take what
    // it needs from it, such as the count, beforehand.
    return savePlayers(league, std::move(players), options);
}

// A player's name, looked up once for the run of its cells: a sheet's cells
// of one player come together.
class RunNames {
public:
    // Keeps a reference, so the league must outlive this object; here both live no longer than the
    // run.
    explicit RunNames(const Tleague& league) : m_league(league) {}
    // The returned reference is to the cached name and changes with the next call for another id;
    // use it before asking again.
    const std::string& of(std::uint16_t id)
    {
        // A cache of one name: ids 7, 7, 9 cost two lookups, and a 7 after that a third. Cells out
        // of order are therefore still named correctly, only with more lookups.
        if (id != m_id) {
            m_id = id;
            const auto entry = m_league.entryOf(id);
            // An id without an entry gets an empty name, so the name of the player before it is
            // not carried over.
            m_name = entry ? entry->Player.Name : std::string();
        }
        return m_name;
    }

private:
    const Tleague& m_league;
    std::uint16_t m_id = 0;
    std::string m_name;
};

// Names come from the league and not from the sheet, so with --ignore-names the report still shows
// the league's name for the id.
void writeChanges(JsonWriter& json, const interchange::SheetImport& sheet, const Tleague& league)
{
    json.key("changes");
    json.beginArray();
    RunNames names(league);
    for (const interchange::SheetChange& change : sheet.changes)
        writeChange(json, {change.id, names.of(change.id), change.ratingIndex, change.potential, change.oldValue,
                           change.newValue});
    json.endArray();
}

// A sheet asking for a potential of 60 beside an actual of 70 is listed with asked 60 and kept 70.
// The list is separate from the changes because a raised cell may end at the value the file
// already has.
void writeRaised(JsonWriter& json, const interchange::SheetImport& sheet, const Tleague& league)
{
    json.key("raised");
    json.beginArray();
    RunNames names(league);
    for (const interchange::RaisedPotential& raised : sheet.raised) {
        json.beginObject();
        json.key("id");
        json.value(raised.id);
        json.key("name");
        json.latin1Text(names.of(raised.id));
        json.key("rating");
        json.text(ratingShortName(raised.ratingIndex));
        json.key("asked");
        json.value(raised.asked);
        json.key("kept");
        json.value(raised.kept);
        json.endObject();
    }
    json.endArray();
}

// Cells are given by line and column only, which is enough to find them in the sheet; no player is
// looked up.
void writeIgnored(JsonWriter& json, const interchange::SheetImport& sheet)
{
    json.key("ignored");
    json.beginArray();
    for (const interchange::IgnoredCell& cell : sheet.ignored) {
        json.beginObject();
        json.key("line");
        json.value(static_cast<std::int64_t>(cell.line));
        json.key("column");
        json.text(cell.column);
        json.endObject();
    }
    json.endArray();
}

} // namespace

ImportCommand::ImportCommand(CLI::App& parent)
    : Command(parent.add_subcommand(
          "import", "Write the ratings of a players' sheet (CSV, as players --format csv writes it) into the league"))
{
    m_app->add_option("LEAGUE", m_league, "The league file (.LGE)")->required();
    m_app
        ->add_option("FILE", m_sheet,
                     "The sheet: rows matched by the id column, columns by their header names in any order, any "
                     "of them (id and the actual_XX and potential_XX columns wanted), so a sheet of the earlier "
                     "column order reads too; , or ; between cells, UTF-8 (with or without a byte-order mark) or "
                     "Windows-1252 (its undefined bytes 0x81, 0x8D, 0x8F, 0x90, 0x9D refused). Only ratings are "
                     "written; a changed "
                     "cell of another column is listed as ignored. A sheet with a fault (an unknown or repeated "
                     "id, a rating that is not a whole number 0..99, a ragged row, a name that is not the "
                     "player's, ...) is refused with exit status 2, naming its line and column, and nothing is "
                     "written")
        ->required();
    m_app->add_flag("--dry-run", m_dryRun, "List the changes only; change no file");
    m_app->add_flag("--no-backup", m_noBackup, "Do not copy the player file to a .bak beside it before writing");
    m_app->add_flag("--ignore-names", m_ignoreNames,
                    "Take rows whose name is not the player's name (listed as ignored cells instead)");
    m_app->footer("Prints {\"changes\": [{\"id\", \"name\", \"rating\", \"potential\", \"old\", \"new\"}], "
                  "\"raised\": [{\"id\", \"name\", \"rating\", \"asked\", \"kept\"}], \"players_changed\", "
                  "\"ignored\": [{\"line\", \"column\"}], \"written\", \"backup\"}. A potential below its "
                  "actual rating is raised to it, as every save does: the change is listed, and a potential cell "
                  "of the sheet below the actual is listed under \"raised\" with the value the sheet asks and "
                  "the value kept (also when that is the file's value, so nothing changes). Messages are UTF-8, "
                  "a cell's control characters and bytes that are no text written as \\xNN.");
}

void ImportCommand::run(std::ostream& out, std::ostream& err)
{
    const auto league = openLeague(m_league, err);

    interchange::SheetImport sheet;
    try {
        std::error_code ec;
        const auto bytes = interchange::readSheetFile(m_sheet, ec);
        // Thrown inside the try block but not caught below: the handler takes SheetError only, so
        // an unreadable sheet keeps status 1 while a refused one becomes a usage error with status
        // 2.
        if (!bytes) {
            const bool special = ec == FileError::NotRegular;
            throw CliError::files("Cannot read the sheet \"" + m_sheet + "\": " +
                                  (special ? "it is not a regular file (a folder, device, FIFO or socket)."
                                           : errorText(ec) + "."));
        }
        interchange::SheetOptions options;
        options.ignoreNames = m_ignoreNames;
        // The whole sheet is parsed and checked before the first write. A fault in its last row
        // leaves through the handler with the league's files untouched, which is what lets the
        // message say that nothing was written.
        sheet = interchange::readPlayerSheet(bytes->span(), league->Players(), interchange::SheetTeams(*league),
                                             options);
    } catch (const interchange::SheetError& e) {
        throw CliError::usage("The sheet \"" + m_sheet + "\" was refused, nothing was written: " + e.what());
    }

    // The sheet's changes as the window takes them in (as edits), and the
    // players they change, in the sheet's order: what the save writes.
    std::vector<TPlayer> players = logic::playersChangedBy(*league, interchange::ratingChanges(sheet));
    // Counted before the vector is moved into the save; its size afterwards would say nothing
    // about the sheet.
    const std::size_t playersChanged = players.size();
    SaveResult saved; // nothing to save is no failure
    // A dry run has passed the same reading and checks as a real one and differs only from here
    // on. A sheet that changes no player makes no save either, and so reports 0 written and no
    // backup.
    const bool save = !m_dryRun && playersChanged > 0;
    if (save) saved = saveImportedPlayers(*league, std::move(players), saveOptions(m_noBackup));

    JsonWriter json(out);
    json.beginObject();
    writeChanges(json, sheet, *league);
    writeRaised(json, sheet, *league);
    json.key("players_changed");
    json.value(static_cast<std::int64_t>(playersChanged));
    writeIgnored(json, sheet);
    json.key("written");
    json.value(static_cast<std::int64_t>(saved.written));
    json.key("backup");
    // The path alone is not enough: without a save in this run the key is null, even if the league
    // holds a backup path.
    if (const auto& backup = league->BackupPath(); backup && save)
        json.text(pathUtf8(*backup));
    else
        json.null();
    json.endObject();
    json.finish();

    // Comes after the finished document so that scripts still get the changes and the written
    // count, and before the output check so that a failed save ends with status 1 whatever became
    // of the output.
    if (!saved.ok()) throw CliError::files(saved.message);
    // Only after a save does lost output need its own report, because the records are already on
    // disk. With three players changed and written, the text passed on is "3 of 3 changed players
    // were saved".
    if (save)
        checkOutputOfSave(out, *league,
                          std::to_string(saved.written) + " of " + std::to_string(playersChanged) +
                              " changed players were saved");
}

} // namespace trivane::cli
