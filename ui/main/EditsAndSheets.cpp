/*
 * Keeps the rating edits made in the player list until they are saved, reverted or dropped, and
 * moves players to and from CSV sheets. A typed value, a revert and an import each become a list
 * of rating changes pushed as one undo step; the step then updates the pending edits, the visible
 * cells and the window's buttons and status, in that order. The league's file is written by the
 * save alone, after which edits and undo history are cleared together. Rows are matched to players
 * by the id in their data value, not by position, so sorting does not matter.
 */
#include "ui/main/EditsAndSheets.h"

#include "interchange/SheetEdits.h"
#include "interchange/SheetReader.h"
#include "league/ReplacingFile.h"
#include "league/SaveTransaction.h"
#include "logic/ListUpdateBracket.h"
#include "logic/PlayerBrowser.h"
#include "ui/AppSettings.h"
#include "ui/Prompts.h"
#include "ui/ReportFailure.h"
#include "ui/SaveWithoutBackup.h"
#include "ui/dialogs/ImportPreview.h"
#include "ui/list/TEnhListView.h"
#include "ui/main/LeagueBrowsing.h"
#include "ui/main/Main.h"
#include "ui/main/RatingEditCommand.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QUndoStack>

#include <algorithm>
#include <bitset>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <unordered_map>

