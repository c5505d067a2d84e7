/*
 * Sums up a league's ratings for one position group at a time in a table and a chart of boxes,
 * with a heat map for all groups, and can set a second league or a backup beside them.
 * FillOverview takes the league; refigure computes the figures of every group for the ticked kinds
 * of players, and showGroup then picks the chosen group out of them, so changing the group
 * computes nothing anew. The comparison lives in m_reference, and its figures in m_other. The
 * marked rating, m_marked, is shared by table, chart and heat map, and updateMarks brings all
 * three in line. While the window is hidden, figuring is put off through m_stale until it is
 * shown.
 */
#include "ui/dialogs/Overview.h"

#include "interchange/ListSheet.h"
#include "league/ReplacingFile.h"
#include "league/SystemFile.h"
#include "league/Tleague.h"
#include "logic/BackupList.h"
#include "logic/CurveSession.h"
#include "logic/ListUpdateBracket.h"
#include "logic/Reference.h"
#include "ui/AppSettings.h"
#include "ui/Prompts.h"
#include "ui/ReportFailure.h"
#include "ui/chart/RatingBoxChart.h"
#include "ui/chart/RatingHeatMap.h"
#include "ui/list/TEnhListView.h"
#include "ui/widgets/FormLayout.h"
#include "ui/widgets/RadioGroupBox.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace trivane::ui {

namespace {

// The length goes along because a string_view need not end in a null character.
QString latin1(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QString fileNameOf(const QString& path)
{
    return QFileInfo(path).fileName();
}

// 1 gives "1 player", 0 gives "0 players"; updateCaption writes "no players" itself and does not
// call this for 0.
QString playersText(std::uint32_t count)
{
    return QStringLiteral("%1 %2").arg(QLocale().toString(count),
                                      count == 1 ? QStringLiteral("player") : QStringLiteral("players"));
}

// "starters and free agents": the kinds chosen, as the Options dialog names them.
QString kindsText(const logic::CurveSelection& kinds)
{
    // All three kinds give "starters, free agents and college players", two are joined by "and",
    // one stands alone. With none the text is empty, and updateCaption puts its own words there.
    QStringList names;
    if (kinds.UseStarters) names.append(QStringLiteral("starters"));
    if (kinds.UseFreeAgents) names.append(QStringLiteral("free agents"));
    if (kinds.UseCollege) names.append(QStringLiteral("college players"));
    if (names.size() == 3) return names[0] + QStringLiteral(", ") + names[1] + QStringLiteral(" and ") + names[2];
    return names.join(QStringLiteral(" and "));
}

// The widest text each figure's cells hold, for the columns' widths.
QString widestCell(logic::SpreadFigure figure, logic::OverviewColumn::Side side)
{
    // Tested before the figure, because a difference carries a sign whichever figure it is of.
    if (side == logic::OverviewColumn::Side::Difference) return QStringLiteral("+99");
    switch (figure) {
    case logic::SpreadFigure::Count: return QStringLiteral("65,436");
    case logic::SpreadFigure::Mean: return QStringLiteral("99.99");
    default: return QStringLiteral("255");
    }
}

// Whether the load placed any player of `players` in `section`.
bool placedIn(const PlayerDatabase& players, std::uint8_t section)
{
    // Stops at the first match, so the whole league is gone through just when nobody is placed
    // there.
    for (std::size_t i = 0; i < players.size(); ++i)
        if (players.place(i).section == section) return true;
    return false;
}

// Writes `bytes` to `path` under a temporary name renamed when whole, as
// wide as `like` allows (the league's player file: the export holds its figures).
void writeWhole(const QString& path, const std::filesystem::path& like, std::string_view bytes)
{
    ReplacingFile file(QFileInfo(path).filesystemFilePath(), like);
    // Builds the exception at the moment of failure, so that the file's error is the one of the
    // step that failed. The extra sentence is for failures after the file was opened.
    const auto failed = [&](const QString& more) { return cannotWrite(path, file.error(), more); };
    if (!file.good()) throw failed({});
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    // The commit counts as much as the write: before it, nothing stands under the final name.
    if (!file.write({data, bytes.size()}) || !file.commit())
        throw failed(QStringLiteral("Nothing was written under that name."));
}

} // namespace

TfOverview::TfOverview(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("fOverview"));
    setWindowTitle(QStringLiteral("Ratings overview"));
    setFont(defaultFormFont(11));
    setModal(false);
    setSizeGripEnabled(true);

