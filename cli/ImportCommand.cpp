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
    return savePlayers(league, std::move(players), options);
}

void writeChanges(JsonWriter& json, const interchange::SheetImport& sheet, const Tleague& league)
{
    json.key("changes");
    json.beginArray();
    std::uint16_t lastId = 0;
    std::string name;
    for (const interchange::SheetChange& change : sheet.changes) {
        if (change.id != lastId) {
            lastId = change.id;
            const auto entry = league.entryOf(change.id);
            name = entry ? entry->Player.Name : std::string();
        }
        writeChange(json, {change.id, name, change.ratingIndex, change.potential, change.oldValue, change.newValue});
    }
    json.endArray();
}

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
                     "of them (id and the actual_XX and potential_XX columns wanted); , or ; between cells, UTF-8 "
                     "(with or without a byte-order mark) or Windows-1252. Only ratings are written; a changed "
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
                  "\"players_changed\", \"ignored\": [{\"line\", \"column\"}], \"written\", \"backup\"}. A "
                  "potential below its new actual rating is raised to it, as every save does, and listed.");
}

void ImportCommand::run(std::ostream& out, std::ostream& err)
{
    const auto league = openLeague(m_league, err);

    interchange::SheetImport sheet;
    try {
        std::error_code ec;
        const auto bytes = interchange::readSheetFile(m_sheet, ec);
        if (!bytes) {
            const bool special = ec == FileError::NotRegular;
            throw CliError::files("Cannot read the sheet \"" + m_sheet + "\": " +
                                  (special ? "it is not a regular file (a folder, device, FIFO or socket)."
                                           : errorText(ec) + "."));
        }
        interchange::SheetOptions options;
        options.ignoreNames = m_ignoreNames;
        sheet = interchange::readPlayerSheet(bytes->span(), league->Players(), options);
    } catch (const interchange::SheetError& e) {
        throw CliError::usage("The sheet \"" + m_sheet + "\" was refused, nothing was written: " + e.what());
    }

    // The sheet's changes as the window takes them in (as edits), and the
    // players they change, in the sheet's order: what the save writes.
    std::vector<TPlayer> players = logic::playersChangedBy(*league, interchange::ratingChanges(sheet));
    const std::size_t playersChanged = players.size();
    SaveResult saved; // nothing to save is no failure
    const bool save = !m_dryRun && playersChanged > 0;
    if (save) saved = saveImportedPlayers(*league, std::move(players), saveOptions(m_noBackup));

    JsonWriter json(out);
    json.beginObject();
    writeChanges(json, sheet, *league);
    json.key("players_changed");
    json.value(static_cast<std::int64_t>(playersChanged));
    writeIgnored(json, sheet);
    json.key("written");
    json.value(static_cast<std::int64_t>(saved.written));
    json.key("backup");
    if (const auto& backup = league->BackupPath(); backup && save)
        json.text(pathUtf8(*backup));
    else
        json.null();
    json.endObject();
    json.finish();

    if (!saved.ok()) throw CliError::files(saved.message);
    if (save)
        checkOutputOfSave(out, *league,
                          std::to_string(saved.written) + " of " + std::to_string(playersChanged) +
                              " changed players were saved");
}

} // namespace trivane::cli
