// The save journal beside a player file as the window tells it at open: a
// save cut short is offered back (Yes says what was done; No leaves a bar
// above the list until the file is put back, from the bar or by a restore);
// a journal that is not followed is warned of, with the Backups window
// offered; a save running now is named; one that cannot be read opens no
// league. Every question goes through the scripted prompts.

#include "league/SaveJournal.h"
#include "league/SystemFile.h"
#include "testing/SaveTesting.h"
#include "testing/TempDir.h"
#include "tests/ui/ScopedPrompts.h"
#include "tests/ui/TestRun.h"
#include "ui/dialogs/BackupsForm.h"
#include "ui/list/TEnhListView.h"
#include "ui/main/JournalBar.h"
#include "ui/main/Main.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <filesystem>
#include <functional>
#include <memory>

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

using namespace trivane;
using namespace trivane::ui;
namespace fs = std::filesystem;

namespace {

QString qpath(const fs::path& path)
{
    return QDir::toNativeSeparators(QFile::decodeName(path.string().c_str()));
}

// What lies beside the player file when the league is opened.
enum class Found { Interrupted, Damaged, Link, AnotherSave, Busy, Unreadable };

} // namespace

Q_DECLARE_METATYPE(Found)

class TestJournal : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScopedPrompts> m_prompts;
    std::unique_ptr<testing::TempDir> m_dir;
    fs::path m_lge;
    fs::path m_pyr;
    testing::Bytes m_original;
    std::function<int(TfBackups&)> m_backupsAnswer;
    int m_backupsWindows = 0;

    ScriptedPrompts& scripted() { return m_prompts->scripted; }
    fs::path journal() const { return SaveJournal::pathFor(m_pyr); }
    JournalBar& bar() { return *mainWindow()->journalBar; }

    // A save of players 100 and 150 cut short: the file holds the save, its journal stays.
    bool interruptSave(Backup backup) { return testing::interruptedSave(m_lge, backup).journal.has_value(); }

    void open()
    {
        mainWindow()->show();
        mainWindow()->openLeagueFile(QFile::decodeName(m_lge.string().c_str()));
    }

    QString interruptedQuestion() const
    {
        return QStringLiteral("A save of %1 was interrupted. Put the file back as it was before that save?")
            .arg(qpath(m_pyr));
    }

