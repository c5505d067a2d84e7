#include "ui/dialogs/CurveForm.h"

#include "interchange/RecipeJson.h"
#include "ui/chart/CurveChart.h"
#include "ui/widgets/FormLayout.h"
#include "ui/Prompts.h"
#include "ui/ReportFailure.h"
#include "ui/SaveWithoutBackup.h"
#include "ui/dialogs/SaveCurve.h"
#include "ui/list/TEnhListView.h"
#include "ui/widgets/UpDownSpinner.h"
#include "ui/widgets/RadioGroupBox.h"
#include "logic/BackupList.h"
#include "logic/CurveHistogram.h"
#include "logic/CurveSelection.h"
#include "logic/MatchValues.h"
#include "logic/Reference.h"
#include "logic/RespreadStep.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSaveFile>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <algorithm>

namespace trivane::ui {

namespace {

// A two-digit field. A validator rather than an input mask: a mask keeps
// blanks in a cleared field, and digits typed after them were dropped.
// A blank field is allowed while typing; Apply names it.
QLineEdit* boundField(const QString& text, const QString& accessibleName, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), field));
    field->setMaxLength(2);
    field->setText(text);
    field->setAccessibleName(accessibleName);
    field->setMinimumWidth(49);
    field->setMaximumWidth(std::max(49, field->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 12));
    return field;
}

QPushButton* makeButton(const char* name, const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    setDesignedMinimum(*button, {75, 25});
    button->setAutoDefault(false);
    return button;
}

// What a Like item is: nothing to match, a file, or the item that asks for one.
enum LikeItem : int { kLikeNone = 0, kLikeFile = 1, kLikeBrowse = 2 };
constexpr int kLikeItemRole = Qt::UserRole;
constexpr int kLikePathRole = Qt::UserRole + 1;

QString fromPath(const std::filesystem::path& path)
{
    return QFile::decodeName(path.string().c_str());
}

// A path from Qt's '/' form, with the system's separators, as messages name it.
std::filesystem::path toPath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString()).make_preferred();
}

} // namespace

TfCurve::TfCurve(TfSave& saveDialog, QWidget* parent, RecordWriter* recordWriter)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_save(saveDialog),
      m_recordWriter(recordWriter)
{
    setObjectName(QStringLiteral("fCurve"));
    setWindowTitle(QStringLiteral("Apply Curve"));
    setFont(defaultFormFont(11));
    setModal(false);
    setSizeGripEnabled(true);

    createList();
    createControls();
    createLayout();
    connectHandlers();

    setTabOrder(eMin, eMax);
    setTabOrder(eMax, UpDown1);
    setTabOrder(UpDown1, UpDown2);
    setTabOrder(UpDown2, bApply);
    setTabOrder(bApply, bCancel);
    setTabOrder(bCancel, lvCurve);
    setTabOrder(lvCurve, bSave);

    sizeToDesign(*this, {kClientWidth, kClientHeight}, false);
}

