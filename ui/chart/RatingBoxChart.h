#pragma once

// The ratings overview's chart: one box per rating in the list's order (SP
// AC AG ST HA EN IN DI) over the values 0..99, its whiskers at the 10th and
// 90th percentiles, the box from the 25th to the 75th and a line at the
// median. With a reference compared its box stands beside each, in a
// second colour. A side without players draws no box, and the plot says
// "No players" when neither has one. One rating can be marked (a band
// behind its boxes); a click on a rating's place picks it.
//
// The two colours are hues told apart also by readers who do not see all
// colours, each made readable on the palette's base (ChartColours), so the
// chart reads in light and dark themes.

#include "logic/RatingSpread.h"

#include <QString>
#include <QWidget>

#include <optional>

class QPainter;

namespace trivane::ui {

class RatingBoxChart : public QWidget {
    Q_OBJECT

public:
    explicit RatingBoxChart(QWidget* parent = nullptr);

    // This league's group, and the reference's when one is compared.
    void setSpreads(const logic::GroupSpread& own, const std::optional<logic::GroupSpread>& other);
    const logic::GroupSpread& own() const noexcept { return m_own; }
    const std::optional<logic::GroupSpread>& other() const noexcept { return m_other; }

    // The legend's names of the two sides ("DEMO.LGE", "backup of ...").
    void setTitles(const QString& ownTitle, const QString& otherTitle);
    // The value axis' title, e.g. "Quarterbacks (starters), actual".
    void setValueTitle(const QString& title);

    // The marked rating's place in the list's order (0..7), or -1 for none.
    void setMarked(int shown);
    int marked() const noexcept { return m_marked; }

    // Where things are drawn, in widget coordinates (for clicks and tests):
    // the plot, rating `shown`'s place (0..7), and the box (25th to 75th
    // percentile) of one side there; an empty rectangle where no box is drawn.
    QRect plotRect() const;
    QRect slotRect(int shown) const;
    QRect boxRect(int shown, bool otherSide) const;
    // The height of value `value` in the plot.
    int valueY(int value) const;

    QColor ownColour() const;
    QColor otherColour() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The user clicked the place of the rating with index `ratingIndex` (1..8).
    void ratingClicked(int ratingIndex);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void relayout();
    // The legend's entries, where they are drawn.
    QRect legendRect(bool otherSide) const;
    QString legendText(bool otherSide) const;
    void paintAxes(QPainter& p, const QColor& text, const QColor& faint) const;
    void paintBox(QPainter& p, int shown, bool otherSide, const QColor& colour) const;
    void paintLegend(QPainter& p, const QColor& text) const;

    logic::GroupSpread m_own;
    std::optional<logic::GroupSpread> m_other;
    QString m_ownTitle = QStringLiteral("This league");
    QString m_otherTitle = QStringLiteral("Other");
    QString m_valueTitle = QStringLiteral("Rating");
    int m_marked = -1;
    QRect m_plot;
    QRect m_legend[2];
};

} // namespace trivane::ui
