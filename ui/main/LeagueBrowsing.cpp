#include "ui/main/LeagueBrowsing.h"

#include "league/LeagueError.h"
#include "league/SaveJournal.h"
#include "league/SaveTransaction.h"
#include "logic/ListUpdateBracket.h"
#include "logic/PlayerBrowser.h"
#include "logic/SortToolbar.h"
#include "ui/AppSettings.h"
#include "ui/Prompts.h"
#include "ui/ReportFailure.h"
#include "ui/dialogs/Working.h"
#include "ui/list/TEnhListView.h"
#include "ui/main/EditsAndSheets.h"
#include "ui/main/JournalBar.h"
#include "ui/main/Main.h"
#include "ui/widgets/SortButtonBar.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QStringList>
#include <QToolButton>

#include <exception>
#include <string>
#include <string_view>

namespace trivane::ui {

namespace {

int tagOf(const QObject* control)
{
    return control != nullptr ? control->property("Tag").toInt() : 0;
}

QString latin1(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// The league of `path` as an open takes it: built at once on another thread
// (std::launch::async) or when first asked for (std::launch::deferred).
LeagueBrowsing::LeagueOpening buildLeague(const QString& path, std::launch when)
{
    return std::async(when, [file = QFile::encodeName(path).toStdString()] { return std::make_unique<Tleague>(file); });
}

} // namespace

LeagueBrowsing::LeagueBrowsing(TfMain& window) : m_window(window) {}

QToolButton* LeagueBrowsing::sortButton(int tag) const
{
    return SortButtons != nullptr ? SortButtons->button(tag) : nullptr;
}

QString LeagueBrowsing::leagueFileName() const
{
    return League ? QFileInfo(QFile::decodeName(League->Path().c_str())).fileName() : QString();
}

// ---- Opening a league ----------------------------------------------------------

void LeagueBrowsing::bOpenClick()
{
    if (!m_window.maybeSaveEdits()) return;
    // The league goes before the dialog, so a cancelled Open leaves none open.
    releaseLeague();
    // League files come in any letter case; the dialog matches the pattern so.
    const auto chosen = prompts().askOpenFileName(&m_window, QStringLiteral("Open League"),
                                                  AppSettings::startFolder(), QStringLiteral("Leagues (*.LGE)"));
    if (chosen) {
        AppSettings::setLastFolder(QFileInfo(*chosen).absolutePath());
        OpenLeague(*chosen);
    }
    updateEditButton();
}

void LeagueBrowsing::openRecentLeague(const QString& path)
{
    // A league that is gone leaves the one that is open as it is.
    if (!QFileInfo(path).isFile()) {
        AppSettings::removeRecentLeague(path);
        fillRecentMenu();
        prompts().showError(&m_window, QStringLiteral("The league\n%1\nis no longer there; it has been taken off the "
                                                      "recent leagues.")
                                           .arg(QDir::toNativeSeparators(path)));
        return;
    }
    if (!m_window.maybeSaveEdits()) return;
    openLeagueFile(path);
}

void LeagueBrowsing::openLeagueFile(const QString& path)
{
    releaseLeague();
    OpenLeague(path);
    updateEditButton();
}

LeagueBrowsing::LeagueOpening LeagueBrowsing::openInBackground(const QString& path)
{
    return buildLeague(path, std::launch::async);
}

void LeagueBrowsing::openLeagueFile(const QString& path, LeagueOpening opening)
{
    releaseLeague();
    openLeague(path, std::move(opening));
    updateEditButton();
}

bool LeagueBrowsing::OpenLeague(const QString& path)
{
    // Built here and now, when the handling below asks for it.
    return openLeague(path, buildLeague(path, std::launch::deferred));
}

bool LeagueBrowsing::openLeague(const QString& path, LeagueOpening opening)
{
    if (League) releaseLeague();
    // The program goes on without a league. A file of it that cannot be read,
    // at the load or just after it (a list, the journal), leaves none open:
    // nothing on screen may pass for what the files hold.
    const auto fail = [this](const std::exception& error) {
        releaseLeague();
        updateEditButton();
        prompts().showError(&m_window, QString::fromLocal8Bit(error.what()));
        return false;
    };
    try {
        League = opening.get();
    } catch (const std::exception& error) {
        return fail(error);
    }
    rememberOpened(path);
    JournalAtOpen journal = JournalAtOpen::Told;
    try {
        journal = tellJournal(path);
        fillOpenedLeague();
    } catch (const std::exception& error) {
        return fail(error);
    }

    SortButtons = m_window.ToolBar1;
    updateEditButton();
    // The overview shows the league now open, once (releaseLeague told it of the one before).
    m_window.leagueChanged();

    // A file larger than its format was read only as far as the format goes:
    // one message, with the league already on screen.
    if (!League->Notes().empty()) {
        QStringList notes;
        for (const std::string& note : League->Notes()) notes.append(QString::fromLocal8Bit(note.c_str()));
        prompts().showMessage(&m_window, notes.join(QStringLiteral("\n\n")));
    }
    // Asked for at the open, once the league is on screen.
    if (journal == JournalAtOpen::OpenBackups) m_window.bBackupsClick(m_window.bBackups);
    return true;
}

void LeagueBrowsing::fillOpenedLeague()
{
    fillBoxes();
    FillPlayerList(m_window.cbTeam->currentIndex() + 1, m_window.cbPos->currentIndex());
}

void LeagueBrowsing::fillBoxes()
{
    QComboBox* cbTeam = m_window.cbTeam;
    QComboBox* cbPos = m_window.cbPos;
    const QSignalBlocker teamBlocker(cbTeam);
    const QSignalBlocker posBlocker(cbPos);
    cbTeam->clear();
    // Names are the files' single-byte text.
    for (const std::string& entry : logic::teamEntries(*League)) cbTeam->addItem(latin1(entry));
    cbPos->clear();
    for (const std::string_view entry : logic::filterEntries()) cbPos->addItem(latin1(entry));
    cbTeam->setCurrentIndex(0);
    cbPos->setCurrentIndex(0);
}

LeagueBrowsing::JournalAtOpen LeagueBrowsing::tellJournal(const QString& path)
{
    const std::filesystem::path playerFile = League->PlayerFilePath();
    const JournalFinding journal = inspectJournal(playerFile);
    const QString file = QDir::toNativeSeparators(QFile::decodeName(playerFile.string().c_str()));
    const QString name = QFileInfo(file).fileName();
    m_window.journalBar->hide();
    switch (journal.state) {
    case JournalState::None:
        return JournalAtOpen::Told;
    case JournalState::Unreadable:
        // One that cannot be read leaves unknown whether the file is whole.
        throw LeagueError("Cannot open the league: " + journal.problem + ".");
    case JournalState::Busy:
        prompts().showMessage(&m_window, QStringLiteral("Another program is saving %1 now: what the list shows may "
                                                        "change when that save ends. Open the league again then.")
                                             .arg(name));
        return JournalAtOpen::Told;
    case JournalState::Foreign:
        return prompts().showWarningWithAction(
                   &m_window,
                   QStringLiteral("A save journal %1; the file may be half-written. Move it out of the way, or "
                                  "restore a backup.")
                       .arg(QString::fromLocal8Bit(journal.problem.c_str())),
                   QStringLiteral("&Backups..."))
                   ? JournalAtOpen::OpenBackups
                   : JournalAtOpen::Told;
    case JournalState::Interrupted:
        break;
    }
    if (!prompts().askYesNoDefaultYes(
            &m_window,
            QStringLiteral("A save of %1 was interrupted. Put the file back as it was before that save?").arg(file))) {
        // Left as it is: the bar says so until it is put back, and saves wait for it.
        m_window.journalBar->showInterrupted(name);
        return JournalAtOpen::Told;
    }
    if (!recover(name)) return JournalAtOpen::Told;
    // The league as the file now holds it; one that cannot be read is none.
    League = buildLeague(path, std::launch::deferred).get();
    return JournalAtOpen::Told;
}

bool LeagueBrowsing::recover(const QString& playerFileName)
{
    const std::filesystem::path playerFile = League->PlayerFilePath();
    const RecoverOutcome recovered = SaveTransaction::recover(playerFile);
    if (recovered.status != RecoverOutcome::Status::Recovered) {
        prompts().showError(&m_window, QString::fromLocal8Bit(recovered.message.c_str()));
        // Still a save to put back (the file was busy, say): the bar stays.
        if (inspectJournal(playerFile).state == JournalState::Interrupted)
            m_window.journalBar->showInterrupted(playerFileName);
        return false;
    }
    const auto records = static_cast<qlonglong>(recovered.written);
    prompts().showMessage(&m_window, QStringLiteral("%1 is as it was before the interrupted save; %2 %3 put back.")
                                         .arg(playerFileName, QLocale().toString(records),
                                              records == 1 ? QStringLiteral("record") : QStringLiteral("records")));
    return true;
}

void LeagueBrowsing::putBackInterruptedSave()
{
    if (!League) return;
    // The file is rewritten and read anew: the edits are saved or dropped first.
    if (!m_window.maybeSaveEdits()) return;
    if (recover(QFileInfo(QFile::decodeName(League->PlayerFilePath().string().c_str())).fileName())) reloadLeague();
}

void LeagueBrowsing::releaseLeague()
{
    League.reset();
    m_window.journalBar->hide();
    m_window.leagueChanged();
    // Edits belong to the league they were made in.
    m_window.editing().forgetEdits();
    // Nothing on screen may lead back to the released league.
    const QSignalBlocker teamBlocker(m_window.cbTeam);
    const QSignalBlocker posBlocker(m_window.cbPos);
    m_window.cbTeam->clear();
    m_window.cbPos->clear();
    FillPlayerList(0, -1);
}

void LeagueBrowsing::reloadLeague()
{
    if (!League) return;
    QComboBox* cbTeam = m_window.cbTeam;
    QComboBox* cbPos = m_window.cbPos;
    const QString path = QFile::decodeName(League->Path().c_str());
    const int team = cbTeam->currentIndex();
    const int filter = cbPos->currentIndex();
    const auto chosen = m_window.lvPlayers->rowChoice();
    openLeagueFile(path);
    if (!League) return;
    // The same team and positions, where the league still has them.
    if (team >= 0 && team < cbTeam->count() && filter >= 0 && filter < cbPos->count()) {
        const QSignalBlocker teamBlocker(cbTeam);
        const QSignalBlocker posBlocker(cbPos);
        cbTeam->setCurrentIndex(team);
        cbPos->setCurrentIndex(filter);
    }
    refillInOrder();
    if (chosen) m_window.lvPlayers->restoreRowChoice(*chosen);
}

void LeagueBrowsing::updateEditButton()
{
    const bool open = League != nullptr;
    for (QPushButton* button :
         {m_window.bEdit, m_window.bOverview, m_window.bRunRecipe, m_window.bBackups, m_window.bExport, m_window.bImport})
        button->setEnabled(open);
    // The caption names the open league, as desktop programs do, and marks unsaved edits.
    m_window.setWindowTitle(open ? leagueFileName() + QStringLiteral("[*] - Trivane") : QStringLiteral("Trivane"));
    m_window.editing().updateEditState();
    m_window.lvPlayers->setPlaceholderText(
        open ? QString()
             : QStringLiteral("No league is open.\nChoose Open League, or drop a league file (.LGE) here."));
}

void LeagueBrowsing::rememberOpened(const QString& path)
{
    // However it was opened (dialog, recent list, drop, command line), the
    // next Open League starts beside it.
    AppSettings::rememberOpened(path);
    fillRecentMenu();
}

void LeagueBrowsing::fillRecentMenu()
{
    QMenu* menu = m_window.bRecent->menu();
    menu->clear();
    const QStringList recent = AppSettings::recentLeagues();
    for (int i = 0; i < recent.size(); ++i) {
        const QString& path = recent[i];
        // Numbered for the keyboard; the full path, as the file name alone may repeat.
        QAction* action = menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(path)));
        QObject::connect(action, &QAction::triggered, &m_window,
                         reportingFailure(&m_window, [this, path] { m_window.openRecentLeague(path); }));
    }
    m_window.bRecent->setEnabled(!recent.isEmpty());
}

