#include "ui/main/Main.h"

#include "league/LeagueError.h"
#include "interchange/RecipeJson.h"
#include "league/SaveTransaction.h"
#include "ui/dialogs/About.h"
#include "ui/AppSettings.h"
#include "ui/dialogs/BackupsForm.h"
#include "ui/dialogs/CurveForm.h"
#include "ui/dialogs/EditDialog.h"
#include "ui/widgets/FormLayout.h"
#include "ui/dialogs/ImportPreview.h"
#include "ui/Prompts.h"
#include "ui/main/RatingEditCommand.h"
#include "ui/ReportFailure.h"
#include "ui/dialogs/SaveCurve.h"
#include "ui/widgets/SortButtonBar.h"
#include "ui/list/TEnhListView.h"
#include "ui/dialogs/Working.h"
#include "interchange/SheetEdits.h"
#include "interchange/SheetReader.h"
#include "logic/ListUpdateBracket.h"
#include "logic/RecipeRun.h"

#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QShowEvent>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QStringList>
#include <QToolButton>
#include <QUndoStack>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <bitset>
#include <exception>
#include <future>
#include <initializer_list>
#include <ostream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <unordered_map>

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

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    // The designed 75 x 25, wider where the caption needs it.
    setDesignedMinimum(*button, {75, 25});
    return button;
}

QComboBox* makeDropDownList(QWidget* parent, const char* name, int width, const QString& accessibleName)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setEditable(false);
    box->setMinimumWidth(width);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setAccessibleName(accessibleName);
    return box;
}

// Where an open-file dialog starts: beside the league opened last, or, on a
// first run, in the user's home folder rather than wherever the program was started.
QString startFolder()
{
    const QString folder = AppSettings::lastFolder();
    return folder.isEmpty() ? QDir::homePath() : folder;
}

// The league of `path` as an open takes it: built at once on another thread
// (std::launch::async) or when first asked for (std::launch::deferred).
TfMain::LeagueOpening buildLeague(const QString& path, std::launch when)
{
    return std::async(when, [file = QFile::encodeName(path).toStdString()] { return std::make_unique<Tleague>(file); });
}

// The rating list column `column` shows (1..8), or 0 for a column of no rating.
int ratingOfColumn(int column)
{
    const int k = column - logic::PlayerColumn::FirstRating;
    if (k < 0 || k >= kRatingCount) return 0;
    return kDisplayRatingOrder[static_cast<std::size_t>(k)];
}

int columnOfRating(int ratingIndex)
{
    const auto at = std::find(kDisplayRatingOrder.begin(), kDisplayRatingOrder.end(), ratingIndex);
    return logic::PlayerColumn::FirstRating + static_cast<int>(at - kDisplayRatingOrder.begin());
}

// Bytes for a std::ostream handed straight to a Qt file: the sheet writer
// writes to a stream, the export to a QSaveFile.
class DeviceBuffer : public std::streambuf {
public:
    explicit DeviceBuffer(QIODevice& device) : m_device(device) {}

protected:
    std::streamsize xsputn(const char* bytes, std::streamsize count) override
    {
        return m_device.write(bytes, static_cast<qint64>(count)) == count ? count : 0;
    }
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        const char byte = traits_type::to_char_type(c);
        return m_device.write(&byte, 1) == 1 ? c : traits_type::eof();
    }

private:
    QIODevice& m_device;
};

QString playersText(std::size_t count)
{
    return QStringLiteral("%1 %2").arg(QLocale().toString(static_cast<qulonglong>(count)),
                                      count == 1 ? QStringLiteral("player") : QStringLiteral("players"));
}

} // namespace

TfMain::TfMain(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fMain"));
    setWindowTitle(QStringLiteral("Trivane"));
    setFont(defaultFormFont(11));
    setAcceptDrops(true);

    createControls();
    createLayout();
    fitColumnsToFont();
    arrangeTabOrder();
    // Never smaller than designed; bigger where the font needs it.
    sizeToDesign(*this, {kClientWidth, kClientHeight}, false);
    FormCreate(this);
}

TfWorking* TfMain::working()
{
    if (m_working == nullptr) m_working = new TfWorking(this);
    return m_working;
}

TfSave* TfMain::saveDialog()
{
    if (m_save == nullptr) m_save = new TfSave(this);
    return m_save;
}

TfCurve* TfMain::curve()
{
    if (m_curve == nullptr) {
        m_curve = new TfCurve(*saveDialog(), this);
        // Out of the way while the dialog is up, back when it goes.
        connect(m_curve, &TfCurve::opened, this, &QWidget::hide);
        connect(m_curve, &TfCurve::closed, this, &QWidget::show);
        connect(m_curve, &TfCurve::longWorkStarted, this, [this] { working()->showNow(); });
        connect(m_curve, &TfCurve::longWorkFinished, this, [this] { working()->hide(); });
    }
    return m_curve;
}

TfAbout* TfMain::about()
{
    if (m_about == nullptr) m_about = new TfAbout(this);
    return m_about;
}

TfMain::~TfMain()
{
    FormDestroy(this);
}

