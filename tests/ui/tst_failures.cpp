// Failures in the windows: a recipe, league or backup that cannot be read or
// written ends in an error box and the window goes on; an exception that no
// handler caught reaches the application's last-resort handler instead of
// Qt's event loop. Runs on the program's own application object.

#include "testing/FailingReads.h"
#include "testing/SaveTesting.h"
#include "testing/TempDir.h"
#include "testing/TestLeagues.h"
#include "tests/ui/TestRun.h"
#include "ui/Application.h"
#include "ui/dialogs/BackupsForm.h"
#include "ui/main/Main.h"
#include "tests/ui/ScopedPrompts.h"
#include "ui/ReportFailure.h"
#include "ui/list/TEnhListView.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <filesystem>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>

using namespace trivane;
using namespace trivane::ui;
namespace fs = std::filesystem;

// Fails at the user's events, as a handler that runs out of memory does.
class ThrowingReceiver final : public QObject {
protected:
    // The throw comes before the base class sees the event, so the exception leaves through Qt's
    // own delivery code. Events of other types keep QObject's handling.
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::User) throw std::bad_alloc();
        return QObject::event(event);
    }
};

// Qt Test calls init before and cleanup after a test function, and again for another row of its
// data, so no test sees the prompts or files of another. A test sets the answers in scripted()
// first, then works the main window's buttons, and afterwards reads what was shown from the lists
// of errors, messages and questions.
class TestFailures : public QObject {
    Q_OBJECT

private:
    // Set before startRun and dropped after endRun, so one script covers the whole run.
    std::unique_ptr<ScopedPrompts> m_prompts;
    // Holds the league and the other files a test writes; it outlives the run that has them open.
    std::unique_ptr<testing::TempDir> m_dir;

    // Valid only between init and cleanup, while m_prompts is set. The lists grow through a test
    // and are not emptied between steps, which is why the tests compare running counts.
    ScriptedPrompts& scripted() { return m_prompts->scripted; }

    // Writes the text byte for byte and returns the path as a QString, ready to be the answer to a
    // file prompt.
    QString written(const std::string& name, const std::string& text)
    {
        const fs::path path = m_dir->path() / name;
        testing::writeBytes(path, testing::Bytes(text.begin(), text.end()));
        return QFile::decodeName(path.string().c_str());
    }

private slots:
    // The prompts come first, so that whatever startRun brings up already finds them in place.
    void init()
    {
        m_prompts = std::make_unique<ScopedPrompts>();
        m_dir = std::make_unique<testing::TempDir>();
        startRun();
    }

    // Undoes init in reverse: the run ends while its directory and prompts still exist.
    void cleanup()
    {
        endRun();
        m_dir.reset();
        m_prompts.reset();
    }

    void badRecipesAreReportedAndTheWindowGoesOn_data()
    {
        QTest::addColumn<QString>("recipe");
        QTest::addColumn<QStringList>("fragments");
        // The minimum is a raw piece of text, not a number, so a row can put in what no double
        // holds or even a second key.
        const QString step = QStringLiteral(
            R"({"group": 17, "players": ["starters"], "rating": "SP", "min": %1, "max": 90, "curve": "bell"})");
        // The step is filled in first and the result placed in the document, so "30" ends up as
        // "min": 30 inside the steps list.
        const auto document = [&](const QString& min) {
            return QStringLiteral(R"({"version": 1, "steps": [%1]})").arg(step.arg(min));
        };
        // The largest double is about 1.8e308, so 1e999 is well-formed JSON whose value is out of
        // range.
        QTest::newRow("1e999") << document(QStringLiteral("1e999"))
                               << QStringList{QStringLiteral("step 1"), QStringLiteral("\"min\""),
                                              QStringLiteral("1e999 does not fit")};
        // Here the exponent alone, with its 11 digits, is too large for a 32-bit integer, so
        // reading the exponent can overflow before the value does.
        QTest::newRow("8888888e88888888888")
            << document(QStringLiteral("8888888e88888888888"))
            << QStringList{QStringLiteral("\"min\""), QStringLiteral("8888888e88888888888")};
        // Put in place of the number, this text gives "min": 30, "min": 95. The grammar allows
        // that, so the repeated key has to be noticed separately.
        QTest::newRow("min twice") << document(QStringLiteral(R"(30, "min": 95)"))
                                   << QStringList{QStringLiteral("\"min\""), QStringLiteral("more than once")};
        // The document before the extra braces is complete and good; the row fails only if the
        // reader looks past its end.
        QTest::newRow("after the document") << document(QStringLiteral("30")) + QStringLiteral(" {}")
                                            << QStringList{QStringLiteral("not a JSON document")};
    }

