#pragma once

// The Options dialog: the first step of a re-spread. It asks for a position
// group, the kinds of players, one rating and actual or potential, and
// returns the answer as a curve selection.

#include "logic/CurveSelection.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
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

    // Runs the dialog once over `parent` for `league` and returns what it
    // chose, whichever button closed it; EditCancelled unless "&Finished" did.
    static logic::CurveSelection DoEdit(const Tleague& league, QWidget* parent);

    // The choice the controls show now (EditCancelled false).
    logic::CurveSelection selection() const;

    RadioGroupBox* PosGrp = nullptr;
    RadioGroupBox* ActGrp = nullptr;
    QGroupBox* StartGrp = nullptr;
    QCheckBox* cbStart = nullptr;
    QCheckBox* cbFree = nullptr;
    QCheckBox* cbRook = nullptr;
    RadioGroupBox* RatGrp = nullptr;
    QPushButton* bNext = nullptr;
    QPushButton* bCancel = nullptr;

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
    void playerBoxClicked(const QCheckBox* box);

    const Tleague* m_league;
};

} // namespace trivane::ui