void TfMain::createControls()
{
    cbTeam = makeDropDownList(this, "cbTeam", 121, QStringLiteral("Team"));
    cbPos = makeDropDownList(this, "cbPos", 105, QStringLiteral("Positions"));
    // Only the user's choices reach the handlers: the program selects with signals blocked.
    connect(cbTeam, &QComboBox::currentIndexChanged, this, [this] { cbTeamChange(cbTeam); });
    connect(cbPos, &QComboBox::currentIndexChanged, this, [this] { cbPosChange(cbPos); });
    // Labels a new user and a screen reader go by; Alt and the letter reach the box.
    lTeam = new QLabel(QStringLiteral("&Team"), this);
    lTeam->setObjectName(QStringLiteral("lTeam"));
    lTeam->setBuddy(cbTeam);
    lPos = new QLabel(QStringLiteral("&Positions"), this);
    lPos->setObjectName(QStringLiteral("lPos"));
    lPos->setBuddy(cbPos);

    grpRat = new QGroupBox(this);
    grpRat->setObjectName(QStringLiteral("grpRat"));
    grpRat->setAccessibleName(QStringLiteral("Ratings shown"));
    grpRatActual = new QRadioButton(QStringLiteral("Actual"), grpRat);
    grpRatActual->setObjectName(QStringLiteral("grpRatActual"));
    grpRatPotential = new QRadioButton(QStringLiteral("Potential"), grpRat);
    grpRatPotential->setObjectName(QStringLiteral("grpRatPotential"));
    auto* ratingItems = new QVBoxLayout(grpRat);
    ratingItems->setContentsMargins(8, 2, 8, 2);
    ratingItems->setSpacing(0);
    ratingItems->addWidget(grpRatActual);
    ratingItems->addWidget(grpRatPotential);
    m_ratingGroup = new QButtonGroup(grpRat);
    m_ratingGroup->addButton(grpRatActual, 0);
    m_ratingGroup->addButton(grpRatPotential, 1);
    grpRatActual->setChecked(true);
    connect(m_ratingGroup, &QButtonGroup::idClicked, this, [this] { grpRatClick(grpRat); });
    // The group is one Tab stop, at its checked item; the arrow keys move between items.
    connect(m_ratingGroup, &QButtonGroup::buttonToggled, this, [](QAbstractButton* button, bool checked) {
        button->setFocusPolicy(checked ? Qt::StrongFocus : Qt::ClickFocus);
    });
    grpRatPotential->setFocusPolicy(Qt::ClickFocus);

    // A raised edge on top, right and bottom; the left side is open.
    ToolBar1 = new SortButtonBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setAccessibleName(QStringLiteral("Sort and sum"));
    connect(ToolBar1, &SortButtonBar::clicked, this, &TfMain::onSortBarClicked);

    lvPlayers = new TEnhListView(this);
    lvPlayers->setObjectName(QStringLiteral("lvPlayers"));
    lvPlayers->setAccessibleName(QStringLiteral("Players"));
    lvPlayers->setFont(defaultFormFont(9));
    // Hidden before the columns come, so that no caption is measured for it.
    lvPlayers->setHeadersHidden(true);
    std::vector<TEnhListView::Column> columns;
    for (const auto& column : logic::playerColumns()) {
        // The order and sum columns are zero-width and free; the others have a fixed width.
        const bool fixed = column.width > 0;
        columns.push_back({latin1(column.caption), column.width, fixed});
    }
    lvPlayers->setColumns(columns);
    lvPlayers->setReadOnly(false);
    lvPlayers->setAutoSort(false);
    lvPlayers->setVisibleRowsHint(16);
    // Tab leaves the list for the next control instead of walking its cells.
    lvPlayers->setTabKeyNavigation(false);
    // The toolbar follows the columns and the list's scrolling.
    ToolBar1->followColumns(*lvPlayers);

    bOpen = makeButton(this, "bOpen", QStringLiteral("&Open League"));
    bEdit = makeButton(this, "bEdit", QStringLiteral("&Edit"));
    bRunRecipe = makeButton(this, "bRunRecipe", QStringLiteral("Run &recipe..."));
    bRunRecipe->setToolTip(QStringLiteral("Run the re-spreads of a recipe file saved from the Save dialog"));
    bBackups = makeButton(this, "bBackups", QStringLiteral("Bac&kups..."));
    bBackups->setToolTip(QStringLiteral("The backups of the player file, and putting one back"));
    bSaveChanges = makeButton(this, "bSaveChanges", QStringLiteral("&Save changes"));
    bSaveChanges->setToolTip(QStringLiteral("Write the edited ratings to the player file (Ctrl+S)"));
    bRevertChanges = makeButton(this, "bRevertChanges", QStringLiteral("Re&vert changes"));
    bRevertChanges->setToolTip(QStringLiteral("Drop the edited ratings (Ctrl+Z brings them back)"));
    // Every letter of "Export" is taken by another control.
    bExport = makeButton(this, "bExport", QStringLiteral("Export..."));
    bExport->setToolTip(QStringLiteral("Write the players to a sheet (CSV) for a spreadsheet"));
    bImport = makeButton(this, "bImport", QStringLiteral("&Import..."));
    bImport->setToolTip(QStringLiteral("Take the ratings of a sheet (CSV) in as edits, after a look at every change"));
    bExit = makeButton(this, "bExit", QStringLiteral("E&xit"));
    bAbout = makeButton(this, "bAbout", QStringLiteral("&About"));
    lStatus = new QLabel(this);
    lStatus->setObjectName(QStringLiteral("lStatus"));
    lStatus->setTextFormat(Qt::PlainText);
    lStatus->setContentsMargins(2, 2, 2, 3);
    // These read or write files: a failure is reported and the window goes on.
    connect(bOpen, &QPushButton::clicked, this, reportingFailure(this, [this] { bOpenClick(bOpen); }));
    connect(bEdit, &QPushButton::clicked, this, reportingFailure(this, [this] { bEditClick(bEdit); }));
    connect(bRunRecipe, &QPushButton::clicked, this,
            reportingFailure(this, [this] { bRunRecipeClick(bRunRecipe); }));
    connect(bBackups, &QPushButton::clicked, this, reportingFailure(this, [this] { bBackupsClick(bBackups); }));
    connect(bSaveChanges, &QPushButton::clicked, this, reportingFailure(this, [this] { bSaveChangesClick(bSaveChanges); }));
    connect(bRevertChanges, &QPushButton::clicked, this, [this] { bRevertChangesClick(bRevertChanges); });
    connect(bExport, &QPushButton::clicked, this, reportingFailure(this, [this] { bExportClick(bExport); }));
    connect(bImport, &QPushButton::clicked, this, reportingFailure(this, [this] { bImportClick(bImport); }));
    connect(bExit, &QPushButton::clicked, this, [this] { bExitClick(bExit); });
    connect(bAbout, &QPushButton::clicked, this, [this] { bAboutClick(bAbout); });

    bRecent = new QToolButton(this);
    bRecent->setObjectName(QStringLiteral("bRecent"));
    bRecent->setArrowType(Qt::DownArrow);
    bRecent->setAccessibleName(QStringLiteral("Recent leagues"));
    bRecent->setToolTip(QStringLiteral("Recent leagues"));
    bRecent->setPopupMode(QToolButton::InstantPopup);
    bRecent->setFocusPolicy(Qt::StrongFocus);
    m_recentMenu = new QMenu(bRecent);
    m_recentMenu->setObjectName(QStringLiteral("RecentMenu"));
    bRecent->setMenu(m_recentMenu);
    connect(m_recentMenu, &QMenu::aboutToShow, this, [this] { fillRecentMenu(); });
    fillRecentMenu();

    // The list's ratings are edited in place; each edit is an undo step.
    lvPlayers->setCellEditing(this);
    m_undo = new QUndoStack(this);
    QAction* undo = m_undo->createUndoAction(this, QStringLiteral("Undo"));
    undo->setObjectName(QStringLiteral("UndoAction"));
    undo->setShortcut(QKeySequence::Undo);
    QAction* redo = m_undo->createRedoAction(this, QStringLiteral("Redo"));
    redo->setObjectName(QStringLiteral("RedoAction"));
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    auto* save = new QAction(QStringLiteral("Save changes"), this);
    save->setObjectName(QStringLiteral("SaveAction"));
    save->setShortcut(QKeySequence::Save);
    connect(save, &QAction::triggered, this, reportingFailure(this, [this] { bSaveChangesClick(bSaveChanges); }));
    addActions({undo, redo, save});
}

