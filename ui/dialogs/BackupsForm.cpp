/*
 * Lists the backups of a league's file, shows which ratings the chosen one holds differently, and
 * puts it back on request. FillBackupList loads the upper list and chooses its first row; each
 * change of row runs updateChoice, which sets the button and note and has showChanges compare that
 * backup with the league and fill the lower list. A restore asks first, then works on a league
 * freshly read from disk, and ends by emitting restored(). The league is held as a plain pointer
 * between these steps, so it must stay alive until FillBackupList is given another or null.
 */
#include "ui/dialogs/BackupsForm.h"

#include "ui/widgets/FormLayout.h"
#include "ui/Prompts.h"
#include "ui/ReportFailure.h"
#include "ui/list/TEnhListView.h"
#include "logic/BackupRestore.h"
#include "logic/DifferenceRows.h"
#include "logic/ListUpdateBracket.h"
#include "logic/RatingDiff.h"
#include "logic/Reference.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>
#include <exception>
#include <utility>

namespace trivane::ui {

namespace {

// These numbers follow the order of the addColumn calls in createBackupList, and the sub-items
// filled in FillBackupList follow it too, starting at the size.
enum BackupColumn : int { kTimeColumn = 0, kSizeColumn = 1, kDifferingColumn = 2, kFileColumn = 3 };

QString nativePath(const std::filesystem::path& path)
{
    // The path's bytes are decoded as a file name, by Qt's rule for names on disk, and not as
    // ordinary text.
    return QDir::toNativeSeparators(QFile::decodeName(path.string().c_str()));
}

// "1 rating", "1,234 ratings".
QString counted(std::size_t n, const char* noun)
{
    // The plural is only an added "s", so the noun must be one that takes it. Zero counts as
    // plural: "0 ratings".
    return QLocale().toString(static_cast<qulonglong>(n)) + QLatin1Char(' ') + QLatin1String(noun) +
           (n == 1 ? QString() : QStringLiteral("s"));
}

QString fileNameOf(const std::filesystem::path& path)
{
    return QFile::decodeName(path.filename().string().c_str());
}

} // namespace

TfBackups::TfBackups(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("fBackups"));
    setWindowTitle(QStringLiteral("Backups"));
    setFont(defaultFormFont(11));
    setSizeGripEnabled(true);

    lCaption = new QLabel(this);
    lCaption->setObjectName(QStringLiteral("lCaption"));
    lCaption->setWordWrap(true);

    createBackupList();

    lNote = new QLabel(this);
    lNote->setObjectName(QStringLiteral("lNote"));
    lNote->setWordWrap(true);

    // What the chosen backup holds otherwise: what a restore would undo.
    lChanges = new QLabel(this);
    lChanges->setObjectName(QStringLiteral("lChanges"));
    lChanges->setWordWrap(true);
    // A line even when empty, so that the list below stays put as the choice moves.
    lChanges->setMinimumHeight(lChanges->fontMetrics().height());
    createChangesList();

    bRestore = new QPushButton(QStringLiteral("&Restore"), this);
    bRestore->setObjectName(QStringLiteral("bRestore"));
    bClose = new QPushButton(QStringLiteral("&Close"), this);
    bClose->setObjectName(QStringLiteral("bClose"));
    for (QPushButton* button : {bRestore, bClose}) {
        setDesignedMinimum(*button, {75, 25});
        // Push buttons in a dialog are auto-default unless told otherwise, and a focused Restore
        // would then take Enter over from Close.
        button->setAutoDefault(false);
    }
    // Enter must not put a backup back by accident.
    bClose->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bRestore);
    buttons->addWidget(bClose);
    auto* window = new QVBoxLayout(this);
    window->addWidget(lCaption);
    // The stretch factors give the list of changes twice the share of spare height that the
    // backups get.
    window->addWidget(lvBackups, 1);
    window->addWidget(lNote);
    window->addWidget(lChanges);
    window->addWidget(lvChanges, 2);
    window->addLayout(buttons);

    connect(bRestore, &QPushButton::clicked, this, reportingFailure(this, [this] { bRestoreClick(); }));
    connect(bClose, &QPushButton::clicked, this, &QDialog::accept);
    // The connection is to the selection model the view has now. Giving the view another model
    // later would replace it, and the choice would no longer be followed.
    connect(lvBackups->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { updateChoice(); });
    sizeToDesign(*this, {560, 440}, false);
}

