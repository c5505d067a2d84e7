/*
 * Draws a grid of numbered, shaded cells with captions and a legend, and turns a left click on a
 * cell into a signal. Data comes in through setCells, which also fixes the value range that the
 * shades of medians are scaled to. Geometry comes from relayout, run at construction and on resize
 * or font change, and painting and clicks both find cells through cellRect, so they agree. Colours
 * come from shadeOf, which keeps a cache that is valid for one set of cells and one palette;
 * whatever changes either must clear it.
 */
#include "ui/chart/RatingHeatMap.h"

#include "logic/CurveSession.h"
#include "ui/chart/ChartColours.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace trivane::ui {

namespace {

constexpr int kMargin = 6;

// The strong ends of the shades: blue for high (or higher than the other),
// orange-red for lower; the pair colour-blind readers tell apart too.
const QColor kHighHue(0x00, 0x72, 0xB2);
const QColor kLowHue(0xD5, 0x5E, 0x00);

// The differences the legend shows a shade of; of medians it shows five, from the lowest to the highest.
constexpr std::array<int, 7> kDifferenceSamples{-15, -10, -5, 0, 5, 10, 15};
// Must stay at least 2, since the legend divides by one less than this to space its samples.
constexpr int kValueSamples = 5;

QString latin1(std::string_view text)
{
    // The length is passed because a string_view need not end in a null character.
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// `text` (a number, a sign or a dash) centred in `box`, placed by the sum of
// its characters' advances: a number's characters are not kerned, and this
// is much cheaper than the layout an aligned drawText makes of each cell.
void drawCentred(QPainter& p, const QFontMetrics& fm, const QRect& box, const QString& text)
{
    int width = 0;
    for (const QChar c : text) width += fm.horizontalAdvance(c);
    // Text wider than the box gives a negative offset and so spills evenly over both sides.
    const double x = box.left() + (box.width() - width) / 2.0;
    // The y given to drawText is the baseline. With a box 20 high, ascent 12 and descent 4 it lies
    // 14 below the top, so the text spans 2 to 18 and leaves 2 on either side.
    const double y = box.top() + (box.height() + fm.ascent() - fm.descent()) / 2.0;
    p.drawText(QPointF(x, y), text);
}

QString numberText(int value, bool difference)
{
    return difference ? latin1(logic::signedText(value)) : QString::number(value);
}

} // namespace

RatingHeatMap::RatingHeatMap(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("heatMap"));
    // Qt then does not clear the background before a paint, so paintEvent has to fill the whole
    // widget itself, which it does first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setToolTip(QStringLiteral("The median of each position's ratings; compared, this league's median minus the "
                              "other's. Click a cell to pick its position and rating."));
    // The size hints read the caption width and header height, so these must be set before a
    // layout first asks, ahead of any resize event.
    relayout();
}

void RatingHeatMap::setCells(const logic::HeatCells& cells, bool differences)
{
    m_cells = cells;
    m_differences = differences;
    // The cached shades depend on the mode and on the range worked out below, so none may outlive
    // either.
    m_shades.clear();
    // The range starts inverted so that the first median sets both ends. If no cell holds a value
    // it stays inverted, which the test after the loop detects. For differences the range is still
    // gathered, but neither the shades nor the legend use it.
    m_lowest = 99;
    m_highest = 0;
    for (const auto& row : m_cells)
        for (const auto& cell : row)
            if (cell) {
                m_lowest = std::min(m_lowest, *cell);
                m_highest = std::max(m_highest, *cell);
            }
    if (m_lowest > m_highest) {
        m_lowest = 0;
        m_highest = 99;
    }
    update();
}

void RatingHeatMap::setMarked(int group, int shown)
{
    if (group == m_group && shown == m_marked) return;
    m_group = group;
    // Any place outside the columns is stored as -1, so the paint needs only test for a value of 0
    // or more before using it.
    m_marked = shown >= 0 && shown < kRatingCount ? shown : -1;
    update();
}

