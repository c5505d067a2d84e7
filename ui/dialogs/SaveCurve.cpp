/*
 * Asks which of five curves to save; the answer is SaveGrp's chosen item together with the
 * dialog's accepted or rejected result. The constructor builds the controls once, with Straight
 * chosen and Match disabled, and setMatchAvailable switches Match on or off afterwards. The recipe
 * button only emits recipeRequested, so the choice can still be changed or saved after it.
 */
#include "ui/dialogs/SaveCurve.h"

#include "ui/widgets/FormLayout.h"
#include "ui/widgets/RadioGroupBox.h"
#include "logic/CurveSession.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace trivane::ui {

// CustomizeWindowHint with just the title hint leaves a title bar without a close button; Esc
// still rejects, as in any QDialog.
TfSave::TfSave(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("fSave"));
    setWindowTitle(QStringLiteral("Save"));
    setFont(defaultFormFont(11));

    SaveGrp = new RadioGroupBox(QStringLiteral("Select"),
                                {QStringLiteral("Straight"), QStringLiteral("Bell"), QStringLiteral("Logarithmic"),
                                 QStringLiteral("Exponent"), QStringLiteral("Match")},
                                1, this);
    SaveGrp->setObjectName(QStringLiteral("SaveGrp"));
    setDesignedMinimum(*SaveGrp, {129, 113});
    SaveGrp->setItemIndex(0);
    // Must come after SaveGrp is made, since it reaches into the group for its Match button.
    setMatchAvailable(false, QStringLiteral("Match needs a league or a backup to match: pick one under Like in Apply "
                                            "Curve, then Apply."));

    bSave = new QPushButton(QStringLiteral("&Save Ratings"), this);
    bSave->setObjectName(QStringLiteral("bSave"));
    bCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    bCancel->setObjectName(QStringLiteral("bCancel"));
    bRecipe = new QPushButton(QStringLiteral("Save &recipe..."), this);
    bRecipe->setObjectName(QStringLiteral("bRecipe"));
    bRecipe->setToolTip(QStringLiteral("Keep this re-spread in a file, to run it again with Run recipe..."));
    for (QPushButton* button : {bSave, bCancel, bRecipe}) setDesignedMinimum(*button, {75, 25});

    // The choice on the left, the two buttons beside its lower half.
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(15);
    buttons->addWidget(bRecipe);
    // This stretch takes the spare height, which keeps the recipe button at the top and pushes
    // Save and Cancel to the bottom.
    buttons->addStretch(1);
    buttons->addWidget(bSave);
    buttons->addWidget(bCancel);
    buttons->addStretch(0);
    auto* window = new QHBoxLayout(this);
    window->setContentsMargins(24, 16, 24, 22);
    window->setSpacing(31);
    window->addWidget(SaveGrp);
    window->addLayout(buttons);
    // Enter must not save by accident: neither button is the default.
    for (QPushButton* button : {bSave, bCancel, bRecipe}) button->setAutoDefault(false);

    connect(bSave, &QPushButton::clicked, this, &QDialog::accept);
    connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(bRecipe, &QPushButton::clicked, this, &TfSave::recipeRequested);
    sizeToDesign(*this, {kClientWidth, kClientHeight}, true);
}

void TfSave::setMatchAvailable(bool available, const QString& tip)
{
    // The enum value serves as the item's index, so CurveKind and the captions given to SaveGrp
    // must keep the same order: Match is the fifth caption, index 4.
    QRadioButton* match = SaveGrp->button(static_cast<int>(logic::CurveKind::Match));
    match->setEnabled(available);
    match->setToolTip(tip);
}

void TfSave::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    centreOnScreen(*this);
    // Focus starts in the curve choice at each show, so a stray Space does not press a button.
    SaveGrp->focusButton()->setFocus(Qt::OtherFocusReason);
}

} // namespace trivane::ui
