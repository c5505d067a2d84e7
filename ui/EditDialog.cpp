/*
 * Asks which players, position group and rating a re-spread works on, and hands the answer to the
 * Apply Curve window. DoEdit is the way in: it builds a new dialog, runs it modally, copies the
 * controls into view::curveSelection and, unless cancelled, calls FillCurveList, which reads that
 * same selection. While the dialog is up, the three player boxes decide whether Finished can be
 * pressed. Cancelling is recorded in the selection's EditCancelled flag, which DoEdit clears
 * before each run.
 */
#include "ui/EditDialog.h"

#include "ui/CurveForm.h"
#include "ui/FormLayout.h"
#include "ui/Forms.h"
#include "ui/Main.h"
#include "ui/Prompts.h"
#include "ui/RadioGroupBox.h"
#include "league/PlayerRecords.h"
#include "view/CurveSelection.h"
#include "view/CurveSession.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <memory>
#include <string_view>

namespace trivane::ui {

namespace {

QString latin1(std::string_view text)
{
    // A string_view need not end in a zero byte, so the length is passed along; each byte becomes
    // one character.
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// The position groups' captions, group 0 first.
QStringList positionItems()
{
    QStringList items;
    // The item's place in the list is the group number, and DoEdit stores it unchanged, so no
    // group may be skipped or moved.
    for (int group = 0; group < view::kPositionGroupCount; ++group)
        items.append(latin1(view::positionGroupName(group)));
    return items;
}

// The ratings' names; item k is rating index k + 1.
QStringList ratingItems()
{
    QStringList items;
    // Ratings count from 1 but list items from 0; DoEdit adds the 1 back.
    for (int index = 1; index <= kRatingCount; ++index) items.append(latin1(ratingName(index)));
    return items;
}

// Whether every check box and radio button shows its whole caption.
bool captionsFit(const QWidget& form)
{
    // The search goes through all levels, so it also finds the buttons inside the group boxes.
    const auto buttons = form.findChildren<QAbstractButton*>();
    return std::all_of(buttons.begin(), buttons.end(), [](const QAbstractButton* b) {
        // Push buttons are passed over and count as fitting. For the others the size hint covers
        // the indicator as well as the caption.
        return qobject_cast<const QPushButton*>(b) != nullptr || b->sizeHint().width() <= b->width();
    });
}

// The layout is fixed in pixels; where the form's face runs wider than the
// one it was drawn for, a narrower cut of it keeps every caption whole.
void condenseUntilCaptionsFit(QWidget& form)
{
    // Tries 100, 95, 90, 85, 80 and 75 percent and stops at the first that fits. If none does, the
    // form keeps the 75 percent face.
    for (int stretch = QFont::Unstretched; stretch >= QFont::Condensed; stretch -= 5) {
        QFont font = form.font();
        font.setStretch(stretch);
        form.setFont(font);
        if (captionsFit(form)) return;
    }
}

// A box may run to the right edge of its group when its caption needs it.
void widenToCaption(QCheckBox& box)
{
    // For cbStart, at x 16 and 57 wide in a group 105 wide, the room is 105 - 16 - 4 = 85. A
    // caption needing 70 gets 70, one needing 95 gets 85, and one needing 50 leaves the box at 57.
    // The inner max keeps clamp's upper limit from falling below its lower one, which std::clamp
    // does not allow.
    const int room = box.parentWidget()->width() - box.x() - 4;
    box.resize(std::clamp(box.sizeHint().width(), box.width(), std::max(box.width(), room)), box.height());
}

} // namespace

TfEdit::TfEdit(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("fEdit"));
    setWindowTitle(QStringLiteral("Options"));
    setFont(defaultFormFont(11));
    setFixedSize(kClientWidth, kClientHeight);

    PosGrp = new RadioGroupBox(QStringLiteral("&Positions"), positionItems(), 2, this);
    PosGrp->setObjectName(QStringLiteral("PosGrp"));
    PosGrp->setGeometry(8, 16, 241, 241);
    PosGrp->setItemIndex(0);

    ActGrp = new RadioGroupBox(QStringLiteral("&Act/Pot"),
                               {QStringLiteral("Actual"), QStringLiteral("Potential")}, 1, this);
    ActGrp->setObjectName(QStringLiteral("ActGrp"));
    ActGrp->setGeometry(264, 16, 81, 73);
    ActGrp->setItemIndex(0);

    StartGrp = new QGroupBox(QStringLiteral("P&layers"), this);
    StartGrp->setObjectName(QStringLiteral("StartGrp"));
    StartGrp->setGeometry(360, 16, 105, 97);
    cbStart = new QCheckBox(QStringLiteral("Starters"), StartGrp);
    cbStart->setObjectName(QStringLiteral("cbStart"));
    cbStart->setGeometry(16, 16, 57, 25);
    cbFree = new QCheckBox(QStringLiteral("Free Agents"), StartGrp);
    cbFree->setObjectName(QStringLiteral("cbFree"));
    cbFree->setGeometry(16, 42, 81, 17);
    cbRook = new QCheckBox(QStringLiteral("College"), StartGrp);
    cbRook->setObjectName(QStringLiteral("cbRook"));
    cbRook->setGeometry(16, 64, 65, 17);