QRect RatingHeatMap::cellRect(int position, int shown) const
{
    if (position < 0 || position >= kPositionCount || shown < 0 || shown >= kRatingCount) return {};
    // Multiplying before dividing makes neighbours share an edge and spreads the leftover pixels.
    // A grid 100 wide with 8 columns has edges at 0, 12, 25, 37 and so on up to 100, so columns
    // are 12 or 13 wide with no gap between them.
    const int left = m_grid.left() + m_grid.width() * shown / kRatingCount;
    const int right = m_grid.left() + m_grid.width() * (shown + 1) / kRatingCount;
    const int top = m_grid.top() + m_grid.height() * position / kPositionCount;
    const int bottom = m_grid.top() + m_grid.height() * (position + 1) / kPositionCount;
    // A QRect made from two points includes the second, so one is taken off to leave the next cell
    // its first pixel.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

QColor RatingHeatMap::shadeOf(int value) const
{
    // Each value's shade is made once: the paint asks for it of every cell, and
    // making one weighs contrasts several times over.
    if (const auto known = m_shades.find(value); known != m_shades.end()) return known->second;
    const QColor base = palette().color(QPalette::Base);
    QColor shade = base;
    if (!m_differences) {
        const double span = m_highest - m_lowest;
        // With medians from 40 to 80, a value of 70 gives t = 0.75 and a weight of 0.1 + 0.5625 =
        // 0.6625. When all medians are equal the span is 0, and 0.5 avoids dividing by it.
        const double t = span > 0 ? (value - m_lowest) / span : 0.5;
        shade = mix(kHighHue, base, 0.1 + 0.75 * std::clamp(t, 0.0, 1.0));
    } else if (value != 0) {
        // A difference of -6 has strength 6 / 15 = 0.4 and weight 0.15 + 0.28 = 0.43; 20 is capped
        // at 15 and gets 0.85. The divisor is made a double because an integer division would give
        // 0 for everything below the cap.
        const double strength = std::min(std::abs(value), kStrongestDifference) / double{kStrongestDifference};
        shade = mix(value > 0 ? kHighHue : kLowHue, base, 0.15 + 0.7 * strength);
    }
    // A middle shade reads with neither light nor dark text (orange on a
    // dark theme): it is taken away from the text until the number reads.
    shade = readableOn(shade, textOn(shade), kLineContrast);
    m_shades.emplace(value, shade);
    return shade;
}

QColor RatingHeatMap::textOn(const QColor& fill) const
{
    // Whichever of the palette's text and base reads better on the shade.
    const QColor text = palette().color(QPalette::Text);
    const QColor base = palette().color(QPalette::Base);
    return contrast(text, fill) >= contrast(base, fill) ? text : base;
}

QColor RatingHeatMap::cellColour(int position, int shown) const
{
    if (position < 0 || position >= kPositionCount || shown < 0 || shown >= kRatingCount) return {};
    const auto& cell = m_cells[static_cast<std::size_t>(position)][static_cast<std::size_t>(shown)];
    // An empty cell takes the plain base and skips the cache, which is keyed by value.
    return cell ? shadeOf(*cell) : palette().color(QPalette::Base);
}

QColor RatingHeatMap::cellTextColour(int position, int shown) const
{
    return textOn(cellColour(position, shown));
}

QString RatingHeatMap::cellText(int position, int shown) const
{
    if (position < 0 || position >= kPositionCount || shown < 0 || shown >= kRatingCount) return {};
    const auto& cell = m_cells[static_cast<std::size_t>(position)][static_cast<std::size_t>(shown)];
    return cell ? numberText(*cell, m_differences) : QStringLiteral("-");
}

QRect RatingHeatMap::legendRect() const
{
    return m_legend;
}

QSize RatingHeatMap::sizeHint() const
{
    const QFontMetrics fm(font());
    // The caption width and header height are those relayout last measured. The three margins in
    // the height lie above the captions, between grid and legend, and below the legend.
    return {m_captionWidth + kRatingCount * fm.horizontalAdvance(QStringLiteral("+99")) * 2 + 2 * kMargin,
            m_headerHeight + kPositionCount * (fm.height() + 4) + 2 * fm.height() + 3 * kMargin};
}

QSize RatingHeatMap::minimumSizeHint() const
{
    const QFontMetrics fm(font());
    return {m_captionWidth + kRatingCount * (fm.horizontalAdvance(QStringLiteral("+99")) + 4) + 2 * kMargin,
            m_headerHeight + kPositionCount * (fm.height() + 1) + 2 * fm.height() + 3 * kMargin};
}

void RatingHeatMap::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void RatingHeatMap::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The shades are mixed from the palette's base, so a theme change makes them stale.
    if (event->type() == QEvent::PaletteChange) m_shades.clear();
    if (event->type() == QEvent::FontChange) {
        relayout();
        // The hints depend on the font, so the parent layout is told to ask for them again.
        updateGeometry();
    }
}

