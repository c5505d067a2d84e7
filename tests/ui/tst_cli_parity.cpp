// The same re-spread run twice on two copies of one league: once as a user
// runs it in the windows (Open League, Edit, Options, Apply, Save), once with
// `trivane-cli respread`. The player files must come out byte for byte the
// same, and the tool must report the rows the Apply Curve list showed. The
// same for ratings changed in an exported sheet: imported by the tool,
// imported in the window, and typed into the window's list.

#include "league/PlayerRecords.h"
#include "league/Tleague.h"
#include "testing/LeagueFixture.h"
#include "testing/SaveTesting.h"
#include "testing/TempDir.h"
#include "testing/TestLeagues.h"
#include "ui/chart/CurveChart.h"
#include "ui/dialogs/CurveForm.h"
#include "ui/dialogs/EditDialog.h"
#include "ui/dialogs/ImportPreview.h"
#include "tests/ui/TestRun.h"
#include "ui/main/Main.h"
#include "tests/ui/ScopedPrompts.h"
#include "ui/widgets/RadioGroupBox.h"
#include "ui/dialogs/SaveCurve.h"
#include "ui/list/TEnhListView.h"
#include "logic/CurveSelection.h"
#include "logic/CurveHistogram.h"
#include "logic/CurveSession.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#if !defined(TRIVANE_CLI_PATH)
#error "TRIVANE_CLI_PATH must name the built trivane-cli"
#endif

using namespace trivane;
using namespace trivane::ui;
namespace fs = std::filesystem;

namespace {

// Bits, so that one int column of the test data holds a set of kinds: starters and college
// together are 1 | 4 = 5.
constexpr int kStarters = 1, kFreeAgents = 2, kCollege = 4;

// The test data carries these as plain int, which is why the rows cast them and makeLeague takes
// an int.
enum LeagueKind : int { kLinemen, kDemo, kSmallV1, kSmallV0NoFreeAgents };

testing::LeagueFixture makeLeague(int kind)
{
    switch (kind) {
    case kLinemen: return testing::linemenLeague();
    case kDemo: return testing::makeDemoLeague();
    case kSmallV1: return testing::makeSmallLeague(1, 12, true, true);
    default: return testing::makeSmallLeague(0, 8, false, true);
    }
}

// Builds the value of --players from the same bits that decide which boxes of the Edit dialog are
// clicked. The value 6 gives "free-agents,college".
QString kindsArgument(int kinds)
{
    QStringList names;
    if (kinds & kStarters) names << QStringLiteral("starters");
    if (kinds & kFreeAgents) names << QStringLiteral("free-agents");
    if (kinds & kCollege) names << QStringLiteral("college");
    return names.join(u',');
}

// Indexed by the "curve" column, which is also the button id in the Save dialog and the value cast
// to CurveKind when the rows are compared. The order must therefore stay the same in all three
// places.
const char* const kCurveNames[] = {"straight", "bell", "log", "exp", "match"};

// What Apply Curve's Like and the tool's --like name.
enum LikeKind : int { kLikeNone, kLikeOtherLeague, kLikeBackup };
// The test finds this backup in the Like box by the time in its name, so the text searched for
// there has to change along with it. The .bak ending keeps it out of leagueFiles.
constexpr const char* kBackupName = "LEAGUE.PYR.20270101-120000.bak";

QString fromPath(const fs::path& path) { return QFile::decodeName(path.string().c_str()); }

// Every file of `dir` that is not a backup, by name.
std::map<std::string, testing::Bytes> leagueFiles(const fs::path& dir)
{
    // A map sorts by file name, so two directories compare equal whatever order the iterator walks
    // them in. Only the last extension counts, so a name such as LEAGUE.PYR.x.bak is left out.
    std::map<std::string, testing::Bytes> files;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() != ".bak") files[entry.path().filename().string()] = testing::readBytes(entry.path());
    return files;
}

// The cells of a CSV line as written, quotes and all: split at the commas
// outside double quotes.
QList<QByteArray> rawCells(const QByteArray& line)
{
    QList<QByteArray> cells{QByteArray()};
    bool quoted = false;
    for (const char c : line) {
        // A doubled quote inside a quoted cell toggles twice and leaves the state as it was, so
        // escaped quotes need no case of their own.
        if (c == '"') quoted = !quoted;
        if (c == ',' && !quoted)
            cells.append(QByteArray());
        else
            cells.back().append(c);
    }
    return cells;
}

} // namespace