// ---- Listing -------------------------------------------------------------------

void LeagueBrowsing::FillPlayerList(int teamChoice, int filter)
{
    logic::ListRowStore& rows = m_window.lvPlayers->store();
    if (!League) {
        const logic::ListUpdateBracket bracket(rows);
        rows.clear();
        return;
    }
    try {
        const logic::FillPlan plan = logic::planFill(*League, teamChoice, filter);

        // The box is up and painted before any row changes, and goes whatever happens.
        const bool showWorking = plan.showsWorking();
        if (showWorking) m_window.working()->showNow();
        const auto hideWorking = qScopeGuard([this, showWorking] {
            if (showWorking) m_window.working()->hide();
        });
        if (plan.filterChanged()) {
            const QSignalBlocker blocker(m_window.cbPos);
            m_window.cbPos->setCurrentIndex(plan.filter);
        }
        logic::fillRows(rows, *League, plan, RatingMode, &m_window.edits());
    } catch (...) {
        // A list or the player file that could not be read leaves no rows
        // that could pass for what it holds.
        const logic::ListUpdateBracket bracket(rows);
        rows.clear();
        throw;
    }
}

void LeagueBrowsing::cbTeamChange()
{
    FillPlayerList(m_window.cbTeam->currentIndex() + 1, m_window.cbPos->currentIndex());
    // A new team is listed by the pressed ratings, as a click on SP would, without changing a button.
    SpeedButton5Click();
}

