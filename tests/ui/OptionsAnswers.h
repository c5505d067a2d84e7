#pragma once

// Answers to the Options dialog that more than one GUI test gives.

#include "league/PlayerRecords.h"
#include "ui/dialogs/EditDialog.h"
#include "ui/widgets/RadioGroupBox.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

namespace trivane::ui {

// The rostered offensive linemen's actual speed, then Finished; the dialog's result.
inline int chooseLinemenSpeed(TfEdit& e)
{
    e.PosGrp->button(17)->click();
    // Ticked by the last finished choice, or ticked now; the lists left out.
    if (!e.cbStart->isChecked()) e.cbStart->click();
    for (QCheckBox* box : {e.cbFree, e.cbRook})
        if (box->isChecked()) box->click();
    e.RatGrp->button(kSpeed - 1)->click();
    e.bNext->click();
    return e.result();
}

} // namespace trivane::ui
