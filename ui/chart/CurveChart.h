#pragma once

// The chart beside the Apply Curve list: how many listed players hold each
// rating value 0..99 as the list shows them (grey bars) and under each curve (one
// line each, once Apply has filled them; Match dashed, and only once an
// Apply filled it from a reference). A click on a curve's legend entry
// or near its line selects it; the selected curve is drawn in front, bold.
//
// The colours come from the palette's base and text, each curve's hue made
// light or dark enough to stand out on the base, in light and dark themes.
// A spike (one curve putting most players on one value, as Exp does at the
// top) would set the scale and squash every other series; it is clipped at
// the top instead, with its count written beside it. Clipping keeps one
// linear scale that reads as counts, where a log scale would need a second
// control and is hard to read for a count of players.

#include "logic/CurveHistogram.h"

#include <QPolygonF>
#include <QWidget>

#include <array>
#include <optional>
#include <vector>

class QPainter;

namespace trivane::ui {

class CurveChart : public QWidget {
    Q_OBJECT

public:
    explicit CurveChart(QWidget* parent = nullptr);

    // `curvesApplied`: whether the curve counts come from an Apply; before
    // one only the current values are drawn.
    void setHistogram(const logic::CurveHistogram& histogram, bool curvesApplied);
    const logic::CurveHistogram& histogram() const noexcept { return m_histogram; }
    bool curvesShown() const noexcept { return m_curvesShown; }

    // The legend's text for the bars: the list's rating column caption ("SP").
    void setCurrentTitle(const QString& title);
    const QString& currentTitle() const noexcept { return m_currentTitle; }

    // The rating axis' title, e.g. "Speed (actual)".
    void setRatingTitle(const QString& title);
    const QString& ratingTitle() const noexcept { return m_ratingTitle; }

    std::optional<logic::CurveKind> highlighted() const noexcept { return m_highlighted; }
    void setHighlighted(std::optional<logic::CurveKind> kind);

    // Where things are drawn, in widget coordinates (for clicks and tests).
    QRect legendRect(logic::CurveKind kind) const;
    QRect plotRect() const;
    // The largest count the vertical axis reaches.
    int axisTop() const;
    // The counts above axisTop(), clipped at the top and labelled, as
    // (rating value, count), bars first, then the curves shown.
    std::vector<std::pair<int, int>> clippedCounts() const;

    // What a curve is drawn in on this palette, and what the bars are.
    QColor curveColour(logic::CurveKind kind) const;
    QColor barColour() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Legend texts, by CurveKind.
    static QString curveTitle(logic::CurveKind kind);

signals:
    // The user picked a curve in the chart.
    void curveClicked(trivane::logic::CurveKind kind);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Layout {
        QRect plot;
        QRect currentLegend;
        std::array<QRect, logic::kCurveKinds> legends;
    };
    void relayout();
    // Whether `kind`'s line is drawn: after an Apply, and Match only with a reference's values.
    bool seriesShown(logic::CurveKind kind) const noexcept;
    // The curve whose line passes within a few pixels of `point`.
    std::optional<logic::CurveKind> curveNear(QPoint point) const;
    QPointF valuePoint(int value, int count) const;
    // A curve's outline: a step line over each run of values it gives to
    // someone, down to the axis at both ends, so no line runs along the axis.
    std::vector<QPolygonF> curveOutline(const logic::Histogram& counts) const;

    // The colours of one paint, from the palette.
    struct Ink {
        QColor text;
        QColor base;
        QColor faint; // grid, ticks and dimmed entries
        QColor bars;
    };
    // The parts of a paint, in the order they are drawn.
    void paintAxes(QPainter& p, const Ink& ink) const;
    void paintBars(QPainter& p, const Ink& ink) const;
    void paintCurves(QPainter& p, const Ink& ink) const;
    void paintClippedCounts(QPainter& p, const Ink& ink) const;
    void paintLegend(QPainter& p, const Ink& ink) const;

    logic::CurveHistogram m_histogram;
    bool m_curvesShown = false;
    std::optional<logic::CurveKind> m_highlighted;
    QString m_ratingTitle = QStringLiteral("Rating");
    QString m_currentTitle = QStringLiteral("Now");
    Layout m_layout;
};

} // namespace trivane::ui