// Qt Test calls init and cleanup around every data row, not just around each test function, so no
// row sees the windows, scripted answers or files of another.
class TestCliParity : public QObject {
    Q_OBJECT

private:
    // Held by pointer so that init can make a new one for each row and cleanup can drop it at a
    // chosen moment, after the windows are gone.
    std::unique_ptr<ScopedPrompts> m_prompts;
    std::unique_ptr<testing::TempDir> m_dir;

    // Usable only between init and cleanup; outside them m_prompts is null.
    ScriptedPrompts& scripted() { return m_prompts->scripted; }

private slots:
    void init()
    {
        // The prompts exist before the run starts, and cleanup takes things down in the opposite
        // order: first the run, then the directory, then the prompts.
        m_prompts = std::make_unique<ScopedPrompts>();
        m_dir = std::make_unique<testing::TempDir>();
        // A run of its own: the tool always does the first re-spread of a run.
        startRun();
    }

    void cleanup()
    {
        endRun();
        // A failed check returns from cleanup before the two resets. The next init then replaces
        // both objects by assignment.
        QVERIFY(!mainWindow());
        m_dir.reset();
        m_prompts.reset();
    }

    // Qt Test pairs this with the test of the same name without _data. The column types must match
    // the QFETCH types exactly, hence the int() around enum values in the rows.
    void windowsAndToolWriteTheSamePlayerFile_data()
    {
        QTest::addColumn<int>("league");
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("kinds");
        QTest::addColumn<bool>("actual");
        QTest::addColumn<int>("rating");       // 1..8, as the Options dialog's rating group item + 1
        QTest::addColumn<QString>("ratingArg"); // the same rating as the tool is told it
        // The bounds stay text because they are typed into an edit field on one side and passed as
        // an argument on the other. Forms such as "05" thus reach both sides as written.
        QTest::addColumn<QString>("min");
        QTest::addColumn<QString>("max");
        QTest::addColumn<int>("curve"); // the Save dialog's item
        QTest::addColumn<int>("like");

        // Tied speeds whose order comes from the pending name re-sort of the first fill.
        QTest::newRow("linemen, tied speeds, every kind, actual, Straight")
            << int(kLinemen) << 17 << (kStarters | kFreeAgents | kCollege) << true << int(kSpeed) << "SP" << "35"
            << "90" << 0 << int(kLikeNone);
        // The rating argument is in lower case here, while other rows use upper case or the
        // number, so the rows also cover the ways the tool takes a rating.
        QTest::newRow("demo, offensive linemen from the two lists, potential, Bell")
            << int(kDemo) << 17 << (kFreeAgents | kCollege) << false << int(kStrength) << "st" << "30" << "95" << 1
            << int(kLikeNone);
        QTest::newRow("51-byte records, linebackers, starters, potential below actual, Logarithmic")
            << int(kSmallV1) << 10 << kStarters << false << 3 << "DI" << "05" << "20" << 2 << int(kLikeNone);
        // The league has no free-agent list: the dialog's box is disabled, the tool drops the kind.
        QTest::newRow("no free-agent list, defensive backs, bounds reversed, Exponent")
            << int(kSmallV0NoFreeAgents) << 19 << (kStarters | kFreeAgents) << true << 1 << "1" << "90" << "35"
            << 3 << int(kLikeNone);
        // Match: another league's players by rank, more of them than listed here.
        QTest::newRow("demo, linemen of every kind, Match like another league")
            << int(kDemo) << 17 << (kStarters | kFreeAgents | kCollege) << true << int(kSpeed) << "SP" << "35"
            << "90" << 4 << int(kLikeOtherLeague);
        // With potential chosen, the reference backup holds its new values in Potential, and that
        // is what Match has to follow. The rating is given by number, 7.
        QTest::newRow("linemen, potential, Match like a backup of the league")
            << int(kLinemen) << 17 << (kStarters | kFreeAgents) << false << int(kSpeed) << "7" << "40" << "90" << 4
            << int(kLikeBackup);
        // A reference beside another curve: that curve is written.
        QTest::newRow("demo, kickers and punters, Bell beside a reference")
            << int(kDemo) << 20 << kStarters << true << int(kEndurance) << "EN" << "01" << "99" << 1
            << int(kLikeOtherLeague);
    }