// Works from the outside in: the captions take the left and top, the legend is anchored to the
// bottom edge, and the grid gets what remains. At a height of 400 and a font height of 16 the
// legend is 38 high and starts at 356, so the grid ends at 349.
void RatingHeatMap::relayout()
{
    const QFontMetrics fm(font());
    int widest = 0;
    for (int position = 0; position < kPositionCount; ++position)
        widest = std::max(widest, fm.horizontalAdvance(latin1(positionShortName(static_cast<std::uint8_t>(position)))));
    // The captions are drawn in 6 pixels less than this, which keeps them clear of the grid and
    // leaves the widest one 2 pixels to spare.
    m_captionWidth = widest + 8;
    m_headerHeight = fm.height() + 4;
    const int legendHeight = 2 * fm.height() + 6; // its title, and under it the shades
    m_legend = QRect(kMargin, height() - kMargin - legendHeight, std::max(1, width() - 2 * kMargin), legendHeight);
    const QPoint topLeft(kMargin + m_captionWidth, kMargin + m_headerHeight);
    // However small the widget is, the grid keeps at least one pixel per column and row, so no
    // cell's rectangle turns inside out.
    const QPoint bottomRight(std::max(topLeft.x() + kRatingCount, width() - kMargin - 1),
                             std::max(topLeft.y() + kPositionCount, m_legend.top() - kMargin - 1));
    m_grid = QRect(topLeft, bottomRight);
}

void RatingHeatMap::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    const QPoint at = event->position().toPoint();
    for (int position = 0; position < kPositionCount; ++position)
        for (int shown = 0; shown < kRatingCount; ++shown) {
            // Asking cellRect itself, rather than inverting its rounded divisions, guarantees that
            // the cell picked is the one painted under the pointer. A click on a caption or the
            // legend matches no cell and emits nothing.
            if (!cellRect(position, shown).contains(at)) continue;
            // Listeners get the rating's own index, not its column, so the place is translated
            // through the display order.
            emit cellClicked(position, kDisplayRatingOrder[static_cast<std::size_t>(shown)]);
            return;
        }
}

