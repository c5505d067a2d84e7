#pragma once

// The Options dialog: the first step of a re-spread. It asks for a position
// group, the kinds of players, one rating and actual or potential, and
// stores the answer as the run's curve selection.

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QPushButton;

namespace trivane::ui {

class RadioGroupBox;
class TfMain;

class TfEdit : public QDialog {
    Q_OBJECT

public:
    // The designed client area; the dialog is at least this big.
    static constexpr int kClientWidth = 476;
    static constexpr int kClientHeight = 271;

    // A dialog over `owner`, whose league says which lists can be chosen.
    explicit TfEdit(TfMain& owner);

    // Runs the dialog once over `owner`: stores the owner's curve selection
    // whichever button closed it and, unless it was cancelled, fills and
    // shows the owner's Apply Curve dialog.
    static void DoEdit(TfMain& owner);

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
    void bCancelClick();
    // Esc and Cancel both leave here; a rejected dialog never fills the list.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void playerBoxClicked(const QCheckBox* box);

    TfMain& m_owner;
};

} // namespace trivane::ui