    void windowsAndToolWriteTheSamePlayerFile()
    {
        QFETCH(int, league);
        QFETCH(int, group);
        QFETCH(int, kinds);
        QFETCH(bool, actual);
        QFETCH(int, rating);
        QFETCH(QString, ratingArg);
        QFETCH(QString, min);
        QFETCH(QString, max);
        QFETCH(int, curve);
        QFETCH(int, like);

        // One fixture is written twice, so the two copies start out equal and any later difference
        // comes from the two ways of running the re-spread.
        const testing::LeagueFixture fx = makeLeague(league);
        const fs::path guiDir = m_dir->path() / "gui";
        const fs::path cliDir = m_dir->path() / "cli";
        fs::create_directory(guiDir);
        fs::create_directory(cliDir);
        const fs::path guiLeague = fx.writeTo(guiDir);
        const fs::path cliLeague = fx.writeTo(cliDir);
        // The references: another league, and a backup beside each copy
        // with the chosen rating of every player spread anew.
        fs::create_directory(m_dir->path() / "other");
        const fs::path otherLeague = testing::makeDemoLeague(1200, 3).writeTo(m_dir->path() / "other", "OTHER");
        {
            testing::LeagueFixture backedUp = fx;
            // Only the chosen rating changes, to a value in 0..99 that depends on the Id: Id 1
            // gives 48, Id 2 gives 85 and Id 3 gives 122 % 100 = 22. Since 37 shares no factor
            // with 100, a hundred consecutive Ids get a hundred different values.
            for (TPlayer& p : backedUp.players)
                (actual ? p.Actual : p.Potential)[rating] = static_cast<std::uint8_t>((p.Id * 37 + 11) % 100);
            for (const fs::path& dir : {guiDir, cliDir}) testing::writeBytes(dir / kBackupName, backedUp.playerFileBytes());
        }
        // Taken before either side runs, as the state that the later checks for untouched files
        // and for the kept backup compare with.
        const auto original = leagueFiles(guiDir);
        QVERIFY(original == leagueFiles(cliDir));
        const testing::Bytes originalPlayers = original.at("LEAGUE.PYR");

        // ---- The windows ----
        scripted().onModal = [&](QDialog& dialog) -> int {
            dialog.show();
            // A dialog that neither branch below knows is answered as cancelled.
            int result = QDialog::Rejected;
            if (auto* e = qobject_cast<TfEdit*>(&dialog)) {
                // The group number serves both as the button id here and as the tool's --group
                // value.
                e->PosGrp->button(group)->click();
                e->ActGrp->button(actual ? 0 : 1)->click();
                // A click toggles, so these lines count on the boxes being clear, as in the first
                // Edit of a run. A second Edit in the same run opens with the last finished choice
                // and would have to compare isChecked first. A click on a disabled box does
                // nothing.
                if (kinds & kStarters) e->cbStart->click();
                if (kinds & kFreeAgents) e->cbFree->click();
                if (kinds & kCollege) e->cbRook->click();
                // The buttons count from 0 and the ratings from 1, so rating 7 is button 6.
                e->RatGrp->button(rating - 1)->click();
                e->bNext->click();
                result = e->result();
            } else if (auto* s = qobject_cast<TfSave*>(&dialog)) {
                s->SaveGrp->button(curve)->click();
                s->bSave->click();
                result = s->result();
            }
            dialog.hide();
            return result;
        };
        mainWindow()->show();
        scripted().nextFileName = fromPath(guiLeague);
        mainWindow()->bOpen->click();
        QVERIFY2(mainWindow()->league(), qPrintable(scripted().errors.join(u'\n')));
        QVERIFY(mainWindow()->bEdit->isEnabled());
        // Runs the Edit dialog through the handler above, which has pressed Next by the time the
        // click returns; the Apply Curve window should then be showing.
        mainWindow()->bEdit->click();
        QVERIFY(mainWindow()->curve()->isVisible());
        if (like != kLikeNone) {
            QComboBox& likeBox = *mainWindow()->curve()->cbLike;
            // findText gives -1 when the backup is not listed, and the check below turns that into
            // a failure. For the other league the result is replaced by the last item.
            int item = likeBox.findText(QStringLiteral("Backup of 2027-01-01 12:00:00"));
            if (like == kLikeOtherLeague) {
                scripted().nextFileName = fromPath(otherLeague);
                item = likeBox.count() - 1; // "Another league or backup..."
            }
            QVERIFY(item > 0);
            likeBox.setCurrentIndex(item);
            // setCurrentIndex does not emit activated, which QComboBox sends only for a choice by
            // the user, so the signal is emitted by hand. The scripted file name has to be set
            // before this.
            emit likeBox.activated(item);
            QVERIFY2(scripted().errors.isEmpty(), qPrintable(scripted().errors.join(u'\n')));
        }
        mainWindow()->curve()->eMin->setText(min);
        mainWindow()->curve()->eMax->setText(max);
        mainWindow()->curve()->bApply->click();
        QVERIFY2(scripted().errors.isEmpty(), qPrintable(scripted().errors.join(u'\n')));
        QVERIFY(mainWindow()->curve()->bSave->isEnabled());
        // The rows as the list shows them when Save is pressed; after the
        // save its rating column reads the values saved.
        const TEnhListView& list = *mainWindow()->curve()->lvCurve;
        std::vector<logic::ListRow> shownAtSave;
        for (int i = 0; i < list.rowCount(); ++i) shownAtSave.push_back(list.store().row(i));
        // Opens the Save dialog, where the handler picks the curve under test; the file is written
        // before the click returns.
        mainWindow()->curve()->bSave->click();
        QVERIFY2(scripted().errors.isEmpty(), qPrintable(scripted().errors.join(u'\n')));
        QCOMPARE(scripted().messages.size(), 1);
        QCOMPARE(scripted().messages.front().section(u'\n', 0, 0), QStringLiteral("Saved"));

        // Without this an empty list would let the row loops below pass without comparing
        // anything.
        QVERIFY(list.rowCount() > 0);
        QCOMPARE(int(shownAtSave.size()), list.rowCount());
        QCOMPARE(mainWindow()->curve()->session().curveCount(), list.rowCount());
        {
            // Reads the league again from disk, so the rating column is checked against what was
            // written and not against the window's own memory. A row's data is the player's id.
            const Tleague saved(guiLeague.string());
            const logic::CurveSelection& chosen = mainWindow()->curveSelection();
            for (int i = 0; i < list.rowCount(); ++i) {
                QCOMPARE(list.store().data(i), shownAtSave[static_cast<std::size_t>(i)].data);
                const TPlayer held = saved.entryOf(static_cast<std::uint16_t>(list.store().data(i)))->Player;
                QCOMPARE(list.store().cell(i, logic::kRatingColumn), std::to_string(logic::chosenRating(chosen, held)));
            }
        }

        // ---- The tool ----
        QProcess cli;
        cli.setProgram(QStringLiteral(TRIVANE_CLI_PATH));
        cli.setArguments({QStringLiteral("respread"), fromPath(cliLeague), QStringLiteral("--group"),
                          QString::number(group), QStringLiteral("--players"), kindsArgument(kinds),
                          QStringLiteral("--rating"), ratingArg, QStringLiteral("--min"), min, QStringLiteral("--max"),
                          max, QStringLiteral("--curve"), QString::fromLatin1(kCurveNames[curve])});
        // Actual ratings need no flag; --potential corresponds to the second button of ActGrp.
        if (!actual) cli.setArguments(cli.arguments() << QStringLiteral("--potential"));
        // Each side uses the backup in its own directory. The two hold the same bytes, so the
        // reference is the same.
        if (like != kLikeNone)
            cli.setArguments(cli.arguments() << QStringLiteral("--like")
                                             << fromPath(like == kLikeOtherLeague ? otherLeague : cliDir / kBackupName));
        cli.start();
#if defined(Q_OS_WIN)
        // Wine now and then fails to start a process at all: that start is
        // made once more, and said where the Wine runner collects its restarts.
        if (!cli.waitForStarted(120000) && cli.error() == QProcess::FailedToStart) {
            std::fprintf(stderr, "wine-run: starting %s failed (%s); starting it once more\n", TRIVANE_CLI_PATH,
                         qPrintable(cli.errorString()));
            std::fflush(stderr);
            cli.start();
        }
#endif
        // Waits up to two minutes. It also returns false when the process never started, so a
        // failed start ends here with its error text.
        QVERIFY2(cli.waitForFinished(120000), qPrintable(cli.errorString()));
        const QByteArray err = cli.readAllStandardError();
        // Checked before the exit code, which means nothing after a crash.
        QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
        QVERIFY2(cli.exitCode() == 0, err.constData());
        QJsonParseError parseError{};
        // Standard output has to be one JSON document and nothing else; text before or after it is
        // a parse error.
        const QJsonDocument doc = QJsonDocument::fromJson(cli.readAllStandardOutput(), &parseError);
        QVERIFY2(parseError.error == QJsonParseError::NoError, qPrintable(parseError.errorString()));

        // ---- The same bytes ----
        const auto guiFiles = leagueFiles(guiDir);
        const auto cliFiles = leagueFiles(cliDir);
        const testing::Bytes& written = guiFiles.at("LEAGUE.PYR");
        QVERIFY2(written != originalPlayers, "the re-spread changed no record, so the comparison shows nothing");
        QVERIFY2(cliFiles.at("LEAGUE.PYR") == written, "trivane-cli wrote another player file than the windows");
        // Nothing but the player file changes, on either side.
        for (const auto& [name, bytes] : original) {
            if (name == "LEAGUE.PYR") continue;
            QVERIFY2(guiFiles.at(name) == bytes, name.c_str());
            QVERIFY2(cliFiles.at(name) == bytes, name.c_str());
        }
        // The loop above looks only at files that were there before; the equal counts rule out
        // extra ones.
        QCOMPARE(guiFiles.size(), original.size());
        QCOMPARE(cliFiles.size(), original.size());
        // Both kept the player file as it was before the first write (beside the reference backup).
        for (const fs::path& dir : {guiDir, cliDir}) {
            auto backups = testing::backupsIn(dir);
            // The reference backup was put there by the test, so it is removed from the list
            // before counting the backup that the save made.
            std::erase_if(backups, [](const fs::path& backup) { return backup.filename() == kBackupName; });
            QCOMPARE(backups.size(), std::size_t{1});
            QVERIFY(testing::readBytes(backups.front()) == originalPlayers);
        }

        // ---- The same rows, in the list's order ----
        const QJsonObject result = doc.object();
        // The default of -1 makes a missing or non-numeric value fail, where a plain toInt() would
        // give 0.
        QCOMPARE(result.value(QStringLiteral("count")).toInt(-1), list.rowCount());
        QCOMPARE(result.value(QStringLiteral("written")).toInt(-1), list.rowCount());
        QCOMPARE(result.value(QStringLiteral("saved")).toInt(-1), 1);
        const QJsonArray rows = result.value(QStringLiteral("rows")).toArray();
        QCOMPARE(int(rows.size()), list.rowCount());
        // The column of the saved curve holds the new values, while the rating column of the rows
        // copied before the save holds the old ones.
        const int valueColumn = logic::curveColumn(static_cast<logic::CurveKind>(curve));
        for (int i = 0; i < list.rowCount(); ++i) {
            const logic::ListRow& shown = shownAtSave[static_cast<std::size_t>(i)];
            const QJsonObject row = rows.at(i).toObject();
            const QString where = QStringLiteral("row %1").arg(i);
            QVERIFY2(row.value(QStringLiteral("id")).toInt(-1) == int(shown.data), qPrintable(where));
            QVERIFY2(row.value(QStringLiteral("name")).toString() == QString::fromLatin1(shown.caption.c_str()),
                     qPrintable(where));
            QVERIFY2(row.value(QStringLiteral("pos")).toString() ==
                         QString::fromLatin1(shown.cell(logic::kPosColumn).c_str()),
                     qPrintable(where));
            QVERIFY2(row.value(QStringLiteral("old")).toInt(-1) == std::stoi(shown.cell(logic::kRatingColumn)),
                     qPrintable(where));
            QVERIFY2(row.value(QStringLiteral("new")).toInt(-1) == std::stoi(shown.cell(valueColumn)),
                     qPrintable(where));
        }
        // With a reference the tool counts Match as the chart does; without one it has no Match to count.
        const QJsonObject histogram = result.value(QStringLiteral("histogram")).toObject();
        // This depends on the reference and not on the curve written: the row that saves Bell
        // beside a reference must still report Match counts.
        QCOMPARE(histogram.contains(QStringLiteral("match")), like != kLikeNone);
        if (like != kLikeNone) {
            const logic::Histogram& charted = mainWindow()->curve()->chartCurve->histogram().of(logic::CurveKind::Match);
            const QJsonArray counts = histogram.value(QStringLiteral("match")).toArray();
            QCOMPARE(int(counts.size()), logic::kHistogramBins);
            for (int v = 0; v < logic::kHistogramBins; ++v)
                QVERIFY2(counts.at(v).toInt(-1) == charted[static_cast<std::size_t>(v)], qPrintable(QString::number(v)));
        }
    }

