/*
 * Asks which players and which rating a re-spread works on, and turns the state of the controls
 * into a CurveSelection. DoEdit drives it: it builds the dialog for a league, puts back the choice
 * stored under that league's path, runs the dialog modally and reads the controls before the
 * dialog goes out of scope. The constructor makes the controls, places them, connects them and
 * last runs FormCreate, which rules out the lists the league lacks. From then on a changed tick
 * box goes through updateFinished, so that Finished and the hint beside it follow the boxes.
 */
#include "ui/dialogs/EditDialog.h"

#include "ui/AppSettings.h"
#include "ui/widgets/FormLayout.h"
#include "ui/Prompts.h"
#include "ui/widgets/RadioGroupBox.h"
#include "league/PlayerRecords.h"
#include "league/Tleague.h"
#include "logic/CurveSession.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QVBoxLayout>

#include <algorithm>
#include <string_view>

namespace trivane::ui {

namespace {

// The length goes along because a string_view need not end in a null character.
QString latin1(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// The position groups' captions, group 0 first.
QStringList positionItems()
{
    QStringList items;
    // The order is a rule: selection() stores the item's index as the group number, so item k must
    // stay group k.
    for (int group = 0; group < logic::kPositionGroupCount; ++group)
        items.append(latin1(logic::positionGroupName(group)));
    return items;
}

// The ratings' names; item k is rating index k + 1.
QStringList ratingItems()
{
    QStringList items;
    for (int index = 1; index <= kRatingCount; ++index) items.append(latin1(ratingName(index)));
    return items;
}

} // namespace

TfEdit::TfEdit(const Tleague* league, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_league(league)
{
    setObjectName(QStringLiteral("fEdit"));
    setWindowTitle(QStringLiteral("Options"));
    setFont(defaultFormFont(11));

    // The layout and the connects need the widgets createControls makes, and FormCreate at the end
    // sets their state, so these steps keep their order.
    createControls();
    createLayout();

    connect(cbStart, &QCheckBox::toggled, this, &TfEdit::cbStartClick);
    connect(cbFree, &QCheckBox::toggled, this, &TfEdit::cbFreeClick);
    connect(cbRook, &QCheckBox::toggled, this, &TfEdit::cbRookClick);
    connect(bNext, &QPushButton::clicked, this, &QDialog::accept);
    connect(bCancel, &QPushButton::clicked, this, &TfEdit::bCancelClick);

    // Each call starts from the widget the last one ended on; a pair out of turn would break the
    // chain.
    setTabOrder(PosGrp->focusButton(), ActGrp->focusButton());
    setTabOrder(ActGrp->focusButton(), cbStart);
    setTabOrder(cbStart, cbFree);
    setTabOrder(cbFree, cbRook);
    setTabOrder(cbRook, RatGrp->focusButton());
    setTabOrder(RatGrp->focusButton(), bNext);
    setTabOrder(bNext, bCancel);

    sizeToDesign(*this, {kClientWidth, kClientHeight}, true);
    FormCreate();
}

void TfEdit::createControls()
{
    PosGrp = new RadioGroupBox(QStringLiteral("&Positions"), positionItems(), 2, this);
    PosGrp->setObjectName(QStringLiteral("PosGrp"));
    PosGrp->setItemIndex(0);

    ActGrp = new RadioGroupBox(QStringLiteral("&Act/Pot"),
                               {QStringLiteral("Actual"), QStringLiteral("Potential")}, 1, this);
    ActGrp->setObjectName(QStringLiteral("ActGrp"));
    ActGrp->setItemIndex(0);

    StartGrp = new QGroupBox(QStringLiteral("P&layers"), this);
    StartGrp->setObjectName(QStringLiteral("StartGrp"));
    cbStart = new QCheckBox(QStringLiteral("Starters"), StartGrp);
    cbStart->setObjectName(QStringLiteral("cbStart"));
    cbFree = new QCheckBox(QStringLiteral("Free Agents"), StartGrp);
    cbFree->setObjectName(QStringLiteral("cbFree"));
    cbRook = new QCheckBox(QStringLiteral("College"), StartGrp);
    cbRook->setObjectName(QStringLiteral("cbRook"));
    auto* boxes = new QVBoxLayout(StartGrp);
    boxes->setContentsMargins(16, 4, 8, 8);
    boxes->setSpacing(4);
    for (QCheckBox* box : {cbStart, cbFree, cbRook}) boxes->addWidget(box);

    RatGrp = new RadioGroupBox(QStringLiteral("&Rating"), ratingItems(), 1, this);
    RatGrp->setObjectName(QStringLiteral("RatGrp"));
    RatGrp->setItemIndex(0);

    bNext = new QPushButton(QStringLiteral("&Finished"), this);
    bNext->setObjectName(QStringLiteral("bNext"));
    setDesignedMinimum(*bNext, {75, 25});
    bNext->setDefault(true);
    // No box is ticked yet; updateFinished enables it with the first tick.
    bNext->setEnabled(false);

    bCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    bCancel->setObjectName(QStringLiteral("bCancel"));
    setDesignedMinimum(*bCancel, {75, 25});
    // Otherwise Cancel would become the default button while it has the focus, and Enter would
    // press it instead of Finished.
    bCancel->setAutoDefault(false);

    // Plain words in the dialog's font, over the buttons; shown only while
    // Finished is disabled.
    lHint = new QLabel(this);
    lHint->setObjectName(QStringLiteral("lHint"));
    lHint->setWordWrap(true);
    lHint->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    // As wide as the buttons, never wider: ticking a box moves nothing.
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // A new policy starts without this flag and replaces the one the label set for its wrapped
    // text. With it the layout asks how high the text is at the buttons' width.
    policy.setHeightForWidth(true);
    lHint->setSizePolicy(policy);
}

void TfEdit::createLayout()
{
    // The positions on the left; beside them the rating kind and the kinds
    // of players, under those the rating and the two buttons, bottom right.
    setDesignedMinimum(*PosGrp, {241, 241});
    setDesignedMinimum(*ActGrp, {81, 73});
    setDesignedMinimum(*StartGrp, {105, 97});
    setDesignedMinimum(*RatGrp, {113, 129});
    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(ActGrp, 0, Qt::AlignTop);
    top->addWidget(StartGrp, 0, Qt::AlignTop);
    top->addStretch(1);
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(10);
    // The spare height goes above the hint, which keeps the hint and the buttons at the bottom.
    buttons->addStretch(1);
    buttons->addWidget(lHint);
    buttons->addWidget(bNext);
    buttons->addWidget(bCancel);
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(16);
    bottom->addWidget(RatGrp);
    bottom->addLayout(buttons);
    auto* right = new QVBoxLayout;
    right->setSpacing(8);
    right->addLayout(top);
    right->addLayout(bottom, 1);
    auto* window = new QHBoxLayout(this);
    window->setContentsMargins(8, 8, 8, 8);
    window->setSpacing(12);
    window->addWidget(PosGrp);
    window->addLayout(right, 1);
}

void TfEdit::FormCreate()
{
    // A list the league does not have cannot be chosen; a disabled box stays unchecked.
    const bool freeAgents = m_league != nullptr && m_league->HasFreeAgents();
    const bool college = m_league != nullptr && m_league->HasCollege();
    if (!freeAgents) {
        cbFree->setChecked(false);
        cbFree->setEnabled(false);
    }
    if (!college) {
        cbRook->setChecked(false);
        cbRook->setEnabled(false);
    }
    // The hint names the boxes that can be ticked, as they read.
    QStringList boxes;
    for (const QCheckBox* box : {cbStart, cbFree, cbRook})
        if (box->isEnabled()) boxes.append(box->text());
    // The list is not empty here, as nothing above disables Starters. With all three boxes the
    // hint reads "Tick Starters, Free Agents or College.", with the first and the last "Tick
    // Starters or College.", and with one left "Tick Starters."
    const QString last = boxes.takeLast();
    const QString named = boxes.isEmpty() ? last : boxes.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
    lHint->setText(QStringLiteral("Tick %1.").arg(named));
    updateFinished();
}

// Works everything out from the three boxes afresh, so calling it once too often does no harm. The
// hint needs its text before the first call, since the tooltip and the description are taken from
// it.
void TfEdit::updateFinished()
{
    const bool ticked = cbStart->isChecked() || cbFree->isChecked() || cbRook->isChecked();
    bNext->setEnabled(ticked);
    lHint->setVisible(!ticked);
    // Also for a pointer resting on the disabled button, and for a screen reader.
    bNext->setToolTip(ticked ? QString() : lHint->text());
    bNext->setAccessibleDescription(ticked ? QString() : lHint->text());
}

// The three box handlers do the same: the new state is read from the boxes, not from the signal.
void TfEdit::cbStartClick()
{
    updateFinished();
}

void TfEdit::cbFreeClick()
{
    updateFinished();
}

void TfEdit::cbRookClick()
{
    updateFinished();
}

void TfEdit::bCancelClick()
{
    reject();
}

void TfEdit::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    centreOnScreen(*this);
    // The dialog opens on the rating, although the positions come first in the tab order.
    RatGrp->focusButton()->setFocus(Qt::OtherFocusReason);
}

logic::CurveSelection TfEdit::selection() const
{
    logic::CurveSelection chosen;
    chosen.UseStarters = cbStart->isChecked();
    chosen.UseFreeAgents = cbFree->isChecked();
    chosen.UseCollege = cbRook->isChecked();
    chosen.UseActual = ActGrp->itemIndex() == 0;
    // A negative index would wrap in the cast, -1 to 255, so it is read as group 0 instead.
    chosen.PositionGroup = static_cast<std::uint8_t>(std::max(0, PosGrp->itemIndex()));
    // Ratings count from 1 and items from 0: item 0 gives rating 1, item 4 gives rating 5.
    // setSelection takes the 1 off again.
    chosen.RatingIndex = static_cast<std::uint8_t>(std::max(0, RatGrp->itemIndex()) + 1);
    chosen.EditCancelled = false;
    return chosen;
}

void TfEdit::setSelection(const logic::CurveSelection& choice)
{
    // A group without an item here leaves the selected one as it is; the rating below is guarded
    // the same way at both ends.
    if (choice.PositionGroup < PosGrp->count()) PosGrp->setItemIndex(choice.PositionGroup);
    ActGrp->setItemIndex(choice.UseActual ? 0 : 1);
    if (choice.RatingIndex >= 1 && choice.RatingIndex <= RatGrp->count()) RatGrp->setItemIndex(choice.RatingIndex - 1);
    // A disabled box is a list the league does not have: it stays unticked.
    cbStart->setChecked(choice.UseStarters && cbStart->isEnabled());
    cbFree->setChecked(choice.UseFreeAgents && cbFree->isEnabled());
    cbRook->setChecked(choice.UseCollege && cbRook->isEnabled());
    updateFinished();
}

logic::CurveSelection TfEdit::DoEdit(const Tleague& league, QWidget* parent)
{
    // Lives for this one question; it starts from the league's last finished choice.
    const QString leaguePath = QFile::decodeName(league.Path().c_str());
    TfEdit dialog(&league, parent);
    if (const auto last = AppSettings::optionsChoice(leaguePath)) dialog.setSelection(*last);
    // The dialog is closed after this but still exists, so its controls can be read.
    const int result = prompts().execModal(dialog);
    logic::CurveSelection chosen = dialog.selection();
    // Only "&Finished" accepts; any other way out drops the re-spread.
    chosen.EditCancelled = result != QDialog::Accepted;
    // Stored after EditCancelled is settled, so what is kept is a finished choice, under the same
    // path it is looked up by.
    if (!chosen.EditCancelled) AppSettings::setOptionsChoice(leaguePath, chosen);
    return chosen;
}

} // namespace trivane::ui