void TfBackups::createBackupList()
{
    lvBackups = new TEnhListView(this);
    lvBackups->setObjectName(QStringLiteral("lvBackups"));
    lvBackups->setAccessibleName(QStringLiteral("Backups"));
    lvBackups->addColumn(QStringLiteral("Date and time"), 130);
    lvBackups->addColumn(QStringLiteral("Size"), 80);
    lvBackups->addColumn(QStringLiteral("Differing records"), 110);
    lvBackups->addColumn(QStringLiteral("File"), 200, false);
    lvBackups->setReadOnly(true);
    lvBackups->setGridLines(true);
    // Newest first, as listed; a sort by text would put the dates out of step with the names.
    lvBackups->setHeaderClickSorts(false);
    lvBackups->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The note, the comparison and the restore all work on one backup, so only one row can be
    // selected.
    lvBackups->setSelectionMode(QAbstractItemView::SingleSelection);
    lvBackups->setVisibleRowsHint(5);
    // Widths are measured from sample texts in the list's own font, not fixed in pixels, and a
    // caption wider than its cells wins.
    lvBackups->setColumnWidthTo(kTimeColumn, std::max(lvBackups->cellWidthFor(QStringLiteral("2026-12-22 08:54:24")),
                                                      lvBackups->headerWidthFor(QStringLiteral("Date and time"))));
    lvBackups->setColumnWidthTo(kSizeColumn, std::max(lvBackups->cellWidthFor(QStringLiteral("3,926,220 bytes")),
                                                      lvBackups->headerWidthFor(QStringLiteral("Size"))));
    lvBackups->setColumnWidthTo(kDifferingColumn,
                                std::max(lvBackups->cellWidthFor(QStringLiteral("does not fit")),
                                         lvBackups->headerWidthFor(QStringLiteral("Differing records"))));
    lvBackups->setColumnWidthTo(kFileColumn,
                                lvBackups->cellWidthFor(QStringLiteral("LEAGUE.PYR.20261222-085424-2.bak")));
    // The file name is the text whose length varies with the league, so its column takes the spare
    // width.
    lvBackups->setStretchColumn(kFileColumn);
}

