#include "ui/Main.h"

#include "league/LeagueError.h"
#include "league/SaveTransaction.h"
#include "recipes/RecipeJson.h"
#include "ui/About.h"
#include "ui/AppSettings.h"
#include "ui/BackupsForm.h"
#include "ui/CurveForm.h"
#include "ui/EditDialog.h"
#include "ui/FormLayout.h"
#include "ui/Prompts.h"
#include "ui/SaveCurve.h"
#include "ui/SpeedButton.h"
#include "ui/TEnhListView.h"
#include "ui/ToolbarFrame.h"
#include "ui/Working.h"
#include "view/ListUpdateBracket.h"
#include "view/RecipeRun.h"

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
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QStringList>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <future>
#include <initializer_list>
#include <string>

namespace trivane::ui {

namespace {

const char* const kTagProperty = "Tag";
const char* const kGroupProperty = "Group";

int tagOf(const QObject* control)
{
    return control != nullptr ? control->property(kTagProperty).toInt() : 0;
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

// The league of `path` as an open takes it: built at once on another thread
// (std::launch::async) or when first asked for (std::launch::deferred).
TfMain::LeagueOpening buildLeague(const QString& path, std::launch when)
{
    return std::async(when, [file = QFile::encodeName(path).toStdString()] { return std::make_unique<Tleague>(file); });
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
    if (m_curve == nullptr) m_curve = new TfCurve(*this);
    return m_curve;
}

TfAbout* TfMain::about()
{
    if (m_about == nullptr) m_about = new TfAbout(this);
    return m_about;
}

TfMain::~TfMain()
{
    // The controls go after this body; the list must not report to a half-gone window.
    lvPlayers->removeEventFilter(this);
    FormDestroy(this);
}

void TfMain::createControls()
{
    cbTeam = makeDropDownList(this, "cbTeam", 121, QStringLiteral("Team"));
    cbPos = makeDropDownList(this, "cbPos", 105, QStringLiteral("Positions"));
    // Only the user's choices reach the handlers: the program selects with signals blocked.
    connect(cbTeam, &QComboBox::currentIndexChanged, this, [this] { cbTeamChange(cbTeam); });
    connect(cbPos, &QComboBox::currentIndexChanged, this, [this] { cbPosChange(cbPos); });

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

    createToolbar();

    lvPlayers = new TEnhListView(this);
    lvPlayers->setObjectName(QStringLiteral("lvPlayers"));
    lvPlayers->setAccessibleName(QStringLiteral("Players"));
    lvPlayers->setFont(defaultFormFont(9));
    // Hidden before the columns come, so that no caption is measured for it.
    lvPlayers->setHeadersHidden(true);
    std::vector<TEnhListView::Column> columns;
    for (const auto& column : view::playerColumns()) {
        // The order and sum columns are zero-width and free; the others have a fixed width.
        const bool fixed = column.width > 0;
        columns.push_back({latin1(column.caption), column.width, fixed});
    }
    lvPlayers->setColumns(columns);
    lvPlayers->setReadOnly(false);
    lvPlayers->setAutoSort(false);
    lvPlayers->setVisibleRowsHint(16);
    // The names take the room a bigger window gives.
    lvPlayers->setStretchColumn(view::PlayerColumn::Name);
    // Tab leaves the list for the next control instead of walking its cells.
    lvPlayers->setTabKeyNavigation(false);
    // The toolbar follows the columns and the list's scrolling.
    lvPlayers->installEventFilter(this);
    // (In the toolbar's context: the connections go with it when the window is torn down.)
    connect(lvPlayers->horizontalHeader(), &QHeaderView::sectionResized, ToolBar1, [this] { alignToolbar(); });
    connect(lvPlayers->horizontalScrollBar(), &QScrollBar::valueChanged, ToolBar1, [this] { alignToolbar(); });

    bOpen = makeButton(this, "bOpen", QStringLiteral("&Open League"));
    bEdit = makeButton(this, "bEdit", QStringLiteral("&Edit"));
    bRunRecipe = makeButton(this, "bRunRecipe", QStringLiteral("Run &recipe..."));
    bRunRecipe->setToolTip(QStringLiteral("Run the re-spreads of a recipe file saved from the Save dialog"));
    bBackups = makeButton(this, "bBackups", QStringLiteral("Bac&kups..."));
    bBackups->setToolTip(QStringLiteral("The backups of the player file, and putting one back"));
    bExit = makeButton(this, "bExit", QStringLiteral("E&xit"));
    bAbout = makeButton(this, "bAbout", QStringLiteral("&About"));
    connect(bOpen, &QPushButton::clicked, this, [this] { bOpenClick(bOpen); });
    connect(bEdit, &QPushButton::clicked, this, [this] { bEditClick(bEdit); });
    connect(bRunRecipe, &QPushButton::clicked, this, [this] { bRunRecipeClick(bRunRecipe); });
    connect(bBackups, &QPushButton::clicked, this, [this] { bBackupsClick(bBackups); });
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
}

void TfMain::createToolbar()
{
    // A raised edge on top, right and bottom; the left side is open.
    ToolBar1 = new ToolbarFrame(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setAccessibleName(QStringLiteral("Sort and sum"));

    int height = 0;
    for (const view::SortButtonInfo& info : view::SortToolbar::buttons()) {
        auto* button = new SpeedButton(ToolBar1);
        const QString caption = latin1(info.caption);
        button->setObjectName(QStringLiteral("SpeedButton%1").arg(info.tag));
        button->setText(caption);
        button->setAccessibleName(view::SortToolbar::isSortButton(info.tag) ? QStringLiteral("Sort by ") + caption
                                                                           : QStringLiteral("Sum ") + caption);
        // The toolbar is one Tab stop, at its first button; the arrow keys walk it.
        button->setFocusPolicy(info.tag == 1 ? Qt::StrongFocus : Qt::ClickFocus);
        button->installEventFilter(this);
        button->setProperty(kTagProperty, info.tag);
        button->setProperty(kGroupProperty, info.group);
        // clicked() comes from the user (or click()), never from setChecked().
        connect(button, &QToolButton::clicked, this, [this, button] { onSpeedButtonClicked(button); });
        m_speedButtons[static_cast<std::size_t>(info.tag - 1)] = button;
        height = std::max(height, button->sizeHint().height());
    }
    // Buttons 18 high at 2 from the top of a 25-high bar, or as tall as the face needs.
    ToolBar1->setFixedHeight(height + 7);
}

void TfMain::createLayout()
{
    // Left: the filters over the toolbar and the list; right: the buttons.
    auto* filters = new QHBoxLayout;
    filters->setContentsMargins(8, 0, 0, 0);
    filters->setSpacing(0);
    filters->addWidget(cbTeam, 0, Qt::AlignVCenter);
    filters->addSpacing(23);
    filters->addWidget(cbPos, 0, Qt::AlignVCenter);
    filters->addSpacing(23);
    filters->addWidget(grpRat);
    filters->addStretch(1);

    auto* left = new QVBoxLayout;
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    left->addLayout(filters);
    left->addSpacing(7);
    left->addWidget(ToolBar1);
    left->addWidget(lvPlayers, 1);

    // The recent leagues' menu button sits just right of Open League, outside
    // the column, so the buttons keep one width.
    auto* buttons = new QGridLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setHorizontalSpacing(2);
    buttons->setVerticalSpacing(15);
    buttons->setRowMinimumHeight(0, 96 - 15);
    int row = 1;
    for (QPushButton* button : {bOpen, bEdit, bRunRecipe, bBackups, bExit, bAbout})
        buttons->addWidget(button, row++, 0);
    buttons->addWidget(bRecent, 1, 1);
    buttons->setRowStretch(row, 1);

    auto* window = new QHBoxLayout(this);
    window->setContentsMargins(0, 0, 2, 0);
    window->setSpacing(12);
    window->addLayout(left, 1);
    window->addLayout(buttons);

    setDesignedMinimum(*grpRat, {113, 49});
}

void TfMain::fitColumnsToFont()
{
    // Each column as wide as its widest possible cell and the caption of the
    // toolbar button over it; the names take the rest.
    const QFontMetrics listMetrics(lvPlayers->font());
    std::array<QString, view::PlayerColumn::Count> widest{};
    widest[view::PlayerColumn::Name] = widestName(listMetrics);
    widest[view::PlayerColumn::Number] = QStringLiteral("254");
    widest[view::PlayerColumn::Pos] = widestPosition(listMetrics);
    for (int column = view::PlayerColumn::Years; column < view::PlayerColumn::Order; ++column)
        widest[static_cast<std::size_t>(column)] = QStringLiteral("99");

    for (const view::SortButtonInfo& info : view::SortToolbar::buttons()) {
        const int column = info.tag - 1;
        const QToolButton* button = m_speedButtons[static_cast<std::size_t>(column)];
        const int width = std::max({lvPlayers->cellWidthFor(widest[static_cast<std::size_t>(column)]),
                                    button->sizeHint().width(), info.width});
        lvPlayers->setColumnWidthTo(column, width);
    }
    int toolbarWidth = lvPlayers->frameWidth();
    for (int column = 0; column < view::PlayerColumn::Order; ++column) toolbarWidth += lvPlayers->column(column).width;
    ToolBar1->setMinimumWidth(toolbarWidth + 1);
    alignToolbar();
}

void TfMain::alignToolbar()
{
    // Button k spans list column k - 1; the first also covers the list's
    // left frame, so the buttons sit exactly over the cells.
    const QHeaderView* header = lvPlayers->horizontalHeader();
    const int offset = lvPlayers->frameWidth();
    int right = 0;
    for (QToolButton* button : m_speedButtons) {
        const int column = tagOf(button) - 1;
        const int start = column == 0 ? 0 : offset + header->sectionViewportPosition(column);
        const int end = offset + header->sectionViewportPosition(column) + header->sectionSize(column);
        button->setGeometry(start, 2, std::max(0, end - start), button->sizeHint().height());
        right = std::max(right, end);
    }
    // The bar ends where its last button does, as it was drawn, never beyond
    // the list. Resized at once: the scroll bar that comes or goes with the
    // rows changes the names' width after the window's layout has run.
    const int width = std::max(right + 1, ToolBar1->minimumWidth());
    ToolBar1->setMaximumWidth(width);
    ToolBar1->resize(std::min(width, lvPlayers->width()), ToolBar1->height());
}

void TfMain::arrangeTabOrder()
{
    // The toolbar is one stop, at whichever of its buttons takes the Tab focus.
    std::vector<QWidget*> order{cbTeam, cbPos};
    order.insert(order.end(), m_speedButtons.begin(), m_speedButtons.end());
    order.insert(order.end(), {lvPlayers, bOpen, bRecent, bEdit, bRunRecipe, bBackups, bExit, bAbout, grpRatActual,
                               grpRatPotential});
    for (std::size_t i = 0; i + 1 < order.size(); ++i) QWidget::setTabOrder(order[i], order[i + 1]);
}

bool TfMain::moveToolbarFocus(QToolButton* from, int key)
{
    const auto at = std::find(m_speedButtons.begin(), m_speedButtons.end(), from);
    if (at == m_speedButtons.end()) return false;
    const auto index = static_cast<std::size_t>(at - m_speedButtons.begin());
    std::size_t next = index;
    if (key == Qt::Key_Right && index + 1 < m_speedButtons.size()) next = index + 1;
    if (key == Qt::Key_Left && index > 0) next = index - 1;
    if (key == Qt::Key_Home) next = 0;
    if (key == Qt::Key_End) next = m_speedButtons.size() - 1;
    if (next == index) return key == Qt::Key_Left || key == Qt::Key_Right;
    // The Tab stop moves with the focus, so Tab comes back to the same button.
    from->setFocusPolicy(Qt::ClickFocus);
    m_speedButtons[next]->setFocusPolicy(Qt::StrongFocus);
    m_speedButtons[next]->setFocus(Qt::TabFocusReason);
    return true;
}

bool TfMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lvPlayers && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        alignToolbar();
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (auto* button = qobject_cast<QToolButton*>(watched);
            button != nullptr && button->parentWidget() == ToolBar1 &&
            (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Home || key == Qt::Key_End))
            return moveToolbarFocus(button, key);
    }
    return QWidget::eventFilter(watched, event);
}

void TfMain::onSpeedButtonClicked(QToolButton* button)
{
    // Group behaviour first (the button has toggled itself already): a button
    // that went down releases the other one of its group.
    if (button->isChecked()) {
        const int group = button->property(kGroupProperty).toInt();
        for (QToolButton* other : m_speedButtons)
            if (other != button && other->property(kGroupProperty).toInt() == group) other->setChecked(false);
    }
    if (view::SortToolbar::isSortButton(tagOf(button)))
        SpeedButton1Click(button);
    else
        SpeedButton5Click(button);
}

// ---- Handlers ----------------------------------------------------------------

void TfMain::FormCreate(QObject* /*sender*/)
{
    lvPlayers->setGridLines(true);
    updateEditButton();
}

void TfMain::bOpenClick(QObject* /*sender*/)
{
    // The league goes before the dialog, so a cancelled Open leaves none open.
    releaseLeague();
    // League files come in any letter case; the dialog matches the pattern so.
    const auto chosen = prompts().askOpenFileName(this, QStringLiteral("Open League"), AppSettings::lastFolder(),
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
        prompts().showError(this, QStringLiteral("The league %1 is no longer there; it has been taken off the recent "
                                                 "leagues.")
                                      .arg(QDir::toNativeSeparators(path)));
        return;
    }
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
        for (const std::string& entry : view::teamEntries(*League))
            cbTeam->addItem(QString::fromLatin1(entry.data(), static_cast<qsizetype>(entry.size())));
        cbPos->clear();
        for (const std::string_view entry : view::filterEntries())
            cbPos->addItem(QString::fromLatin1(entry.data(), static_cast<qsizetype>(entry.size())));
        cbTeam->setCurrentIndex(0);
        cbPos->setCurrentIndex(0);
    }
    FillPlayerList(cbTeam->currentIndex() + 1, cbPos->currentIndex());

