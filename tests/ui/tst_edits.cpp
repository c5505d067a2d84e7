// Ratings edited in the main window's list, driven as a user drives them:
// typed on a cell, undone and redone, kept through every refill, saved with
// Ctrl+S through the one save, and asked about before the league is left or
// rewritten. Offscreen; every modal dialog answered by the scripted prompts.

#include "interchange/PlayerSheet.h"
#include "interchange/RecipeJson.h"
#include "league/SaveLock.h"
#include "league/Tleague.h"
#include "testing/LeagueFixture.h"
#include "testing/SaveTesting.h"
#include "testing/ScopedUmask.h"
#include "testing/TempDir.h"
#include "testing/TestLeagues.h"
#include "tests/ui/OptionsAnswers.h"
#include "tests/ui/TestRun.h"
#include "ui/dialogs/BackupsForm.h"
#include "ui/dialogs/CurveForm.h"
#include "ui/dialogs/EditDialog.h"
#include "ui/dialogs/ImportPreview.h"
#include "ui/main/Main.h"
#include "tests/ui/ScopedPrompts.h"
#include "ui/list/TEnhListView.h"
#include "logic/PlayerBrowser.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QUndoStack>
#include <QWindow>
#include <QtTest>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

using namespace trivane;
using namespace trivane::ui;
namespace fs = std::filesystem;

namespace {

constexpr int kSpColumn = logic::PlayerColumn::FirstRating; // SP
constexpr int kHaColumn = logic::PlayerColumn::FirstRating + 4; // HA: SP AC AG ST HA EN IN DI

TEnhListView& list()
{
    return *mainWindow()->lvPlayers;
}

QModelIndex cell(int row, int column)
{
    return list().model()->index(row, column);
}

int shown(int row, int column)
{
    return std::stoi(list().store().cell(row, column));
}

int rowOf(int id)
{
    for (int row = 0; row < list().rowCount(); ++row)
        if (list().store().data(row) == id) return row;
    return -1;
}

bool bold(const QModelIndex& index)
{
    const QVariant font = index.data(Qt::FontRole);
    return font.isValid() && font.value<QFont>().bold();
}

QToolButton* speedButton(int tag)
{
    return mainWindow()->findChild<QToolButton*>(QStringLiteral("SpeedButton%1").arg(tag));
}

// Types `keys` on the list's current cell, as a user does: the first key
// reaches the list (which opens the editor), the others the editor.
void typeOnCurrentCell(const QString& keys)
{
    for (const QChar key : keys) QTest::keyClick(QApplication::focusWidget(), key.toLatin1());
}

// Enter in the editor: the list takes the value once the event loop runs.
void pressEnter()
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
}

void shortcut(QKeyCombination keys)
{
    QTest::keyClick(QApplication::focusWidget(), keys.key(), keys.keyboardModifiers());
}

QString qpath(const fs::path& path)
{
    return QFile::decodeName(path.string().c_str());
}

// A players' sheet of `league`'s players 100..109, as the export writes it,
// with `change` applied to each entry first.
std::string sheetOf(const Tleague& league, const std::function<void(TPlayerDB&)>& change)
{
    std::ostringstream text;
    interchange::CsvWriter csv(text, interchange::CsvCells::Guarded);
    interchange::writePlayerSheetHeader(csv);
    const interchange::SheetTeams teams(league);
    for (std::uint16_t id = 100; id < 110; ++id) {
        TPlayerDB entry = *league.entryOf(id);
        change(entry);
        interchange::writePlayerSheetRow(csv, teams, entry);
    }
    csv.finish();
    return text.str();
}

void writeText(const fs::path& path, const std::string& text)
{
    testing::writeBytes(path, testing::Bytes(text.begin(), text.end()));
}