void TfBackups::createChangesList()
{
    lvChanges = new TEnhListView(this);
    lvChanges->setObjectName(QStringLiteral("lvChanges"));
    lvChanges->setAccessibleName(QStringLiteral("Ratings that differ"));
    // Before the widths: a sorting header leaves room for its indicator.
    lvChanges->setHeaderClickSorts(true);
    using namespace logic::DifferenceColumn;
    // Columns are numbered in the order they are added, while the code below addresses them by
    // constant, so these pairs must stay in the order of the constants.
    const std::array<std::pair<int, QString>, Count> columns{{
        {Name, QStringLiteral("Name")},
        {Number, QStringLiteral("#")},
        {Pos, QStringLiteral("Pos")},
        {Rating, QStringLiteral("Rating")},
        {Kind, QStringLiteral("Act/Pot")},
        {Old, QStringLiteral("Backup")},
        {Now, QStringLiteral("Now")},
        {Change, QStringLiteral("Change")},
        {Id, QStringLiteral("Id")},
    }};
    // The id column gets no width: it is there to sort by, not to be read.
    for (const auto& [column, caption] : columns) lvChanges->addColumn(caption, column == Id ? 0 : 40);
    // Each column as wide as its widest cell or its caption; the names take the rest.
    const QFontMetrics metrics(lvChanges->font());
    // Id serves as the size here because it is the last column, so it equals the number of columns
    // before it. A column added after it would break that.
    const std::array<std::pair<int, QString>, Id> widest{{
        {Name, widestName(metrics)},
        {Number, QStringLiteral("99")},
        {Pos, widestPosition(metrics)},
        {Rating, QStringLiteral("SP")},
        {Kind, QStringLiteral("Potential")},
        {Old, QStringLiteral("99")},
        {Now, QStringLiteral("99")},
        {Change, QStringLiteral("+99")},
    }};
    // The caption can be the wider of the two, as with "Rating" over a cell of "SP".
    for (const auto& [column, cell] : widest)
        lvChanges->setColumnWidthTo(column, std::max(lvChanges->cellWidthFor(cell),
                                                     lvChanges->headerWidthFor(lvChanges->column(column).caption)));
    lvChanges->setStretchColumn(Name);
    // Listed in the diff's order (by id, then rating); a header click sorts, and the next backup's list
    // keeps that order.
    lvChanges->sortBy(Id, logic::SortDirection::Ascending);
    lvChanges->setReadOnly(true);
    lvChanges->setGridLines(true);
    lvChanges->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvChanges->setVisibleRowsHint(8);
    // Tab then moves on to the next control instead of stepping through the cells.
    lvChanges->setTabKeyNavigation(false);
}

// Reloads the whole dialog for a league; null empties it and leaves the caption blank. It can be
// called again whenever the file or its backups have changed.
void TfBackups::FillBackupList(const Tleague* league)
{
    m_league = league;
    m_backups.clear();
    // Forgets which backup the lower list shows, so that even the same path is compared afresh.
    // Without this, showChanges would return early and keep rows from before the reload.
    m_changesOf.reset();
    QString caption;
    if (league != nullptr) {
        try {
            // If this throws, m_backups stays empty as cleared above, and the rest of the method
            // goes on with no rows.
            m_backups = logic::backupsOf(*league);
        } catch (const std::exception& error) {
            prompts().showError(this, QString::fromLocal8Bit(error.what()));
        }
        const QString file = nativePath(league->PlayerFilePath());
        caption = m_backups.empty()
                      ? QStringLiteral("No backups yet of\n%1\nA save makes one before it writes.").arg(file)
                      : QStringLiteral("Backups of\n%1\nnewest first, compared with the file as it is now:").arg(file);
    }
    lCaption->setText(caption);

    const QLocale locale;
    logic::ListRowStore& rows = lvBackups->store();
    {
        // The bracket has a block of its own so that the update is finished before chooseRow asks
        // the view for its row count.
        const logic::ListUpdateBracket bracket(rows);
        rows.clear();
        for (std::size_t i = 0; i < m_backups.size(); ++i) {
            const logic::BackupInfo& backup = m_backups[i];
            logic::ListRow row;
            row.caption = backup.time;
            // The row's number is also its index in m_backups, which updateChoice and
            // bRestoreClick rely on.
            row.data = static_cast<std::int64_t>(i);
            const QString size = locale.toString(static_cast<qulonglong>(backup.size)) + QStringLiteral(" bytes");
            // No count at all means the backup could not be matched with the file, which differs
            // from a count of 0, shown as "0".
            const QString differing = backup.differingRecords ? locale.toString(*backup.differingRecords)
                                                               : QStringLiteral("does not fit");
            row.subItems = {size.toStdString(), differing.toStdString(),
                            QFile::encodeName(fileNameOf(backup.path)).toStdString()};
            rows.addRow(row.caption, row.subItems, row.data);
        }
    }
    chooseRow(m_backups.empty() ? -1 : 0);
    // Called outright because choosing a row signals nothing when the current row does not change,
    // for example when there was none and still is none. If the signal did come, showChanges sees
    // the same path and does no work twice.
    updateChoice();
}

