/*
 * Draws a box plot of the players' ratings, one place per rating across the widget, for one group
 * or for two side by side. Setters store the spreads and titles; a layout step turns these, the
 * font and the widget's size into cached legend and plot rectangles. Places, box shapes and value
 * heights are then derived from the cached plot, and both painting and clicks go through them, so
 * a click lands on what is drawn. Anything that changes the legend's text, the font or the size
 * must therefore run the layout again before the next paint.
 */
#include "ui/chart/RatingBoxChart.h"

#include "league/PlayerRecords.h"
#include "ui/chart/ChartColours.h"

#include <QEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace trivane::ui {

namespace {

constexpr int kMargin = 6;
constexpr int kSwatch = 14;   // a legend entry's marker
constexpr int kTopValue = 100; // the value axis runs 0..100, so a 99 stands clear of the top

// Blue for this league, orange for the other: told apart in every common
// form of colour blindness.
const QColor kOwnHue(0x00, 0x72, 0xB2);
const QColor kOtherHue(0xE6, 0x9F, 0x00);

QString latin1(std::string_view text)
{
    // The length is passed along because a string_view need not end in a null character.
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

RatingBoxChart::RatingBoxChart(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("chartBoxes"));
    // Qt no longer clears the background with this set, so paintEvent must fill the whole widget
    // itself, as its first fillRect does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setToolTip(QStringLiteral("One box per rating: whiskers at the 10th and 90th percentiles, the box from the "
                              "25th to the 75th, a line at the median. Click a rating to mark it."));
    relayout();
}

void RatingBoxChart::setSpreads(const logic::GroupSpread& own, const std::optional<logic::GroupSpread>& other)
{
    m_own = own;
    m_other = other;
    relayout(); // the legend has one entry more or less
    update();
}

// The titles are part of the legend's text, so their lengths decide the entries' widths and
// whether the legend wraps, which in turn moves the top of the plot.
void RatingBoxChart::setTitles(const QString& ownTitle, const QString& otherTitle)
{
    m_ownTitle = ownTitle;
    m_otherTitle = otherTitle;
    relayout();
    update();
}

// A repaint is enough here: the turned title takes one line's height beside the axis whatever its
// text, and paintAxes centres it afresh.
void RatingBoxChart::setValueTitle(const QString& title)
{
    m_valueTitle = title;
    update();
}

// `shown` is a place on the chart, not a rating's own value. Anything out of range becomes -1,
// which means no mark. No signal is sent from here.
void RatingBoxChart::setMarked(int shown)
{
    shown = shown >= 0 && shown < kRatingCount ? shown : -1;
    if (shown == m_marked) return;
    m_marked = shown;
    update();
}

QRect RatingBoxChart::plotRect() const
{
    return m_plot;
}

QRect RatingBoxChart::slotRect(int shown) const
{
    if (shown < 0 || shown >= kRatingCount) return {};
    // Multiplying before dividing spreads the leftover pixels over the places. One place's right
    // edge is computed as the next one's left edge less one, so they neither overlap nor leave
    // gaps.
    const int left = m_plot.left() + m_plot.width() * shown / kRatingCount;
    const int right = m_plot.left() + m_plot.width() * (shown + 1) / kRatingCount;
    return QRect(QPoint(left, m_plot.top()), QPoint(right - 1, m_plot.bottom()));
}

// Values outside 0..100 are pinned to the plot's edges. The height less one makes both ends land
// inside the plot: at 201 pixels high, 0 is the bottom row, 50 lies 100 rows above it and 100 is
// the top row.
int RatingBoxChart::valueY(int value) const
{
    value = std::clamp(value, 0, kTopValue);
    return m_plot.bottom() - (m_plot.height() - 1) * value / kTopValue;
}

// Returns an empty rectangle for a missing side, a side without players or a bad place, and
// paintBox relies on that to skip it. Equal quartiles still give a box one pixel high, which does
// not count as empty.
QRect RatingBoxChart::boxRect(int shown, bool otherSide) const
{
    const logic::GroupSpread* side = otherSide ? (m_other ? &*m_other : nullptr) : &m_own;
    if (side == nullptr || side->count == 0 || shown < 0 || shown >= kRatingCount) return {};
    const QRect slot = slotRect(shown);
    // One box takes two fifths of its place; two share three fifths, this league's on the left.
    const bool two = m_other.has_value();
    // In a place 40 pixels wide, a lone box gets 16 and two get 12 each, with the centre column
    // free between them. The second group counts here even when it has no players.
    const int width = std::max(3, slot.width() * (two ? 3 : 2) / (two ? 10 : 5));
    const int left = two ? slot.center().x() + (otherSide ? 1 : -width) : slot.center().x() - width / 2;
    // The spreads are read by place, without going through kDisplayRatingOrder as the names and
    // the click signal do, so they must arrive already in display order.
    const logic::RatingSpread& spread = side->ratings[static_cast<std::size_t>(shown)];
    return QRect(QPoint(left, valueY(spread.p75)), QPoint(left + width - 1, valueY(spread.p25)));
}