void TfCurve::createList()
{
    lvCurve = new TEnhListView(this);
    lvCurve->setObjectName(QStringLiteral("lvCurve"));
    lvCurve->setAccessibleName(QStringLiteral("Players to re-spread"));
    lvCurve->addColumn(QStringLiteral("Name"), 95);
    lvCurve->addColumn(QStringLiteral("Pos"), 35);
    lvCurve->addColumn(QStringLiteral("Rat"), 35);
    lvCurve->addColumn(QStringLiteral("Str"), 35);
    lvCurve->addColumn(QStringLiteral("Bell"), 35);
    lvCurve->addColumn(QStringLiteral("Log"), 35);
    lvCurve->addColumn(QStringLiteral("Exp"), 35);
    lvCurve->addColumn(QStringLiteral("Match"), 35);
    lvCurve->setReadOnly(true);
    // The order after a fill depends on the re-sort the fill's bracket leaves pending.
    lvCurve->setAutoSort(true);
    lvCurve->setHeaderClickSorts(true);
    lvCurve->setVisibleRowsHint(14);
    // Tab leaves the list for the next control instead of walking its cells.
    lvCurve->setTabKeyNavigation(false);
    m_session = std::make_unique<logic::CurveSession>(lvCurve->store());

    // Each column as wide as its widest cell or its caption, the widest of
    // the rating captions for the rating column; the names take the rest.
    const QFontMetrics metrics(lvCurve->font());
    lvCurve->setColumnWidthTo(0, std::max(lvCurve->cellWidthFor(widestName(metrics)),
                                          lvCurve->headerWidthFor(QStringLiteral("Name"))));
    lvCurve->setColumnWidthTo(1, std::max(lvCurve->cellWidthFor(widestPosition(metrics)),
                                          lvCurve->headerWidthFor(QStringLiteral("Pos"))));
    int ratingCaption = lvCurve->headerWidthFor(QStringLiteral("Rat"));
    for (std::uint8_t index = 1; index <= 8; ++index)
        ratingCaption = std::max(
            ratingCaption, lvCurve->headerWidthFor(QString::fromStdString(logic::ratingColumnCaption(index))));
    lvCurve->setColumnWidthTo(2, std::max(ratingCaption, lvCurve->cellWidthFor(QStringLiteral("99"))));
    for (int column = 3; column < lvCurve->columnCount(); ++column)
        lvCurve->setColumnWidthTo(column, std::max(lvCurve->headerWidthFor(lvCurve->column(column).caption),
                                                   lvCurve->cellWidthFor(QStringLiteral("99"))));
    // The names widen by half at most and the list no further: the chart
    // beside it takes the rest of a bigger dialog, the ratings stay by the names.
    lvCurve->setStretchColumn(0, lvCurve->column(0).width * 3 / 2);
    lvCurve->setMaximumWidth(lvCurve->widthAtStretchLimit());
    // Never narrower than its columns: the layout shares room by its
    // stretch factors, which would otherwise cut the last column off.
    lvCurve->setMinimumWidth(lvCurve->sizeHint().width());
}

