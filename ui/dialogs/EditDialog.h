#pragma once

// The Options dialog: the first step of a re-spread. It asks for a position
// group, the kinds of players, one rating and actual or potential, and
// returns the answer as a curve selection. It opens with the choice it was
// last finished with for the same league (kept in the settings), and says
// beside Finished what is missing while Finished cannot be pressed.

#include "logic/CurveSelection.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace trivane {
class Tleague;
}

namespace trivane::ui {

class RadioGroupBox;

class TfEdit : public QDialog {
    Q_OBJECT

public:
    // The designed client area; the dialog is at least this big.
    static constexpr int kClientWidth = 476;
    static constexpr int kClientHeight = 271;

    // A dialog over `parent`; `league` (may be nullptr) says which lists can be chosen.
    TfEdit(const Tleague* league, QWidget* parent);

    // Runs the dialog once over `parent` for `league`, showing the choice
    // last finished with for it, and returns what it chose, whichever button
    // closed it; EditCancelled unless "&Finished" did. A finished choice is
    // remembered for the league (AppSettings); a cancelled one is not.
    static logic::CurveSelection DoEdit(const Tleague& league, QWidget* parent);

    // The choice the controls show now (EditCancelled false).
    logic::CurveSelection selection() const;
    // Shows `choice` in the controls; a kind of players the league does not
    // have stays unticked, and an out-of-range group or rating is left as it is.
    void setSelection(const logic::CurveSelection& choice);

    RadioGroupBox* PosGrp = nullptr;
    RadioGroupBox* ActGrp = nullptr;
    QGroupBox* StartGrp = nullptr;
    QCheckBox* cbStart = nullptr;
    QCheckBox* cbFree = nullptr;
    QCheckBox* cbRook = nullptr;
    RadioGroupBox* RatGrp = nullptr;
    QPushButton* bNext = nullptr;
    QPushButton* bCancel = nullptr;
    QLabel* lHint = nullptr; // beside Finished while it is disabled: which box to tick

public slots:
    void FormCreate();
    void cbStartClick();
    void cbFreeClick();
    void cbRookClick();
    // Cancel leaves as Esc does: a rejected dialog never fills the list.
    void bCancelClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The constructor's parts: the groups and buttons, then their places.
    void createControls();
    void createLayout();
    // Finished is enabled exactly while a kind of players is ticked; the hint says so otherwise.
    void updateFinished();

    const Tleague* m_league;
};

} // namespace trivane::ui