int TfBackups::chosenRow() const
{
    // The current index is what counts here, not the highlighted selection; chooseRow sets both so
    // that they agree.
    const QModelIndex current = lvBackups->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void TfBackups::chooseRow(int row)
{
    // Any row outside the list, such as the -1 passed for an empty one, clears the choice.
    if (row < 0 || row >= lvBackups->rowCount()) {
        lvBackups->setCurrentIndex(QModelIndex());
        return;
    }
    lvBackups->setCurrentIndex(lvBackups->model()->index(row, 0));
    lvBackups->selectRow(row);
}

void TfBackups::updateChoice()
{
    const int row = chosenRow();
    // The pointer leads into m_backups and holds only until the next fill, so it is used within
    // this call and not stored. The bounds are checked because the view's row and the vector are
    // separate and can be out of step.
    const logic::BackupInfo* chosen = row >= 0 && row < static_cast<int>(m_backups.size())
                                         ? &m_backups[static_cast<std::size_t>(row)]
                                         : nullptr;
    // Only a misfit disables Restore. A backup equal to the file can still be chosen, and
    // bRestoreClick then reports that nothing was written.
    bRestore->setEnabled(chosen != nullptr && chosen->misfit.empty());
    if (chosen == nullptr)
        lNote->clear();
    else if (!chosen->misfit.empty())
        lNote->setText(QStringLiteral("This backup cannot be restored."));
    else if (chosen->differingRecords == 0)
        lNote->setText(QStringLiteral("This backup holds what the file holds."));
    else
        lNote->setText(
            QStringLiteral("Restore puts back the %1 player records that differ, after backing up the file as it is.")
                .arg(QLocale().toString(*chosen->differingRecords)));
    showChanges(chosen);
}

void TfBackups::showChanges(const logic::BackupInfo* chosen)
{
    // An empty path stands for no choice. It still differs from an unset m_changesOf, so the first
    // call after a reload always gets past the test below.
    const std::filesystem::path of = chosen != nullptr ? chosen->path : std::filesystem::path();
    if (m_changesOf == of) return;
    // Recorded before the comparison, so a backup that fails to open is not read again on every
    // call, only after another choice or a reload.
    m_changesOf = of;
    logic::ListRowStore& rows = lvChanges->store();
    // Clears the text and the rows together and puts the reason where the rows would be, so no
    // changes of an earlier backup remain beside it.
    const auto showNone = [&](const QString& why) {
        lChanges->clear();
        {
            const logic::ListUpdateBracket bracket(rows);
            rows.clear();
        }
        lvChanges->setPlaceholderText(why);
    };
    if (chosen == nullptr || m_league == nullptr) return showNone(QString());
    if (!chosen->misfit.empty())
        // Why, in place of the list.
        return showNone(QStringLiteral("Not compared with the file: %1.")
                            .arg(QString::fromLocal8Bit(chosen->misfit.c_str())));

    logic::RatingDiff diff;
    try {
        // Read as a restore would take it, against the league as it knows its file.
        const auto backup = logic::Reference::open(*m_league, chosen->path);
        diff = logic::diffRatings(*m_league, *backup);
    } catch (const std::exception& error) {
        // Shown in place of the list and not in a message box, which would interrupt someone
        // stepping through the rows.
        return showNone(QString::fromLocal8Bit(error.what()));
    }
    logic::fillDifferenceRows(rows, m_league->Players(), diff);
    if (diff.changes.empty()) {
        lChanges->clear();
        lvChanges->setPlaceholderText(QStringLiteral("Every rating of this backup is the file's."));
    } else {
        // Two changes to one player read "2 ratings of 1 player differ from the file". The verb
        // follows the number of ratings, not of players.
        lChanges->setText(QStringLiteral("%1 of %2 %3 from the file (backup %4 now):")
                              .arg(counted(diff.changes.size(), "rating"), counted(diff.playersChanged, "player"),
                                   diff.changes.size() == 1 ? QStringLiteral("differs") : QStringLiteral("differ"),
                                   QChar(0x2192)));
    }
    // Records that differ elsewhere (a name, the years) are put back too, but list no rating.
    const auto differing = static_cast<std::size_t>(chosen->differingRecords.value_or(0));
    // With 5 differing records and 3 players whose ratings changed, 2 more are reported. The test
    // also keeps the unsigned subtraction below from wrapping round when the counts are equal or
    // reversed.
    if (differing > diff.playersChanged) {
        const std::size_t others = differing - diff.playersChanged;
        const QString more = QStringLiteral("%1 more %2 in fields other than the ratings.")
                                 .arg(counted(others, "player record"),
                                      others == 1 ? QStringLiteral("differs") : QStringLiteral("differ"));
        // When no rating differs the label is still empty, and this sentence then stands alone
        // without a leading space.
        lChanges->setText(lChanges->text().isEmpty() ? more : lChanges->text() + QLatin1Char(' ') + more);
    }
}

// Nothing is written until the user has agreed and the m_beforeRestore hook, if one is set, has
// returned true. A stop at either point leaves the file and the dialog as they were, and
// restored() is not emitted.
void TfBackups::bRestoreClick()
{
    const int row = chosenRow();
    const Tleague* open = m_league;
    if (open == nullptr || row < 0 || row >= static_cast<int>(m_backups.size())) return;
    // A copy, because the hook below runs the owner's code before the path is used, and a refill
    // there would replace m_backups.
    const std::filesystem::path backup = m_backups[static_cast<std::size_t>(row)].path;
    // Named as the list names it; No, the default, writes nothing.
    if (!prompts().askYesNo(this, QStringLiteral("Put back %1?\nThe file as it is now is kept as a new backup.")
                                      .arg(fileNameOf(backup))))
        return;
    if (m_beforeRestore && !m_beforeRestore()) return;

    logic::RestoreOutcome outcome;
    try {
        // A league read now: its records are what the file holds, so the
        // save's check against other programs' changes starts from them.
        Tleague league(open->Path());
        // The open league is used only for its path; the restore works on the local one, which
        // goes away at the end of the block, so the open one does not take in the result here.
        outcome = logic::restoreBackup(league, backup);
    } catch (const std::exception& error) {
        prompts().showError(this, QString::fromLocal8Bit(error.what()));
        return;
    }
    // Each path on a line of its own, so no name is broken.
    const QString setAside = outcome.journalSetAside
                                 ? QStringLiteral("\n\nThe save journal that was in the way is kept as\n%1")
                                       .arg(nativePath(*outcome.journalSetAside))
                                 : QString();
    if (!outcome.ok) {
        prompts().showError(this, QString::fromLocal8Bit(outcome.error.c_str()));
        // A refusal ends here without a signal. Any other failure goes on to restored(), so
        // listeners must not take that signal as proof of success.
        if (outcome.refused) return;
    } else if (outcome.backup) {
        // The paths go in through one arg call, which fills all places in a single pass; chained
        // calls could mistake a "%1" inside a file name for a place to fill.
        prompts().showMessage(this, QStringLiteral("Put back the backup\n%1\n\nThe file as it was is kept as the new "
                                                   "backup\n%2%3")
                                        .arg(nativePath(backup), nativePath(*outcome.backup), setAside));
    } else {
        // Success without a new backup means there was no difference to put back. A journal may
        // still have been set aside, so that text is added here too.
        prompts().showMessage(this, QStringLiteral("Nothing was written: the backup\n%1\nholds what the file holds.%2")
                                        .arg(nativePath(backup), setAside));
    }
    // Comes after the message is closed, and also when nothing needed writing.
    emit restored();
}

} // namespace trivane::ui
