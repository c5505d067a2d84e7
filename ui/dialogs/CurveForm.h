#pragma once

// The Apply Curve dialog: the second step of a re-spread. It lists the
// players the curve selection admits, ranked by the chosen rating, fills
// the four curve columns on Apply and writes one of them on Save. It exists
// for the whole run. It works on the league and the selection it is given
// and tells its owner through signals when it is up, when it is gone and
// when a long listing runs, so the owner can hide itself and show progress.

#include "logic/CurveSession.h"

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace trivane::ui {

class CurveChart;
class TEnhListView;
class TfSave;
class UpDownSpinner;

class TfCurve : public QDialog {
    Q_OBJECT

public:
    // The designed client area; the dialog starts at least this big and grows with its list.
    static constexpr int kClientWidth = 428;
    static constexpr int kClientHeight = 297;

    // A dialog over `parent`; `saveDialog` asks which curve Save writes.
    // Save writes through `recordWriter` (a test's, not owned) when given,
    // else straight to the player file.
    TfCurve(TfSave& saveDialog, QWidget* parent, RecordWriter* recordWriter = nullptr);
    ~TfCurve() override;

    // Lists the players `selection` admits from `league` and shows this
    // dialog. The league must outlive the dialog's use of it: until Cancel.
    void FillCurveList(Tleague& league, const logic::CurveSelection& selection);

    logic::CurveSession& session() { return *m_session; }

    TEnhListView* lvCurve = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* eMin = nullptr;
    UpDownSpinner* UpDown1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* eMax = nullptr;
    UpDownSpinner* UpDown2 = nullptr;
    QPushButton* bApply = nullptr;
    QPushButton* bSave = nullptr;
    QPushButton* bCancel = nullptr;
    CurveChart* chartCurve = nullptr; // beside the list: the values now and under each curve

signals:
    // The dialog is about to list and show itself; the main window goes out of the way.
    void opened();
    // Cancel (or Esc, or the window system) closed the dialog.
    void closed();
    // A listing long enough to show progress for starts, and ends.
    void longWorkStarted();
    void longWorkFinished();
    // Save wrote to the player file (or tried to): the league's records are
    // what the file now holds, and a list of them is to be filled anew.
    void saved();

public slots:
    void bApplyClick();
    void UpDown1Click();
    void bCancelClick();
    void bSaveClick();
    // "Save recipe..." of the Save dialog: writes the re-spread of the last
    // Apply, with the curve the dialog has chosen, to a file the user names.
    void saveRecipe();
    // Esc leaves the way Cancel does, so the main window always comes back.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The constructor's parts: the list with its columns fitted to the font;
    // the count, the bounds and their spinners, the buttons and the chart;
    // their layout; the handlers.
    void createList();
    void createControls();
    void createLayout();
    void connectHandlers();
    // The chart follows the cells: after a fill, an Apply, a sort, a Cancel.
    void updateChart();

    TfSave& m_save;
    RecordWriter* m_recordWriter = nullptr;
    Tleague* m_league = nullptr; // the league of the last fill, until Cancel
    std::unique_ptr<logic::CurveSession> m_session;
};

} // namespace trivane::ui