    void sheetChangesImportedByTheToolAndInTheWindowAndTypedWriteTheSameFile()
    {
        const testing::LeagueFixture fx = testing::makeDemoLeague();
        // One copy for each way of making the change. The tool's file is the one that the other
        // two are compared with.
        testing::TempDir toolDir, importDir, typedDir;
        const fs::path toolLeague = fx.writeTo(toolDir.path());
        const fs::path importLeague = fx.writeTo(importDir.path());
        const fs::path typedLeague = fx.writeTo(typedDir.path());

        // Fifty cells: ten rostered players of each of the first five teams,
        // an actual or a potential each, to a value it does not hold (some
        // potentials below the actual, which every save raises).
        struct Cell {
            std::uint16_t id;
            // Counts from 1, while the team box counts from 0.
            int team;
            int rating;
            bool potential;
            int value;
        };
        std::vector<Cell> cells;
        {
            const Tleague league(toolLeague.string());
            for (int team = 1; team <= 5; ++team) {
                const auto ids = league.RosterIds(static_cast<std::uint8_t>(team));
                for (int k = 0; k < 10; ++k) {
                    // Takes roster places 0, 6, 12 up to 54, so each roster must have at least 55
                    // players. Fifty different players are what the later counts of 50 rely on.
                    const std::uint16_t id = ids[static_cast<std::size_t>(k * 6)];
                    const TPlayer player = league.entryOf(id)->Player;
                    const int rating = 1 + (k + team) % 8;
                    const bool potential = k % 3 == 0;
                    const int now = potential ? player.Potential[rating] : player.Actual[rating];
                    // The step is 13 to 40, so modulo 100 a rating in 0..99 never comes back to
                    // itself: 80 with k = 9 becomes 120 % 100 = 20. The ratings rotate through all
                    // eight, and k = 0, 3, 6 and 9 change a potential.
                    cells.push_back({id, team, rating, potential, (now + 13 + 3 * k) % 100});
                }
            }
        }

        // Exported from the window, every player.
        mainWindow()->show();
        mainWindow()->openLeagueFile(fromPath(importLeague));
        const fs::path sheet = m_dir->path() / "players.csv";
        scripted().onChoice = [](const QString&, const QStringList&) { return std::optional(1); };
        scripted().nextSaveFileName = fromPath(sheet);
        mainWindow()->bExport->click();
        QVERIFY2(scripted().errors.isEmpty(), qPrintable(scripted().errors.join(u'\n')));

        // The fifty cells changed in the sheet's text, as a script would.
        QFile file(fromPath(sheet));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Splitting at the line feed leaves a carriage return at the end of each line that had
        // one, and an empty last piece if the file ends in a line feed. Joining the pieces later
        // puts that ending back.
        QList<QByteArray> lines = file.readAll().split('\n');
        file.close();
        const QList<QByteArray> header = rawCells(lines[0].trimmed());
        int changed = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            QList<QByteArray> row = rawCells(lines[i].chopped(lines[i].endsWith('\r') ? 1 : 0));
            // Passes over the empty last piece, which has a single cell, so that it gets no
            // carriage return.
            if (row.size() < 2) continue;
            for (const Cell& c : cells) {
                if (row[0].toInt() != c.id) continue;
                const QByteArray column = (c.potential ? "potential_" : "actual_") + QByteArray(ratingShortName(c.rating).data());
                const auto at = header.indexOf(column);
                // A missing column gives -1, and 0 would be the id column; either stops the test
                // before a wrong cell is overwritten.
                QVERIFY2(at > 0, column.constData());
                row[at] = QByteArray::number(c.value);
                ++changed;
            }
            lines[i] = row.join(',') + "\r";
        }
        // Shows that every chosen cell was found in the sheet; a player missing from the export
        // would otherwise go unnoticed here.
        QCOMPARE(changed, 50);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(lines.join('\n'));
        // Closing writes out the buffered text, which has to be on disk before the tool, a
        // separate process, reads it.
        file.close();