void TfMain::createLayout()
{
    // Left: the filters over the toolbar and the list; right: the buttons.
    auto* filters = new QHBoxLayout;
    filters->setContentsMargins(8, 0, 0, 0);
    filters->setSpacing(0);
    // Each box under its label, in the room the design left above the boxes.
    const auto labelled = [](QLabel* label, QComboBox* box) {
        auto* column = new QVBoxLayout;
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(1);
        column->addStretch(1);
        column->addWidget(label);
        column->addWidget(box);
        column->addStretch(1);
        return column;
    };
    filters->addLayout(labelled(lTeam, cbTeam));
    filters->addSpacing(23);
    filters->addLayout(labelled(lPos, cbPos));
    filters->addSpacing(23);
    filters->addWidget(grpRat);
    filters->addStretch(1);

    // A pane of its own, so that it can stop growing with the list and the
    // buttons stay beside it in a wide window.
    m_listPane = new QWidget(this);
    m_listPane->setObjectName(QStringLiteral("ListPane"));
    auto* left = new QVBoxLayout(m_listPane);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    left->addLayout(filters);
    left->addSpacing(7);
    left->addWidget(ToolBar1);
    left->addWidget(lvPlayers, 1);
    left->addWidget(lStatus);

    // In groups: the league, the edits, the sheets, the program. Inside a
    // group the buttons sit closer than the designed 15 pixels, so that ten
    // of them leave the window about as short as six did.
    constexpr int kInGroup = 6;
    constexpr int kBetweenGroups = 15;
    auto* buttons = new QGridLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setHorizontalSpacing(2);
    buttons->setVerticalSpacing(kInGroup);
    buttons->setRowMinimumHeight(0, 81);
    int row = 1;
    const std::initializer_list<std::initializer_list<QPushButton*>> groups{
        {bOpen, bEdit, bRunRecipe, bBackups}, {bSaveChanges, bRevertChanges}, {bExport, bImport}, {bExit, bAbout}};
    for (const auto& group : groups) {
        if (row > 1) buttons->setRowMinimumHeight(row++, kBetweenGroups - 2 * kInGroup);
        for (QPushButton* button : group) buttons->addWidget(button, row++, 0);
    }
    // The recent leagues' menu button sits just right of Open League, outside
    // the column, so the buttons keep one width.
    buttons->addWidget(bRecent, 1, 1);
    buttons->setRowStretch(row, 1);

    auto* window = new QHBoxLayout(this);
    window->setContentsMargins(0, 0, 2, 0);
    window->setSpacing(12);
    window->addWidget(m_listPane, 1);
    window->addLayout(buttons);
    // What a wide window has beyond the widest list stays free at the right.
    window->addStretch(0);

    setDesignedMinimum(*grpRat, {113, 49});
}

void TfMain::fitColumnsToFont()
{
    // Each column as wide as its widest possible cell and the caption of the
    // toolbar button over it; the names take the rest.
    const QFontMetrics listMetrics(lvPlayers->font());
    std::array<QString, logic::PlayerColumn::Count> widest{};
    widest[logic::PlayerColumn::Name] = widestName(listMetrics);
    widest[logic::PlayerColumn::Number] = QStringLiteral("254");
    widest[logic::PlayerColumn::Pos] = widestPosition(listMetrics);
    for (int column = logic::PlayerColumn::Years; column < logic::PlayerColumn::Order; ++column)
        widest[static_cast<std::size_t>(column)] = QStringLiteral("99");

    for (const logic::SortButtonInfo& info : logic::SortToolbar::buttons()) {
        const int column = info.tag - 1;
        const QToolButton* button = ToolBar1->button(info.tag);
        const int width = std::max({lvPlayers->cellWidthFor(widest[static_cast<std::size_t>(column)]),
                                    button->sizeHint().width(), info.width});
        lvPlayers->setColumnWidthTo(column, width);
    }
    int toolbarWidth = lvPlayers->frameWidth();
    for (int column = 0; column < logic::PlayerColumn::Order; ++column) toolbarWidth += lvPlayers->column(column).width;
    ToolBar1->setMinimumWidth(toolbarWidth + 1);
    // A bigger window widens the names by half at most; beyond that a wider
    // name column only parts the ratings from the names they belong to.
    lvPlayers->setStretchColumn(logic::PlayerColumn::Name, lvPlayers->column(logic::PlayerColumn::Name).width * 3 / 2);
    // The list no wider than that, so its scroll bar and the buttons stay by the ratings.
    lvPlayers->setMaximumWidth(lvPlayers->widthAtStretchLimit());
    m_listPane->setMaximumWidth(lvPlayers->maximumWidth());
    ToolBar1->alignToColumns();
}

