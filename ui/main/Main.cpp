#include "ui/main/Main.h"

#include "ui/AppSettings.h"
#include "ui/Prompts.h"
#include "ui/ReportFailure.h"
#include "ui/dialogs/About.h"
#include "ui/dialogs/CurveForm.h"
#include "ui/dialogs/EditDialog.h"
#include "ui/dialogs/Overview.h"
#include "ui/dialogs/SaveCurve.h"
#include "ui/dialogs/Working.h"
#include "ui/list/TEnhListView.h"
#include "ui/main/BackupsAndRecipes.h"
#include "ui/main/EditsAndSheets.h"
#include "ui/main/JournalBar.h"
#include "ui/widgets/FormLayout.h"
#include "ui/widgets/SortButtonBar.h"
#include "logic/PlayerBrowser.h"
#include "logic/SortToolbar.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string_view>

namespace trivane::ui {

namespace {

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
    // The designed width at least, wider where a face draws the longest
    // entry wider than that (a team's name under another system's font).
    box->setMinimumWidth(width);
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    box->setAccessibleName(accessibleName);
    return box;
}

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

TfMain::TfMain(QWidget* parent, RecordWriter* recordWriter)
    : QWidget(parent), m_recordWriter(recordWriter), m_browsing(std::make_unique<LeagueBrowsing>(*this))
{
    setObjectName(QStringLiteral("fMain"));
    setWindowTitle(QStringLiteral("Trivane"));
    setFont(defaultFormFont(11));
    setAcceptDrops(true);

    createControls();
    m_editing = std::make_unique<EditsAndSheets>(*this);
    m_rewrites = std::make_unique<BackupsAndRecipes>(*this);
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
        m_curve = new TfCurve(*saveDialog(), this, m_recordWriter);
        // Out of the way while the dialog is up, back when it goes.
        connect(m_curve, &TfCurve::opened, this, &QWidget::hide);
        connect(m_curve, &TfCurve::closed, this, &QWidget::show);
        connect(m_curve, &TfCurve::saved, this, [this] { leagueChanged(); }); // the overview too
        connect(m_curve, &TfCurve::longWorkStarted, this, [this] { working()->showNow(); });
        connect(m_curve, &TfCurve::longWorkFinished, this, [this] { working()->hide(); });
        // The list shows what the file holds, also while it is out of the way.
        connect(m_curve, &TfCurve::saved, this, reportingFailure(m_curve, [this] { m_browsing->refillInOrder(); }));
    }
    return m_curve;
}

TfAbout* TfMain::about()
{
    if (m_about == nullptr) m_about = new TfAbout(this);
    return m_about;
}

TfOverview* TfMain::overview()
{
    if (m_overview == nullptr) m_overview = new TfOverview(this);
    return m_overview;
}

void TfMain::leagueChanged()
{
    if (m_overview != nullptr) m_overview->FillOverview(league());
}

TfMain::~TfMain()
{
    FormDestroy(this);
}

void TfMain::createControls()
{
    createFilters();
    createList();
    createButtons();
    createRecentButton();
}

void TfMain::createFilters()
{
    cbTeam = makeDropDownList(this, "cbTeam", 121, QStringLiteral("Team"));
    cbPos = makeDropDownList(this, "cbPos", 105, QStringLiteral("Positions"));
    // Only the user's choices reach the handlers: the program selects with signals blocked.
    // A fill reads the lists and the player file anew: a failed read is reported.
    connect(cbTeam, &QComboBox::currentIndexChanged, this, reportingFailure(this, [this] { cbTeamChange(cbTeam); }));
    connect(cbPos, &QComboBox::currentIndexChanged, this, reportingFailure(this, [this] { cbPosChange(cbPos); }));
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
    connect(m_ratingGroup, &QButtonGroup::idClicked, this, reportingFailure(this, [this] { grpRatClick(grpRat); }));
    // The group is one Tab stop, at its checked item; the arrow keys move between items.
    connect(m_ratingGroup, &QButtonGroup::buttonToggled, this, [](QAbstractButton* button, bool checked) {
        button->setFocusPolicy(checked ? Qt::StrongFocus : Qt::ClickFocus);
    });
    grpRatPotential->setFocusPolicy(Qt::ClickFocus);
}

void TfMain::createList()
{
    // A raised edge on top, right and bottom; the left side is open.
    ToolBar1 = new SortButtonBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setAccessibleName(QStringLiteral("Sort and sum"));
    connect(ToolBar1, &SortButtonBar::clicked, this, [this](int tag) { m_browsing->onSortBarClicked(tag); });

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
}

