#pragma once

// The Apply Curve dialog: the second step of a re-spread. It lists the
// players the curve selection admits, ranked by the chosen rating, fills
// the curve columns on Apply (Match too once Like names a league or a
// backup to match) and writes one of them on Save. It exists for the whole
// run. It works on the league and the selection it is given
// and tells its owner through signals when it is up, when it is gone and
// when a long listing runs, so the owner can hide itself and show progress.

#include "logic/CurveSession.h"

#include <QDialog>

#include <filesystem>
#include <memory>

class QComboBox;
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
    QLabel* lLike = nullptr;
    // What Match takes its values from: none, one of this league's backups,
    // another file picked (a league or a backup), or "Another league or backup...".
    QComboBox* cbLike = nullptr;
    // Like's path, or empty for none.
    const std::filesystem::path& likePath() const noexcept { return m_likePath; }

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
    // Like chose item `index`: its reference is read and its players of
    // the listed selection become Match's values (the column waits for
    // Apply); "Another league or backup..." asks for the file first.
    void cbLikeChange(int index);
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
    // Like's items for the league listed: none, its backups, the file
    // picked, and the item that asks for another; the chosen one selected.
    void fillLikeChoices();
    // Reads `path` as Match's reference for the rows listed; false, telling
    // the user why, when it is refused (Like is then none).
    bool takeReference(const std::filesystem::path& path);
    // What Match can do now, in the Match column's header tooltip and the
    // Save dialog's Match item.
    void updateMatch();

    TfSave& m_save;
    RecordWriter* m_recordWriter = nullptr;
    Tleague* m_league = nullptr; // the league of the last fill, until Cancel
    std::unique_ptr<logic::CurveSession> m_session;
    std::filesystem::path m_likePath;   // Like's file, kept from fill to fill; empty for none
    std::filesystem::path m_likeLeague; // the player file Like was chosen for: another league's fill forgets it
};

} // namespace trivane::ui
