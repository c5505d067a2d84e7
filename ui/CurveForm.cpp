/*
 * Runs the Apply Curve window, in which the players picked by view::curveSelection are listed,
 * re-rated between two bounds and saved to the open league. FillCurveList hides the main window
 * and fills the list through m_session, bApplyClick computes the new ratings, and bSaveClick
 * writes them. Save stays disabled until the session reports applied curves, so the order is fill,
 * apply, save. Cancel, Esc and a close from the window system all end in bCancelClick, which
 * empties the session and brings the main window back. The window object itself is kept and filled
 * again for the next re-spread.
 */
#include "ui/CurveForm.h"

#include "ui/FormLayout.h"
#include "ui/Forms.h"
#include "ui/Main.h"
#include "ui/Prompts.h"
#include "ui/SaveCurve.h"
#include "ui/TEnhListView.h"
#include "ui/UpDownSpinner.h"
#include "ui/RadioGroupBox.h"
#include "ui/Working.h"
#include "view/CurveSelection.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

namespace trivane::ui {

namespace {

// Hides the Working box however the fill ends.
class WorkingBoxShown {
public:
    // The decision is stored, so the destructor hides the box only if this object showed it.
    explicit WorkingBoxShown(bool show) : m_shown(show && fWorking != nullptr)
    {
        if (m_shown) fWorking->showNow();
    }
    ~WorkingBoxShown()
    {
        if (m_shown) fWorking->hide();
    }
    // A copy would hide the box a second time, possibly while the fill still runs.
    WorkingBoxShown(const WorkingBoxShown&) = delete;
    WorkingBoxShown& operator=(const WorkingBoxShown&) = delete;

private:
    bool m_shown;
};

QLineEdit* boundField(const QString& text, const QString& mask, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    // The mask comes before the text, so the start value is laid into it. A 0 in a mask permits a
    // digit without requiring one, so a field can be left blank and its readers must expect no
    // number.
    field->setInputMask(mask);
    field->setMaxLength(2);
    field->setText(text);
    return field;
}

} // namespace

TfCurve::TfCurve(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("fCurve"));
    setWindowTitle(QStringLiteral("Apply Curve"));
    setFont(defaultFormFont(11));
    setFixedSize(kClientWidth, kClientHeight);
    setModal(false);

    lvCurve = new TEnhListView(this);
    lvCurve->setObjectName(QStringLiteral("lvCurve"));
    lvCurve->setGeometry(0, 24, 329, 241);
    lvCurve->addColumn(QStringLiteral("Name"), 95);
    lvCurve->addColumn(QStringLiteral("Pos"), 35);
    lvCurve->addColumn(QStringLiteral("Rat"), 35);
    lvCurve->addColumn(QStringLiteral("Str"), 35);
    lvCurve->addColumn(QStringLiteral("Bell"), 35);
    lvCurve->addColumn(QStringLiteral("Log"), 35);
    lvCurve->addColumn(QStringLiteral("Exp"), 35);
    lvCurve->setReadOnly(true);
    // The order after a fill depends on the re-sort the fill's bracket leaves pending.
    lvCurve->setAutoSort(true);
    lvCurve->setHeaderClickSorts(true);
    // The session works on the list's own row store, so the list has to exist first.
    m_session = std::make_unique<view::CurveSession>(lvCurve->store());