    createControls();
    createLayout();
    // Needs the table that createControls made. There is no reference yet, so these are the
    // columns without a comparison; updateCaption then says that no league is open.
    showColumns();
    updateCaption();
    // Wide enough for the table beside the heat map; the charts take any height more.
    const QSize hint = sizeHint();
    resize(std::max(hint.width(), lvSpread->sizeHint().width() + heatMap->sizeHint().width() + 32),
           std::max(hint.height(), heatMap->sizeHint().height() + 180));
}

// Defined here, where the header of logic::Reference is included, so the reference held can be
// destroyed with its type complete.
TfOverview::~TfOverview() = default;

void TfOverview::createControls()
{
    StartGrp = new QGroupBox(QStringLiteral("P&layers"), this);
    StartGrp->setObjectName(QStringLiteral("StartGrp"));
    cbStart = new QCheckBox(QStringLiteral("Starters"), StartGrp);
    cbStart->setObjectName(QStringLiteral("cbStart"));
    // Ticked before toggled is connected, so the starting state runs no handler.
    cbStart->setChecked(true);
    cbFree = new QCheckBox(QStringLiteral("Free Agents"), StartGrp);
    cbFree->setObjectName(QStringLiteral("cbFree"));
    cbRook = new QCheckBox(QStringLiteral("College"), StartGrp);
    cbRook->setObjectName(QStringLiteral("cbRook"));
    auto* boxes = new QHBoxLayout(StartGrp);
    boxes->setContentsMargins(8, 2, 8, 4);
    boxes->setSpacing(12);
    for (QCheckBox* box : {cbStart, cbFree, cbRook}) {
        boxes->addWidget(box);
        connect(box, &QCheckBox::toggled, this, [this] { onKindsChanged(); });
    }

    ActGrp = new RadioGroupBox(QStringLiteral("&Act/Pot"), {QStringLiteral("Actual"), QStringLiteral("Potential")}, 2,
                               this);
    ActGrp->setObjectName(QStringLiteral("ActGrp"));
    ActGrp->setItemIndex(0);
    connect(ActGrp, &RadioGroupBox::clicked, this, [this] { onKindsChanged(); });

    cbGroup = new QComboBox(this);
    cbGroup->setObjectName(QStringLiteral("cbGroup"));
    cbGroup->setAccessibleName(QStringLiteral("Positions"));
    for (int group = 0; group < logic::kPositionGroupCount; ++group)
        cbGroup->addItem(latin1(logic::positionGroupName(group)));
    cbGroup->setCurrentIndex(0);
    // Connected after the items are added, because adding the first item already changes the
    // current index. showGroup would then run while the table, the chart and the heat map do not
    // exist.
    connect(cbGroup, &QComboBox::currentIndexChanged, this, [this] { showGroup(); });

    bCompare = new QPushButton(QStringLiteral("&Compare with..."), this);
    bCompare->setObjectName(QStringLiteral("bCompare"));
    bCompare->setToolTip(QStringLiteral("Set another league, or a backup of this league's player file, beside it"));
    m_compareMenu = new QMenu(bCompare);
    m_compareMenu->setObjectName(QStringLiteral("CompareMenu"));
    bCompare->setMenu(m_compareMenu);
    // Listed as it opens: a save since may have left a backup more.
    connect(m_compareMenu, &QMenu::aboutToShow, this, [this] { reportFailure(this, [this] { fillCompareMenu(); }); });

    lCaption = new QLabel(this);
    lCaption->setObjectName(QStringLiteral("lCaption"));
    lCaption->setTextFormat(Qt::PlainText);
    lCaption->setWordWrap(true);

    lvSpread = new TEnhListView(this);
    lvSpread->setObjectName(QStringLiteral("lvSpread"));
    lvSpread->setAccessibleName(QStringLiteral("Ratings of the group"));
    lvSpread->setReadOnly(true);
    lvSpread->setGridLines(true);
    lvSpread->setHeaderClickSorts(true);
    lvSpread->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvSpread->setSelectionMode(QAbstractItemView::SingleSelection);
    lvSpread->setVisibleRowsHint(kRatingCount);
    lvSpread->setTabKeyNavigation(false);
    lvSpread->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // it holds its eight rows
    // The table's height depends on whether its columns fit its width, so eventFilter watches for
    // its resizes.
    lvSpread->installEventFilter(this);
    // A sort moves the rows, and the selection has to go with the marked rating, not stay at its
    // old place.
    connect(lvSpread, &TEnhListView::headerSorted, this, [this] { updateMarks(); });
    // A row chosen (a click, the arrow keys) marks its rating in the chart and the heat map.
    connect(lvSpread->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        // The row's data holds the rating index, which stays right however the table is sorted;
        // the row number would not.
        if (current.isValid() && current.row() < lvSpread->rowCount())
            markRating(static_cast<int>(lvSpread->store().data(current.row())));
    });

    chartBoxes = new RatingBoxChart(this);
    connect(chartBoxes, &RatingBoxChart::ratingClicked, this, [this](int ratingIndex) { markRating(ratingIndex); });
    heatMap = new RatingHeatMap(this);
    connect(heatMap, &RatingHeatMap::cellClicked, this,
            [this](int position, int ratingIndex) { onHeatMapClicked(position, ratingIndex); });

    bExportTable = new QPushButton(QStringLiteral("E&xport table..."), this);
    bExportTable->setObjectName(QStringLiteral("bExportTable"));
    bExportTable->setToolTip(QStringLiteral("Write the table as shown to a sheet (CSV)"));
    connect(bExportTable, &QPushButton::clicked, this, [this] { bExportTableClick(); });
    bSaveChart = new QPushButton(QStringLiteral("Save c&hart..."), this);
    bSaveChart->setObjectName(QStringLiteral("bSaveChart"));
    bSaveChart->setToolTip(QStringLiteral("Write the chart of boxes to a picture (PNG)"));
    connect(bSaveChart, &QPushButton::clicked, this, [this] { bSaveChartClick(); });
    bClose = new QPushButton(QStringLiteral("Close"), this);
    bClose->setObjectName(QStringLiteral("bClose"));
    bClose->setAutoDefault(false);
    connect(bClose, &QPushButton::clicked, this, &QDialog::close);
    // Makes the four buttons alike in their least size; they sit in two different rows of the
    // layout.
    for (QPushButton* button : {bCompare, bExportTable, bSaveChart, bClose}) setDesignedMinimum(*button, {75, 25});
}