    void badRecipesAreReportedAndTheWindowGoesOn()
    {
        QFETCH(QString, recipe);
        QFETCH(QStringList, fragments);
        const fs::path lge = testing::linemenLeague().writeTo(m_dir->path());
        // Kept to show later that the bad recipe left the player file as it was and that the good
        // one did not.
        const testing::Bytes original = testing::readBytes(m_dir->path() / "LEAGUE.PYR");
        mainWindow()->show();
        mainWindow()->openLeagueFile(QFile::decodeName(lge.string().c_str()));
        QVERIFY(mainWindow()->league() != nullptr);

        // Set before the click, because the file prompt is answered while the click is being
        // handled.
        scripted().nextFileName = written("bad.json", recipe.toStdString());
        // A question would be answered with yes, so a bad recipe that got as far as asking would
        // go on to run. The empty list of questions below shows that it stopped earlier.
        scripted().onQuestion = [](const QString&) { return true; };
        // As the user clicks: through the event loop.
        QTest::mouseClick(mainWindow()->bRunRecipe, Qt::LeftButton);
        // Checked first, since the lines below read errors[0].
        QCOMPARE(scripted().errors.size(), 1);
        for (const QString& fragment : fragments)
            QVERIFY2(scripted().errors[0].contains(fragment), qPrintable(scripted().errors[0]));
        // Those words belong to the last-resort handler's message, as
        // aHandlerThatThrowsReachesTheLastResortHandler checks. Without them, the failure was
        // caught nearer to the button.
        QVERIFY2(!scripted().errors[0].contains(QStringLiteral("did not expect")), "the handler's own report");
        QVERIFY(scripted().questions.isEmpty());
        QCOMPARE(testing::readBytes(m_dir->path() / "LEAGUE.PYR"), original);

        // The window goes on: the same league is open and a good recipe runs.
        QVERIFY(mainWindow()->isVisible() && mainWindow()->league() != nullptr);
        QVERIFY(mainWindow()->bRunRecipe->isEnabled());
        // The same step as in the bad rows with a minimum of 30, so only the faults of those rows
        // separate the two outcomes.
        scripted().nextFileName = written(
            "good.json",
            R"({"version": 1, "steps": [{"group": 17, "players": ["starters"], "rating": "SP", "min": 30, "max": 90, "curve": "bell"}]})");
        QTest::mouseClick(mainWindow()->bRunRecipe, Qt::LeftButton);
        // Still the one error from the bad recipe; the good one added none.
        QCOMPARE(scripted().errors.size(), 1);
        // value(0) gives an empty string when there is no message, so the check fails with a
        // report instead of reading past the list.
        QVERIFY2(scripted().messages.value(0).startsWith(QStringLiteral("Ran the recipe: 1 step")),
                 qPrintable(scripted().messages.join('\n')));
        QVERIFY(testing::readBytes(m_dir->path() / "LEAGUE.PYR") != original);
    }