void TfMain::createButtons()
{
    bOpen = makeButton(this, "bOpen", QStringLiteral("&Open League"));
    bEdit = makeButton(this, "bEdit", QStringLiteral("&Edit"));
    bOverview = makeButton(this, "bOverview", QStringLiteral("Overvie&w..."));
    bOverview->setToolTip(QStringLiteral("How the league's ratings are spread, by position, beside another league or a backup"));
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
    connect(bOverview, &QPushButton::clicked, this, reportingFailure(this, [this] { bOverviewClick(bOverview); }));
    connect(bRunRecipe, &QPushButton::clicked, this,
            reportingFailure(this, [this] { bRunRecipeClick(bRunRecipe); }));
    connect(bBackups, &QPushButton::clicked, this, reportingFailure(this, [this] { bBackupsClick(bBackups); }));
    connect(bSaveChanges, &QPushButton::clicked, this, reportingFailure(this, [this] { bSaveChangesClick(bSaveChanges); }));
    connect(bRevertChanges, &QPushButton::clicked, this, [this] { bRevertChangesClick(bRevertChanges); });
    connect(bExport, &QPushButton::clicked, this, reportingFailure(this, [this] { bExportClick(bExport); }));
    connect(bImport, &QPushButton::clicked, this, reportingFailure(this, [this] { bImportClick(bImport); }));
    connect(bExit, &QPushButton::clicked, this, [this] { bExitClick(bExit); });
    connect(bAbout, &QPushButton::clicked, this, [this] { bAboutClick(bAbout); });

    journalBar = new JournalBar(this);
    connect(journalBar, &JournalBar::putBackClicked, this,
            reportingFailure(this, [this] { m_browsing->putBackInterruptedSave(); }));
    connect(journalBar, &JournalBar::backupsClicked, this,
            reportingFailure(this, [this] { bBackupsClick(journalBar->bBackups); }));
}

void TfMain::createRecentButton()
{
    bRecent = new QToolButton(this);
    bRecent->setObjectName(QStringLiteral("bRecent"));
    bRecent->setArrowType(Qt::DownArrow);
    bRecent->setAccessibleName(QStringLiteral("Recent leagues"));
    bRecent->setToolTip(QStringLiteral("Recent leagues"));
    bRecent->setPopupMode(QToolButton::InstantPopup);
    bRecent->setFocusPolicy(Qt::StrongFocus);
    auto* recentMenu = new QMenu(bRecent);
    recentMenu->setObjectName(QStringLiteral("RecentMenu"));
    bRecent->setMenu(recentMenu);
    connect(recentMenu, &QMenu::aboutToShow, this, [this] { m_browsing->fillRecentMenu(); });
    m_browsing->fillRecentMenu();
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

    // A pane of its own: the filters, the toolbar and the list take every
    // width the buttons leave.
    auto* listPane = new QWidget(this);
    listPane->setObjectName(QStringLiteral("ListPane"));
    auto* left = new QVBoxLayout(listPane);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    left->addLayout(filters);
    left->addSpacing(7);
    left->addWidget(journalBar);
    left->addWidget(ToolBar1);
    left->addWidget(lvPlayers, 1);
    left->addWidget(lStatus);

    // In groups: the league, the edits, the sheets, the program. Inside a
    // group the buttons sit closer than the designed 15 pixels, so that ten
    // of them leave the window about as short as six did.
    constexpr int kInGroup = 6;
    constexpr int kBetweenGroups = 15;
    auto* buttons = new QGridLayout;
    // Room under the last button: the window's height is the column's, and
    // without it About's border lay on the window's last pixel row.
    buttons->setContentsMargins(0, 0, 0, kButtonsBottomMargin);
    buttons->setHorizontalSpacing(2);
    buttons->setVerticalSpacing(kInGroup);
    buttons->setRowMinimumHeight(0, 81);
    int row = 1;
    const std::initializer_list<std::initializer_list<QPushButton*>> groups{
        {bOpen, bEdit, bOverview, bRunRecipe, bBackups}, {bSaveChanges, bRevertChanges}, {bExport, bImport}, {bExit, bAbout}};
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
    window->addWidget(listPane, 1);
    window->addLayout(buttons);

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
    // A wider window widens the names by half at most (beyond that a wider
    // name column only parts the ratings from the names they belong to);
    // the rest goes evenly to the columns under the toolbar, so a maximised
    // list spreads its ratings evenly up to the buttons.
    lvPlayers->setStretchColumn(logic::PlayerColumn::Name, lvPlayers->column(logic::PlayerColumn::Name).width * 3 / 2);
    lvPlayers->setSpreadColumns(logic::PlayerColumn::Number, logic::PlayerColumn::Order - 1);
    ToolBar1->alignToColumns();
}