void TfMain::arrangeTabOrder()
{
    // The toolbar is one stop, at whichever of its buttons takes the Tab focus.
    std::vector<QWidget*> order{cbTeam, cbPos};
    order.insert(order.end(), ToolBar1->buttons().begin(), ToolBar1->buttons().end());
    order.insert(order.end(), {lvPlayers, bOpen, bRecent, bEdit, bRunRecipe, bBackups, bSaveChanges, bRevertChanges,
                               bExport, bImport, bExit, bAbout, grpRatActual, grpRatPotential});
    for (std::size_t i = 0; i + 1 < order.size(); ++i) QWidget::setTabOrder(order[i], order[i + 1]);
}

void TfMain::onSortBarClicked(int tag)
{
    if (logic::SortToolbar::isSortButton(tag))
        SpeedButton1Click(ToolBar1->button(tag));
    else
        SpeedButton5Click(ToolBar1->button(tag));
}

// ---- Handlers ----------------------------------------------------------------

void TfMain::FormCreate(QObject* /*sender*/)
{
    lvPlayers->setGridLines(true);
    updateEditButton();
}

void TfMain::bOpenClick(QObject* /*sender*/)
{
    if (!maybeSaveEdits()) return;
    // The league goes before the dialog, so a cancelled Open leaves none open.
    releaseLeague();
    // League files come in any letter case; the dialog matches the pattern so.
    const auto chosen = prompts().askOpenFileName(this, QStringLiteral("Open League"), startFolder(),
                                                  QStringLiteral("Leagues (*.LGE)"));
    if (chosen) {
        AppSettings::setLastFolder(QFileInfo(*chosen).absolutePath());
        OpenLeague(*chosen);
    }
    updateEditButton();
}

void TfMain::openRecentLeague(const QString& path)
{
    // A league that is gone leaves the one that is open as it is.
    if (!QFileInfo(path).isFile()) {
        AppSettings::removeRecentLeague(path);
        fillRecentMenu();
        prompts().showError(this, QStringLiteral("The league\n%1\nis no longer there; it has been taken off the recent "
                                                 "leagues.")
                                      .arg(QDir::toNativeSeparators(path)));
        return;
    }
    if (!maybeSaveEdits()) return;
    openLeagueFile(path);
}

void TfMain::openLeagueFile(const QString& path)
{
    releaseLeague();
    OpenLeague(path);
    updateEditButton();
}

TfMain::LeagueOpening TfMain::openInBackground(const QString& path)
{
    return buildLeague(path, std::launch::async);
}

void TfMain::openLeagueFile(const QString& path, LeagueOpening opening)
{
    releaseLeague();
    openLeague(path, std::move(opening));
    updateEditButton();
}

bool TfMain::OpenLeague(const QString& path)
{
    // Built here and now, when the handling below asks for it.
    return openLeague(path, buildLeague(path, std::launch::deferred));
}

bool TfMain::openLeague(const QString& path, LeagueOpening opening)
{
    if (League) releaseLeague();
    try {
        League = opening.get();
    } catch (const std::exception& error) {
        // The program goes on without a league.
        releaseLeague();
        updateEditButton();
        prompts().showError(this, QString::fromLocal8Bit(error.what()));
        return false;
    }
    rememberOpened(path);
    offerRecovery(path);

    {
        const QSignalBlocker teamBlocker(cbTeam);
        const QSignalBlocker posBlocker(cbPos);
        cbTeam->clear();
        // Names are the files' single-byte text.
        for (const std::string& entry : logic::teamEntries(*League))
            cbTeam->addItem(QString::fromLatin1(entry.data(), static_cast<qsizetype>(entry.size())));
        cbPos->clear();
        for (const std::string_view entry : logic::filterEntries())
            cbPos->addItem(QString::fromLatin1(entry.data(), static_cast<qsizetype>(entry.size())));
        cbTeam->setCurrentIndex(0);
        cbPos->setCurrentIndex(0);
    }
    FillPlayerList(cbTeam->currentIndex() + 1, cbPos->currentIndex());

    SortButtons = ToolBar1;
    updateEditButton();

    // A file larger than its format was read only as far as the format goes:
    // one message, with the league already on screen.
    if (!League->Notes().empty()) {
        QStringList notes;
        for (const std::string& note : League->Notes()) notes.append(QString::fromLocal8Bit(note.c_str()));
        prompts().showMessage(this, notes.join(QStringLiteral("\n\n")));
    }
    return true;
}

