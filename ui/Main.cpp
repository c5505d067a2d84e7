#include "ui/Main.h"

#include "league/LeagueError.h"
#include "ui/About.h"
#include "ui/EditDialog.h"
#include "ui/FormLayout.h"
#include "ui/Forms.h"
#include "ui/Prompts.h"
#include "ui/TEnhListView.h"
#include "ui/Working.h"
#include "view/ListUpdateBracket.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QToolButton>

#include <algorithm>
#include <exception>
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

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, int top)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(432, top, 75, 25);
    return button;
}

QComboBox* makeDropDownList(QWidget* parent, const char* name, int left, int width)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setEditable(false);
    box->setGeometry(left, 24, width, box->sizeHint().height());
    return box;
}

// A radio group's items share its inside evenly, one row each, as tall as
// the face needs.
void layOutRadioItems(QGroupBox& group, std::initializer_list<QRadioButton*> items)
{
    const QRect inside = group.contentsRect().adjusted(8, 2, -8, -2);
    const int count = static_cast<int>(items.size());
    int index = 0;
    for (QRadioButton* item : items) {
        const int height = std::max(17, item->sizeHint().height());
        const int centre = inside.top() + (2 * index + 1) * inside.height() / (2 * count);
        item->setGeometry(inside.left(), centre - height / 2, inside.width(), height);
        ++index;
    }
}

} // namespace

TfMain::TfMain(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fMain"));
    setWindowTitle(QStringLiteral("Trivane"));
    setFont(defaultFormFont(11));
    // Every control has a fixed place; nothing would follow a resize.
    setFixedSize(kClientWidth, kClientHeight);

    createControls();
    arrangeTabOrder();
    FormCreate(this);
}

TfMain::~TfMain()
{
    FormDestroy(this);
}

void TfMain::createControls()
{
    cbTeam = makeDropDownList(this, "cbTeam", 8, 121);
    cbPos = makeDropDownList(this, "cbPos", 152, 105);
    // Only the user's choices reach the handlers: the program selects with signals blocked.
    connect(cbTeam, &QComboBox::currentIndexChanged, this, [this] { cbTeamChange(cbTeam); });
    connect(cbPos, &QComboBox::currentIndexChanged, this, [this] { cbPosChange(cbPos); });

    grpRat = new QGroupBox(this);
    grpRat->setObjectName(QStringLiteral("grpRat"));
    grpRat->setGeometry(280, 0, 113, 49);
    grpRatActual = new QRadioButton(QStringLiteral("Actual"), grpRat);
    grpRatActual->setObjectName(QStringLiteral("grpRatActual"));
    grpRatPotential = new QRadioButton(QStringLiteral("Potential"), grpRat);
    grpRatPotential->setObjectName(QStringLiteral("grpRatPotential"));
    layOutRadioItems(*grpRat, {grpRatActual, grpRatPotential});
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
    lvPlayers->setGeometry(0, 80, 420, 225);
    lvPlayers->setFont(defaultFormFont(9));
    std::vector<TEnhListView::Column> columns;
    for (const auto& column : view::playerColumns()) {
        // The order and sum columns are zero-width and free; the others have a fixed width.
        const bool fixed = column.width > 0;
        columns.push_back({QString::fromLatin1(column.caption.data(), static_cast<qsizetype>(column.caption.size())),
                           column.width, fixed});
    }
    lvPlayers->setColumns(columns);
    lvPlayers->setHeadersHidden(true);
    lvPlayers->setReadOnly(false);
    lvPlayers->setAutoSort(false);
    // Tab leaves the list for the next control instead of walking its cells.
    lvPlayers->setTabKeyNavigation(false);

    bOpen = makeButton(this, "bOpen", QStringLiteral("&Open League"), 96);
    bEdit = makeButton(this, "bEdit", QStringLiteral("&Edit"), 136);
    bExit = makeButton(this, "bExit", QStringLiteral("E&xit"), 176);
    bAbout = makeButton(this, "bAbout", QStringLiteral("&About"), 216);
    connect(bOpen, &QPushButton::clicked, this, [this] { bOpenClick(bOpen); });
    connect(bEdit, &QPushButton::clicked, this, [this] { bEditClick(bEdit); });
    connect(bExit, &QPushButton::clicked, this, [this] { bExitClick(bExit); });
    connect(bAbout, &QPushButton::clicked, this, [this] { bAboutClick(bAbout); });
}

