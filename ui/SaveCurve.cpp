/*
 * A small fixed-size dialog that asks for one of four curves. It saves nothing itself: the buttons
 * only accept or reject, and the choice stays in SaveGrp.
 */
#include "ui/SaveCurve.h"

#include "ui/FormLayout.h"
#include "ui/RadioGroupBox.h"

#include <QPushButton>
#include <QRadioButton>

namespace trivane::ui {

// Asking for a title alone leaves out the system menu and its close button.
TfSave::TfSave(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("fSave"));
    setWindowTitle(QStringLiteral("Save"));
    setFont(defaultFormFont(11));
    setFixedSize(kClientWidth, kClientHeight);

    SaveGrp = new RadioGroupBox(QStringLiteral("Select"),
                                {QStringLiteral("Straight"), QStringLiteral("Bell"), QStringLiteral("Logarithmic"),
                                 QStringLiteral("Exponent")},
                                1, this);
    SaveGrp->setObjectName(QStringLiteral("SaveGrp"));
    SaveGrp->setGeometry(24, 16, 129, 113);
    // One item is checked from the start and the group is exclusive, so an accepted dialog has a
    // choice.
    SaveGrp->setItemIndex(0);

    bSave = new QPushButton(QStringLiteral("&Save Ratings"), this);
    bSave->setObjectName(QStringLiteral("bSave"));
    bSave->setGeometry(184, 64, 75, 25);
    bCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    bCancel->setObjectName(QStringLiteral("bCancel"));
    bCancel->setGeometry(184, 104, 75, 25);
    // Enter must not save by accident: neither button is the default.
    bSave->setAutoDefault(false);
    bCancel->setAutoDefault(false);

    connect(bSave, &QPushButton::clicked, this, &QDialog::accept);
    connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfSave::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    centreOnScreen(*this);
    // Focus goes to the checked button, so the arrow keys move the choice at once. Done on each
    // show, as is the centring.
    SaveGrp->focusButton()->setFocus(Qt::OtherFocusReason);
}

} // namespace trivane::ui