void TfMain::offerRecovery(const QString& path)
{
    const std::filesystem::path playerFile = League->PlayerFilePath();
    if (inspectJournal(playerFile).state != JournalState::Interrupted) return;
    const QString file = QDir::toNativeSeparators(QFile::decodeName(playerFile.string().c_str()));
    if (!prompts().askYesNoDefaultYes(
            this, QStringLiteral("A save of %1 was interrupted. Put the file back as it was before that save?").arg(file)))
        return; // left as it is: the question comes again at the next open, and saves wait for it
    const RecoverOutcome recovered = SaveTransaction::recover(playerFile);
    if (recovered.status != RecoverOutcome::Status::Recovered) {
        prompts().showError(this, QString::fromLocal8Bit(recovered.message.c_str()));
        return;
    }
    try {
        // The league as the file now holds it.
        League = buildLeague(path, std::launch::deferred).get();
    } catch (const std::exception& error) {
        prompts().showError(this, QString::fromLocal8Bit(error.what()));
    }
}

void TfMain::FillPlayerList(int teamChoice, int filter)
{
    logic::ListRowStore& rows = lvPlayers->store();
    if (!League) {
        const logic::ListUpdateBracket bracket(rows);
        rows.clear();
        return;
    }
    const logic::FillPlan plan = logic::planFill(*League, teamChoice, filter);

    // The box is up and painted before any row changes, and goes whatever happens.
    const bool showWorking = plan.showsWorking();
    if (showWorking) working()->showNow();
    const auto hideWorking = qScopeGuard([this, showWorking] {
        if (showWorking) m_working->hide();
    });
    if (plan.filterChanged()) {
        const QSignalBlocker blocker(cbPos);
        cbPos->setCurrentIndex(plan.filter);
    }
    logic::fillRows(rows, *League, plan, RatingMode, &m_edits);
}

void TfMain::cbTeamChange(QObject* /*sender*/)
{
    FillPlayerList(cbTeam->currentIndex() + 1, cbPos->currentIndex());
    // A new team is listed by the pressed ratings, as a click on SP would, without changing a button.
    SpeedButton5Click(ToolBar1->button(5));
}

void TfMain::cbPosChange(QObject* /*sender*/)
{
    FillPlayerList(cbTeam->currentIndex() + 1, cbPos->currentIndex());
}

void TfMain::grpRatClick(QObject* /*sender*/)
{
    const int selected = m_ratingGroup->checkedId();
    if (selected < 0 || selected == static_cast<int>(RatingMode)) return;
    RatingMode = selected == 0 ? logic::RatingMode::Actual : logic::RatingMode::Potential;
    if (!League) return; // only the choice is recorded
    FillPlayerList(cbTeam->currentIndex() + 1, cbPos->currentIndex());
}

void TfMain::bEditClick(QObject* /*sender*/)
{
    // Edit is enabled only with a league open; a re-spread needs one.
    if (!League) return;
    m_curveSelection = TfEdit::DoEdit(*League, this);
    if (m_curveSelection.EditCancelled) return;
    // A re-spread writes the file: the edits are saved or dropped first.
    if (!maybeSaveEdits()) return;
    curve()->FillCurveList(*League, m_curveSelection);
}

void TfMain::bBackupsClick(QObject* /*sender*/)
{
    if (!League) return;
    TfBackups backups(this);
    backups.setBeforeRestore([this] { return maybeSaveEdits(); });
    connect(&backups, &TfBackups::restored, this, [this, &backups] {
        reloadLeague();
        backups.FillBackupList(League.get());
    });
    backups.FillBackupList(League.get());
    prompts().execModal(backups);
}

void TfMain::bRunRecipeClick(QObject* /*sender*/)
{
    if (!League) return;
    const auto chosen = prompts().askOpenFileName(this, QStringLiteral("Run recipe"), startFolder(),
                                                  QStringLiteral("Recipes (*.json)"));
    if (!chosen) return;
    const QString leaguePath = QFile::decodeName(League->Path().c_str());
    logic::Recipe recipe;
    std::vector<int> counts;
    try {
        recipe = interchange::readRecipeFile(QFile::encodeName(*chosen).toStdString());
        counts = logic::recipeStepCounts(*League, recipe);
    } catch (const logic::RecipeError& error) {
        prompts().showError(this, QString::fromLocal8Bit(error.what()));
        return;
    }
    if (!maybeSaveEdits()) return;

    // Each step and whom it lists, before anything is written.
    // Each path on a line of its own, so no name is broken.
    QString question = QStringLiteral("Run the recipe\n%1\non the league\n%2?\n")
                           .arg(QDir::toNativeSeparators(*chosen), QDir::toNativeSeparators(leaguePath));
    for (std::size_t k = 0; k < recipe.steps.size(); ++k) {
        question += QStringLiteral("\nStep %1: %2: %3 players")
                        .arg(k + 1)
                        .arg(QString::fromStdString(logic::describeStep(recipe.steps[k])))
                        .arg(QLocale().toString(counts[k]));
    }
    question += QStringLiteral("\n\nThe player file is backed up first. The steps are saved as one: if the save fails, "
                               "nothing is kept.");
    if (!prompts().askYesNo(this, question)) return;

    logic::RecipeOutcome outcome;
    std::optional<std::filesystem::path> backup;
    try {
        // The open league: its save checks every record against what it loaded.
        outcome = logic::runRecipe(*League, recipe, true);
        backup = League->BackupPath();
    } catch (const std::exception& error) {
        prompts().showError(this, QString::fromLocal8Bit(error.what()));
        return;
    }
    const QString backupText =
        backup ? QStringLiteral("\n") + nameAndFolder(QStringLiteral("Backup"), QFile::decodeName(backup->string().c_str()))
               : QString();
    if (outcome.saved()) {
        int saved = 0;
        for (const logic::StepResult& step : outcome.steps) saved += step.saved.written;
        const qsizetype steps = static_cast<qsizetype>(outcome.steps.size());
        prompts().showMessage(this, QStringLiteral("Ran the recipe: %1 %2, %3 players saved.%4")
                                        .arg(steps)
                                        .arg(steps == 1 ? QStringLiteral("step") : QStringLiteral("steps"))
                                        .arg(QLocale().toString(saved))
                                        .arg(backupText));
    } else {
        prompts().showError(this, QString::fromLocal8Bit(outcome.failureText(backup).c_str()));
    }
    reloadLeague();
}

