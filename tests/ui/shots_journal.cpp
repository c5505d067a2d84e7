// trivane-journal-shots DIR: what the window says of a save journal at open,
// on a freshly written demo league whose save was cut short: the question,
// the main window with the bar left by No (also enlarged by half), what
// "Put it back" says, the warning of a damaged journal and the note of a
// save running now. Run with QT_QPA_PLATFORM=offscreen; see ShotSupport.h
// for the options.

#include "league/SaveJournal.h"
#include "league/SaveTransaction.h"
#include "testing/SaveTesting.h"
#include "tests/ui/ShotSupport.h"
#include "tests/ui/TestRun.h"
#include "ui/main/JournalBar.h"
#include "ui/main/Main.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

using namespace trivane;
using namespace trivane::ui;

namespace {

bool interruptSave(const std::string& league)
{
    return testing::interruptedSave(league, Backup::Skip).journal.has_value();
}

bool shoot(ShotRun& run)
{
    const QString& dir = run.dir;
    const std::string league = QFile::encodeName(run.league).toStdString();
    if (!interruptSave(league)) return false;
    run.prompts.onQuestion = [](const QString&) { return false; };
    mainWindow()->openLeagueFile(run.league);
    bool ok = !run.prompts.questions.isEmpty() &&
              saveMessageShot(run.prompts.questions.front(), QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
                              dir, "journal_question");
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ok = saveShotAndEnlarged(*mainWindow(), dir, "journal_bar") && ok;

    mainWindow()->journalBar->bPutBack->click();
    ok = !run.prompts.messages.isEmpty() &&
         saveMessageShot(run.prompts.messages.back(), QMessageBox::Information, QMessageBox::Ok, dir,
                         "journal_put_back") &&
         ok;

    // A journal cut short, opened again: the warning, with its Backups... button.
    if (!interruptSave(league)) return false;
    const std::filesystem::path journal = SaveJournal::pathFor(Tleague(league).PlayerFilePath());
    std::filesystem::resize_file(journal, std::filesystem::file_size(journal) / 2);
    mainWindow()->openLeagueFile(run.league);
    if (run.prompts.warnings.isEmpty()) return false;
    {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Trivane"), run.prompts.warnings.back(), QMessageBox::Ok);
        box.addButton(QStringLiteral("&Backups..."), QMessageBox::ActionRole);
        fitMessageBox(box);
        box.show();
        ok = saveShot(box, dir, "journal_damaged") && ok;
    }
    std::filesystem::remove(journal);

    // Another program's save running: its journal there, its lock held.
    if (!interruptSave(league)) return false;
    std::error_code ec;
    SystemFile holder = SystemFile::open(Tleague(league).PlayerFilePath(), SystemFile::Access::ReadWrite, ec);
    if (holder.tryLockExclusive(ec) != SystemFile::LockResult::Locked) return false;
    mainWindow()->openLeagueFile(run.league);
    ok = !run.prompts.messages.isEmpty() &&
         saveMessageShot(run.prompts.messages.back(), QMessageBox::Information, QMessageBox::Ok, dir, "journal_busy") &&
         ok;
    holder.unlock();
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    return runShots(argc, argv, "trivane-journal-shots", shoot);
}