void TfOverview::createLayout()
{
    auto* positions = new QVBoxLayout;
    positions->setSpacing(1);
    auto* positionsLabel = new QLabel(QStringLiteral("&Positions"), this);
    // The label's mnemonic, Alt+P, moves the focus to the combo box, which has no caption of its
    // own.
    positionsLabel->setBuddy(cbGroup);
    // Pushes the label and the combo box to the bottom of the row, level with the Compare button.
    positions->addStretch(1);
    positions->addWidget(positionsLabel);
    positions->addWidget(cbGroup);

    auto* choices = new QHBoxLayout;
    choices->setSpacing(12);
    choices->addWidget(StartGrp);
    choices->addWidget(ActGrp);
    choices->addLayout(positions);
    choices->addStretch(1);
    choices->addWidget(bCompare, 0, Qt::AlignBottom);

    // The table and the boxes of the chosen group on the left, the whole
    // league's heat map on the right.
    auto* group = new QVBoxLayout;
    group->setSpacing(6);
    group->addWidget(lvSpread);
    group->addWidget(chartBoxes, 1);
    auto* figures = new QHBoxLayout;
    figures->setSpacing(8);
    figures->addLayout(group, 1);
    figures->addWidget(heatMap, 0);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    buttons->addWidget(bExportTable);
    buttons->addWidget(bSaveChart);
    buttons->addWidget(bClose);

    auto* window = new QVBoxLayout(this);
    window->setContentsMargins(8, 8, 8, 8);
    window->setSpacing(6);
    window->addLayout(choices);
    window->addWidget(lCaption);
    window->addLayout(figures, 1);
    window->addLayout(buttons);

    // The table keeps its eight rows; the charts take what the window has besides.
    lvSpread->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setTabOrder(cbStart, cbFree);
    setTabOrder(cbFree, cbRook);
    setTabOrder(cbRook, ActGrp->focusButton());
    setTabOrder(ActGrp->focusButton(), cbGroup);
    setTabOrder(cbGroup, bCompare);
    setTabOrder(bCompare, lvSpread);
    setTabOrder(lvSpread, bExportTable);
    setTabOrder(bExportTable, bSaveChart);
    setTabOrder(bSaveChart, bClose);
}