std::string readText(const fs::path& path)
{
    const testing::Bytes bytes = testing::readBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

class TestEdits : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScopedPrompts> m_prompts;
    std::unique_ptr<testing::TempDir> m_dir;
    fs::path m_lge;
    fs::path m_pyr;
    std::function<int(TfBackups&)> m_backupsAnswer;
    bool m_applyImport = false; // the preview's answer: Apply, or Cancel
    int m_previews = 0;
    QString m_previewCounts;

    ScriptedPrompts& scripted() { return m_prompts->scripted; }

    // Writes the linemen's league and opens it, the window shown and active
    // (the shortcuts are the window's).
    bool openLeague()
    {
        m_lge = testing::linemenLeague().writeTo(m_dir->path());
        m_pyr = m_dir->path() / "LEAGUE.PYR";
        TfMain& w = *mainWindow();
        w.show();
        w.activateWindow();
        if (!QTest::qWaitForWindowActive(&w)) return false;
        w.openLeagueFile(qpath(m_lge));
        list().setFocus();
        return w.league() != nullptr;
    }

    TPlayer onDisk(std::uint16_t id) const { return Tleague(m_lge.string()).entryOf(id)->Player; }

    // Types `value` into the cell at (row, column) and presses Enter.
    static void editCell(int row, int column, int value)
    {
        list().setCurrentIndex(cell(row, column));
        typeOnCurrentCell(QString::number(value));
        pressEnter();
    }

private slots:
    void init()
    {
        m_prompts = std::make_unique<ScopedPrompts>();
        m_dir = std::make_unique<testing::TempDir>();
        m_backupsAnswer = nullptr;
        m_applyImport = false;
        m_previews = 0;
        scripted().onModal = [this](QDialog& dialog) -> int {
            dialog.show();
            int result = QDialog::Rejected;
            if (auto* e = qobject_cast<TfEdit*>(&dialog)) {
                result = chooseLinemenSpeed(*e);
            } else if (auto* b = qobject_cast<TfBackups*>(&dialog)) {
                if (m_backupsAnswer) result = m_backupsAnswer(*b);
            } else if (auto* p = qobject_cast<TfImportPreview*>(&dialog)) {
                ++m_previews;
                m_previewCounts = p->lCounts->text();
                (m_applyImport ? p->bApply : p->bCancel)->click();
                result = p->result();
            }
            dialog.hide();
            return result;
        };
        startRun();
    }

    void cleanup()
    {
        endRun();
        m_dir.reset();
        m_prompts.reset();
    }

    void aRatingTypedOnACellIsMarkedAndCtrlSSavesIt()
    {
        QVERIFY(openLeague());
        TfMain& w = *mainWindow();
        const TPlayer before = onDisk(105);
        const int row = rowOf(105);
        QVERIFY(row >= 0);
        QVERIFY(!w.bSaveChanges->isEnabled() && !w.bRevertChanges->isEnabled());
        QVERIFY(!w.windowHandle()->title().contains(QLatin1Char('*')));

        // Digits typed on the current cell replace its value; a third digit is not taken.
        const int typed = before.Actual[kHands] == 73 ? 74 : 73;
        list().setCurrentIndex(cell(row, kHaColumn));
        typeOnCurrentCell(QString::number(typed) + QStringLiteral("5"));
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor != nullptr);
        QCOMPARE(editor->text(), QString::number(typed));
        pressEnter();
        QCOMPARE(shown(row, kHaColumn), typed);
        QVERIFY(bold(cell(row, kHaColumn)));
        QVERIFY(!bold(cell(row, kSpColumn)));
        QCOMPARE(cell(row, kHaColumn).data(Qt::ToolTipRole).toString(),
                 QStringLiteral("Not saved: the player file holds %1").arg(before.Actual[kHands]));
        QCOMPARE(w.lStatus->text(), QStringLiteral("1 player changed"));
        QVERIFY(w.isWindowModified());
        QVERIFY(w.windowHandle()->title().contains(QStringLiteral("LEAGUE.LGE* - Trivane")));
        QVERIFY(w.bSaveChanges->isEnabled() && w.bRevertChanges->isEnabled());
        QCOMPARE(onDisk(105), before); // nothing written yet

        // An actual speed above the potential raises the potential with it.
        const int fast = before.Potential[kSpeed] + 3;
        QVERIFY(fast <= 99);
        editCell(row, kSpColumn, fast);
        // A letter is no number: the name search keeps it, no editor opens.
        list().setCurrentIndex(cell(row, kSpColumn));
        QTest::keyClick(QApplication::focusWidget(), 'x');
        QVERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()) == nullptr);
        QCOMPARE(shown(row, kSpColumn), fast);
        // A digit on the name starts no editor either.
        list().setCurrentIndex(cell(row, logic::PlayerColumn::Name));
        QTest::keyClick(QApplication::focusWidget(), '5');
        QVERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()) == nullptr);
        QCOMPARE(w.lStatus->text(), QStringLiteral("1 player changed"));

        shortcut(Qt::CTRL | Qt::Key_S);
        QVERIFY2(scripted().errors.isEmpty(), qPrintable(scripted().errors.join('\n')));
        TPlayer expected = before;
        expected.Actual[kHands] = static_cast<std::uint8_t>(typed);
        expected.Potential[kHands] = std::max(before.Potential[kHands], static_cast<std::uint8_t>(typed));
        expected.Actual[kSpeed] = static_cast<std::uint8_t>(fast);
        expected.Potential[kSpeed] = static_cast<std::uint8_t>(fast);
        QCOMPARE(onDisk(105), expected);
        // One backup, made before the save; the list now shows the file, unmarked.
        QCOMPARE(testing::backupsIn(m_dir->path()).size(), std::size_t{1});
        QVERIFY(w.edits().empty());
        QVERIFY(w.undoStack()->count() == 0);
        QCOMPARE(shown(rowOf(105), kHaColumn), typed);
        QVERIFY(!bold(cell(rowOf(105), kHaColumn)));
        QVERIFY(!w.isWindowModified());
        QVERIFY(!w.bSaveChanges->isEnabled());
        QVERIFY2(w.lStatus->text().startsWith(QStringLiteral("Saved 1 player. Backup: LEAGUE.PYR.")),
                 qPrintable(w.lStatus->text()));
        // The Potential view shows the raised potential as the file holds it.
        w.grpRatPotential->click();
        QCOMPARE(shown(rowOf(105), kSpColumn), fast);
    }

    void editsAreUndoneRedoneAndRevertedAsSteps()
    {
        QVERIFY(openLeague());
        const testing::Bytes original = testing::readBytes(m_pyr);
        TfMain& w = *mainWindow();
        const int row = rowOf(105);
        const int disk = shown(row, kHaColumn);
        const int first = disk == 11 ? 12 : 11;
        const int second = disk == 22 ? 23 : 22;
        editCell(row, kHaColumn, first);
        editCell(rowOf(106), kHaColumn, second);
        QCOMPARE(w.lStatus->text(), QStringLiteral("2 players changed"));
        QCOMPARE(w.undoStack()->count(), 2);

        shortcut(Qt::CTRL | Qt::Key_Z);
        QCOMPARE(w.edits().playersChanged(), std::size_t{1});
        QVERIFY(!bold(cell(rowOf(106), kHaColumn)));
        shortcut(Qt::CTRL | Qt::Key_Z);
        QVERIFY(w.edits().empty());
        QCOMPARE(shown(row, kHaColumn), disk);
        QVERIFY(!bold(cell(row, kHaColumn)));
        QVERIFY(!w.isWindowModified() && !w.bSaveChanges->isEnabled());
        QCOMPARE(w.lStatus->text(), QString());

        shortcut(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
        QCOMPARE(shown(row, kHaColumn), first);
        QVERIFY(bold(cell(row, kHaColumn)));
        shortcut(Qt::CTRL | Qt::Key_Y);
        QCOMPARE(shown(rowOf(106), kHaColumn), second);
        QCOMPARE(w.edits().playersChanged(), std::size_t{2});

        // Revert is one step back to the file; undone, the edits are back.
        w.bRevertChanges->click();
        QVERIFY(w.edits().empty());
        QCOMPARE(shown(row, kHaColumn), disk);
        QCOMPARE(w.undoStack()->undoText(), QStringLiteral("Revert changes"));
        shortcut(Qt::CTRL | Qt::Key_Z);
        QCOMPARE(shown(row, kHaColumn), first);
        QCOMPARE(shown(rowOf(106), kHaColumn), second);
        QVERIFY(w.isWindowModified());

        // A value typed back to the file's is no edit.
        editCell(row, kHaColumn, disk);
        editCell(rowOf(106), kHaColumn, shown(rowOf(106), kHaColumn));
        QCOMPARE(w.edits().playersChanged(), std::size_t{1});
        QVERIFY(!bold(cell(row, kHaColumn)));
        QCOMPARE(testing::readBytes(m_pyr), original); // nothing saved
        QVERIFY(testing::backupsIn(m_dir->path()).empty());
    }

    void editsStayThroughSortFilterTeamAndTheRatingSwitch()
    {
        QVERIFY(openLeague());
        TfMain& w = *mainWindow();
        // Player 105: actual HA 0 (the lowest of the team); player 107: potential SP 99.
        editCell(rowOf(105), kHaColumn, 0);
        w.grpRatPotential->click();
        editCell(rowOf(107), kSpColumn, 99);
        w.grpRatActual->click();
        QCOMPARE(shown(rowOf(105), kHaColumn), 0);
        QVERIFY(bold(cell(rowOf(105), kHaColumn)));
        QVERIFY(!bold(cell(rowOf(107), kSpColumn))); // its actual is not edited

        // Sorted by HA (highest first, as the toolbar sorts ratings), by the edited value.
        speedButton(9)->click(); // HA
        QCOMPARE(list().store().data(list().rowCount() - 1), 105);
        QVERIFY(bold(cell(list().rowCount() - 1, kHaColumn)));

        // Another filter and back, another team and back.
        w.cbPos->setCurrentIndex(logic::kFilterQB);
        QCOMPARE(rowOf(105), -1);
        w.cbPos->setCurrentIndex(logic::kFilterAll);
        QCOMPARE(shown(rowOf(105), kHaColumn), 0);
        w.cbTeam->setCurrentIndex(1);
        w.cbTeam->setCurrentIndex(0);
        QCOMPARE(shown(rowOf(105), kHaColumn), 0);
        QVERIFY(bold(cell(rowOf(105), kHaColumn)));
        // All teams.
        w.cbTeam->setCurrentIndex(w.league()->TeamCount());
        w.cbPos->setCurrentIndex(logic::kFilterAll + 8); // LB
        QCOMPARE(shown(rowOf(105), kHaColumn), 0);

        // The potentials: 107's edited, 105's as the file holds it.
        w.cbTeam->setCurrentIndex(0);
        w.cbPos->setCurrentIndex(logic::kFilterAll);
        w.grpRatPotential->click();
        QCOMPARE(shown(rowOf(107), kSpColumn), 99);
        QVERIFY(bold(cell(rowOf(107), kSpColumn)));
        QCOMPARE(shown(rowOf(105), kHaColumn), onDisk(105).Potential[kHands]);
        QVERIFY(!bold(cell(rowOf(105), kHaColumn)));
        QCOMPARE(w.lStatus->text(), QStringLiteral("2 players changed"));
    }

    // ---- Leaving with unsaved edits --------------------------------------------------

    void leavingWithUnsavedEditsAsks_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("answer");
        for (const char* way : {"open", "recent", "apply curve", "run recipe", "restore", "import", "close"})
            for (const auto& [name, answer] : {std::pair{"save", SaveAnswer::Save}, std::pair{"discard", SaveAnswer::Discard},
                                               std::pair{"cancel", SaveAnswer::Cancel}})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(way), QLatin1String(name))))
                    << QString::fromLatin1(way) << static_cast<int>(answer);
    }

    void leavingWithUnsavedEditsAsks()
    {
        QFETCH(QString, way);
        QFETCH(int, answer);
        const auto given = static_cast<SaveAnswer>(answer);
        QVERIFY(openLeague());
        TfMain& w = *mainWindow();
        const std::uint8_t diskHands = onDisk(105).Actual[kHands];
        const int typed = diskHands == 7 ? 8 : 7;

        // Restore needs a backup: one save before the edit makes it.
        if (way == QLatin1String("restore")) {
            editCell(rowOf(104), kHaColumn, shown(rowOf(104), kHaColumn) == 9 ? 8 : 9);
            QVERIFY(w.saveChanges());
            QCOMPARE(testing::backupsIn(m_dir->path()).size(), std::size_t{1});
        }
        const testing::Bytes before = testing::readBytes(m_pyr);
        editCell(rowOf(105), kHaColumn, typed);
        QVERIFY(w.isWindowModified());

        scripted().onSaveChanges = [given](const QString&) { return given; };
        scripted().onQuestion = [](const QString&) { return true; }; // "Run the recipe ...?", "Put back ...?"
        bool wentOn = false;
        testing::TempDir otherDir;
        const fs::path other = testing::linemenLeague().writeTo(otherDir.path(), "OTHER");
        if (way == QLatin1String("open")) {
            scripted().nextFileName = qpath(other);
            w.bOpen->click();
            wentOn = w.league() != nullptr && fs::path(w.league()->Path()).filename() == "OTHER.LGE";
        } else if (way == QLatin1String("recent")) {
            w.openRecentLeague(qpath(other));
            wentOn = w.league() != nullptr && fs::path(w.league()->Path()).filename() == "OTHER.LGE";
        } else if (way == QLatin1String("apply curve")) {
            w.bEdit->click();
            wentOn = w.curve()->isVisible();
            if (wentOn) w.curve()->bCancel->click();
        } else if (way == QLatin1String("run recipe")) {
            const fs::path recipe = m_dir->path() / "season.json";
            logic::Recipe steps;
            steps.steps.push_back({17, true, false, false, kSpeed, false, 30, 90, logic::CurveKind::Bell});
            const std::string text = interchange::recipeText(steps);
            testing::writeBytes(recipe, testing::Bytes(text.begin(), text.end()));
            scripted().nextFileName = qpath(recipe);
            w.bRunRecipe->click();
            wentOn = !scripted().messages.isEmpty() && scripted().messages.last().startsWith(QStringLiteral("Ran the recipe"));
        } else if (way == QLatin1String("restore")) {
            m_backupsAnswer = [](TfBackups& b) {
                b.chooseRow(0);
                b.bRestore->click();
                b.bClose->click();
                return b.result();
            };
            w.bBackups->click();
            wentOn = !scripted().messages.isEmpty() && scripted().messages.last().startsWith(QStringLiteral("Put back"));
        } else if (way == QLatin1String("import")) {
            const fs::path sheet = m_dir->path() / "sheet.csv";
            writeText(sheet, sheetOf(*w.league(), [](TPlayerDB& e) { e.Player.Actual[kSpeed] = e.Player.Actual[kSpeed] == 1 ? 2 : 1; }));
            scripted().nextFileName = qpath(sheet);
            w.bImport->click();
            wentOn = m_previews == 1;
        } else if (way == QLatin1String("close")) {
            wentOn = w.close();
        }
        QVERIFY2(scripted().errors.isEmpty(), qPrintable(scripted().errors.join('\n')));
        QCOMPARE(scripted().saveQuestions, QStringList{QStringLiteral("Save changes to LEAGUE.LGE?")});

        const std::uint8_t handsNow = onDisk(105).Actual[kHands];
        switch (given) {
        case SaveAnswer::Cancel:
            // Nothing happened: the edit is still there, unsaved, and the league open.
            QVERIFY(!wentOn);
            QCOMPARE(testing::readBytes(m_pyr), before);
            QCOMPARE(w.edits().playersChanged(), std::size_t{1});
            QVERIFY(w.isWindowModified());
            QCOMPARE(shown(rowOf(105), kHaColumn), typed);
            QVERIFY(w.isVisible());
            break;
        case SaveAnswer::Discard:
            QVERIFY(wentOn);
            QCOMPARE(handsNow, diskHands);
            QVERIFY(w.edits().empty());
            QVERIFY(!w.isWindowModified());
            break;
        case SaveAnswer::Save:
            QVERIFY(wentOn);
            QVERIFY(w.edits().empty());
            if (way == QLatin1String("restore")) {
                // The restore put the first backup back; the file as saved is the newer backup.
                QCOMPARE(handsNow, diskHands);
                bool kept = false;
                for (const fs::path& backup : testing::backupsIn(m_dir->path())) {
                    // Each backup read as a league of its own: the player file is open in the
                    // window, and Windows copies over no open file.
                    const testing::TempDir scratch;
                    fs::copy_file(m_lge, scratch.path() / m_lge.filename());
                    fs::copy_file(backup, scratch.path() / m_pyr.filename());
                    const Tleague saved((scratch.path() / m_lge.filename()).string());
                    kept = kept || saved.entryOf(105)->Player.Actual[kHands] == typed;
                }
                QVERIFY(kept);
            } else {
                QCOMPARE(int(handsNow), typed);
            }
            break;
        }
    }

    // ---- Export and import ------------------------------------------------------------

    void exportWritesTheListedOrAllPlayersAsShown()
    {
        QVERIFY(openLeague());
        TfMain& w = *mainWindow();
        // An unsaved edit is exported as shown.
        const int typed = shown(rowOf(105), kHaColumn) == 3 ? 4 : 3;
        editCell(rowOf(105), kHaColumn, typed);
        speedButton(1)->click(); // by name

        const fs::path listedSheet = m_dir->path() / "listed.csv";
        scripted().onChoice = [](const QString&, const QStringList& choices) {
            return choices.value(0).startsWith(QStringLiteral("The 10 listed")) ? std::optional(0) : std::nullopt;
        };
        scripted().nextSaveFileName = qpath(listedSheet);
        w.bExport->click();
        QVERIFY2(scripted().errors.isEmpty(), qPrintable(scripted().errors.join('\n')));
        // Qt writes the suggestion with "/" on every system.
        QCOMPARE(scripted().lastSuggested, QDir::fromNativeSeparators(qpath(m_dir->path() / "LEAGUE.csv")));
        QCOMPARE(scripted().messages.value(0), QStringLiteral("Exported 10 players to\n%1").arg(QDir::toNativeSeparators(qpath(listedSheet))));

        // What the export writes: a byte-order mark, then the sheet of the listed players in the list's order.
        std::ostringstream expected;
        {
            interchange::CsvWriter csv(expected, interchange::CsvCells::Guarded);
            csv.byteOrderMark();
            interchange::writePlayerSheetHeader(csv);
            const interchange::SheetTeams teams(*w.league());
            for (int row = 0; row < list().rowCount(); ++row) {
                TPlayerDB entry = *w.league()->entryOf(static_cast<std::uint16_t>(list().store().data(row)));
                if (entry.Player.Id == 105) {
                    entry.Player.Actual[kHands] = static_cast<std::uint8_t>(typed);
                    entry.Player.Potential[kHands] = std::max(entry.Player.Potential[kHands], static_cast<std::uint8_t>(typed));
                }
                interchange::writePlayerSheetRow(csv, teams, entry);
            }
            csv.finish();
        }
        const std::string written = readText(listedSheet);
        QVERIFY(written.starts_with("\xEF\xBB\xBF"));
        QCOMPARE(written, expected.str());

        // All players, over the sheet written before: replaced whole, no temporary file left beside it.
        scripted().onChoice = [](const QString&, const QStringList& choices) {
            return choices.value(1).startsWith(QStringLiteral("All ")) ? std::optional(1) : std::nullopt;
        };
        scripted().nextSaveFileName = qpath(listedSheet);
        w.bExport->click();
        QVERIFY2(scripted().errors.isEmpty(), qPrintable(scripted().errors.join('\n')));
        const std::string all = readText(listedSheet);
        QCOMPARE(static_cast<std::size_t>(std::count(all.begin(), all.end(), '\n')), w.league()->Players().size() + 1);
        std::size_t files = 0;
        for (const auto& entry : fs::directory_iterator(m_dir->path())) files += entry.path().extension() == ".csv" ? 1U : 0U;
        QCOMPARE(files, std::size_t{1});

        // A folder that is not there: an error, and nothing written.
        const fs::path nowhere = m_dir->path() / "missing" / "players.csv";
        scripted().nextSaveFileName = qpath(nowhere);
        w.bExport->click();
        QCOMPARE(scripted().errors.size(), 1);
        QVERIFY2(scripted().errors[0].startsWith(
                     QStringLiteral("Cannot write\n%1\n(").arg(QDir::toNativeSeparators(qpath(nowhere)))),
                 qPrintable(scripted().errors[0]));
        QVERIFY(!fs::exists(nowhere.parent_path()));
        // Cancelled at the question, no file dialog.
        scripted().onChoice = nullptr;
        scripted().lastSuggested.clear();
        w.bExport->click();
        QVERIFY(scripted().lastSuggested.isEmpty());
        QCOMPARE(w.edits().playersChanged(), std::size_t{1}); // an export changes no edit
    }

    // The sheet holds the player file's players: it is no wider than the
    // player file, from its temporary file on, whatever the umask.
    void anExportedSheetHasThePlayerFilesPermissionBits()
    {
#if defined(_WIN32)
        QSKIP("a new file takes its folder's ACL on Windows");
#else
        QVERIFY(openLeague());
        const fs::path sheet = m_dir->path() / "private.csv";
        for (const mode_t bits : {mode_t{0600}, mode_t{0640}}) {
            fs::permissions(m_pyr, static_cast<fs::perms>(bits));
            const testing::ScopedUmask umask(0);
            scripted().onChoice = [](const QString&, const QStringList&) { return std::optional(1); };
            scripted().nextSaveFileName = qpath(sheet);
            mainWindow()->bExport->click();
            QVERIFY2(scripted().errors.isEmpty(), qPrintable(scripted().errors.join('\n')));
            QCOMPARE(testing::permissionBits(sheet), static_cast<int>(bits));
        }
        for (const auto& entry : fs::directory_iterator(m_dir->path()))
            QVERIFY2(entry.path().extension() != ".tmp", qPrintable(qpath(entry.path())));
#endif
    }

    void anImportedSheetComesInAsOneUndoStep()
    {
        QVERIFY(openLeague());
        TfMain& w = *mainWindow();
        const testing::Bytes original = testing::readBytes(m_pyr);
        // Three players' speeds and one potential; a changed name of another column is ignored.
        const fs::path sheet = m_dir->path() / "sheet.csv";
        writeText(sheet, sheetOf(*w.league(), [](TPlayerDB& e) {
                      const std::uint16_t id = e.Player.Id;
                      if (id == 101 || id == 103 || id == 108) e.Player.Actual[kSpeed] = static_cast<std::uint8_t>(id - 90);
                      if (id == 104) e.Player.Potential[kHands] = 99;
                      if (id == 106) e.Player.Years = static_cast<std::uint8_t>(e.Player.Years + 1);
                  }));
        // Cancel in the preview: nothing.
        scripted().nextFileName = qpath(sheet);
        w.bImport->click();
        QCOMPARE(m_previews, 1);
        QVERIFY(m_previewCounts.contains(QStringLiteral("4 players")));
        QVERIFY(w.edits().empty());

        m_applyImport = true;
        scripted().nextFileName = qpath(sheet);
        w.bImport->click();
        QVERIFY2(scripted().errors.isEmpty(), qPrintable(scripted().errors.join('\n')));
        QCOMPARE(w.edits().playersChanged(), std::size_t{4});
        QCOMPARE(w.undoStack()->count(), 1);
        QCOMPARE(w.undoStack()->undoText(), QStringLiteral("Import sheet.csv"));
        QCOMPARE(shown(rowOf(103), kSpColumn), 13);
        QVERIFY(bold(cell(rowOf(103), kSpColumn)));
        QCOMPARE(testing::readBytes(m_pyr), original); // edits, not yet saved
        shortcut(Qt::CTRL | Qt::Key_Z);
        QVERIFY(w.edits().empty());
        shortcut(Qt::CTRL | Qt::Key_Y);
        QCOMPARE(w.edits().playersChanged(), std::size_t{4});
        QVERIFY(w.saveChanges());
        QCOMPARE(onDisk(108).Actual[kSpeed], 18);
        QCOMPARE(onDisk(104).Potential[kHands], 99);
        QCOMPARE(onDisk(106).Years, Tleague(m_lge.string()).entryOf(106)->Player.Years); // ignored, as read
    }

    void aSheetThatOnlyAsksForAPotentialBelowItsActualSaysSo()
    {
        QVERIFY(openLeague());
        TfMain& w = *mainWindow();
        // Abe Cole's (100) AG potential is his actual, 49: asked 40, it stays 49.
        QCOMPARE(int(w.league()->entryOf(100)->Player.Potential[kAgility]), 49);
        const fs::path sheet = m_dir->path() / "raised.csv";
        writeText(sheet, "id,potential_AG\r\n100,40\r\n");
        scripted().nextFileName = qpath(sheet);
        w.bImport->click();
        QCOMPARE(m_previews, 0);
        QCOMPARE(scripted().messages.size(), 1);
        QVERIFY2(scripted().messages[0].contains(
                     QStringLiteral("changes no rating. 1 potential in the sheet is below its actual rating and is "
                                    "raised to it")),
                 qPrintable(scripted().messages[0]));
        QVERIFY(w.edits().empty());
    }

    void aRefusedSheetIsNamedByLineAndColumnAndChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("sheet");
        QTest::addColumn<QString>("where");
        QTest::newRow("an unknown id") << QByteArray("id,actual_SP\r\n100,50\r\n99999,50\r\n") << QStringLiteral("line 3, column 1");
        QTest::newRow("a rating above 99") << QByteArray("id,actual_SP\r\n100,150\r\n") << QStringLiteral("line 2, column 2");
        QTest::newRow("no id column") << QByteArray("actual_SP\r\n50\r\n") << QStringLiteral("line 1");
        QTest::newRow("not text") << QByteArray("id,actual_SP\r\n100,5\0\x01\x02\r\n", 22) << QStringLiteral("line 2");
        QTest::newRow("neither UTF-8 nor Windows-1252")
            << QByteArray("id,actual_SP\r\n100,6\x9D" "0\r\n") << QStringLiteral("line 2, column 2 (actual_SP): the byte \\x9D");
        // The player's name in the message is read as UTF-8, as the message is.
        QTest::newRow("another player's name") << QByteArray("id,name\r\n113,Gregory\r\n")
                                               << QString::fromUtf8("(\"Gregory Ib\xC3\xA1\xC3\xB1" "ez\")");
        // Larger than an export of every player id could be: refused before it is read.
        QTest::newRow("too large") << QByteArray(static_cast<qsizetype>(interchange::maxSheetBytes() + 1), 'x')
                                   << QStringLiteral("larger");
    }

    void aRefusedSheetIsNamedByLineAndColumnAndChangesNothing()
    {
        QFETCH(QByteArray, sheet);
        QFETCH(QString, where);
        QVERIFY(openLeague());
        TfMain& w = *mainWindow();
        const testing::Bytes original = testing::readBytes(m_pyr);
        const fs::path path = m_dir->path() / "bad.csv";
        testing::writeBytes(path, testing::Bytes(sheet.begin(), sheet.end()));
        m_applyImport = true;
        scripted().nextFileName = qpath(path);
        w.bImport->click();
        QCOMPARE(scripted().errors.size(), 1);
        QVERIFY2(scripted().errors[0].contains(QStringLiteral("was refused; nothing was changed")) &&
                     scripted().errors[0].contains(where),
                 qPrintable(scripted().errors[0]));
        QCOMPARE(m_previews, 0);
        QVERIFY(w.edits().empty());
        QCOMPARE(testing::readBytes(m_pyr), original);
    }

    void aFailedSaveKeepsTheEditsAndSaysWhy()
    {
        QVERIFY(openLeague());
        TfMain& w = *mainWindow();
        editCell(rowOf(105), kHaColumn, shown(rowOf(105), kHaColumn) == 5 ? 6 : 5);
        const testing::Bytes before = testing::readBytes(m_pyr);
        // Another program is saving the player file meanwhile.
        std::optional<SaveLock> other(std::in_place, m_pyr);
        QVERIFY(other->held());
        w.bSaveChanges->click();
        other.reset();
        QCOMPARE(scripted().errors.size(), 1);
        QCOMPARE(testing::readBytes(m_pyr), before);
        QCOMPARE(w.edits().playersChanged(), std::size_t{1});
        QVERIFY(w.isWindowModified() && w.bSaveChanges->isEnabled());
        // Once the other save is done, the same edits save.
        w.bSaveChanges->click();
        QCOMPARE(scripted().errors.size(), 1);
        QVERIFY(w.edits().empty());
        QVERIFY(testing::readBytes(m_pyr) != before);
    }
};

QTEST_MAIN(TestEdits)
#include "tst_edits.moc"