namespace trivane::ui {

namespace {

// The length is passed because a string_view need not end in a zero byte. Latin-1 maps each byte
// to one character, so no byte can fail to decode.
QString latin1(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// The rating list column `column` shows (1..8), or 0 for a column of no rating.
int ratingOfColumn(int column)
{
    // The first rating column gives k = 0 and so the first entry of the display order; the column
    // before it gives -1 and returns 0. Ratings count from 1, which leaves 0 free to mean none.
    const int k = column - logic::PlayerColumn::FirstRating;
    if (k < 0 || k >= kRatingCount) return 0;
    return kDisplayRatingOrder[static_cast<std::size_t>(k)];
}

// The inverse of ratingOfColumn. The rating must stand in the display order: for one that does
// not, find() returns the end and the result is the column just past the last rating.
int columnOfRating(int ratingIndex)
{
    const auto at = std::find(kDisplayRatingOrder.begin(), kDisplayRatingOrder.end(), ratingIndex);
    return logic::PlayerColumn::FirstRating + static_cast<int>(at - kDisplayRatingOrder.begin());
}

// Bytes for a std::ostream handed straight to a file: the sheet writer
// writes to a stream, the export to a ReplacingFile.
class FileBuffer : public std::streambuf {
public:
    explicit FileBuffer(ReplacingFile& file) : m_file(file) {}

protected:
    // All or nothing: a failed write reports 0 bytes, which makes the stream set its bad state.
    // exportPlayers reads that state once at the end instead of after each write.
    std::streamsize xsputn(const char* bytes, std::streamsize count) override
    {
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes);
        return m_file.write({data, static_cast<std::size_t>(count)}) ? count : 0;
    }
    int_type overflow(int_type c) override
    {
        // No put area is set, so single characters arrive here one by one. An eof argument carries
        // no character to write; not_eof() answers with success.
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        const auto byte = static_cast<std::uint8_t>(traits_type::to_char_type(c));
        return m_file.write({&byte, 1}) ? c : traits_type::eof();
    }

private:
    // Not owned; the file must outlive the buffer and the stream over it.
    ReplacingFile& m_file;
};

// The count is grouped by the user's locale, and just 1 takes the singular: "1 player", "0
// players".
QString playersText(std::size_t count)
{
    return QStringLiteral("%1 %2").arg(QLocale().toString(static_cast<qulonglong>(count)),
                                      count == 1 ? QStringLiteral("player") : QStringLiteral("players"));
}

} // namespace

// The list and the save button of the window must exist by now. The undo stack and the actions are
// children of the window, which deletes them.
EditsAndSheets::EditsAndSheets(TfMain& window) : m_window(window)
{
    // The list's ratings are edited in place; each edit is an undo step.
    window.lvPlayers->setCellEditing(this);
    m_undo = new QUndoStack(&window);
    // The stack keeps this action enabled or disabled and adds the step's text to it, as in "Undo
    // Revert changes".
    QAction* undo = m_undo->createUndoAction(&window, QStringLiteral("Undo"));
    undo->setObjectName(QStringLiteral("UndoAction"));
    undo->setShortcut(QKeySequence::Undo);
    QAction* redo = m_undo->createRedoAction(&window, QStringLiteral("Redo"));
    redo->setObjectName(QStringLiteral("RedoAction"));
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    auto* save = new QAction(QStringLiteral("Save changes"), &window);
    save->setObjectName(QStringLiteral("SaveAction"));
    save->setShortcut(QKeySequence::Save);
    QObject::connect(save, &QAction::triggered, &window, reportingFailure(&window, [&window] {
                         window.bSaveChangesClick(window.bSaveChanges);
                     }));
    // A shortcut works only once its action belongs to a widget; these are added to the window
    // itself.
    window.addActions({undo, redo, save});
}

// The list keeps a plain pointer to this object for cell editing, so it must be cleared before the
// object is gone.
EditsAndSheets::~EditsAndSheets()
{
    // The list outlives this by a moment, as the window's child.
    m_window.lvPlayers->setCellEditing(nullptr);
}

// ---- Editing in the list ---------------------------------------------------------

bool EditsAndSheets::editable(int row, int column) const
{
    return m_window.league() != nullptr && ratingOfColumn(column) != 0 && row >= 0 &&
           row < m_window.lvPlayers->rowCount();
}

// Turns a value typed in a cell into an undo step. False means the cell has no rating or its
// player cannot be found; a value that changes nothing returns true without adding a step.
bool EditsAndSheets::commit(int row, int column, int value)
{
    const Tleague* league = m_window.league();
    const int rating = ratingOfColumn(column);
    if (league == nullptr || rating == 0 || row < 0 || row >= m_window.lvPlayers->rowCount()) return false;
    // The row's data value is the player's id, which stays with the row when the list is sorted.
    const auto id = static_cast<std::uint16_t>(m_window.lvPlayers->store().data(row));
    const auto entry = league->entryOf(id);
    if (!entry) return false;
    std::vector<logic::RatingChange> changes = m_edits.changesFor(entry->Player, m_window.ratingMode(), rating, value);
    if (changes.empty()) return true;
    pushRatingChanges(QStringLiteral("%1 of %2").arg(latin1(ratingShortName(rating)), latin1(entry->Player.Name)),
                      std::move(changes));
    return true;
}

// Tells whether the cell differs from the file in the rating set now shown: an edit to the
// potential ratings is not marked while the actual ones are on view. With no edits pending it
// answers before any lookup.
bool EditsAndSheets::marked(int row, int column) const
{
    if (m_edits.empty()) return false;
    const int rating = ratingOfColumn(column);
    if (rating == 0 || row < 0 || row >= m_window.lvPlayers->rowCount()) return false;
    const logic::PlayerEdit* edit = m_edits.find(static_cast<std::uint16_t>(m_window.lvPlayers->store().data(row)));
    return edit != nullptr && edit->isEdited(m_window.ratingMode(), rating);
}

QString EditsAndSheets::markTip(int row, int column) const
{
    if (!marked(row, column)) return {};
    // Not null here, since marked() has just found the same edit.
    const logic::PlayerEdit* edit = m_edits.find(static_cast<std::uint16_t>(m_window.lvPlayers->store().data(row)));
    return QStringLiteral("Not saved: the player file holds %1")
        .arg(edit->diskOf(m_window.ratingMode(), ratingOfColumn(column)));
}

// The one way in for typed values, reverts and imports. The stack owns the command and runs it at
// once on push; the command calls back with forward true to make the changes and false to take
// them back.
void EditsAndSheets::pushRatingChanges(const QString& text, std::vector<logic::RatingChange> changes)
{
    // Pushing makes the change.
    m_undo->push(new RatingEditCommand(text, std::move(changes), [this](const auto& made, bool forward) {
        applyRatingChanges(made, forward);
    }));
}

// The pending edits change first, because marked(), asked when cells are redrawn, and
// updateEditState() both read them.
void EditsAndSheets::applyRatingChanges(const std::vector<logic::RatingChange>& changes, bool forward)
{
    m_edits.apply(changes, forward);
    showRatingChanges(changes, forward);
    updateEditState();
}

void EditsAndSheets::showRatingChanges(const std::vector<logic::RatingChange>& changes, bool forward)
{
    // The changes of the ratings shown, by player.
    const logic::RatingMode shown = m_window.ratingMode();
    // Holds pointers into changes, which is fine for the length of this call. Changes to the set
    // not on view are left out here; they are already in the pending edits.
    std::unordered_map<std::uint16_t, std::vector<const logic::RatingChange*>> byId;
    for (const logic::RatingChange& change : changes)
        if (change.set == shown) byId[change.id].push_back(&change);
    if (byId.empty()) return;

    TEnhListView& list = *m_window.lvPlayers;
    logic::ListRowStore& rows = list.store();
    // Many rows change in one reset rather than a notice each; the current
    // cell stays where it was (no row moves).
    const bool many = byId.size() > 64;
    const QModelIndex current = list.currentIndex();
    {
        // Opened for more than 64 players: 64 are changed cell by cell, 65 in one bracket. The
        // inner block ends the bracket before the current cell is set again below.
        std::optional<logic::ListUpdateBracket> bracket;
        if (many) bracket.emplace(rows);
        for (int row = 0; row < rows.rowCount(); ++row) {
            // The scan goes through the whole list, so a player listed in several rows is changed
            // in each.
            const auto found = byId.find(static_cast<std::uint16_t>(rows.data(row)));
            if (found == byId.end()) continue;
            for (const logic::RatingChange* change : found->second)
                rows.setCell(row, columnOfRating(change->ratingIndex),
                             logic::ListCell::number(forward ? change->after : change->before));
        }
    }
    // The reset makes the old index unusable, so its row and column numbers are used to ask the
    // model for a new one.
    if (many && current.isValid()) list.setCurrentIndex(list.model()->index(current.row(), current.column()));
}

// Derives the window's state from the pending edits alone, so undo, redo, save and revert need no
// flag of their own. With no edits it also blanks the status text.
void EditsAndSheets::updateEditState()
{
    const bool changed = !m_edits.empty();
    m_window.setWindowModified(changed);
    m_window.bSaveChanges->setEnabled(changed);
    m_window.bRevertChanges->setEnabled(changed);
    m_window.lStatus->setText(changed ? QStringLiteral("%1 changed").arg(playersText(m_edits.playersChanged()))
                                      : QString());
}

// Both go together: an undo step left behind would put back values against edits that no longer
// exist. Clearing the stack does not undo its steps, so the list still shows the old values until
// it is refilled.
void EditsAndSheets::forgetEdits()
{
    m_edits.clear();
    m_undo->clear();
}

// The edits are emptied before the refill and the state update, so both run with nothing pending.
void EditsAndSheets::dropEdits()
{
    forgetEdits();
    m_window.browsing().refillInOrder();
    updateEditState();
}

// ---- Save and Revert -------------------------------------------------------------

bool EditsAndSheets::maybeSaveEdits()
{
    // True tells the caller it may go on: nothing was pending, the save worked, or the edits were
    // dropped. Cancel and a failed save give false, and the edits stay.
    if (m_edits.empty() || !m_window.league()) return true;
    switch (prompts().askSaveChanges(
        &m_window, QStringLiteral("Save changes to %1?").arg(m_window.browsing().leagueFileName()))) {
    case SaveAnswer::Save:
        return saveChanges();
    case SaveAnswer::Discard:
        dropEdits();
        return true;
    case SaveAnswer::Cancel:
        break;
    }
    return false;
}

bool EditsAndSheets::saveChanges()
{
    // Nothing to save counts as success, so callers waiting on the answer go on.
    if (!m_window.league() || m_edits.empty()) return true;
    Tleague& league = *m_window.league();
    // Counted now because dropEdits() empties the edits before the message is built.
    const std::size_t count = m_edits.playersChanged();
    // One save of every changed player: the lock, the check of every record
    // against what was loaded, the backup, the journal, the read-back.
    SaveResult saved;
    SaveOptions options;
    options.writer = m_window.recordWriter();
    // The callback builds the changed players afresh on each call, and saved keeps the result of
    // the latest one for the check below.
    if (!saveOfferingNoBackup(&m_window, league, options, [&](const SaveOptions& chosen) {
            saved = savePlayers(league, m_edits.changedPlayers(league), chosen);
            return saved;
        }))
        return false;
    const auto& backup = league.BackupPath();
    if (!saved.ok()) {
        // The edits stay, to be saved again or dropped.
        QString text = QString::fromLocal8Bit(saved.message.c_str());
        if (backup) text += QStringLiteral("\n") + nameAndFolder(QStringLiteral("Backup"), QFile::decodeName(backup->string().c_str()));
        prompts().showError(&m_window, text);
        return false;
    }
    // The list shows what the file now holds, and so does the overview.
    dropEdits();
    m_window.leagueChanged();
    QString done = QStringLiteral("Saved %1.").arg(playersText(count));
    if (backup) done += QStringLiteral(" Backup: %1").arg(QFile::decodeName(backup->filename().string().c_str()));
    // Set last, because dropEdits() blanks the status through updateEditState().
    m_window.lStatus->setText(done);
    return true;
}

void EditsAndSheets::bSaveChangesClick()
{
    saveChanges();
}

void EditsAndSheets::bRevertChangesClick()
{
    // Every edited cell back to the file's value, as one step Ctrl+Z takes back.
    std::vector<logic::RatingChange> changes;
    // Both rating sets are covered, not just the one on view. The changes are collected first and
    // pushed afterwards, since pushing alters the edits being walked here. With 40 in the file and
    // 55 typed, the entry ends in 40, 55, 40: the step puts 40 back and its undo returns 55.
    for (const auto& [id, edit] : m_edits.players())
        for (const logic::RatingMode set : {logic::RatingMode::Actual, logic::RatingMode::Potential})
            for (int rating = 1; rating <= kRatingCount; ++rating)
                if (edit.isEdited(set, rating))
                    changes.push_back({id, set, rating, edit.diskOf(set, rating), edit.valueOf(set, rating),
                                       edit.diskOf(set, rating)});
    if (changes.empty()) return;
    pushRatingChanges(QStringLiteral("Revert changes"), std::move(changes));
}

// ---- Sheets ----------------------------------------------------------------------

void EditsAndSheets::exportPlayers(const QString& path, const std::vector<std::uint16_t>& ids) const
{
    const Tleague* league = m_window.league();
    if (league == nullptr) return;
    // The sheet is written under a temporary name and renamed when whole:
    // a failed export leaves no half sheet under the user's name. It holds
    // the player file's players, so it is no wider than the player file.
    ReplacingFile file(QFileInfo(path).filesystemFilePath(), league->PlayerFilePath());
    // Reads the file's error when called, so each throw below reports the state at that moment.
    const auto failed = [&](const QString& more) { return cannotWrite(path, file.error(), more); };
    if (!file.good()) throw failed({});
    FileBuffer buffer(file);
    std::ostream out(&buffer);
    // The pending edits are handed over beside the league. An empty ids list stands for all
    // players, as bExportClick() passes it.
    interchange::writeShownSheet(out, *league, m_edits, ids);
    // The stream is tested first: after a failed write commit() is not called, so the temporary
    // file does not take the user's name. The buffer holds nothing back, so no flush is needed
    // before it.
    if (!out || !file.commit()) throw failed(QStringLiteral("Nothing was written under that name."));
}

std::vector<std::uint16_t> EditsAndSheets::listedPlayers() const
{
    std::vector<std::uint16_t> listed;
    // One bit for each possible 16-bit id, so no id can fall outside. Rows with ids 7, 3, 7 give
    // 7, 3: list order, first appearance kept.
    std::bitset<65536> seen;
    const logic::ListRowStore& rows = m_window.lvPlayers->store();
    for (int row = 0; row < rows.rowCount(); ++row) {
        const auto id = static_cast<std::uint16_t>(rows.data(row));
        if (!seen.test(id)) {
            seen.set(id);
            listed.push_back(id);
        }
    }
    return listed;
}

void EditsAndSheets::bExportClick()
{
    const Tleague* league = m_window.league();
    if (league == nullptr) return;
    const std::vector<std::uint16_t> listed = listedPlayers();
    bool all = true;
    // An empty list skips the question and exports everyone. It follows that listed is never empty
    // when all is false, so exportPlayers() cannot mistake it for a request for all.
    if (!listed.empty()) {
        const auto choice = prompts().askChoice(
            &m_window, QStringLiteral("Export which players?"),
            {QStringLiteral("The %1 listed").arg(QLocale().toString(static_cast<qulonglong>(listed.size()))),
             QStringLiteral("All %1").arg(playersText(league->Players().size()))});
        if (!choice) return;
        // The answer is the position in the choices above: 0 for the listed players, 1 for all.
        all = *choice == 1;
    }
    const QFileInfo leagueFile(QFile::decodeName(league->Path().c_str()));
    // Suggests a sheet beside the league file. Just the last suffix is replaced, so a name like
    // a.b.c becomes a.b.csv.
    const QString suggested = leagueFile.absoluteDir().filePath(leagueFile.completeBaseName() + QStringLiteral(".csv"));
    const auto chosen = prompts().askSaveFileName(&m_window, QStringLiteral("Export players"), suggested,
                                                  QStringLiteral("Sheets (*.csv)"));
    if (!chosen) return;
    // A failed export throws, which skips the success message below.
    exportPlayers(*chosen, all ? std::vector<std::uint16_t>{} : listed);
    prompts().showMessage(&m_window, QStringLiteral("Exported %1 to\n%2")
                                         .arg(playersText(all ? league->Players().size() : listed.size()),
                                              QDir::toNativeSeparators(*chosen)));
}

void EditsAndSheets::bImportClick()
{
    if (!m_window.league()) return;
    const auto chosen = prompts().askOpenFileName(&m_window, QStringLiteral("Import players"),
                                                  AppSettings::startFolder(), QStringLiteral("Sheets (*.csv)"));
    if (!chosen) return;
    importSheet(*chosen);
}

void EditsAndSheets::importSheet(const QString& path)
{
    if (!m_window.league()) return;
    // The sheet's changes are taken against the file; edits made before are saved or dropped first.
    if (!maybeSaveEdits()) return;
    // Taken after the edits are settled, so the sheet is compared with the league as it stands
    // after a save or discard.
    const Tleague& league = *m_window.league();
    const QString shown = QDir::toNativeSeparators(path);
    interchange::SheetImport sheet;
    const interchange::PlayerLookup lookup = [&league](std::uint16_t id) { return league.entryOf(id); };
    try {
        // A file larger than any sheet can be is refused before it is read.
        std::error_code ec;
        const auto bytes = interchange::readSheetFile(QFile::encodeName(path).toStdString(), ec);
        // An unreadable file gives no bytes, and ec holds the reason shown to the user.
        if (!bytes) {
            prompts().showError(&m_window, QStringLiteral("Cannot read the sheet\n%1:\n%2.")
                                               .arg(shown, QString::fromLocal8Bit(ec.message().c_str())));
            return;
        }
        sheet = interchange::readPlayerSheet(bytes->span(), league.Players(), interchange::SheetTeams(league));
    } catch (const interchange::SheetError& error) {
        // A refused sheet leaves no trace, since no edit is pushed before the preview is accepted.
        prompts().showError(&m_window, QStringLiteral("The sheet\n%1\nwas refused; nothing was changed:\n%2")
                                           .arg(shown, QString::fromUtf8(error.what())));
        return;
    }
    if (sheet.changes.empty()) {
        prompts().showMessage(&m_window, QStringLiteral("The sheet\n%1\nchanges no rating.%2")
                                             .arg(shown, TfImportPreview::raisedText(sheet, QStringLiteral(" "))));
        return;
    }
    TfImportPreview preview(&m_window, sheet, lookup);
    // Closing the preview any other way drops the sheet. Accepted changes become pending edits
    // like typed ones; the player file stays as it is until they are saved.
    if (prompts().execModal(preview) != QDialog::Accepted) return;
    // The import's route: the sheet's changes as edits, one undo step.
    pushRatingChanges(QStringLiteral("Import %1").arg(QFileInfo(path).fileName()), interchange::ratingChanges(sheet));
}

} // namespace trivane::ui