    RatGrp = new RadioGroupBox(QStringLiteral("&Rating"), ratingItems(), 1, this);
    RatGrp->setObjectName(QStringLiteral("RatGrp"));
    RatGrp->setGeometry(264, 128, 113, 129);
    RatGrp->setItemIndex(0);

    bNext = new QPushButton(QStringLiteral("&Finished"), this);
    bNext->setObjectName(QStringLiteral("bNext"));
    bNext->setGeometry(393, 194, 75, 25);
    bNext->setDefault(true);
    // No player box is ticked at first, so there is nothing to list yet; playerBoxClicked enables
    // the button.
    bNext->setEnabled(false);

    bCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    bCancel->setObjectName(QStringLiteral("bCancel"));
    bCancel->setGeometry(393, 230, 75, 25);
    bCancel->setAutoDefault(false);

    connect(cbStart, &QCheckBox::toggled, this, &TfEdit::cbStartClick);
    connect(cbFree, &QCheckBox::toggled, this, &TfEdit::cbFreeClick);
    connect(cbRook, &QCheckBox::toggled, this, &TfEdit::cbRookClick);
    connect(bNext, &QPushButton::clicked, this, &QDialog::accept);
    connect(bCancel, &QPushButton::clicked, this, &TfEdit::bCancelClick);

    // The boxes are widened first, so the face is narrowed only where the extra room is not
    // enough.
    for (QCheckBox* box : {cbStart, cbFree, cbRook}) widenToCaption(*box);
    condenseUntilCaptionsFit(*this);

    setTabOrder(PosGrp->focusButton(), ActGrp->focusButton());
    setTabOrder(ActGrp->focusButton(), cbStart);
    setTabOrder(cbStart, cbFree);
    setTabOrder(cbFree, cbRook);
    setTabOrder(cbRook, RatGrp->focusButton());
    setTabOrder(RatGrp->focusButton(), bNext);
    setTabOrder(bNext, bCancel);

    // Comes last because it changes the boxes, whose toggled handlers use bNext.
    FormCreate();
}

// Only disables, never enables again. That is enough because DoEdit builds a new dialog each time,
// which looks at the league open at that moment.
void TfEdit::FormCreate()
{
    // A list the league does not have cannot be chosen; a disabled box stays unchecked.
    const bool freeAgents = League && League->HasFreeAgents();
    const bool college = League && League->HasCollege();
    if (!freeAgents) {
        cbFree->setChecked(false);
        cbFree->setEnabled(false);
    }
    if (!college) {
        cbRook->setChecked(false);
        cbRook->setEnabled(false);
    }
}

// Keeps Finished enabled exactly while at least one box is ticked. Unticking Starters with Free
// Agents still ticked meets neither condition, so the button stays enabled; unticking the last box
// disables it.
void TfEdit::playerBoxClicked(const QCheckBox* box)
{
    if (box->isChecked()) bNext->setEnabled(true);
    if (!cbStart->isChecked() && !cbFree->isChecked() && !cbRook->isChecked()) bNext->setEnabled(false);
}

void TfEdit::cbStartClick()
{
    playerBoxClicked(cbStart);
}

void TfEdit::cbFreeClick()
{
    playerBoxClicked(cbFree);
}

void TfEdit::cbRookClick()
{
    playerBoxClicked(cbRook);
}

void TfEdit::bCancelClick()
{
    view::curveSelection.EditCancelled = true;
    // The qualified call goes straight to the base class, past the override below, which would set
    // the flag again.
    QDialog::reject();
}

void TfEdit::reject()
{
    view::curveSelection.EditCancelled = true;
    QDialog::reject();
}

void TfEdit::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    centreOnScreen(*this);
    // The first focus is on the ratings, although the tab order begins at the positions.
    RatGrp->focusButton()->setFocus(Qt::OtherFocusReason);
}

// Blocks until the dialog is closed, then stores the choices whether or not it was cancelled.
void TfEdit::DoEdit()
{
    view::CurveSelection& selection = view::curveSelection;
    // The selection outlives the dialog, so a flag left from an earlier cancel would otherwise
    // stop this run's fill.
    selection.EditCancelled = false;

    // Owned by the main window while it runs, destroyed before the list is filled.
    auto dialog = std::make_unique<TfEdit>(fMain);
    const int result = prompts().execModal(*dialog);

    selection.UseStarters = dialog->cbStart->isChecked();
    selection.UseFreeAgents = dialog->cbFree->isChecked();
    selection.UseCollege = dialog->cbRook->isChecked();
    selection.UseActual = dialog->ActGrp->itemIndex() == 0;
    // An index of -1, for no item chosen, becomes group 0.
    selection.PositionGroup = static_cast<std::uint8_t>(std::max(0, dialog->PosGrp->itemIndex()));
    // Item 0 is stored as rating 1 and item 4 as rating 5; no item chosen also gives 1.
    selection.RatingIndex = static_cast<std::uint8_t>(std::max(0, dialog->RatGrp->itemIndex()) + 1);
    // Only "&Finished" accepts; any other way out drops the re-spread.
    if (result != QDialog::Accepted) selection.EditCancelled = true;
    // The controls have all been read by now; after this line the dialog pointer is empty.
    dialog.reset();

    if (!selection.EditCancelled && fCurve != nullptr) fCurve->FillCurveList();
}

} // namespace trivane::ui