    for (int i = 1; i <= view::SortToolbar::kButtonCount; ++i)
        SortButtons[static_cast<std::size_t>(i)] =
            qobject_cast<QToolButton*>(findComponent(QStringLiteral("Speedbutton%1").arg(i)));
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
    view::ListRowStore& rows = lvPlayers->store();
    if (!League) {
        const view::ListUpdateBracket bracket(rows);
        rows.clear();
        return;
    }
    const view::FillPlan plan = view::planFill(*League, teamChoice, filter);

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
    view::fillRows(rows, *League, plan, RatingMode);
}

void TfMain::cbTeamChange(QObject* /*sender*/)
{
    FillPlayerList(cbTeam->currentIndex() + 1, cbPos->currentIndex());
    // A new team is listed by the pressed ratings, as a click on SP would, without changing a button.
    SpeedButton5Click(m_speedButtons[4]);
}

void TfMain::cbPosChange(QObject* /*sender*/)
{
    FillPlayerList(cbTeam->currentIndex() + 1, cbPos->currentIndex());
}

void TfMain::grpRatClick(QObject* /*sender*/)
{
    const int selected = m_ratingGroup->checkedId();
    if (selected < 0 || selected == static_cast<int>(RatingMode)) return;
    RatingMode = selected == 0 ? view::RatingMode::Actual : view::RatingMode::Potential;
    if (!League) return; // only the choice is recorded
    FillPlayerList(cbTeam->currentIndex() + 1, cbPos->currentIndex());
}

void TfMain::bEditClick(QObject* /*sender*/)
{
    // Edit is enabled only with a league open; a re-spread needs one.
    if (!League) return;
    TfEdit::DoEdit(*this);
}

void TfMain::bBackupsClick(QObject* /*sender*/)
{
    if (!League) return;
    TfBackups backups(*this);
    backups.FillBackupList();
    prompts().execModal(backups);
}

void TfMain::bRunRecipeClick(QObject* /*sender*/)
{
    if (!League) return;
    const auto chosen = prompts().askOpenFileName(this, QStringLiteral("Run recipe"), AppSettings::lastFolder(),
                                                  QStringLiteral("Recipes (*.json)"));
    if (!chosen) return;
    const QString leaguePath = QFile::decodeName(League->Path().c_str());
    view::Recipe recipe;
    std::vector<int> counts;
    try {
        recipe = recipes::readRecipeFile(QFile::encodeName(*chosen).toStdString());
        counts = view::recipeStepCounts(*League, recipe);
    } catch (const view::RecipeError& error) {
        prompts().showError(this, QString::fromLocal8Bit(error.what()));
        return;
    }

    // Each step and whom it lists, before anything is written.
    QString question = QStringLiteral("Run the recipe %1 on %2?\n")
                           .arg(QDir::toNativeSeparators(*chosen), QDir::toNativeSeparators(leaguePath));
    for (std::size_t k = 0; k < recipe.steps.size(); ++k) {
        question += QStringLiteral("\nStep %1: %2: %3 players")
                        .arg(k + 1)
                        .arg(QString::fromStdString(view::describeStep(recipe.steps[k])))
                        .arg(QLocale().toString(counts[k]));
    }
    question += QStringLiteral("\n\nThe player file is backed up first. The steps are saved as one: if the save fails, "
                               "nothing is kept.");
    if (!prompts().askYesNo(this, question)) return;

    view::RecipeOutcome outcome;
    std::optional<std::filesystem::path> backup;
    try {
        // The open league: its save checks every record against what it loaded.
        outcome = view::runRecipe(*League, recipe, true);
        backup = League->BackupPath();
    } catch (const std::exception& error) {
        prompts().showError(this, QString::fromLocal8Bit(error.what()));
        return;
    }
    const QString backupText =
        backup ? QStringLiteral("\nBackup: ") + QDir::toNativeSeparators(QFile::decodeName(backup->string().c_str()))
               : QString();
    if (outcome.saved()) {
        int saved = 0;
        for (const view::StepResult& step : outcome.steps) saved += step.saved.written;
        const qsizetype steps = static_cast<qsizetype>(outcome.steps.size());
        prompts().showMessage(this, QStringLiteral("Ran the recipe: %1 %2, %3 players saved.%4")
                                        .arg(steps)
                                        .arg(steps == 1 ? QStringLiteral("step") : QStringLiteral("steps"))
                                        .arg(QLocale().toString(saved))
                                        .arg(backupText));
    } else {
        prompts().showError(this, QString::fromLocal8Bit(outcome.failureText(backup).c_str()));
    }
    // The list shows the players as the file now holds them.
    openLeagueFile(leaguePath);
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
    if (SortButtons[1] == nullptr) return; // before the first Open only the button's own state changed
    view::SortToolbar state = toolbarState();
    state.SpeedButton1Click(tagOf(sender), lvPlayers->store());
    applyToolbarState(state);
}

void TfMain::SpeedButton5Click(QObject* /*sender*/)
{
    if (SortButtons[1] == nullptr) return;
    view::SortToolbar state = toolbarState();
    state.SpeedButton5Click(lvPlayers->store());
    applyToolbarState(state);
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

void TfMain::dragEnterEvent(QDragEnterEvent* event)
{
    if (!droppedLeague(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TfMain::dropEvent(QDropEvent* event)
{
    const QString path = droppedLeague(event->mimeData());
    if (path.isEmpty()) return;
    event->acceptProposedAction();
    openLeagueFile(path);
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
        connect(action, &QAction::triggered, this, [this, path] { openRecentLeague(path); });
    }
    bRecent->setEnabled(!recent.isEmpty());
}

// ---- Helpers ------------------------------------------------------------------

QToolButton* TfMain::sortButton(int tag) const
{
    if (tag < 1 || tag > view::SortToolbar::kButtonCount) return nullptr;
    return SortButtons[static_cast<std::size_t>(tag)];
}

QObject* TfMain::findComponent(const QString& name) const
{
    for (QObject* child : findChildren<QObject*>())
        if (child->objectName().compare(name, Qt::CaseInsensitive) == 0) return child;
    return nullptr;
}

void TfMain::releaseLeague()
{
    League.reset();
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
}

view::SortToolbar TfMain::toolbarState() const
{
    view::SortToolbar state;
    for (int tag = 1; tag <= view::SortToolbar::kButtonCount; ++tag)
        if (const QToolButton* button = SortButtons[static_cast<std::size_t>(tag)]) state.setDown(tag, button->isChecked());
    return state;
}

void TfMain::applyToolbarState(const view::SortToolbar& state)
{
    for (int tag = 1; tag <= view::SortToolbar::kButtonCount; ++tag)
        if (QToolButton* button = SortButtons[static_cast<std::size_t>(tag)]) button->setChecked(state.isDown(tag));
}

} // namespace trivane::ui
