#pragma once

// The ratings overview: a window beside the main window (not modal, sized
// at will) that shows how the open league's ratings are spread. Its
// choices are the Options dialog's: the kinds of players, Actual or
// Potential, and a position group. For the chosen group it lists each of
// the eight ratings' count, minimum, percentiles, maximum and mean, and
// draws them as boxes; a heat map shows every position's medians at once,
// and a click on one of its cells picks that position and rating. Compare
// with... sets another league, or one of this league's backups, beside
// them. The table goes to a sheet (CSV) and the chart to a PNG.
//
// It shows the player file as saved: the main list's unsaved edits are not
// in it. The main window tells it when the league changes (FillOverview).

#include "logic/CurveSelection.h"
#include "logic/RatingOverview.h"

#include <QDialog>

#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;

namespace trivane {
class Tleague;
}

namespace trivane::logic {
class Reference;
}

namespace trivane::ui {

class RadioGroupBox;
class RatingBoxChart;
class RatingHeatMap;
class TEnhListView;

class TfOverview : public QDialog {
    Q_OBJECT

public:
    explicit TfOverview(QWidget* parent = nullptr);
    ~TfOverview() override;

    // Shows `league` (nullptr: none is open). The league must outlive the
    // window's use of it: until the next call. The same league read anew
    // (its path the same) keeps the choices, and its comparison when the
    // reference still opens; another league drops the comparison and starts
    // from the Options dialog's last finished choice for it, if there is
    // one. Figured now when the window is shown, else when it is next shown.
    void FillOverview(const Tleague* league);

    // Sets the league or backup at `path` beside this league (see
    // logic::Reference). One that is refused is named in an error, and the
    // comparison before it stays. True when compared.
    bool compareWith(const QString& path);
    void stopComparing();
    bool comparing() const noexcept { return m_reference != nullptr; }

    // The choices the controls show now (PositionGroup the group; RatingIndex unused).
    logic::CurveSelection choice() const;
    // The rating marked in the table, the chart and the heat map (1..8), or 0.
    int markedRating() const noexcept { return m_marked; }
    void markRating(int ratingIndex);

    // Writes the table as it is shown (its order too) to a sheet at `path`,
    // and the chart to a PNG there, each under a temporary name renamed when
    // whole. Throws with the reason when it cannot.
    void exportTable(const QString& path) const;
    void saveChart(const QString& path) const;

    // The Compare with... menu, filled anew from the league's backups as it opens.
    QMenu* compareMenu() const noexcept { return m_compareMenu; }
    void fillCompareMenu();

    QGroupBox* StartGrp = nullptr; // the kinds of players
    QCheckBox* cbStart = nullptr;
    QCheckBox* cbFree = nullptr;
    QCheckBox* cbRook = nullptr;
    RadioGroupBox* ActGrp = nullptr;
    QComboBox* cbGroup = nullptr; // the position groups, as the Options dialog's Positions
    QPushButton* bCompare = nullptr;
    QLabel* lCaption = nullptr;  // the group, its players and what it is compared with
    TEnhListView* lvSpread = nullptr;
    RatingBoxChart* chartBoxes = nullptr;
    RatingHeatMap* heatMap = nullptr;
    QPushButton* bExportTable = nullptr;
    QPushButton* bSaveChart = nullptr;
    QPushButton* bClose = nullptr;

public slots:
    void bExportTableClick();
    void bSaveChartClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void createLayout();
    // The figures anew for the choices (both sides), then what shows them.
    void refigure();
    // The table, the chart and the caption for the chosen group.
    void showGroup();
    void showColumns();
    // The table as high as its eight rows, and its scroll bar when its columns are wider than it.
    void fitTableHeight();
    void updateCaption();
    void updateMarks();
    void onKindsChanged();
    void onHeatMapClicked(int position, int ratingIndex);
    // The league and backups are read anew at each use: a failure is shown, and the window goes on.
    void askForOtherFile();
    QString ownTitle() const;

    const Tleague* m_league = nullptr;
    std::string m_leaguePath;    // of the league last shown, to tell the same league read anew
    std::unique_ptr<logic::Reference> m_reference;
    QString m_referencePath;     // what the comparison was opened from
    QString m_referenceTitle;    // its name in the legend and the caption
    QString m_lostReference;     // why a comparison kept over a reload could not be kept
    logic::GroupSpreads m_own{};
    std::optional<logic::GroupSpreads> m_other;
    bool m_stale = true;         // the figures wait for the window to be shown
    bool m_columnsCompared = false; // the table has the reference's columns
    int m_marked = 0;
    QMenu* m_compareMenu = nullptr;
};

} // namespace trivane::ui