// Worked out from the palette at each call rather than stored, so a change of theme needs no
// refresh here.
QColor RatingBoxChart::ownColour() const
{
    return readableOn(kOwnHue, palette().color(QPalette::Base), kLineContrast);
}

QColor RatingBoxChart::otherColour() const
{
    // Orange reaches 4.5 to 1 on white only as brown; 3 to 1, as large
    // shapes need, keeps it orange.
    return readableOn(kOtherHue, palette().color(QPalette::Base), 3.0);
}

QSize RatingBoxChart::sizeHint() const
{
    return {420, 240};
}

QSize RatingBoxChart::minimumSizeHint() const
{
    const QFontMetrics fm(font());
    return {fm.horizontalAdvance(QStringLiteral("99")) * 3 + kRatingCount * fm.horizontalAdvance(QStringLiteral("SPX")),
            fm.height() * 9};
}

void RatingBoxChart::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void RatingBoxChart::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) relayout();
}

QString RatingBoxChart::legendText(bool otherSide) const
{
    const logic::GroupSpread* side = otherSide ? (m_other ? &*m_other : nullptr) : &m_own;
    const QString& title = otherSide ? m_otherTitle : m_ownTitle;
    if (side == nullptr) return title;
    if (side->count == 0) return QStringLiteral("%1: no players").arg(title);
    // The three texts go into one arg call, so a title that itself holds "%1" or "%2" is not
    // filled in again by the count.
    return QStringLiteral("%1: %2 %3")
        .arg(title, QLocale().toString(side->count), side->count == 1 ? QStringLiteral("player") : QStringLiteral("players"));
}

QRect RatingBoxChart::legendRect(bool otherSide) const
{
    return m_legend[otherSide ? 1 : 0];
}

// Places the legend first, since its last row sets where the plot begins. With a line height of
// 16, one row puts the plot's top at 28 and two rows put it at 46.
void RatingBoxChart::relayout()
{
    const QFontMetrics fm(font());
    const int line = fm.height();
    // The legend flows over two rows where one is too narrow for both entries.
    int x = kMargin;
    int y = kMargin;
    for (const bool otherSide : {false, true}) {
        if (otherSide && !m_other) {
            m_legend[1] = QRect();
            continue;
        }
        // Marker, gap, text and a little space after it; paintLegend starts the text at the same
        // offset, so the two must change together.
        const int w = kSwatch + 4 + fm.horizontalAdvance(legendText(otherSide)) + 4;
        // The first entry is never wrapped, however narrow the widget, as that would only leave an
        // empty row above it.
        if (x > kMargin && x + w > width() - kMargin) {
            x = kMargin;
            y += line + 2;
        }
        m_legend[otherSide ? 1 : 0] = QRect(x, y, w, line);
        x += w + 12;
    }
    const int left = kMargin + line + 2 + fm.horizontalAdvance(QStringLiteral("100")) + 4; // turned title, then values
    const int top = y + line + kMargin;
    const int bottom = height() - kMargin - line - 3; // the ratings' names under the plot
    const int right = width() - kMargin;
    // The lower limits keep at least one pixel of width per place and a plot that is not upside
    // down, even before the widget has a real size.
    m_plot = QRect(QPoint(left, top), QPoint(std::max(left + kRatingCount, right), std::max(top + 10, bottom)));
}

void RatingBoxChart::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    const QPoint at = event->position().toPoint();
    for (int shown = 0; shown < kRatingCount; ++shown) {
        // The names under the plot belong to their places too.
        const QRect slot = slotRect(shown).adjusted(0, 0, 0, QFontMetrics(font()).height() + 3);
        if (!slot.contains(at)) continue;
        // Marked before the signal goes out, so a receiver that marks the same place again returns
        // early from setMarked. The signal is sent even when the place was already marked.
        setMarked(shown);
        emit ratingClicked(kDisplayRatingOrder[static_cast<std::size_t>(shown)]);
        return;
    }
}