// ---- The league and its figures -----------------------------------------------

void TfOverview::FillOverview(const Tleague* league)
{
    // Worked out before m_leaguePath is overwritten below. Without a league the old path and the
    // reference's path stay, so opening the same league again takes up its comparison where it
    // was.
    const bool sameLeague = league != nullptr && league->Path() == m_leaguePath;
    // A backup's reference lays the league over its records: it goes with the league it was opened for.
    m_reference.reset();
    m_other.reset();
    m_league = league;
    m_lostReference.clear();
    if (league != nullptr) {
        m_leaguePath = league->Path();
        // A comparison chosen for one league is not carried over to another.
        if (!sameLeague) m_referencePath.clear();
        if (!m_referencePath.isEmpty()) {
            // The same league read anew (a restore, a recipe): compared as before, if it still can be.
            try {
                m_reference = logic::Reference::open(*league, QFileInfo(m_referencePath).filesystemFilePath());
            } catch (const logic::ReferenceError& error) {
                // The reason goes into the caption instead of a message box, since the user asked
                // for no comparison just now. Clearing the path keeps the next fill from trying
                // the same file again.
                m_lostReference = QString::fromLocal8Bit(error.what());
                m_referencePath.clear();
            }
        }
    }

    // Another league starts from what the Options dialog was last finished
    // with for it (the group just re-spread, say), its rating marked.
    if (league != nullptr && !sameLeague) {
        if (const auto last = AppSettings::optionsChoice(QFile::decodeName(league->Path().c_str()))) {
            // Each of these controls would otherwise refigure or redraw as it is set, with the
            // others still at their old values. The blockers end with this block, and the figures
            // are computed once at the end.
            const QSignalBlocker startBlocker(cbStart);
            const QSignalBlocker freeBlocker(cbFree);
            const QSignalBlocker rookBlocker(cbRook);
            const QSignalBlocker groupBlocker(cbGroup);
            cbStart->setChecked(last->UseStarters);
            cbFree->setChecked(last->UseFreeAgents);
            cbRook->setChecked(last->UseCollege);
            ActGrp->setItemIndex(last->UseActual ? 0 : 1);
            cbGroup->setCurrentIndex(last->PositionGroup);
            // Set directly; showGroup draws the marks when the figures are shown.
            m_marked = last->RatingIndex;
        }
    }
    // A list the league does not have cannot be chosen; a disabled box stays
    // unchecked. What the load placed on a list is what the figures count,
    // so the players placed there tell (the list files are not read again).
    const bool freeAgents = league != nullptr && placedIn(league->Players(), kSectionFreeAgent);
    const bool college = league != nullptr && placedIn(league->Players(), kSectionCollege);
    {
        // Unticked silently for the same reason: the refigure at the end reads the boxes as they
        // are left here.
        const QSignalBlocker freeBlocker(cbFree);
        const QSignalBlocker rookBlocker(cbRook);
        if (!freeAgents) cbFree->setChecked(false);
        if (!college) cbRook->setChecked(false);
    }
    cbFree->setEnabled(freeAgents);
    cbRook->setEnabled(college);
    // The list's type is spelled out because the controls are of different classes, and no common
    // pointer type would be deduced for them.
    for (QWidget* control : std::initializer_list<QWidget*>{StartGrp, ActGrp, cbGroup, bCompare, bExportTable, bSaveChart})
        control->setEnabled(league != nullptr);
    setWindowTitle(league != nullptr ? QStringLiteral("Ratings overview - %1").arg(ownTitle())
                                     : QStringLiteral("Ratings overview"));
    // Rebuilding the columns throws away the order the user sorted by, so it is done just when a
    // comparison has begun or ended since the last time.
    if (comparing() != m_columnsCompared) showColumns();
    // Figured now on screen; a hidden window figures as it is shown.
    m_stale = true;
    if (isVisible()) refigure();
}