void RatingHeatMap::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor base = palette().color(QPalette::Base);
    const QColor text = palette().color(QPalette::Text);
    const QColor faint = mix(text, base, 0.4);
    p.fillRect(rect(), base);
    const QFontMetrics fm(font());

    // The ratings over their columns, the positions beside their rows.
    for (int shown = 0; shown < kRatingCount; ++shown) {
        const QRect cell = cellRect(0, shown);
        QFont f = font();
        f.setBold(shown == m_marked);
        p.setFont(f);
        p.setPen(text);
        p.drawText(QRect(cell.left(), kMargin, cell.width(), m_headerHeight), Qt::AlignCenter,
                   latin1(ratingShortName(kDisplayRatingOrder[static_cast<std::size_t>(shown)])));
    }
    for (int position = 0; position < kPositionCount; ++position) {
        const QRect cell = cellRect(position, 0);
        QFont f = font();
        f.setBold(logic::groupAdmits(m_group, static_cast<std::uint8_t>(position)));
        p.setFont(f);
        p.setPen(text);
        p.drawText(QRect(kMargin, cell.top(), m_captionWidth - 6, cell.height()), Qt::AlignRight | Qt::AlignVCenter,
                   latin1(positionShortName(static_cast<std::uint8_t>(position))));
    }
    // The last caption may have left a bold font set, while the numbers are centred with the
    // metrics of the plain one.
    p.setFont(font());

    for (int position = 0; position < kPositionCount; ++position)
        for (int shown = 0; shown < kRatingCount; ++shown) {
            const QRect cell = cellRect(position, shown);
            const QColor fill = cellColour(position, shown);
            p.fillRect(cell, fill);
            p.setPen(textOn(fill));
            drawCentred(p, fm, cell, cellText(position, shown));
        }
    // The grid's lines, then the chosen rows and the marked column over them.
    p.setPen(QPen(faint, 0));
    // There is one more line than columns. The closing line is taken from the grid's edge, because
    // cellRect returns an empty rectangle past the last column.
    for (int shown = 0; shown <= kRatingCount; ++shown) {
        const int x = shown < kRatingCount ? cellRect(0, shown).left() : m_grid.right();
        p.drawLine(x, m_grid.top(), x, m_grid.bottom());
    }
    for (int position = 0; position <= kPositionCount; ++position) {
        const int y = position < kPositionCount ? cellRect(position, 0).top() : m_grid.bottom();
        p.drawLine(m_grid.left(), y, m_grid.right(), y);
    }
    const QColor mark = palette().color(QPalette::Text);
    p.setBrush(Qt::NoBrush);
    for (int position = 0; position < kPositionCount; ++position) {
        if (!logic::groupAdmits(m_group, static_cast<std::uint8_t>(position))) continue;
        const QRect row = cellRect(position, 0).united(cellRect(position, kRatingCount - 1));
        p.setPen(QPen(mark, 1.0));
        // drawRect with a one-pixel pen paints one pixel beyond the rectangle's size, so it is
        // shrunk to stay inside the row.
        p.drawRect(row.adjusted(0, 0, -1, -1));
        if (m_marked >= 0) {
            p.setPen(QPen(mark, 3.0));
            // A three-pixel pen reaches one pixel to either side of its path; this inset keeps the
            // whole frame within the cell.
            p.drawRect(cellRect(position, m_marked).adjusted(1, 1, -2, -2));
        }
    }
    if (m_marked >= 0) {
        const QRect column = cellRect(0, m_marked).united(cellRect(kPositionCount - 1, m_marked));
        p.setPen(QPen(mark, 1.0, Qt::DashLine));
        p.drawRect(column.adjusted(0, 0, -1, -1));
    }
    paintLegend(p, text);
}

void RatingHeatMap::paintLegend(QPainter& p, const QColor& text) const
{
    const QFontMetrics fm(font());
    const QString title = m_differences ? QStringLiteral("This league's median minus the other's:")
                                        : QStringLiteral("Median, from the lowest shown to the highest:");
    p.setPen(text);
    // The stored range cannot tell an empty grid, since setCells then falls back to 0 to 99, so
    // the cells themselves are asked.
    const bool anyCell = std::any_of(m_cells.begin(), m_cells.end(), [](const auto& row) {
        return std::any_of(row.begin(), row.end(), [](const auto& cell) { return cell.has_value(); });
    });
    p.drawText(QRect(m_legend.left(), m_legend.top(), m_legend.width(), fm.height()), Qt::AlignLeft | Qt::AlignVCenter,
               anyCell ? title : QStringLiteral("No players"));
    if (!anyCell) return; // no shade to tell
    const int samplesTop = m_legend.top() + fm.height() + 4;
    const int count = m_differences ? static_cast<int>(kDifferenceSamples.size()) : kValueSamples;
    // A swatch takes an equal share of the width, at most 48, but never less than its text needs.
    // A legend 300 wide with 7 samples gives 42 each; one 600 wide with 5 gives 48 instead of 120.
    const int each = std::max(fm.horizontalAdvance(QStringLiteral("+15")) + 8, std::min(48, m_legend.width() / count));
    for (int k = 0; k < count; ++k) {
        // Medians from 40 to 75 are sampled at 40, 48, 57, 66 and 75: the steps round down, but
        // both ends are exact.
        const int value = m_differences ? kDifferenceSamples[static_cast<std::size_t>(k)]
                                        : m_lowest + (m_highest - m_lowest) * k / (kValueSamples - 1);
        const QRect swatch(m_legend.left() + k * each, samplesTop, each - 2, m_legend.bottom() - samplesTop + 1);
        // The same function shades the cells, so a swatch matches any cell of its value exactly.
        const QColor fill = shadeOf(value);
        p.fillRect(swatch, fill);
        p.setPen(QPen(mix(text, palette().color(QPalette::Base), 0.4), 0));
        p.drawRect(swatch.adjusted(0, 0, -1, -1));
        p.setPen(textOn(fill));
        drawCentred(p, fm, swatch, numberText(value, m_differences));
    }
}

} // namespace trivane::ui