void LeagueBrowsing::cbPosChange()
{
    FillPlayerList(m_window.cbTeam->currentIndex() + 1, m_window.cbPos->currentIndex());
}

void LeagueBrowsing::grpRatClick(int checkedId)
{
    if (checkedId < 0 || checkedId == static_cast<int>(RatingMode)) return;
    RatingMode = checkedId == 0 ? logic::RatingMode::Actual : logic::RatingMode::Potential;
    if (!League) return; // only the choice is recorded
    FillPlayerList(m_window.cbTeam->currentIndex() + 1, m_window.cbPos->currentIndex());
}

void LeagueBrowsing::SpeedButton1Click(QObject* sender)
{
    if (SortButtons == nullptr) return; // before the first Open only the button's own state changed
    logic::SortToolbar state = SortButtons->state();
    state.SpeedButton1Click(tagOf(sender), m_window.lvPlayers->store());
    SortButtons->setState(state);
}

void LeagueBrowsing::SpeedButton5Click()
{
    if (SortButtons == nullptr) return;
    logic::SortToolbar state = SortButtons->state();
    state.SpeedButton5Click(m_window.lvPlayers->store());
    SortButtons->setState(state);
}

void LeagueBrowsing::onSortBarClicked(int tag)
{
    if (logic::SortToolbar::isSortButton(tag))
        SpeedButton1Click(m_window.ToolBar1->button(tag));
    else
        SpeedButton5Click();
}

void LeagueBrowsing::refillInOrder()
{
    if (!League) return;
    // The player chosen in the list stays chosen, wherever the new order puts him.
    const auto chosen = m_window.lvPlayers->rowChoice();
    FillPlayerList(m_window.cbTeam->currentIndex() + 1, m_window.cbPos->currentIndex());
    // The order the pressed buttons stand for, not the order of adding under them.
    const logic::SortToolbar state = m_window.ToolBar1->state();
    int pressed = 0;
    for (int tag = 1; tag <= logic::SortToolbar::kSortButtonCount && pressed == 0; ++tag)
        if (state.isDown(tag)) pressed = tag;
    if (pressed != 0)
        SpeedButton1Click(m_window.ToolBar1->button(pressed));
    else
        SpeedButton5Click();
    if (chosen) m_window.lvPlayers->restoreRowChoice(*chosen);
}

} // namespace trivane::ui