void TfCurve::createControls()
{
    Label3 = new QLabel(QStringLiteral("Num"), this);
    Label3->setObjectName(QStringLiteral("Label3"));

    Label1 = new QLabel(QStringLiteral("M&in"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    eMin = boundField(QStringLiteral("35"), QStringLiteral("Min"), this);
    eMin->setObjectName(QStringLiteral("eMin"));
    UpDown1 = new UpDownSpinner(1, 99, 35, this);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    UpDown1->setAccessibleName(QStringLiteral("Min up and down"));
    UpDown1->setBuddy(eMin);
    Label1->setBuddy(eMin);

    Label2 = new QLabel(QStringLiteral("Ma&x"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    eMax = boundField(QStringLiteral("90"), QStringLiteral("Max"), this);
    eMax->setObjectName(QStringLiteral("eMax"));
    UpDown2 = new UpDownSpinner(2, 99, 90, this);
    UpDown2->setObjectName(QStringLiteral("UpDown2"));
    UpDown2->setAccessibleName(QStringLiteral("Max up and down"));
    UpDown2->setBuddy(eMax);
    Label2->setBuddy(eMax);

    bApply = makeButton("bApply", QStringLiteral("&Apply"), this);
    bSave = makeButton("bSave", QStringLiteral("&Save"), this);
    // Until Apply fills the curve cells there is nothing to save.
    bSave->setEnabled(false);
    bCancel = makeButton("bCancel", QStringLiteral("&Cancel"), this);
    // Enter applies the bounds just typed; it never saves.
    bApply->setDefault(true);

    chartCurve = new CurveChart(this);
    chartCurve->setAccessibleName(QStringLiteral("Players per rating now and under each curve"));

    lLike = new QLabel(QStringLiteral("Li&ke:"), this);
    lLike->setObjectName(QStringLiteral("lLike"));
    cbLike = new QComboBox(this);
    cbLike->setObjectName(QStringLiteral("cbLike"));
    cbLike->setAccessibleName(QStringLiteral("Match like"));
    cbLike->setToolTip(QStringLiteral("Match gives the listed players, by rank, the ratings of the players of the "
                                      "same group, kinds and rating in the league or backup chosen here"));
    cbLike->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    lLike->setBuddy(cbLike);
}

void TfCurve::createLayout()
{
    // Left the list and the chart under the strip that holds Like; right the
    // count, the bounds with their spinners and the three buttons.
    auto* list = new QHBoxLayout;
    list->setSpacing(6);
    list->addWidget(lvCurve, 3);
    list->addWidget(chartCurve, 2);
    // Over the list, in the strip above it: what Match takes its values from.
    auto* like = new QHBoxLayout;
    like->setContentsMargins(4, 0, 0, 0);
    like->setSpacing(4);
    like->addWidget(lLike);
    like->addWidget(cbLike);
    like->addStretch(1);
    auto* left = new QVBoxLayout;
    left->setContentsMargins(0, 3, 0, 0);
    left->setSpacing(3);
    left->addLayout(like);
    left->addLayout(list, 1);

    const auto bound = [](QLineEdit* field, UpDownSpinner* spinner) {
        auto* row = new QHBoxLayout;
        row->setSpacing(0);
        row->addWidget(field);
        spinner->setFixedWidth(15);
        row->addWidget(spinner);
        row->addStretch(1);
        return row;
    };
    auto* side = new QVBoxLayout;
    side->setContentsMargins(0, 16, 0, 0);
    side->setSpacing(0);
    side->addWidget(Label3);
    side->addSpacing(16);
    side->addWidget(Label1);
    side->addLayout(bound(eMin, UpDown1));
    side->addSpacing(19);
    side->addWidget(Label2);
    side->addLayout(bound(eMax, UpDown2));
    side->addSpacing(19);
    auto* buttons = new QVBoxLayout;
    buttons->setContentsMargins(8, 0, 0, 0);
    buttons->setSpacing(15);
    for (QPushButton* b : {bApply, bSave, bCancel}) buttons->addWidget(b);
    side->addLayout(buttons);
    side->addStretch(1);

    auto* window = new QHBoxLayout(this);
    window->setContentsMargins(0, 0, 9, 8);
    window->setSpacing(7);
    window->addLayout(left, 1);
    window->addLayout(side);
}

void TfCurve::connectHandlers()
{
    connect(bApply, &QPushButton::clicked, this, reportingFailure(this, [this] { bApplyClick(); }));
    connect(bSave, &QPushButton::clicked, this, reportingFailure(this, [this] { bSaveClick(); }));
    connect(bCancel, &QPushButton::clicked, this, &TfCurve::bCancelClick);
    connect(UpDown1, &UpDownSpinner::clicked, this, &TfCurve::UpDown1Click);
    // Sorting moves the cells with their rows; the chart is drawn anew from them.
    connect(lvCurve, &TEnhListView::headerSorted, this, &TfCurve::updateChart);
    // The chart and the Save dialog pick the same curve: the one Save writes.
    connect(chartCurve, &CurveChart::curveClicked, this,
            [this](logic::CurveKind kind) { m_save.SaveGrp->setItemIndex(static_cast<int>(kind)); });
    connect(m_save.SaveGrp, &RadioGroupBox::clicked, this,
            [this](int index) { chartCurve->setHighlighted(static_cast<logic::CurveKind>(index)); });
    connect(&m_save, &TfSave::recipeRequested, this, reportingFailure(this, [this] { saveRecipe(); }));
    connect(cbLike, &QComboBox::activated, this,
            [this](int index) { reportFailure(this, [this, index] { cbLikeChange(index); }); });
}

TfCurve::~TfCurve() = default;

void TfCurve::FillCurveList(Tleague& league, const logic::CurveSelection& selection)
{
    m_league = &league;

    lvCurve->setVisible(true);
    lvCurve->setGridLines(true);
    lvCurve->setHotTrack(false);
    emit opened();
    // A fill that fails brings the main window back instead of leaving none on screen.
    auto backOut = qScopeGuard([this] { bCancelClick(); });

    {
        const bool longWork = selection.PositionGroup >= logic::kFirstCombinedGroup;
        if (longWork) emit longWorkStarted();
        // The progress goes however the listing ends.
        const auto finished = qScopeGuard([this, longWork] {
            if (longWork) emit longWorkFinished();
        });
        m_session->addRows(league, selection);
    }
    m_session->rank();
    bSave->setEnabled(m_session->curvesApplied());
    updateChart();

    backOut.dismiss();
    show();
    const QString ratingCaption = QString::fromStdString(logic::ratingColumnCaption(selection.RatingIndex));
    lvCurve->setColumnCaption(logic::kRatingColumn, ratingCaption);
    chartCurve->setCurrentTitle(ratingCaption);
    Label3->setText(QLocale().toString(m_session->curveCount()) + QStringLiteral(" players"));
    const std::string_view rating = ratingName(selection.RatingIndex);
    chartCurve->setRatingTitle(QStringLiteral("%1 (%2)").arg(
        QString::fromLatin1(rating.data(), static_cast<qsizetype>(rating.size())),
        selection.UseActual ? QStringLiteral("actual") : QStringLiteral("potential")));

    // The fill dropped Match's values: Like's reference is read again for
    // this selection, as it is now on the disk. One chosen for another
    // league (a backup of its player file, say) is not this league's.
    if (m_likeLeague != league.PlayerFilePath()) m_likePath.clear();
    fillLikeChoices();
    if (!m_likePath.empty()) takeReference(m_likePath);
    updateMatch();
}

void TfCurve::fillLikeChoices()
{
    const QSignalBlocker quiet(cbLike);
    cbLike->clear();
    cbLike->addItem(QStringLiteral("none"), int(kLikeNone));
    bool pickedListed = m_likePath.empty();
    if (m_league != nullptr) {
        for (const logic::BackupInfo& backup : logic::backupFilesOf(*m_league)) {
            if (!backup.misfit.empty()) continue; // another size: never one of this league's
            cbLike->addItem(QStringLiteral("Backup of %1").arg(QString::fromStdString(backup.time)), int(kLikeFile));
            const int at = cbLike->count() - 1;
            cbLike->setItemData(at, fromPath(backup.path), kLikePathRole);
            cbLike->setItemData(at, QDir::toNativeSeparators(fromPath(backup.path)), Qt::ToolTipRole);
            pickedListed = pickedListed || backup.path == m_likePath;
        }
    }
    if (!pickedListed) {
        cbLike->addItem(fromPath(m_likePath.filename()), int(kLikeFile));
        const int at = cbLike->count() - 1;
        cbLike->setItemData(at, fromPath(m_likePath), kLikePathRole);
        cbLike->setItemData(at, QDir::toNativeSeparators(fromPath(m_likePath)), Qt::ToolTipRole);
    }
    cbLike->addItem(QStringLiteral("Another league or backup..."), int(kLikeBrowse));
    int chosen = 0;
    for (int i = 0; i < cbLike->count(); ++i)
        if (!m_likePath.empty() && cbLike->itemData(i, kLikeItemRole).toInt() == kLikeFile &&
            toPath(cbLike->itemData(i, kLikePathRole).toString()) == m_likePath)
            chosen = i;
    cbLike->setCurrentIndex(chosen);
}

bool TfCurve::takeReference(const std::filesystem::path& path)
{
    if (m_league == nullptr) return false;
    try {
        const auto reference = logic::Reference::open(*m_league, path, "match");
        m_session->setMatchReference(logic::matchValues(*reference, m_session->filledWith()));
        m_likePath = path;
        m_likeLeague = m_league->PlayerFilePath();
        return true;
    } catch (const logic::ReferenceError& error) {
        m_session->setMatchReference({});
        m_likePath.clear();
        fillLikeChoices();
        updateMatch();
        updateChart();
        prompts().showError(this, QString::fromLocal8Bit(error.what()));
        return false;
    }
}

void TfCurve::cbLikeChange(int index)
{
    if (m_league == nullptr || index < 0 || index >= cbLike->count()) return;
    const int item = cbLike->itemData(index, kLikeItemRole).toInt();
    std::filesystem::path path;
    if (item == kLikeFile) {
        path = toPath(cbLike->itemData(index, kLikePathRole).toString());
    } else if (item == kLikeBrowse) {
        const QFileInfo leagueFile(QFile::decodeName(m_league->Path().c_str()));
        const auto chosen = prompts().askOpenFileName(this, QStringLiteral("Match like"), leagueFile.absolutePath(),
                                                      QStringLiteral("Leagues and backups (*.lge *.bak);;All files (*)"));
        if (!chosen) {
            fillLikeChoices(); // back to what was chosen
            return;
        }
        path = toPath(*chosen);
    }
    if (path.empty()) {
        m_likePath.clear();
        m_session->setMatchReference({});
    } else if (takeReference(path)) {
        fillLikeChoices(); // a file picked gets its item
    }
    updateMatch();
    updateChart();
}

void TfCurve::updateMatch()
{
    const QString unbounded = QStringLiteral("Min and Max do not bound it.");
    const QString name = fromPath(m_likePath.filename());
    QString column;
    QString saveTip;
    if (m_session->matchApplied()) {
        column = QStringLiteral("Match: the ratings of %1 players of %2, by rank. %3")
                     .arg(QLocale().toString(static_cast<qulonglong>(m_session->matchReferenceCount())), name,
                          unbounded);
        saveTip = QStringLiteral("The ratings of %1 by rank; Min and Max do not bound them.").arg(name);
    } else if (m_session->hasMatchReference()) {
        column = QStringLiteral("Match: Apply fills it with the ratings of %1, by rank. %2").arg(name, unbounded);
        saveTip = QStringLiteral("Apply first: it fills Match with the ratings of %1.").arg(name);
    } else {
        column = QStringLiteral("Match: pick a league or a backup under Like, then Apply. %1").arg(unbounded);
        saveTip = QStringLiteral("Match needs a league or a backup to match: pick one under Like in Apply Curve, "
                                 "then Apply.");
    }
    lvCurve->setColumnToolTip(logic::kMatchColumn, column);
    m_save.setMatchAvailable(m_session->matchApplied(), saveTip);
}

void TfCurve::bApplyClick()
{
    const logic::ApplyOutcome outcome = m_session->apply(eMin->text().toStdString(), eMax->text().toStdString());
    if (!outcome.ok) {
        prompts().showError(this, QString::fromStdString(outcome.message));
        return;
    }
    bSave->setEnabled(m_session->curvesApplied());
    updateMatch();
    updateChart();
}

void TfCurve::updateChart()
{
    chartCurve->setHistogram(logic::curveHistogram(*m_session), m_session->curvesApplied());
    const int chosen = m_save.SaveGrp->itemIndex();
    chartCurve->setHighlighted(chosen >= 0 ? std::optional(static_cast<logic::CurveKind>(chosen)) : std::nullopt);
}

void TfCurve::saveRecipe()
{
    const auto bounds = m_session->appliedBounds();
    const Tleague* league = m_league;
    if (!bounds || league == nullptr) return; // Save, and so this, needs an Apply
    const auto chosen = static_cast<logic::CurveKind>(std::clamp(m_save.SaveGrp->itemIndex(), 0, logic::kCurveKinds - 1));
    QWidget* parent = m_save.isVisible() ? static_cast<QWidget*>(&m_save) : this;
    if (chosen == logic::CurveKind::Match && !m_session->matchApplied()) {
        logic::SaveOutcome unmatched;
        unmatched.matched = false;
        prompts().showError(parent, QString::fromStdString(unmatched.errorText()));
        return;
    }
    logic::Recipe recipe;
    // Match keeps its reference whole, so the recipe finds it from anywhere it is run.
    const std::filesystem::path like =
        chosen == logic::CurveKind::Match ? std::filesystem::absolute(m_likePath) : std::filesystem::path();
    recipe.steps.push_back(logic::stepFor(m_session->filledWith(), bounds->first, bounds->second, chosen, like));

    const QFileInfo leagueFile(QFile::decodeName(league->Path().c_str()));
    const QString suggested = leagueFile.absoluteDir().filePath(leagueFile.completeBaseName() +
                                                                 QStringLiteral("-respread.json"));
    const auto path = prompts().askSaveFileName(parent, QStringLiteral("Save recipe"), suggested,
                                                QStringLiteral("Recipes (*.json)"));
    if (!path) return;
    QSaveFile file(*path);
    // Like is kept from the recipe's folder when it lies there.
    const std::string text = interchange::recipeText(recipe, toPath(QFileInfo(*path).absolutePath()));
    const auto size = static_cast<qint64>(text.size());
    const bool written = file.open(QIODevice::WriteOnly) && file.write(text.data(), size) == size && file.commit();
    const QString shown = QDir::toNativeSeparators(*path);
    if (written)
        prompts().showMessage(parent, QStringLiteral("Saved the recipe to\n%1").arg(shown));
    else
        prompts().showError(parent,
                            QStringLiteral("Could not save the recipe to\n%1\n%2").arg(shown, file.errorString()));
}

void TfCurve::UpDown1Click()
{
    const auto min = logic::parseBound(eMin->text().toStdString());
    const auto max = logic::parseBound(eMax->text().toStdString());
    // With a field that holds no number there is no bound to keep Min below.
    if (!min || !max) return;
    if (*min >= *max - 1) eMin->setText(QString::number(std::max(0, *max - 1)));
}

void TfCurve::bCancelClick()
{
    if (lvCurve->rowCount() > 0) lvCurve->setVisible(false);
    m_session->clear();
    bSave->setEnabled(false);
    updateMatch();
    updateChart();
    m_league = nullptr;
    hide();
    emit closed();
}

void TfCurve::bSaveClick()
{
    Tleague* league = m_league;
    if (league == nullptr) return;
    TfSave& saveDialog = m_save;
    updateMatch();
    if (prompts().execModal(saveDialog) != QDialog::Accepted) {
        prompts().showMessage(this, QStringLiteral("Cancelled"));
        return;
    }
    const auto kind = static_cast<logic::CurveKind>(std::clamp(saveDialog.SaveGrp->itemIndex(), 0, logic::kCurveKinds - 1));
    logic::SaveOutcome outcome;
    SaveOptions options;
    options.writer = m_recordWriter;
    if (!saveOfferingNoBackup(this, *league, options, [&](const SaveOptions& chosen) {
            outcome = m_session->save(*league, kind, chosen);
            return outcome.result;
        })) {
        prompts().showMessage(this, QStringLiteral("Cancelled"));
        return;
    }
    // The rating column now reads the file; the chart and the main list follow.
    updateChart();
    emit saved();
    // The copy made before the first write is named below the first line, so
    // the user knows where to go back to, also after a save that failed.
    const auto withBackup = [league](QString text) {
        if (const auto& backup = league->BackupPath()) {
            const QString path = QFile::decodeName(backup->string().c_str());
            if (!text.contains(QDir::toNativeSeparators(path)))
                text += QStringLiteral("\n") + nameAndFolder(QStringLiteral("Backup"), path);
        }
        return text;
    };
    if (outcome.ok())
        prompts().showMessage(this, withBackup(QStringLiteral("Saved")));
    else
        prompts().showError(this, withBackup(QString::fromStdString(outcome.errorText())));
    // The save's backup is one more that Like offers.
    fillLikeChoices();
}

void TfCurve::reject()
{
    bCancelClick();
}

void TfCurve::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    centreOnScreen(*this);
}

void TfCurve::closeEvent(QCloseEvent* event)
{
    // However the window system closes it, the main window must come back.
    event->ignore();
    bCancelClick();
}

} // namespace trivane::ui