    void aLinkNamedAsABackupIsNeitherListedNorRestored()
    {
#if defined(_WIN32)
        QSKIP("symbolic links need a privilege on Windows that tests do not have");
#else
        const testing::LeagueFixture fx = testing::linemenLeague();
        const fs::path lge = fx.writeTo(m_dir->path());
        const fs::path pyr = m_dir->path() / "LEAGUE.PYR";
        const testing::Bytes original = testing::readBytes(pyr);
        testing::Bytes changed = original;
        // XOR with a value other than zero changes the byte whatever it was. The backup thus
        // differs from the player file in one byte, and restoring it would show in the last
        // comparison.
        changed[fx.recordOffset(100) + 42] ^= 0x5A;
        const fs::path backup = m_dir->path() / "LEAGUE.PYR.20261222-085424.bak";
        testing::writeBytes(backup, changed);
        // Both links have names in the same pattern as the plain backup, with later times, so only
        // their being links sets them apart. One leads to a real backup, the other to the player
        // file itself.
        fs::create_symlink(backup, m_dir->path() / "LEAGUE.PYR.20261222-090000.bak");
        fs::create_symlink(pyr, m_dir->path() / "LEAGUE.PYR.20261222-090001.bak");
        mainWindow()->show();
        mainWindow()->openLeagueFile(QFile::decodeName(lge.string().c_str()));
        QVERIFY(mainWindow()->league() != nullptr);

        // Stays -1 if the backups window never opens, which tells that case from an empty list.
        int rows = -1;
        scripted().onQuestion = [](const QString&) { return true; };
        // Works the backups window from inside the modal call, while mouseClick below has yet to
        // return. Any other dialog is turned down.
        scripted().onModal = [&](QDialog& dialog) {
            auto* b = qobject_cast<TfBackups*>(&dialog);
            if (b == nullptr) return int(QDialog::Rejected);
            // Counted before the swap: the plain file makes one row and the two links make none.
            rows = b->lvBackups->rowCount();
            // Listed as fitting, then swapped for a link to the player file before Restore.
            fs::remove(backup);
            // The row in the list still stands for the plain file that was there, so Restore has
            // to look at the file again to see the link.
            fs::create_symlink(pyr, backup);
            b->bRestore->click();
            b->bClose->click();
            return b->result();
        };
        QTest::mouseClick(mainWindow()->bBackups, Qt::LeftButton);
        QCOMPARE(rows, 1);
        // The refusal is the only error, and it must say both why and that nothing was changed.
        QCOMPARE(scripted().errors.size(), 1);
        QVERIFY2(scripted().errors[0].contains(QStringLiteral("symbolic link")) &&
                     scripted().errors[0].contains(QStringLiteral("Nothing was changed")),
                 qPrintable(scripted().errors[0]));
        QVERIFY(scripted().messages.isEmpty());
        QCOMPARE(testing::readBytes(pyr), original);
        QVERIFY(mainWindow()->isVisible() && mainWindow()->league() != nullptr);
#endif
    }