        // The tool's import.
        QProcess cli;
        cli.start(QStringLiteral(TRIVANE_CLI_PATH), {QStringLiteral("import"), fromPath(toolLeague), fromPath(sheet)});
        QVERIFY2(cli.waitForFinished(120000), qPrintable(cli.errorString()));
        QVERIFY2(cli.exitStatus() == QProcess::NormalExit && cli.exitCode() == 0, cli.readAllStandardError().constData());
        // Output that is not JSON gives an empty object and a count of 0, so the comparison below
        // catches that too.
        const QJsonObject done = QJsonDocument::fromJson(cli.readAllStandardOutput()).object();
        QCOMPARE(done.value(QStringLiteral("players_changed")).toInt(), 50);

        // The window's import, applied and saved.
        scripted().onModal = [](QDialog& dialog) {
            auto* preview = qobject_cast<TfImportPreview*>(&dialog);
            // The cast gives both returns the type int, which the lambda's deduced return type
            // needs.
            if (preview == nullptr) return int(QDialog::Rejected);
            preview->bApply->click();
            return preview->result();
        };
        scripted().nextFileName = fromPath(sheet);
        mainWindow()->bImport->click();
        // The import so far only fills the window's pending edits; the file changes with
        // saveChanges below.
        QCOMPARE(mainWindow()->edits().playersChanged(), std::size_t{50});
        QVERIFY(mainWindow()->saveChanges());
        QVERIFY2(scripted().errors.isEmpty(), qPrintable(scripted().errors.join(u'\n')));
        QCOMPARE(testing::readBytes(importDir.path() / "LEAGUE.PYR"), testing::readBytes(toolDir.path() / "LEAGUE.PYR"));