void RatingBoxChart::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor base = palette().color(QPalette::Base);
    const QColor text = palette().color(QPalette::Text);
    // Grid and ticks: faint, but there in dark themes too, where the palette's Mid is nearly the base.
    const QColor faint = mix(text, base, 0.4);
    p.fillRect(rect(), base);

    // Filled before the axes and boxes, so the grid and the boxes stay visible over the mark.
    if (m_marked >= 0) p.fillRect(slotRect(m_marked), mix(palette().color(QPalette::Highlight), base, 0.22));
    paintAxes(p, text, faint);

    // The "No players" text needs both groups to be empty; if only one is, its boxes are left out
    // and its legend entry says so.
    const bool anyone = m_own.count > 0 || (m_other && m_other->count > 0);
    if (anyone) {
        for (int shown = 0; shown < kRatingCount; ++shown) {
            paintBox(p, shown, false, ownColour());
            if (m_other) paintBox(p, shown, true, otherColour());
        }
    } else {
        p.setPen(faint);
        p.drawText(QRectF(m_plot), Qt::AlignCenter, QStringLiteral("No players"));
    }
    paintLegend(p, text);

    p.setPen(faint);
    p.setBrush(Qt::NoBrush);
    // An outline drawn with a one-pixel pen reaches one pixel past the rectangle's size, so
    // without the shrink the right and bottom edges would fall outside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void RatingBoxChart::paintAxes(QPainter& p, const QColor& text, const QColor& faint) const
{
    const QFontMetrics fm(font());
    p.setFont(font());
    for (int value = 0; value <= kTopValue; value += 10) {
        const int y = valueY(value);
        p.setPen(QPen(faint, 0, value == 0 ? Qt::SolidLine : Qt::DotLine));
        p.drawLine(m_plot.left(), y, m_plot.right(), y);
        if (value % 20 != 0) continue; // every other line is labelled, so the labels never crowd
        p.setPen(text);
        const QString label = QString::number(value);
        p.drawText(QPointF(m_plot.left() - 4 - fm.horizontalAdvance(label), y + fm.ascent() / 2.0 - 1), label);
    }
    for (int shown = 0; shown < kRatingCount; ++shown) {
        const QRect slot = slotRect(shown);
        QFont f = font();
        f.setBold(shown == m_marked);
        p.setFont(f);
        p.setPen(text);
        p.drawText(QRect(slot.left(), m_plot.bottom() + 3, slot.width(), fm.height()), Qt::AlignHCenter | Qt::AlignTop,
                   latin1(ratingShortName(kDisplayRatingOrder[static_cast<std::size_t>(shown)])));
    }
    // The last name may have been drawn bold; without this reset the axis title and the legend,
    // which sets no font, would be bold too.
    p.setFont(font());
    p.save();
    p.setPen(text);
    // The origin goes to where the turned text starts, half its length below the plot's centre: a
    // title 80 pixels long runs from 40 below to 40 above. The save and restore around it keep the
    // legend from being turned as well.
    p.translate(kMargin + fm.ascent(), m_plot.center().y() + fm.horizontalAdvance(m_valueTitle) / 2.0);
    p.rotate(-90);
    p.drawText(QPointF(0, 0), m_valueTitle);
    p.restore();
}

void RatingBoxChart::paintBox(QPainter& p, int shown, bool otherSide, const QColor& colour) const
{
    const QRect box = boxRect(shown, otherSide);
    if (box.isEmpty()) return;
    // m_other can be dereferenced because boxRect gave an empty rectangle, and so an early return,
    // if there is no second group.
    const logic::GroupSpread& side = otherSide ? *m_other : m_own;
    const logic::RatingSpread& spread = side.ratings[static_cast<std::size_t>(shown)];
    const int mid = box.center().x();
    const int cap = std::max(2, box.width() / 4);
    const QColor base = palette().color(QPalette::Base);
    const double width = shown == m_marked ? 2.0 : 1.5;

    p.setRenderHint(QPainter::Antialiasing, false);
    // The whiskers, 10th to 25th and 75th to 90th, with their caps.
    p.setPen(QPen(colour, width));
    // The whiskers end at the true quartile rows of `box`, not at the outline that may be enlarged
    // below for visibility.
    p.drawLine(mid, valueY(spread.p10), mid, box.bottom());
    p.drawLine(mid, box.top(), mid, valueY(spread.p90));
    p.drawLine(mid - cap, valueY(spread.p10), mid + cap, valueY(spread.p10));
    p.drawLine(mid - cap, valueY(spread.p90), mid + cap, valueY(spread.p90));
    // The box, filled lightly so the median's line reads on it; at least a
    // few pixels high, so a box of equal quartiles is still seen.
    QRect drawn = box;
    if (drawn.height() < 3) drawn.adjust(0, -1, 0, 1);
    p.fillRect(drawn, mix(colour, base, 0.3));
    p.setBrush(Qt::NoBrush);
    p.drawRect(drawn.adjusted(0, 0, -1, -1));
    // The median, across the box and a little beyond it.
    p.setPen(QPen(colour, 3.0, Qt::SolidLine, Qt::FlatCap));
    const int median = valueY(spread.median);
    // The flat cap ends the line exactly two pixels outside the box; the pen's default square cap
    // would lengthen it by half its width at both ends.
    p.drawLine(drawn.left() - 2, median, drawn.right() + 2, median);
}

void RatingBoxChart::paintLegend(QPainter& p, const QColor& text) const
{
    const QFontMetrics fm(font());
    for (const bool otherSide : {false, true}) {
        const QRect r = legendRect(otherSide);
        // Without a second group, relayout leaves its entry's rectangle empty, and it is skipped
        // here.
        if (r.isEmpty()) continue;
        const QColor colour = otherSide ? otherColour() : ownColour();
        const int mid = r.center().y();
        const QRect swatch(r.left(), mid - 5, kSwatch, 11);
        p.fillRect(swatch, mix(colour, palette().color(QPalette::Base), 0.3));
        p.setPen(QPen(colour, 1.5));
        p.drawRect(swatch.adjusted(0, 0, -1, -1));
        p.setPen(text);
        p.drawText(QPointF(r.left() + kSwatch + 4, mid + fm.ascent() / 2.0 - 1), legendText(otherSide));
    }
}

} // namespace trivane::ui