QString TfOverview::ownTitle() const
{
    return m_league != nullptr ? fileNameOf(QFile::decodeName(m_league->Path().c_str())) : QString();
}

// The controls as a selection. The rating is not filled in, because the figures cover all ratings.
logic::CurveSelection TfOverview::choice() const
{
    logic::CurveSelection chosen;
    chosen.UseStarters = cbStart->isChecked();
    chosen.UseFreeAgents = cbFree->isChecked();
    chosen.UseCollege = cbRook->isChecked();
    // Anything but the second item counts as actual, also when no item is selected.
    chosen.UseActual = ActGrp->itemIndex() != 1;
    // An empty combo box has index -1, which the cast would turn into 255; it is read as group 0.
    chosen.PositionGroup = static_cast<std::uint8_t>(std::max(0, cbGroup->currentIndex()));
    return chosen;
}

void TfOverview::showEvent(QShowEvent* event)
{
    // Before the base class handles the event, so the window comes up with its figures in place.
    if (m_stale) refigure();
    QDialog::showEvent(event);
}

// Computes the figures of all groups for the kinds now ticked, for the league and for the
// reference alike, so that both sides count the same kinds of players. showGroup comes last since
// it reads m_own and m_other.
void TfOverview::refigure()
{
    m_stale = false;
    const logic::CurveSelection kinds = choice();
    m_own = m_league != nullptr ? logic::spreadsOf(*m_league, kinds) : logic::GroupSpreads{};
    // Emptied first, so that figures of an ended comparison do not outlast it; an empty m_other is
    // how the code below knows there is nothing to compare.
    m_other.reset();
    if (m_reference) m_other = logic::spreadsOf(*m_reference, kinds);
    heatMap->setCells(logic::heatMapCells(m_own, m_other ? &*m_other : nullptr), m_other.has_value());
    showGroup();
}

void TfOverview::onKindsChanged()
{
    if (m_league == nullptr) return;
    refigure();
}

// Sets the table's columns anew for the state of comparing(), so m_reference must be set or
// dropped before the call. Rows are not filled here; callers refigure afterwards, or the
// constructor leaves the table empty.
void TfOverview::showColumns()
{
    std::vector<TEnhListView::Column> columns;
    const auto figures = logic::overviewColumns(comparing());
    for (const logic::OverviewColumn& column : figures) columns.push_back({QString::fromStdString(column.caption), 40, true});
    columns.push_back({QStringLiteral("Order"), 0, false}); // hidden: the ratings' own order, sorted by at first
    lvSpread->setColumns(columns);
    m_columnsCompared = comparing();
    for (std::size_t c = 0; c < figures.size(); ++c) {
        // The first column holds the rating's short name, the others a figure, so it is measured
        // by a name.
        const QString widest = c == 0 ? QStringLiteral("SP") : widestCell(figures[c].figure, figures[c].side);
        lvSpread->setColumnWidthTo(static_cast<int>(c),
                                   std::max(lvSpread->cellWidthFor(widest), lvSpread->headerWidthFor(columns[c].caption)));
    }
    // A column's place means another figure now: the order goes back to the ratings'.
    lvSpread->sortBy(static_cast<int>(figures.size()), logic::SortDirection::Ascending);
    // After the widths are set, because they decide whether a horizontal scroll bar takes room.
    fitTableHeight();
}

// Gives the table the height of its rows, and that of a horizontal scroll bar when one is needed,
// which would otherwise cover the last row. With a frame of 1 and columns of 300 in all, 302 is
// needed: a table 302 wide gets no extra height, one 280 wide does. The bar depends on widths
// alone, so the resize that the new height sets off reaches the same answer.
void TfOverview::fitTableHeight()
{
    int columnsWidth = 2 * lvSpread->frameWidth();
    for (int c = 0; c < lvSpread->columnCount(); ++c) columnsWidth += lvSpread->column(c).width;
    const int bar = columnsWidth > lvSpread->width() ? lvSpread->horizontalScrollBar()->sizeHint().height() : 0;
    lvSpread->setFixedHeight(lvSpread->sizeHint().height() + bar);
}