    // Each of the league's files opens as a file and then cannot be read:
    // the open ends in one error naming it and why, and no league, team or
    // row is shown as if it had been read.
    void aLeagueFileThatCannotBeReadOpensNoLeague_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("role");
        // An index into failingReads(), which the test calls again to look the entry up, so both
        // calls must give the same order.
        QTest::addColumn<int>("failing");
        const auto failing = testing::failingReads();
        // Crosses the failing reads with the four league files: two ways to fail would make eight
        // rows. The first pair is spelled out so that the type of the list can be deduced.
        for (int f = 0; f < static_cast<int>(failing.size()); ++f)
            for (const auto& [file, role] : {std::pair{"LEAGUE.LGE", "league file"}, {"LEAGUE.PYR", "player file"},
                                             {"LEAGUE.PYF", "free-agent list"}, {"LEAGUE.PYC", "college list"}})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(file, failing[static_cast<std::size_t>(f)].what)))
                    << QString::fromLatin1(file) << QString::fromLatin1(role) << f;
    }

    void aLeagueFileThatCannotBeReadOpensNoLeague()
    {
        // Stands before the fetches: with no failing reads the table has no rows, and there would
        // be nothing to fetch.
        if (testing::failingReads().empty()) QSKIP("no file here whose reads fail");
        QFETCH(QString, file);
        QFETCH(QString, role);
        QFETCH(int, failing);
        const testing::FailingRead how = testing::failingReads().at(static_cast<std::size_t>(failing));
        const fs::path lge = testing::linemenLeague().writeTo(m_dir->path());
        const fs::path bad = m_dir->path() / file.toStdString();
        // The name has to be free, as a link cannot be made over an existing file. The other
        // league files stay good.
        fs::remove(bad);
        QVERIFY(testing::makeSymlink(how.target, bad));
        mainWindow()->show();
        // Goes through the Open button and its file prompt, so the failure passes through the
        // handler a user would meet.
        scripted().nextFileName = QFile::decodeName(lge.string().c_str());
        QTest::mouseClick(mainWindow()->bOpen, Qt::LeftButton);

        QCOMPARE(scripted().errors.size(), 1);
        const QString error = scripted().errors[0];
        // The error must hold the full path, the file's role, the general complaint and the reason
        // belonging to this way of failing.
        for (const QString& part : {QFile::decodeName(bad.string().c_str()), role, QStringLiteral("cannot be read"),
                                    QString::fromStdString(how.says)})
            QVERIFY2(error.contains(part), qPrintable(error));
        // From here on the window must look as it does with no league: no teams, no rows, Edit
        // disabled and the bare title.
        QVERIFY(mainWindow()->league() == nullptr);
        QCOMPARE(mainWindow()->cbTeam->count(), 0);
        QCOMPARE(mainWindow()->lvPlayers->rowCount(), 0);
        QVERIFY(!mainWindow()->bEdit->isEnabled());
        QCOMPARE(mainWindow()->windowTitle(), QStringLiteral("Trivane"));
    }

    // A list or the player file that cannot be read when a choice of team
    // reads it anew: an error naming it, and no rows, while the league stays open.
    void aFileThatCannotBeReadAtAFillShowsNoRows()
    {
        const auto failing = testing::failingReads();
        if (failing.empty()) QSKIP("no file here whose reads fail");
        const fs::path lge = testing::linemenLeague().writeTo(m_dir->path());
        mainWindow()->show();
        mainWindow()->openLeagueFile(QFile::decodeName(lge.string().c_str()));
        QVERIFY(mainWindow()->league() != nullptr);
        QComboBox* teams = mainWindow()->cbTeam;
        const int college = teams->findText(QStringLiteral("Rookies"));
        const int allTeams = teams->findText(QStringLiteral("All (No FA/Rook)"));
        // findText gives -1 for a missing text. Index 0 is ruled out too, because the loop starts
        // from it and choosing it again would be no change.
        QVERIFY(college > 0 && allTeams > 0);
        int errors = 0;
        for (const auto& [file, choice] : {std::pair{"LEAGUE.PYC", college}, {"LEAGUE.PYR", allTeams}}) {
            // Qt signals currentIndexChanged only when the index changes, so going back to 0 makes
            // the later choice count. It also fills the list, so that the empty one afterwards
            // means something.
            teams->setCurrentIndex(0);
            mainWindow()->cbPos->setCurrentIndex(0); // a list narrowed it to quarterbacks
            QVERIFY(mainWindow()->lvPlayers->rowCount() > 0);
            const fs::path bad = m_dir->path() / file;
            const fs::path kept = m_dir->path() / "kept";
            // Moved aside, not deleted: the league stays open and needs the real file again for
            // the next turn.
            fs::rename(bad, kept);
            QVERIFY(testing::makeSymlink(failing.front().target, bad));
            teams->setCurrentIndex(choice); // as the user picks it: through the box's own signal
            // Errors add up over the turns, so the expected count rises by one with each.
            QCOMPARE(scripted().errors.size(), ++errors);
            QVERIFY2(scripted().errors.back().contains(QFile::decodeName(bad.string().c_str())),
                     qPrintable(scripted().errors.back()));
            QCOMPARE(mainWindow()->lvPlayers->rowCount(), 0);
            QVERIFY(mainWindow()->isVisible() && mainWindow()->league() != nullptr);
            // The link goes first and the real file returns to its name, which also frees "kept"
            // for the next turn.
            fs::remove(bad);
            fs::rename(kept, bad);
        }
    }

    // A sheet to import or a recipe to run that cannot be read is named in
    // the error, with why, and changes nothing.
    void aSheetOrRecipeThatCannotBeReadIsNamed()
    {
        const auto failing = testing::failingReads();
        if (failing.empty()) QSKIP("no file here whose reads fail");
        const fs::path lge = testing::linemenLeague().writeTo(m_dir->path());
        const testing::Bytes original = testing::readBytes(m_dir->path() / "LEAGUE.PYR");
        mainWindow()->show();
        mainWindow()->openLeagueFile(QFile::decodeName(lge.string().c_str()));
        QVERIFY(mainWindow()->league() != nullptr);
        // Questions and dialogs would both be accepted, so nothing but the failed read keeps the
        // sheet or recipe from being applied.
        scripted().onQuestion = [](const QString&) { return true; };
        scripted().onModal = [](QDialog&) { return int(QDialog::Accepted); };
        int errors = 0;
        for (const testing::FailingRead& how : failing) {
            for (QPushButton* button : {mainWindow()->bImport, mainWindow()->bRunRecipe}) {
                const fs::path bad = m_dir->path() / (button == mainWindow()->bImport ? "sheet.csv" : "recipe.json");
                // On the first way to fail there is nothing to remove, which fs::remove does not
                // treat as an error. Later it removes the old link and leaves the link's target
                // alone.
                fs::remove(bad);
                QVERIFY(testing::makeSymlink(how.target, bad));
                scripted().nextFileName = QFile::decodeName(bad.string().c_str());
                QTest::mouseClick(button, Qt::LeftButton);
                // Two buttons for each way to fail: with two ways the count ends at four.
                QCOMPARE(scripted().errors.size(), ++errors);
                const QString error = scripted().errors.back();
                QVERIFY2(error.contains(QFile::decodeName(bad.string().c_str())) &&
                             error.contains(QString::fromStdString(how.says)),
                         qPrintable(error));
            }
        }
        QVERIFY(scripted().messages.isEmpty());
        // No change is waiting in the window, and the next line shows none reached the disk.
        QVERIFY(!mainWindow()->bSaveChanges->isEnabled());
        QCOMPARE(testing::readBytes(m_dir->path() / "LEAGUE.PYR"), original);
    }

    void aFailureIsShownByTheHelperThatRanIt()
    {
        QWidget parent;
        // True means that the function ran to its end; the three calls that throw below give
        // false.
        QVERIFY(reportFailure(&parent, [] {}));
        QVERIFY(scripted().errors.isEmpty());
        QVERIFY(!reportFailure(&parent, [] { throw std::runtime_error("the disk is gone"); }));
        QVERIFY(!reportFailure(&parent, [] { throw std::bad_alloc(); }));
        // An int is no std::exception, so only a catch-all can take it, and there is no text to
        // show but a general one.
        QVERIFY(!reportFailure(&parent, [] { throw 17; }));
        QCOMPARE(scripted().errors, (QStringList{QStringLiteral("the disk is gone"), QStringLiteral("Out of memory."),
                                                 QStringLiteral("An error of an unknown kind.")}));
    }

    void aHandlerThatThrowsReachesTheLastResortHandler()
    {
        // Through Qt's own code, as a timer and a posted event reach a handler.
        // (Not a mouse click: Qt's widget code is built without unwinding
        // cleanups and would leak the event it copied, which the sanitizer
        // build reports; the last resort is for what should never happen.)
        int runs = 0;
        // Throws on its first run only, so the same handler serves for the failure and for the
        // proof that events still arrive.
        const auto handler = [&runs] {
            if (++runs == 1) throw std::runtime_error("a handler let this through");
        };
        // A zero timer fires once the event loop runs, which happens inside QTRY_COMPARE while it
        // waits.
        QTimer::singleShot(0, handler);
        QTRY_COMPARE(scripted().errors.size(), 1);
        QVERIFY2(scripted().errors[0].contains(QStringLiteral("did not expect")) &&
                     scripted().errors[0].contains(QStringLiteral("a handler let this through")),
                 qPrintable(scripted().errors[0]));
        // The program goes on: the next one is handled.
        QTimer::singleShot(0, handler);
        QTRY_COMPARE(runs, 2);
        // The second run threw nothing, so the count is unchanged.
        QCOMPARE(scripted().errors.size(), 1);

        ThrowingReceiver receiver;
        // postEvent takes ownership of the event, so it must be on the heap. The receiver lives on
        // the stack and stays alive while the next line waits for delivery.
        QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
        QTRY_COMPARE(scripted().errors.size(), 2);
        QVERIFY2(scripted().errors[1].contains(QStringLiteral("Out of memory.")), qPrintable(scripted().errors[1]));
    }
};

// Written out in place of QTEST_MAIN, which would make a plain QApplication without the
// last-resort handler that the last test relies on.
int main(int argc, char** argv)
{
    Application app(argc, argv);
    // Fixes fonts at 96 dots per inch, so that sizes given in points do not vary with the screen.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestFailures test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_failures.moc"