private slots:
    void init()
    {
        m_prompts = std::make_unique<ScopedPrompts>();
        m_dir = std::make_unique<testing::TempDir>();
        m_lge = testing::makeSmallLeague(2, 2, true, true).writeTo(m_dir->path());
        m_pyr = m_dir->path() / "LEAGUE.PYR";
        m_original = testing::readBytes(m_pyr);
        m_backupsAnswer = nullptr;
        m_backupsWindows = 0;
        scripted().onModal = [this](QDialog& dialog) -> int {
            auto* backups = qobject_cast<TfBackups*>(&dialog);
            if (backups == nullptr) return QDialog::Rejected;
            ++m_backupsWindows;
            dialog.show();
            const int result = m_backupsAnswer ? m_backupsAnswer(*backups) : int(QDialog::Rejected);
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

    void eachJournalStateIsToldAtOpen_data()
    {
        QTest::addColumn<Found>("found");
        QTest::addColumn<bool>("answer");   // Yes to the question, or Backups... to the warning
        QTest::addColumn<QString>("asked"); // what the message, warning or error says (a part)
        QTest::addColumn<bool>("barShown");
        QTest::addColumn<bool>("leagueOpen");
        QTest::addColumn<bool>("putBack"); // the file as it was before the save, afterwards
        const QString advice = QStringLiteral("; the file may be half-written. Move it out of the way, or restore a backup.");
        QTest::newRow("interrupted, Yes")
            << Found::Interrupted << true
            << QStringLiteral("LEAGUE.PYR is as it was before the interrupted save; 2 records put back.") << false << true
            << true;
        QTest::newRow("interrupted, No") << Found::Interrupted << false << QString() << true << true << false;
        QTest::newRow("damaged") << Found::Damaged << false << QStringLiteral(" is damaged (") + QString() << false << true
                                 << false;
        QTest::newRow("damaged, Backups...") << Found::Damaged << true << advice << false << true << false;
        QTest::newRow("a symbolic link") << Found::Link << false << QStringLiteral(" is not a regular file") + advice
                                         << false << true << false;
        QTest::newRow("another save's") << Found::AnotherSave << false
                                        << QStringLiteral(" does not fit the file as it is now") << false << true
                                        << false;
        QTest::newRow("a save running") << Found::Busy << false
                                        << QStringLiteral("Another program is saving LEAGUE.PYR now") << false << true
                                        << false;
        QTest::newRow("unreadable") << Found::Unreadable << false << QStringLiteral("cannot be read") << false << false
                                    << false;
    }

    void eachJournalStateIsToldAtOpen()
    {
        QFETCH(Found, found);
        QFETCH(bool, answer);
        QFETCH(QString, asked);
        QFETCH(bool, barShown);
        QFETCH(bool, leagueOpen);
        QFETCH(bool, putBack);
        QVERIFY(interruptSave(Backup::Skip));
        std::error_code ec;
        SystemFile holder;
        switch (found) {
        case Found::Interrupted:
            break;
        case Found::Damaged:
            fs::resize_file(journal(), fs::file_size(journal()) / 2);
            break;
        case Found::Link:
            fs::rename(journal(), m_dir->path() / "elsewhere");
            if (!testing::makeSymlink(m_dir->path() / "elsewhere", journal())) QSKIP("no symbolic links here");
            break;
        case Found::AnotherSave: {
            // This league's journal of a save put back, beside the file after another save.
            const testing::Bytes kept = testing::readBytes(journal());
            QCOMPARE(SaveTransaction::recover(m_pyr).status, RecoverOutcome::Status::Recovered);
            Tleague league(m_lge.string());
            TPlayer player = league.entryOf(120)->Player;
            player.Actual[kSpeed] = static_cast<std::uint8_t>(player.Actual[kSpeed] == 40 ? 41 : 40);
            QVERIFY(savePlayers(league, {player}, testing::withoutBackup()).ok());
            testing::writeBytes(journal(), kept);
            break;
        }
        case Found::Busy:
            holder = SystemFile::open(m_pyr, SystemFile::Access::ReadWrite, ec);
            QVERIFY(holder.tryLockExclusive(ec) == SystemFile::LockResult::Locked);
            break;
        case Found::Unreadable:
#if defined(_WIN32)
            QSKIP("no permission bits that keep a file's owner from reading it");
#else
            ::chmod(journal().c_str(), 0);
            if (QFile(QFile::decodeName(journal().c_str())).open(QIODevice::ReadOnly))
                QSKIP("this user reads a file whatever its permission bits (root)");
#endif
            break;
        }
        const testing::Bytes before = testing::readBytes(m_pyr);
        scripted().onQuestion = [answer](const QString&) { return answer; };
        scripted().onWarningAction = [answer](const QString&) { return answer; };

        open();
        holder.unlock();
        QCOMPARE(mainWindow()->league() != nullptr, leagueOpen);
        QCOMPARE(scripted().questions, found == Found::Interrupted ? QStringList{interruptedQuestion()} : QStringList{});
        // One message, warning or error at most, saying what was found (or done).
        const QStringList told = scripted().messages + scripted().warnings + scripted().errors;
        QCOMPARE(told.size(), asked.isEmpty() ? 0 : 1);
        if (!asked.isEmpty()) QVERIFY2(told.front().contains(asked), qPrintable(told.front()));
        if (!scripted().warnings.isEmpty()) {
            const QString& warning = scripted().warnings.front();
            QVERIFY2(warning.startsWith(QStringLiteral("A save journal \"") + QFile::decodeName(journal().string().c_str())),
                     qPrintable(warning));
            QVERIFY2(warning.endsWith(QStringLiteral("; the file may be half-written. Move it out of the way, or restore a backup.")),
                     qPrintable(warning));
        }
        QCOMPARE(m_backupsWindows, found == Found::Damaged && answer ? 1 : 0);
        QCOMPARE(bar().isVisible(), barShown);
        if (barShown)
            QCOMPARE(bar().lJournal->text(),
                     QStringLiteral("A save of LEAGUE.PYR was interrupted; the file may be half-written."));
        QCOMPARE(testing::readBytes(m_pyr), putBack ? m_original : before);
        if (leagueOpen) {
            // The list shows the file as it now is.
            const auto known = mainWindow()->league()->KnownBytes();
            QCOMPARE(testing::Bytes(known.begin(), known.end()), testing::readBytes(m_pyr));
        }
#if !defined(_WIN32)
        if (found == Found::Unreadable) ::chmod(journal().c_str(), 0644);
#endif
    }

    void theBarStaysUntilTheSaveIsPutBack_data()
    {
        QTest::addColumn<bool>("fromTheBackups");
        QTest::newRow("Put it back") << false;
        QTest::newRow("Backups..., Restore") << true;
    }

    void theBarStaysUntilTheSaveIsPutBack()
    {
        QFETCH(bool, fromTheBackups);
        // The league's first save: its backup holds the file as it was.
        QVERIFY(interruptSave(Backup::Make));
        scripted().onQuestion = [](const QString&) { return false; };
        open();
        QVERIFY(bar().isVisible());
        // Another team, and the bar is still there; a save waits for the file to be put back.
        mainWindow()->cbTeam->setCurrentIndex(1);
        QVERIFY(bar().isVisible());
        QCOMPARE(scripted().questions.size(), 1);

        scripted().onQuestion = [](const QString&) { return true; }; // Restore's "Put back ...?"
        if (fromTheBackups) {
            m_backupsAnswer = [](TfBackups& backups) {
                backups.lvBackups->setCurrentIndex(backups.lvBackups->model()->index(0, 0));
                backups.bRestore->click();
                backups.bClose->click();
                return backups.result();
            };
            bar().bBackups->click();
            QCOMPARE(m_backupsWindows, 1);
            QCOMPARE(scripted().messages.size(), 1);
            QVERIFY2(scripted().messages[0].contains(QStringLiteral("The save journal that was in the way is kept as\n")),
                     qPrintable(scripted().messages[0]));
            QVERIFY(fs::exists(journal().string() + ".set-aside"));
        } else {
            bar().bPutBack->click();
            QCOMPARE(scripted().messages,
                     QStringList{QStringLiteral("LEAGUE.PYR is as it was before the interrupted save; 2 records put back.")});
        }
        QVERIFY2(scripted().errors.isEmpty(), qPrintable(scripted().errors.join('\n')));
        QVERIFY(!bar().isVisible());
        QVERIFY(!fs::exists(journal()));
        QCOMPARE(testing::readBytes(m_pyr), m_original);
        // Read anew, on the team it showed.
        QVERIFY(mainWindow()->league() != nullptr);
        const auto known = mainWindow()->league()->KnownBytes();
        QCOMPARE(testing::Bytes(known.begin(), known.end()), m_original);
        QCOMPARE(mainWindow()->cbTeam->currentIndex(), 1);
        // Opened again, nothing is asked.
        open();
        QCOMPARE(scripted().questions.size(), fromTheBackups ? 2 : 1);
        QVERIFY(!bar().isVisible());
    }

    // "Put it back" that cannot (the file held by another program's save):
    // the failure is shown and the bar stays.
    void aPutBackThatCannotBeDoneKeepsTheBar()
    {
        QVERIFY(interruptSave(Backup::Skip));
        const testing::Bytes left = testing::readBytes(m_pyr);
        scripted().onQuestion = [](const QString&) { return false; };
        open();
        QVERIFY(bar().isVisible());
        std::error_code ec;
        SystemFile holder = SystemFile::open(m_pyr, SystemFile::Access::ReadWrite, ec);
        QVERIFY(holder.tryLockExclusive(ec) == SystemFile::LockResult::Locked);
        bar().bPutBack->click();
        QCOMPARE(scripted().errors.size(), 1);
        QVERIFY2(scripted().errors[0].contains(QStringLiteral("another recover or save holds its lock")),
                 qPrintable(scripted().errors[0]));
        QVERIFY(bar().isVisible());
        QCOMPARE(testing::readBytes(m_pyr), left);
        holder.unlock();
        bar().bPutBack->click();
        QVERIFY(!bar().isVisible());
        QCOMPARE(testing::readBytes(m_pyr), m_original);
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestJournal test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_journal.moc"