void TfMain::createToolbar()
{
    ToolBar1 = new QFrame(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setGeometry(0, 56, 401, 25);
    // A raised edge on top, right and bottom; the left side is open.
    ToolBar1->setStyleSheet(QStringLiteral("#ToolBar1 { border-top: 1px solid palette(light);"
                                           " border-right: 1px solid palette(dark);"
                                           " border-bottom: 1px solid palette(dark); }"));

    for (const view::SortButtonInfo& info : view::SortToolbar::buttons()) {
        auto* button = new QToolButton(ToolBar1);
        button->setObjectName(QStringLiteral("SpeedButton%1").arg(info.tag));
        button->setText(QString::fromLatin1(info.caption.data(), static_cast<qsizetype>(info.caption.size())));
        button->setGeometry(info.left, 2, info.width, 18);
        button->setCheckable(true);
        button->setAutoRaise(false);
        button->setFocusPolicy(Qt::NoFocus); // speed buttons never take the focus
        button->setProperty(kTagProperty, info.tag);
        button->setProperty(kGroupProperty, info.group);
        // clicked() comes from the user (or click()), never from setChecked().
        connect(button, &QToolButton::clicked, this, [this, button] { onSpeedButtonClicked(button); });
        m_speedButtons[static_cast<std::size_t>(info.tag - 1)] = button;
    }
}

void TfMain::arrangeTabOrder()
{
    // The toolbar's buttons never take the focus, so it has no stop of its own.
    QWidget* const order[] = {cbTeam, cbPos, lvPlayers, bOpen, bEdit, bExit, bAbout, grpRatActual};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) QWidget::setTabOrder(order[i], order[i + 1]);
    QWidget::setTabOrder(grpRatActual, grpRatPotential);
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
    // League files come in any letter case; the pattern says so for every file dialog.
    const auto chosen = prompts().askOpenFileName(this, QStringLiteral("Open League"),
                                                  QStringLiteral("Leagues (*.[Ll][Gg][Ee])"));
    if (chosen) OpenLeague(*chosen);
    updateEditButton();
}

void TfMain::openLeagueFile(const QString& path)
{
    releaseLeague();
    OpenLeague(path);
    updateEditButton();
}

bool TfMain::OpenLeague(const QString& path)
{
    if (League) releaseLeague();
    try {
        League = std::make_unique<Tleague>(QFile::encodeName(path).toStdString());
    } catch (const std::exception& error) {
        // The program goes on without a league.
        releaseLeague();
        updateEditButton();
        prompts().showError(this, QString::fromLocal8Bit(error.what()));
        return false;
    }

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
    return true;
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
    const bool working = plan.showsWorking() && fWorking != nullptr;
    if (working) fWorking->showNow();
    const auto hideWorking = qScopeGuard([working] {
        if (working) fWorking->hide();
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
    TfEdit::DoEdit();
}

void TfMain::bExitClick(QObject* /*sender*/)
{
    close();
}

void TfMain::bAboutClick(QObject* /*sender*/)
{
    if (fAbout != nullptr) prompts().execModal(*fAbout);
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
    // The curve dialog hides and re-shows this window; only the first show places it.
    if (!m_placed && !event->spontaneous()) {
        centreOnScreen(*this);
        m_placed = true;
    }
    QWidget::showEvent(event);
}

void TfMain::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // Closing the main window ends the program, whatever else is open.
    if (event->isAccepted()) QCoreApplication::quit();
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