        // The same cells typed into the list of another copy, team by team.
        TfMain& w = *mainWindow();
        w.openLeagueFile(fromPath(typedLeague));
        QAbstractItemModel& model = *w.lvPlayers->model();
        for (const Cell& c : cells) {
            w.cbTeam->setCurrentIndex(c.team - 1);
            (c.potential ? w.grpRatPotential : w.grpRatActual)->click();
            // Looked up again for each cell, since the list shows one team at a time and a row
            // number has no meaning across teams.
            int row = -1;
            for (int r = 0; r < w.lvPlayers->rowCount(); ++r)
                if (w.lvPlayers->store().data(r) == c.id) row = r;
            QVERIFY(row >= 0);
            // The columns follow the display order of the ratings, not their numbers, so the
            // column comes from the rating's position in that order.
            const auto at = std::find(kDisplayRatingOrder.begin(), kDisplayRatingOrder.end(), c.rating);
            const int column = logic::PlayerColumn::FirstRating + static_cast<int>(at - kDisplayRatingOrder.begin());
            // setData returns false when the model refuses a value, so a rejected edit stops the
            // test at its own cell.
            QVERIFY(model.setData(model.index(row, column), QString::number(c.value)));
        }
        // Counts only this league's edits: 50 again, not 100, after the import saved earlier in
        // the same window.
        QCOMPARE(w.edits().playersChanged(), std::size_t{50});
        QVERIFY(w.saveChanges());
        QCOMPARE(testing::readBytes(typedDir.path() / "LEAGUE.PYR"), testing::readBytes(toolDir.path() / "LEAGUE.PYR"));
    }
};

// The class with Q_OBJECT is declared in a source file, so its moc output has to be included here,
// after the declaration.
QTEST_MAIN(TestCliParity)
#include "tst_cli_parity.moc"