void TfMain::arrangeTabOrder()
{
    // The toolbar is one stop, at whichever of its buttons takes the Tab focus.
    std::vector<QWidget*> order{cbTeam, cbPos, journalBar->bPutBack, journalBar->bBackups};
    order.insert(order.end(), ToolBar1->buttons().begin(), ToolBar1->buttons().end());
    order.insert(order.end(), {lvPlayers, bOpen, bRecent, bEdit, bOverview, bRunRecipe, bBackups, bSaveChanges, bRevertChanges,
                               bExport, bImport, bExit, bAbout, grpRatActual, grpRatPotential});
    for (std::size_t i = 0; i + 1 < order.size(); ++i) QWidget::setTabOrder(order[i], order[i + 1]);
}

// ---- The window's own handlers ------------------------------------------------

void TfMain::FormCreate(QObject* /*sender*/)
{
    lvPlayers->setGridLines(true);
    m_browsing->updateEditButton();
}

void TfMain::bEditClick(QObject* /*sender*/)
{
    // Edit is enabled only with a league open; a re-spread needs one.
    Tleague* league = this->league();
    if (league == nullptr) return;
    m_curveSelection = TfEdit::DoEdit(*league, this);
    if (m_curveSelection.EditCancelled) return;
    // A re-spread writes the file: the edits are saved or dropped first.
    if (!maybeSaveEdits()) return;
    curve()->FillCurveList(*league, m_curveSelection);
}

void TfMain::bOverviewClick(QObject* /*sender*/)
{
    if (league() == nullptr) return;
    TfOverview* window = overview();
    window->FillOverview(league());
    window->show();
    window->raise();
    window->activateWindow();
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
    m_browsing->forgetLeague();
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

// ---- Handed on to the window's parts ------------------------------------------

void TfMain::bOpenClick(QObject* /*sender*/)
{
    m_browsing->bOpenClick();
}

void TfMain::openRecentLeague(const QString& path)
{
    m_browsing->openRecentLeague(path);
}

void TfMain::openLeagueFile(const QString& path)
{
    m_browsing->openLeagueFile(path);
}

TfMain::LeagueOpening TfMain::openInBackground(const QString& path)
{
    return LeagueBrowsing::openInBackground(path);
}

void TfMain::openLeagueFile(const QString& path, LeagueOpening opening)
{
    m_browsing->openLeagueFile(path, std::move(opening));
}

bool TfMain::OpenLeague(const QString& path)
{
    return m_browsing->OpenLeague(path);
}

void TfMain::FillPlayerList(int teamChoice, int filter)
{
    m_browsing->FillPlayerList(teamChoice, filter);
}

void TfMain::cbTeamChange(QObject* /*sender*/)
{
    m_browsing->cbTeamChange();
}

void TfMain::cbPosChange(QObject* /*sender*/)
{
    m_browsing->cbPosChange();
}

void TfMain::grpRatClick(QObject* /*sender*/)
{
    m_browsing->grpRatClick(m_ratingGroup->checkedId());
}

void TfMain::SpeedButton1Click(QObject* sender)
{
    m_browsing->SpeedButton1Click(sender);
}

void TfMain::SpeedButton5Click(QObject* /*sender*/)
{
    m_browsing->SpeedButton5Click();
}

QToolButton* TfMain::sortButton(int tag) const
{
    return m_browsing->sortButton(tag);
}

const logic::PlayerEdits& TfMain::edits() const
{
    return m_editing->edits();
}

QUndoStack* TfMain::undoStack() const
{
    return m_editing->undoStack();
}

bool TfMain::saveChanges()
{
    return m_editing->saveChanges();
}

bool TfMain::maybeSaveEdits()
{
    return m_editing->maybeSaveEdits();
}

void TfMain::exportPlayers(const QString& path, const std::vector<std::uint16_t>& ids) const
{
    m_editing->exportPlayers(path, ids);
}

void TfMain::importSheet(const QString& path)
{
    m_editing->importSheet(path);
}

void TfMain::bSaveChangesClick(QObject* /*sender*/)
{
    m_editing->bSaveChangesClick();
}

void TfMain::bRevertChangesClick(QObject* /*sender*/)
{
    m_editing->bRevertChangesClick();
}

void TfMain::bExportClick(QObject* /*sender*/)
{
    m_editing->bExportClick();
}

void TfMain::bImportClick(QObject* /*sender*/)
{
    m_editing->bImportClick();
}

void TfMain::bBackupsClick(QObject* /*sender*/)
{
    m_rewrites->bBackupsClick();
}

void TfMain::bRunRecipeClick(QObject* /*sender*/)
{
    m_rewrites->bRunRecipeClick();
}

} // namespace trivane::ui