bool TfOverview::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lvSpread && event->type() == QEvent::Resize) fitTableHeight();
    // The event is passed on, so the table still handles its own resize.
    return QDialog::eventFilter(watched, event);
}

// Draws the chosen group from figures refigure has already computed. It runs after each refigure
// and each change of the group, with or without a league, so each part below has a form for no
// league.
void TfOverview::showGroup()
{
    const int group = std::max(0, cbGroup->currentIndex());
    const logic::GroupSpread& own = m_own[static_cast<std::size_t>(group)];
    // Points into m_other, and is null when nothing is compared; it holds good until the next
    // refigure.
    const logic::GroupSpread* other = m_other ? &(*m_other)[static_cast<std::size_t>(group)] : nullptr;
    logic::ListRowStore& rows = lvSpread->store();
    if (m_league == nullptr) {
        const logic::ListUpdateBracket bracket(rows);
        rows.clear();
    } else {
        logic::fillOverviewRows(rows, own, other);
        // Fresh rows come in the order they were filled, so the sort in force is applied to them
        // again.
        rows.sortBy(rows.sortColumn(), rows.sortDirection()); // the order the user chose, or the ratings'
    }
    const logic::CurveSelection kinds = choice();
    // Tells an empty table that follows from the user's own ticks from one where the group has
    // nobody of the kinds chosen.
    const bool anyKind = kinds.UseStarters || kinds.UseFreeAgents || kinds.UseCollege;
    lvSpread->setPlaceholderText(m_league == nullptr ? QStringLiteral("No league is open.")
                                 : anyKind           ? QStringLiteral("No players")
                                                     : QStringLiteral("No players: choose a kind of player."));
    chartBoxes->setSpreads(m_league != nullptr ? own : logic::GroupSpread{},
                           other != nullptr ? std::optional(*other) : std::nullopt);
    chartBoxes->setTitles(m_league != nullptr ? ownTitle() : QStringLiteral("No league"), m_referenceTitle);
    chartBoxes->setValueTitle(QStringLiteral("%1, %2").arg(latin1(logic::positionGroupName(group)),
                                                           kinds.UseActual ? QStringLiteral("actual")
                                                                           : QStringLiteral("potential")));
    if (m_league == nullptr) heatMap->setCells({}, false);
    updateCaption();
    // Last, since the rows it selects from have just been replaced.
    updateMarks();
}

void TfOverview::updateCaption()
{
    if (m_league == nullptr) {
        lCaption->setText(QStringLiteral("No league is open."));
        return;
    }
    const logic::CurveSelection kinds = choice();
    const std::size_t group = kinds.PositionGroup;
    const QString kindText = kindsText(kinds);
    const std::uint32_t players = m_own[group].count;
    // For 32 starters and actual ratings, the group's name is followed by "(starters), actual
    // ratings: 32 players."
    QString text = QStringLiteral("%1 (%2), %3 ratings: %4.")
                       .arg(latin1(logic::positionGroupName(kinds.PositionGroup)),
                            kindText.isEmpty() ? QStringLiteral("no kind of player chosen") : kindText,
                            kinds.UseActual ? QStringLiteral("actual") : QStringLiteral("potential"),
                            players > 0 ? playersText(players) : QStringLiteral("no players"));
    if (m_reference) {
        const std::uint32_t others = m_other ? (*m_other)[group].count : 0;
        // The three texts go in with one call of arg, so a percent sign with a digit in the path
        // is not taken for a place to fill.
        text += QStringLiteral("\nCompared with %1 %2: %3.")
                    .arg(m_reference->kind() == logic::Reference::Kind::Backup ? QStringLiteral("the backup")
                                                                              : QStringLiteral("the league"),
                         QDir::toNativeSeparators(m_referencePath),
                         others > 0 ? playersText(others) : QStringLiteral("no players"));
    } else if (!m_lostReference.isEmpty()) {
        text += QStringLiteral("\nNo longer compared: %1").arg(m_lostReference);
    }
    lCaption->setText(text);
}

// ---- Marks ---------------------------------------------------------------------

void TfOverview::markRating(int ratingIndex)
{
    // A number outside 1 to kRatingCount becomes 0, which stands for no mark.
    m_marked = ratingIndex >= 1 && ratingIndex <= kRatingCount ? ratingIndex : 0;
    updateMarks();
}