    Label3 = new QLabel(QStringLiteral("Num"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->move(336, 16);
    Label3->resize(88, Label3->sizeHint().height());

    Label1 = new QLabel(QStringLiteral("Min"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(336, 48);
    eMin = boundField(QStringLiteral("35"), QStringLiteral("00;_"), this);
    eMin->setObjectName(QStringLiteral("eMin"));
    eMin->setGeometry(336, 64, 49, 21);
    UpDown1 = new UpDownSpinner(1, 99, 35, this);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    UpDown1->setGeometry(385, 64, 15, 21);
    UpDown1->setBuddy(eMin);
    Label1->setBuddy(eMin);

    Label2 = new QLabel(QStringLiteral("Max"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->move(336, 104);
    eMax = boundField(QStringLiteral("90"), QStringLiteral("00"), this);
    eMax->setObjectName(QStringLiteral("eMax"));
    eMax->setGeometry(336, 120, 49, 21);
    UpDown2 = new UpDownSpinner(2, 99, 90, this);
    UpDown2->setObjectName(QStringLiteral("UpDown2"));
    UpDown2->setGeometry(385, 120, 15, 21);
    UpDown2->setBuddy(eMax);
    Label2->setBuddy(eMax);

    bApply = new QPushButton(QStringLiteral("&Apply"), this);
    bApply->setObjectName(QStringLiteral("bApply"));
    bApply->setGeometry(344, 160, 75, 25);
    bSave = new QPushButton(QStringLiteral("&Save"), this);
    bSave->setObjectName(QStringLiteral("bSave"));
    bSave->setGeometry(344, 200, 75, 25);
    // Saving the "0" the rows were listed with would wipe the rating: Apply first.
    bSave->setEnabled(false);
    bCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    bCancel->setObjectName(QStringLiteral("bCancel"));
    bCancel->setGeometry(344, 240, 75, 25);
    // Push buttons in a QDialog are auto-default, so Enter in a bound field would otherwise press
    // one of these.
    for (QPushButton* b : {bApply, bSave, bCancel}) b->setAutoDefault(false);

    connect(bApply, &QPushButton::clicked, this, &TfCurve::bApplyClick);
    connect(bSave, &QPushButton::clicked, this, &TfCurve::bSaveClick);
    connect(bCancel, &QPushButton::clicked, this, &TfCurve::bCancelClick);
    connect(UpDown1, &UpDownSpinner::clicked, this, &TfCurve::UpDown1Click);

    setTabOrder(eMin, eMax);
    setTabOrder(eMax, UpDown1);
    setTabOrder(UpDown1, UpDown2);
    setTabOrder(UpDown2, bApply);
    setTabOrder(bApply, bCancel);
    setTabOrder(bCancel, lvCurve);
    setTabOrder(lvCurve, bSave);
}

// m_session is destroyed with the members, before the base class deletes the child list whose
// store it was given.
TfCurve::~TfCurve() = default;

// Expects view::curveSelection to be complete; TfEdit::DoEdit calls this after an accepted Options
// dialog. Without a league it returns before touching either window.
void TfCurve::FillCurveList()
{
    if (!League) return;
    const view::CurveSelection& selection = view::curveSelection;

    // bCancelClick hides a list that had rows, so each fill has to show it again.
    lvCurve->setVisible(true);
    lvCurve->setGridLines(true);
    lvCurve->setHotTrack(false);
    if (fMain != nullptr) fMain->hide();

    {
        // The box appears only for the combined position groups. The inner braces take it down
        // before the rows are ranked and this window is shown.
        const WorkingBoxShown working(selection.PositionGroup >= view::kFirstCombinedGroup);
        // The cast keeps 16 bits, so the count is exact up to 65535 rows.
        CurveCount = static_cast<std::uint16_t>(m_session->addRows(*League, selection));
    }
    m_session->rank();
    bSave->setEnabled(m_session->curvesApplied());

    show();
    lvCurve->setColumnCaption(view::kRatingColumn,
                              QString::fromStdString(view::ratingColumnCaption(selection.RatingIndex)));
    Label3->setText(QString::number(CurveCount) + QStringLiteral(" players"));
    Label3->adjustSize();
}

// The fields' text goes to the session unparsed, and the session judges it. When it refuses, the
// Save button keeps the state it had, so curves applied earlier can still be saved.
void TfCurve::bApplyClick()
{
    const view::ApplyOutcome outcome = m_session->apply(eMin->text().toStdString(), eMax->text().toStdString());
    if (!outcome.ok) {
        prompts().showError(this, QString::fromStdString(outcome.message));
        return;
    }
    bSave->setEnabled(m_session->curvesApplied());
}

void TfCurve::UpDown1Click()
{
    const auto min = view::parseBound(eMin->text().toStdString());
    const auto max = view::parseBound(eMax->text().toStdString());
    // With a field that holds no number there is no bound to keep Min below.
    if (!min || !max) return;
    // Keeps Min at most one below Max. With Max 90, a Min of 90 becomes 89 while 88 stays. With
    // Max 0 the result is 0, as the lower limit stops it from becoming -1.
    if (*min >= *max - 1) eMin->setText(QString::number(std::max(0, *max - 1)));
}

// The single way back to the main window. It hides this window instead of calling close(), because
// closeEvent leads here again.
void TfCurve::bCancelClick()
{
    if (lvCurve->rowCount() > 0) lvCurve->setVisible(false);
    // Rows, count and the Save button are reset together, so nothing of this re-spread carries
    // over into the next fill.
    m_session->clear();
    CurveCount = 0;
    bSave->setEnabled(false);
    hide();
    if (fMain != nullptr) fMain->show();
}

// Asks for the kind of curve in the Save dialog, saves through the session and reports the result.
// The window stays open afterwards, also when the user cancels, so the listed curves are still
// there.
void TfCurve::bSaveClick()
{
    if (!League || fSave == nullptr) return;
    if (prompts().execModal(*fSave) != QDialog::Accepted) {
        prompts().showMessage(this, QStringLiteral("Cancelled"));
        return;
    }
    // The cast needs an index from 0 to kCurveKinds - 1; an index of -1, for no item chosen,
    // becomes 0.
    const auto kind = static_cast<view::CurveKind>(std::clamp(fSave->SaveGrp->itemIndex(), 0, view::kCurveKinds - 1));
    view::SaveOutcome outcome = m_session->save(*League, kind);
    // A folder that takes no copy need not stop a save of a writable file,
    // but only the user can choose to go on without one.
    if (outcome.status == view::SaveStatus::WriteFailed && outcome.failedStatus == WriteStatus::BackupFailed &&
        outcome.written == 0) {
        const QString file = QDir::toNativeSeparators(QFile::decodeName(League->PlayerFilePath().string().c_str()));
        const QString question = QStringLiteral("No backup of %1 can be made (%2). Save without a backup?")
                                     .arg(file, QString::fromLocal8Bit(League->BackupError().c_str()));
        if (!prompts().askYesNo(this, question)) {
            prompts().showMessage(this, QStringLiteral("Cancelled"));
            return;
        }
        League->setBackupEnabled(false);
        // Only this save goes without: the next one tries a backup again.
        const auto backupsAgain = qScopeGuard([] { League->setBackupEnabled(true); });
        // Replaces the failed outcome, so the messages below report this attempt. It is made once:
        // a second failure is shown as an error. The guard turns backups on again when this block
        // ends, also if the save throws.
        outcome = m_session->save(*League, kind);
    }
    // The copy made before the first write is named below the first line, so
    // the user knows where to go back to, also after a save that failed.
    const auto withBackup = [](QString text) {
        if (const auto& backup = League->BackupPath()) {
            const QString path = QDir::toNativeSeparators(QFile::decodeName(backup->string().c_str()));
            // An error text may name the backup already; then it is not repeated.
            if (!text.contains(path)) text += QStringLiteral("\nBackup: ") + path;
        }
        return text;
    };
    if (outcome.ok())
        prompts().showMessage(this, withBackup(QStringLiteral("Saved")));
    else
        prompts().showError(this, withBackup(QString::fromStdString(outcome.errorText())));
}

// Esc arrives here. QDialog's own reject would only hide this window and leave the main window
// hidden too.
void TfCurve::reject()
{
    bCancelClick();
}

// Each fill shows the window anew, so it returns to the centre even if the user had moved it.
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
