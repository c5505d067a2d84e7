#pragma once

// The ratings overview's heat map: the 15 positions (rows QB .. P) by the
// eight ratings in the list's order (columns SP .. DI), so that the whole
// league is seen at once. Each cell is a median, shaded from the base (the
// lowest median shown) to a strong blue (the highest), so that the
// positions' strengths stand apart however close the medians lie; compared
// with a reference, this league's
// median minus the reference's, blue where this league is higher and
// orange where it is lower, the stronger the larger the difference, with
// nothing of either at 0. Every cell writes its number (in the text colour
// that reads on its shade), and a legend under the grid tells the shades.
// A cell of a position without players is blank with a dash. The chosen
// group's rows and the marked rating's column are outlined; a click on a
// cell picks its position and rating.

#include "logic/RatingOverview.h"

#include <QColor>
#include <QWidget>

#include <map>

class QPainter;

namespace trivane::ui {

class RatingHeatMap : public QWidget {
    Q_OBJECT

public:
    explicit RatingHeatMap(QWidget* parent = nullptr);

    // `differences`: the cells are this league's medians minus the reference's.
    void setCells(const logic::HeatCells& cells, bool differences);
    const logic::HeatCells& cells() const noexcept { return m_cells; }
    bool showsDifferences() const noexcept { return m_differences; }

    // The chosen position group (0..20; its positions' rows are outlined)
    // and the marked rating's place in the list's order (0..7, or -1).
    void setMarked(int group, int shown);

    // Where cell (position 0..14, rating's place 0..7) is drawn.
    QRect cellRect(int position, int shown) const;
    // The shade a cell is filled with, and the colour its number is written in.
    QColor cellColour(int position, int shown) const;
    QColor cellTextColour(int position, int shown) const;
    // A cell's text: its number ("+3" when a difference), or a dash.
    QString cellText(int position, int shown) const;
    // The legend under the grid.
    QRect legendRect() const;
    // The largest difference the shades tell apart; any larger is as strong.
    static constexpr int kStrongestDifference = 15;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The user clicked the cell of position `position` (0..14) and the rating of index `ratingIndex` (1..8).
    void cellClicked(int position, int ratingIndex);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void relayout();
    // The shade of a value (a median, or a difference).
    QColor shadeOf(int value) const;
    QColor textOn(const QColor& fill) const;
    void paintLegend(QPainter& p, const QColor& text) const;

    logic::HeatCells m_cells{};
    bool m_differences = false;
    int m_lowest = 0;
    int m_highest = 99;
    mutable std::map<int, QColor> m_shades; // by value, for the cells and palette shown
    int m_group = -1;
    int m_marked = -1;
    QRect m_grid;      // the cells, without the captions
    int m_captionWidth = 0;
    int m_headerHeight = 0;
    QRect m_legend;
};

} // namespace trivane::ui