void TfMain::bExitClick(QObject* /*sender*/)
{
    close();
}

void TfMain::bAboutClick(QObject* /*sender*/)
{
    prompts().execModal(*about());
}

void TfMain::FormDestroy(QObject* /*sender*/)
{
    League.reset();
}

void TfMain::SpeedButton1Click(QObject* sender)
{
    if (SortButtons == nullptr) return; // before the first Open only the button's own state changed
    logic::SortToolbar state = SortButtons->state();
    state.SpeedButton1Click(tagOf(sender), lvPlayers->store());
    SortButtons->setState(state);
}

void TfMain::SpeedButton5Click(QObject* /*sender*/)
{
    if (SortButtons == nullptr) return;
    logic::SortToolbar state = SortButtons->state();
    state.SpeedButton5Click(lvPlayers->store());
    SortButtons->setState(state);
}

void TfMain::showEvent(QShowEvent* event)
{
    // The curve dialog hides and re-shows this window; only the first show
    // places it: where the user left it last time, else centred.
    if (!m_placed && !event->spontaneous()) {
        const QByteArray saved = AppSettings::mainGeometry();
        if (saved.isEmpty() || !restoreGeometry(saved)) centreOnScreen(*this);
        m_placed = true;
    }
    QWidget::showEvent(event);
}