void TfOverview::updateMarks()
{
    // The charts number ratings by their place on show, counted apart from the rating index; -1
    // takes their mark away.
    const int shown = m_marked != 0 ? logic::shownRatingColumn(m_marked) : -1;
    chartBoxes->setMarked(shown);
    heatMap->setMarked(std::max(0, cbGroup->currentIndex()), shown);
    // The row of the marked rating is the table's selection, wherever a sort put it.
    const QSignalBlocker blocker(lvSpread->selectionModel());
    lvSpread->clearSelection();
    const logic::ListRowStore& rows = lvSpread->store();
    for (int row = 0; row < rows.rowCount(); ++row) {
        if (rows.data(row) != m_marked) continue;
        lvSpread->selectionModel()->setCurrentIndex(lvSpread->model()->index(row, 0),
                                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // The blocked signals are also what tells the table to repaint its selection, so the
        // repaint is asked for here.
        lvSpread->viewport()->update();
        break;
    }
}

void TfOverview::onHeatMapClicked(int position, int ratingIndex)
{
    // Set before the group changes, because the change runs showGroup, which ends by drawing the
    // marks. When the group stays the same the combo box sends no signal, so the marks are drawn
    // directly.
    m_marked = ratingIndex;
    if (cbGroup->currentIndex() != position)
        cbGroup->setCurrentIndex(position); // shows the group, and its marks
    else
        updateMarks();
}

// ---- Compare with... -----------------------------------------------------------

bool TfOverview::compareWith(const QString& path)
{
    if (m_league == nullptr) return false;
    // Opened into a local first: if the file is refused, the comparison on show stays as it was.
    std::unique_ptr<logic::Reference> reference;
    try {
        reference = logic::Reference::open(*m_league, QFileInfo(path).filesystemFilePath());
    } catch (const logic::ReferenceError& error) {
        prompts().showError(this, QString::fromLocal8Bit(error.what()));
        return false;
    }
    m_reference = std::move(reference);
    // Kept so that FillOverview can open the same file again when the league is read anew.
    m_referencePath = path;
    m_referenceTitle = fileNameOf(path);
    m_lostReference.clear();
    // The new columns come before the rows that refigure fills, and both read m_reference, which
    // is set by now.
    showColumns();
    refigure();
    return true;
}

void TfOverview::stopComparing()
{
    // Dropped first: showColumns then goes back to the league's own columns, and refigure empties
    // m_other. Forgetting the path keeps the next fill from taking the comparison up again.
    m_reference.reset();
    m_referencePath.clear();
    m_lostReference.clear();
    showColumns();
    refigure();
}

void TfOverview::fillCompareMenu()
{
    // Clearing also deletes the menu's own actions, and their connections with them, so opening
    // the menu again does not pile up handlers.
    m_compareMenu->clear();
    QAction* file = m_compareMenu->addAction(QStringLiteral("Another league or backup &file..."));
    file->setObjectName(QStringLiteral("CompareFile"));
    // Reading a file: whatever fails is shown, and the window goes on.
    connect(file, &QAction::triggered, this, reportingFailure(this, [this] { askForOtherFile(); }));
    if (m_league != nullptr) {
        m_compareMenu->addSection(QStringLiteral("Backups of %1").arg(fileNameOf(
            QFile::decodeName(m_league->PlayerFilePath().string().c_str()))));
        const std::vector<logic::BackupInfo> backups = logic::backupsOf(*m_league);
        if (backups.empty()) m_compareMenu->addAction(QStringLiteral("No backups"))->setEnabled(false);
        for (std::size_t k = 0; k < backups.size(); ++k) {
            const logic::BackupInfo& backup = backups[k];
            // A backup that does not fit is offered too: choosing it says why Restore would refuse it.
            const QString differs = backup.differingRecords
                                        ? QStringLiteral("%1 records differ").arg(QLocale().toString(*backup.differingRecords))
                                        : QStringLiteral("does not fit");
            QAction* action = m_compareMenu->addAction(
                QStringLiteral("%1 (%2)").arg(QString::fromStdString(backup.time), differs));
            action->setObjectName(QStringLiteral("CompareBackup%1").arg(k));
            const QString path = QFile::decodeName(backup.path.string().c_str());
            action->setToolTip(QDir::toNativeSeparators(path));
            // The path is captured by value, because the list of backups is gone by the time an
            // item is chosen.
            connect(action, &QAction::triggered, this, reportingFailure(this, [this, path] { compareWith(path); }));
        }
    }
    m_compareMenu->addSeparator();
    QAction* stop = m_compareMenu->addAction(QStringLiteral("&Stop comparing"));
    stop->setObjectName(QStringLiteral("StopComparing"));
    stop->setEnabled(comparing());
    connect(stop, &QAction::triggered, this, [this] { stopComparing(); });
}

void TfOverview::askForOtherFile()
{
    if (m_league == nullptr) return;
    const QString folder = QFileInfo(QFile::decodeName(m_league->Path().c_str())).absolutePath();
    const auto chosen = prompts().askOpenFileName(this, QStringLiteral("Compare with"), folder,
                                                  QStringLiteral("Leagues and backups (*.LGE *.bak);;All files (*)"));
    // Leaving the file dialog without a choice changes nothing. A file that is refused is reported
    // by compareWith, so its result is not needed here.
    if (chosen) compareWith(*chosen);
}

// ---- Export --------------------------------------------------------------------

void TfOverview::exportTable(const QString& path) const
{
    if (m_league == nullptr) return;
    std::vector<std::string> captions;
    // The captions are those of the figures; the hidden Order column that showColumns adds is not
    // among them. The rows come from the table's store, in the order now shown.
    for (const logic::OverviewColumn& column : logic::overviewColumns(comparing())) captions.push_back(column.caption);
    std::ostringstream sheet;
    interchange::writeListSheet(sheet, captions, lvSpread->store());
    // The sheet is complete in memory before the file is touched. The view reads the stream's own
    // buffer, which outlives the call.
    writeWhole(path, m_league->PlayerFilePath(), sheet.view());
}

void TfOverview::saveChart(const QString& path) const
{
    if (m_league == nullptr) return;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Takes the chart as it is drawn now, at its size in the window. A failure here throws before
    // any file is opened.
    if (!chartBoxes->grab().save(&buffer, "PNG")) throw std::runtime_error("Cannot make the picture of the chart.");
    writeWhole(path, m_league->PlayerFilePath(), std::string_view(png.constData(), static_cast<std::size_t>(png.size())));
}

void TfOverview::bExportTableClick()
{
    if (m_league == nullptr) return;
    const QFileInfo leagueFile(QFile::decodeName(m_league->Path().c_str()));
    // completeBaseName takes off the last suffix alone: "season.1.LGE" suggests
    // "season.1-overview.csv", in the league's own folder.
    const QString suggested =
        leagueFile.absoluteDir().filePath(leagueFile.completeBaseName() + QStringLiteral("-overview.csv"));
    const auto chosen = prompts().askSaveFileName(this, QStringLiteral("Export table"), suggested,
                                                  QStringLiteral("Sheets (*.csv)"));
    if (!chosen) return;
    // exportTable throws when it fails and reportFailure shows that, so the message of success
    // comes just when the file is written.
    if (reportFailure(this, [&] { exportTable(*chosen); }))
        prompts().showMessage(this, QStringLiteral("Exported the table to\n%1").arg(QDir::toNativeSeparators(*chosen)));
}

void TfOverview::bSaveChartClick()
{
    if (m_league == nullptr) return;
    const QFileInfo leagueFile(QFile::decodeName(m_league->Path().c_str()));
    const QString suggested =
        leagueFile.absoluteDir().filePath(leagueFile.completeBaseName() + QStringLiteral("-overview.png"));
    const auto chosen = prompts().askSaveFileName(this, QStringLiteral("Save chart"), suggested,
                                                  QStringLiteral("Pictures (*.png)"));
    if (!chosen) return;
    // As with the table: a failure is shown by reportFailure, and the message below is skipped.
    if (reportFailure(this, [&] { saveChart(*chosen); }))
        prompts().showMessage(this, QStringLiteral("Saved the chart to\n%1").arg(QDir::toNativeSeparators(*chosen)));
}

} // namespace trivane::ui