void TfMain::closeEvent(QCloseEvent* event)
{
    if (!maybeSaveEdits()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
    if (!event->isAccepted()) return;
    AppSettings::setMainGeometry(saveGeometry());
    // Closing the main window ends the program, whatever else is open.
    QCoreApplication::quit();
}

namespace {

// The one league file a drag carries, or nothing.
QString droppedLeague(const QMimeData* data)
{
    if (data == nullptr || !data->hasUrls() || data->urls().size() != 1) return {};
    const QUrl url = data->urls().front();
    if (!url.isLocalFile()) return {};
    const QString path = url.toLocalFile();
    return path.endsWith(QStringLiteral(".lge"), Qt::CaseInsensitive) ? path : QString();
}

} // namespace

// A league file is only read: the drop is always a copy, whatever the
// source proposes, so no file manager takes it as a move and deletes it.
void TfMain::dragEnterEvent(QDragEnterEvent* event)
{
    if (droppedLeague(event->mimeData()).isEmpty() || !(event->possibleActions() & Qt::CopyAction)) return;
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void TfMain::dragMoveEvent(QDragMoveEvent* event)
{
    if (droppedLeague(event->mimeData()).isEmpty() || !(event->possibleActions() & Qt::CopyAction)) return;
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void TfMain::dropEvent(QDropEvent* event)
{
    const QString path = droppedLeague(event->mimeData());
    if (path.isEmpty() || !(event->possibleActions() & Qt::CopyAction)) return;
    event->setDropAction(Qt::CopyAction);
    event->accept();
    reportFailure(this, [this, &path] {
        if (maybeSaveEdits()) openLeagueFile(path);
    });
}

void TfMain::rememberOpened(const QString& path)
{
    // However it was opened (dialog, recent list, drop, command line), the
    // next Open League starts beside it.
    AppSettings::rememberOpened(path);
    fillRecentMenu();
}

void TfMain::fillRecentMenu()
{
    m_recentMenu->clear();
    const QStringList recent = AppSettings::recentLeagues();
    for (int i = 0; i < recent.size(); ++i) {
        const QString& path = recent[i];
        // Numbered for the keyboard; the full path, as the file name alone may repeat.
        QAction* action = m_recentMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(path)));
        connect(action, &QAction::triggered, this, reportingFailure(this, [this, path] { openRecentLeague(path); }));
    }
    bRecent->setEnabled(!recent.isEmpty());
}

// ---- Helpers ------------------------------------------------------------------

QToolButton* TfMain::sortButton(int tag) const
{
    return SortButtons != nullptr ? SortButtons->button(tag) : nullptr;
}

void TfMain::releaseLeague()
{
    League.reset();
    // Edits belong to the league they were made in.
    m_edits.clear();
    m_undo->clear();
    // Nothing on screen may lead back to the released league.
    const QSignalBlocker teamBlocker(cbTeam);
    const QSignalBlocker posBlocker(cbPos);
    cbTeam->clear();
    cbPos->clear();
    FillPlayerList(0, -1);
}

void TfMain::updateEditButton()
{
    bEdit->setEnabled(League != nullptr);
    bRunRecipe->setEnabled(League != nullptr);
    bBackups->setEnabled(League != nullptr);
    bExport->setEnabled(League != nullptr);
    bImport->setEnabled(League != nullptr);
    // The caption names the open league, as desktop programs do, and marks unsaved edits.
    setWindowTitle(League ? leagueFileName() + QStringLiteral("[*] - Trivane") : QStringLiteral("Trivane"));
    updateEditState();
    lvPlayers->setPlaceholderText(League ? QString()
                                         : QStringLiteral("No league is open.\nChoose Open League, or drop a league "
                                                          "file (.LGE) here."));
}

void TfMain::reloadLeague()
{
    if (!League) return;
    const QString path = QFile::decodeName(League->Path().c_str());
    const int team = cbTeam->currentIndex();
    const int filter = cbPos->currentIndex();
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
}

void TfMain::refillInOrder()
{
    if (!League) return;
    FillPlayerList(cbTeam->currentIndex() + 1, cbPos->currentIndex());
    // The order the pressed buttons stand for, not the order of adding under them.
    const logic::SortToolbar state = ToolBar1->state();
    for (int tag = 1; tag <= logic::SortToolbar::kSortButtonCount; ++tag)
        if (state.isDown(tag)) {
            SpeedButton1Click(ToolBar1->button(tag));
            return;
        }
    SpeedButton5Click(ToolBar1->button(logic::SortToolbar::kSortButtonCount + 1));
}

// ---- Editing, export and import ---------------------------------------------

QString TfMain::leagueFileName() const
{
    return League ? QFileInfo(QFile::decodeName(League->Path().c_str())).fileName() : QString();
}

bool TfMain::editable(int row, int column) const
{
    return League != nullptr && ratingOfColumn(column) != 0 && row >= 0 && row < lvPlayers->rowCount();
}

bool TfMain::commit(int row, int column, int value)
{
    const int rating = ratingOfColumn(column);
    if (!League || rating == 0 || row < 0 || row >= lvPlayers->rowCount()) return false;
    const auto id = static_cast<std::uint16_t>(lvPlayers->store().data(row));
    const auto entry = League->entryOf(id);
    if (!entry) return false;
    std::vector<logic::RatingChange> changes = m_edits.changesFor(entry->Player, RatingMode, rating, value);
    if (changes.empty()) return true;
    pushRatingChanges(QStringLiteral("%1 of %2").arg(latin1(ratingShortName(rating)), latin1(entry->Player.Name)),
                      std::move(changes));
    return true;
}

bool TfMain::marked(int row, int column) const
{
    if (m_edits.empty()) return false;
    const int rating = ratingOfColumn(column);
    if (rating == 0 || row < 0 || row >= lvPlayers->rowCount()) return false;
    const logic::PlayerEdit* edit = m_edits.find(static_cast<std::uint16_t>(lvPlayers->store().data(row)));
    return edit != nullptr && edit->isEdited(RatingMode, rating);
}

QString TfMain::markTip(int row, int column) const
{
    if (!marked(row, column)) return {};
    const logic::PlayerEdit* edit = m_edits.find(static_cast<std::uint16_t>(lvPlayers->store().data(row)));
    return QStringLiteral("Not saved: the player file holds %1").arg(edit->diskOf(RatingMode, ratingOfColumn(column)));
}

void TfMain::pushRatingChanges(const QString& text, std::vector<logic::RatingChange> changes)
{
    // Pushing makes the change.
    m_undo->push(new RatingEditCommand(text, std::move(changes), [this](const auto& made, bool forward) {
        applyRatingChanges(made, forward);
    }));
}

void TfMain::applyRatingChanges(const std::vector<logic::RatingChange>& changes, bool forward)
{
    m_edits.apply(changes, forward);
    showRatingChanges(changes, forward);
    updateEditState();
}

void TfMain::showRatingChanges(const std::vector<logic::RatingChange>& changes, bool forward)
{
    // The changes of the ratings shown, by player.
    std::unordered_map<std::uint16_t, std::vector<const logic::RatingChange*>> byId;
    for (const logic::RatingChange& change : changes)
        if (change.set == RatingMode) byId[change.id].push_back(&change);
    if (byId.empty()) return;

    logic::ListRowStore& rows = lvPlayers->store();
    // Many rows change in one reset rather than a notice each; the current
    // cell stays where it was (no row moves).
    const bool many = byId.size() > 64;
    const QModelIndex current = lvPlayers->currentIndex();
    {
        std::optional<logic::ListUpdateBracket> bracket;
        if (many) bracket.emplace(rows);
        for (int row = 0; row < rows.rowCount(); ++row) {
            const auto found = byId.find(static_cast<std::uint16_t>(rows.data(row)));
            if (found == byId.end()) continue;
            for (const logic::RatingChange* change : found->second)
                rows.setCell(row, columnOfRating(change->ratingIndex),
                             logic::ListCell::number(forward ? change->after : change->before));
        }
    }
    if (many && current.isValid())
        lvPlayers->setCurrentIndex(lvPlayers->model()->index(current.row(), current.column()));
}

void TfMain::updateEditState()
{
    const bool changed = !m_edits.empty();
    setWindowModified(changed);
    bSaveChanges->setEnabled(changed);
    bRevertChanges->setEnabled(changed);
    lStatus->setText(changed ? QStringLiteral("%1 changed").arg(playersText(m_edits.playersChanged())) : QString());
}

void TfMain::dropEdits()
{
    m_edits.clear();
    m_undo->clear();
    refillInOrder();
    updateEditState();
}

bool TfMain::maybeSaveEdits()
{
    if (m_edits.empty() || !League) return true;
    switch (prompts().askSaveChanges(this, QStringLiteral("Save changes to %1?").arg(leagueFileName()))) {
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

bool TfMain::saveChanges()
{
    if (!League || m_edits.empty()) return true;
    Tleague& league = *League;
    const std::size_t count = m_edits.playersChanged();
    // One save of every changed player: the lock, the check of every record
    // against what was loaded, the backup, the journal, the read-back.
    SaveResult saved = league.WritePlayers(m_edits.changedPlayers(league));
    // A folder that takes no copy need not stop a save of a writable file,
    // but only the user can choose to go on without one.
    if (!saved.ok() && saved.outcome.status == WriteStatus::BackupFailed && saved.written == 0) {
        const QString file = QDir::toNativeSeparators(QFile::decodeName(league.PlayerFilePath().string().c_str()));
        if (!prompts().askYesNo(this, QStringLiteral("No backup can be made of\n%1\n(%2). Save without a backup?")
                                          .arg(file, QString::fromLocal8Bit(league.BackupError().c_str()))))
            return false;
        league.setBackupEnabled(false);
        // Only this save goes without: the next one tries a backup again.
        const auto backupsAgain = qScopeGuard([&league] { league.setBackupEnabled(true); });
        saved = league.WritePlayers(m_edits.changedPlayers(league));
    }
    const auto& backup = league.BackupPath();
    if (!saved.ok()) {
        // The edits stay, to be saved again or dropped.
        QString text = QString::fromLocal8Bit(saved.outcome.message.c_str());
        if (backup) text += QStringLiteral("\n") + nameAndFolder(QStringLiteral("Backup"), QFile::decodeName(backup->string().c_str()));
        prompts().showError(this, text);
        return false;
    }
    // The list shows what the file now holds.
    dropEdits();
    QString done = QStringLiteral("Saved %1.").arg(playersText(count));
    if (backup) done += QStringLiteral(" Backup: %1").arg(QFile::decodeName(backup->filename().string().c_str()));
    lStatus->setText(done);
    return true;
}

void TfMain::bSaveChangesClick(QObject* /*sender*/)
{
    saveChanges();
}

void TfMain::bRevertChangesClick(QObject* /*sender*/)
{
    // Every edited cell back to the file's value, as one step Ctrl+Z takes back.
    std::vector<logic::RatingChange> changes;
    for (const auto& [id, edit] : m_edits.players())
        for (const logic::RatingMode set : {logic::RatingMode::Actual, logic::RatingMode::Potential})
            for (int rating = 1; rating <= kRatingCount; ++rating)
                if (edit.isEdited(set, rating))
                    changes.push_back({id, set, rating, edit.diskOf(set, rating), edit.valueOf(set, rating),
                                       edit.diskOf(set, rating)});
    if (changes.empty()) return;
    pushRatingChanges(QStringLiteral("Revert changes"), std::move(changes));
}

void TfMain::exportPlayers(const QString& path, const std::vector<std::uint16_t>& ids) const
{
    if (!League) return;
    // The sheet is written under a temporary name and renamed when whole:
    // a failed export leaves no half sheet under the user's name.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error(QStringLiteral("Cannot write\n%1\n(%2).")
                                     .arg(QDir::toNativeSeparators(path), file.errorString())
                                     .toLocal8Bit()
                                     .toStdString());
    DeviceBuffer buffer(file);
    std::ostream out(&buffer);
    interchange::writeShownSheet(out, *League, m_edits, ids);
    if (!out || !file.commit())
        throw std::runtime_error(QStringLiteral("Cannot write\n%1\n(%2). Nothing was written under that name.")
                                     .arg(QDir::toNativeSeparators(path), file.errorString())
                                     .toLocal8Bit()
                                     .toStdString());
}

void TfMain::bExportClick(QObject* /*sender*/)
{
    if (!League) return;
    // The players listed, each once (a sheet names a player on one row), in the list's order.
    std::vector<std::uint16_t> listed;
    std::bitset<65536> seen;
    const logic::ListRowStore& rows = lvPlayers->store();
    for (int row = 0; row < rows.rowCount(); ++row) {
        const auto id = static_cast<std::uint16_t>(rows.data(row));
        if (!seen.test(id)) {
            seen.set(id);
            listed.push_back(id);
        }
    }
    bool all = true;
    if (!listed.empty()) {
        const auto choice = prompts().askChoice(
            this, QStringLiteral("Export which players?"),
            {QStringLiteral("The %1 listed").arg(QLocale().toString(static_cast<qulonglong>(listed.size()))),
             QStringLiteral("All %1").arg(playersText(League->Players().size()))});
        if (!choice) return;
        all = *choice == 1;
    }
    const QFileInfo leagueFile(QFile::decodeName(League->Path().c_str()));
    const QString suggested = leagueFile.absoluteDir().filePath(leagueFile.completeBaseName() + QStringLiteral(".csv"));
    const auto chosen =
        prompts().askSaveFileName(this, QStringLiteral("Export players"), suggested, QStringLiteral("Sheets (*.csv)"));
    if (!chosen) return;
    exportPlayers(*chosen, all ? std::vector<std::uint16_t>{} : listed);
    prompts().showMessage(this, QStringLiteral("Exported %1 to\n%2")
                                    .arg(playersText(all ? League->Players().size() : listed.size()),
                                         QDir::toNativeSeparators(*chosen)));
}

void TfMain::bImportClick(QObject* /*sender*/)
{
    if (!League) return;
    const auto chosen = prompts().askOpenFileName(this, QStringLiteral("Import players"), startFolder(),
                                                  QStringLiteral("Sheets (*.csv)"));
    if (!chosen) return;
    importSheet(*chosen);
}

void TfMain::importSheet(const QString& path)
{
    if (!League) return;
    // The sheet's changes are taken against the file; edits made before are saved or dropped first.
    if (!maybeSaveEdits()) return;
    const QString shown = QDir::toNativeSeparators(path);
    interchange::SheetImport sheet;
    const interchange::PlayerLookup lookup = [league = League.get()](std::uint16_t id) { return league->entryOf(id); };
    try {
        // A file larger than any sheet can be is refused before it is read.
        std::error_code ec;
        const auto bytes = interchange::readSheetFile(QFile::encodeName(path).toStdString(), ec);
        if (!bytes) {
            prompts().showError(this, QStringLiteral("Cannot read the sheet\n%1:\n%2.")
                                          .arg(shown, QString::fromLocal8Bit(ec.message().c_str())));
            return;
        }
        sheet = interchange::readPlayerSheet(bytes->span(), League->Players());
    } catch (const interchange::SheetError& error) {
        prompts().showError(this, QStringLiteral("The sheet\n%1\nwas refused; nothing was changed:\n%2")
                                      .arg(shown, QString::fromLocal8Bit(error.what())));
        return;
    }
    if (sheet.changes.empty()) {
        prompts().showMessage(this, QStringLiteral("The sheet\n%1\nchanges no rating.").arg(shown));
        return;
    }
    TfImportPreview preview(this, sheet, lookup);
    if (prompts().execModal(preview) != QDialog::Accepted) return;

    pushRatingChanges(QStringLiteral("Import %1").arg(QFileInfo(path).fileName()), interchange::ratingChanges(sheet));
}

} // namespace trivane::ui
