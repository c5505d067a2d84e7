#include "ui/chart/CurveChart.h"

#include "ui/chart/ChartColours.h"

#include <QEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <functional>

namespace trivane::ui {

namespace {

using logic::CurveKind;
using logic::kCurveKinds;
using logic::kHistogramBins;

constexpr int kMargin = 6;
constexpr int kSwatch = 14;      // legend marker width
constexpr int kPickDistance = 5; // pixels from a line that still pick it
constexpr int kTickLength = 3;
constexpr int kTickLabelGap = 4; // between a count and the plot's left edge

// Between the axis titles and the numbers along their axes: a quarter of a line.
int titleGap(const QFontMetrics& fm)
{
    return std::max(2, fm.height() / 4);
}

// Hues told apart also by readers who do not see all colours.
QColor curveHue(CurveKind kind)
{
    switch (kind) {
    case CurveKind::Straight: return QColor(0x00, 0x72, 0xB2);
    case CurveKind::Bell: return QColor(0xE6, 0x9F, 0x00);
    case CurveKind::Log: return QColor(0x00, 0x9E, 0x73);
    case CurveKind::Exp: return QColor(0xCC, 0x79, 0xA7);
    case CurveKind::Match: return QColor(0xD5, 0x5E, 0x00);
    }
    return Qt::black;
}

// Match is the reference's spread, not a shape between Min and Max: dashed,
// so it is told from the others by more than its hue.
QPen seriesPen(CurveKind kind, const QColor& colour, double width)
{
    QPen pen(colour, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    // Dashes of about 5 pixels with gaps of 2.5, bold or not (the pattern counts in pen widths).
    if (kind == CurveKind::Match) pen.setDashPattern({5.0 / width, 2.5 / width});
    return pen;
}

// A series is clipped when its highest count is this many times the highest
// of every other series (and at least kSpikeCount): the others then get the scale.
constexpr double kSpikeRatio = 2.5;
constexpr int kSpikeCount = 8;

// A round step for the count axis: 1, 2 or 5 times a power of ten, giving at most `ticks` steps.
int niceStep(int top, int ticks)
{
    int step = 1;
    for (;;) {
        for (const int m : {1, 2, 5}) {
            if (step * m * ticks >= top) return step * m;
        }
        step *= 10;
    }
}

double distanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF d = b - a;
    const double length2 = d.x() * d.x() + d.y() * d.y();
    double t = length2 > 0 ? ((p.x() - a.x()) * d.x() + (p.y() - a.y()) * d.y()) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const QPointF nearest = a + t * d;
    return std::hypot(p.x() - nearest.x(), p.y() - nearest.y());
}

} // namespace

CurveChart::CurveChart(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("chartCurve"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setToolTip(QStringLiteral("Players per rating value: grey as the list shows them, a line for each curve "
                              "after Apply. Click a curve to pick it."));
    relayout();
}

QString CurveChart::curveTitle(CurveKind kind)
{
    switch (kind) {
    case CurveKind::Straight: return QStringLiteral("Straight");
    case CurveKind::Bell: return QStringLiteral("Bell");
    case CurveKind::Log: return QStringLiteral("Log");
    case CurveKind::Exp: return QStringLiteral("Exp");
    case CurveKind::Match: return QStringLiteral("Match");
    }
    return {};
}

void CurveChart::setHistogram(const logic::CurveHistogram& histogram, bool curvesApplied)
{
    m_histogram = histogram;
    m_curvesShown = curvesApplied;
    relayout(); // the count axis' labels may have grown
    update();
}

void CurveChart::setRatingTitle(const QString& title)
{
    m_ratingTitle = title;
    update();
}

void CurveChart::setCurrentTitle(const QString& title)
{
    m_currentTitle = title;
    relayout();
    update();
}

void CurveChart::setHighlighted(std::optional<CurveKind> kind)
{
    if (m_highlighted == kind) return;
    m_highlighted = kind;
    update();
}

QRect CurveChart::legendRect(CurveKind kind) const
{
    return m_layout.legends[static_cast<std::size_t>(kind)];
}

QRect CurveChart::plotRect() const
{
    return m_layout.plot;
}

int CurveChart::axisTop() const
{
    // The highest count of each series shown.
    std::vector<int> highest{*std::max_element(m_histogram.current.begin(), m_histogram.current.end())};
    for (int k = 0; k < kCurveKinds; ++k)
        if (seriesShown(static_cast<CurveKind>(k))) {
            const logic::Histogram& curve = m_histogram.curves[static_cast<std::size_t>(k)];
            highest.push_back(*std::max_element(curve.begin(), curve.end()));
        }
    std::sort(highest.begin(), highest.end(), std::greater<>());
    // The scale reaches the highest count, unless one series stands far
    // above all the others: it is clipped, and they keep a readable scale.
    int top = highest.front();
    if (highest.size() > 1 && highest[1] > 0 && highest[0] >= kSpikeCount && highest[0] > kSpikeRatio * highest[1])
        top = highest[1];
    top = std::max(top, 1);
    const int step = niceStep(top, 5);
    return (top + step - 1) / step * step;
}

std::vector<std::pair<int, int>> CurveChart::clippedCounts() const
{
    std::vector<std::pair<int, int>> clipped;
    const int top = axisTop();
    // Of each clipped series its highest count: the one its label names.
    const auto collect = [&](const logic::Histogram& counts) {
        const auto at = std::max_element(counts.begin(), counts.end());
        if (*at > top) clipped.emplace_back(static_cast<int>(at - counts.begin()), *at);
    };
    collect(m_histogram.current);
    for (int k = 0; k < kCurveKinds; ++k)
        if (seriesShown(static_cast<CurveKind>(k))) collect(m_histogram.curves[static_cast<std::size_t>(k)]);
    return clipped;
}

QColor CurveChart::curveColour(CurveKind kind) const
{
    return readableOn(curveHue(kind), palette().color(QPalette::Base), kLineContrast);
}

QColor CurveChart::barColour() const
{
    // Between the text and the base: plain beside the curves' colours, seen in either theme.
    return mix(palette().color(QPalette::Text), palette().color(QPalette::Base), 0.45);
}

QSize CurveChart::sizeHint() const
{
    return {300, 241};
}

QSize CurveChart::minimumSizeHint() const
{
    return {220, 180};
}

void CurveChart::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void CurveChart::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) relayout();
}

void CurveChart::relayout()
{
    const QFontMetrics fm(font());
    const int line = fm.height();

    // The legend flows over as many rows as the width needs.
    int x = kMargin;
    int y = kMargin;
    const auto place = [&](const QString& title) {
        const int w = kSwatch + 4 + fm.horizontalAdvance(title) + 4;
        if (x > kMargin && x + w > width() - kMargin) {
            x = kMargin;
            y += line + 2;
        }
        const QRect r(x, y, w, line);
        x += w + 8;
        return r;
    };
    m_layout.currentLegend = place(m_currentTitle);
    for (int k = 0; k < kCurveKinds; ++k)
        m_layout.legends[static_cast<std::size_t>(k)] = place(curveTitle(static_cast<CurveKind>(k)));

    // Each axis title a gap from the numbers, so at no scale do they touch.
    const int gap = titleGap(fm);
    const int countLabels = fm.horizontalAdvance(QString::number(axisTop())) + kTickLabelGap;
    const int left = kMargin + line + gap + countLabels; // the turned axis title, then the counts
    const int top = y + line + kMargin;
    const int bottom = height() - kMargin - line - gap - line - kTickLength; // ticks, their labels, the title
    const int right = width() - kMargin - fm.horizontalAdvance(QStringLiteral("99")) / 2;
    m_layout.plot = QRect(QPoint(left, top), QPoint(std::max(left + 1, right), std::max(top + 1, bottom)));
}

QPointF CurveChart::valuePoint(int value, int count) const
{
    const QRectF plot(m_layout.plot);
    const double binWidth = plot.width() / kHistogramBins;
    const int top = axisTop();
    // A clipped count runs into the top edge.
    return {plot.left() + value * binWidth, plot.bottom() - plot.height() * std::min(count, top) / top};
}

std::vector<QPolygonF> CurveChart::curveOutline(const logic::Histogram& counts) const
{
    std::vector<QPolygonF> runs;
    for (int v = 0; v < kHistogramBins; ++v) {
        if (counts[static_cast<std::size_t>(v)] == 0) continue;
        QPolygonF run;
        run << valuePoint(v, 0);
        for (; v < kHistogramBins && counts[static_cast<std::size_t>(v)] > 0; ++v) {
            const int count = counts[static_cast<std::size_t>(v)];
            run << valuePoint(v, count) << valuePoint(v + 1, count);
        }
        run << valuePoint(v, 0);
        runs.push_back(run);
    }
    return runs;
}

bool CurveChart::seriesShown(CurveKind kind) const noexcept
{
    return m_curvesShown && (kind != CurveKind::Match || m_histogram.matched);
}

std::optional<CurveKind> CurveChart::curveNear(QPoint point) const
{
    std::optional<CurveKind> best;
    double bestDistance = kPickDistance + 0.5;
    for (int k = 0; k < kCurveKinds; ++k) {
        if (!seriesShown(static_cast<CurveKind>(k))) continue;
        for (const QPolygonF& run : curveOutline(m_histogram.curves[static_cast<std::size_t>(k)])) {
            for (qsizetype i = 0; i + 1 < run.size(); ++i) {
                const double d = distanceToSegment(point, run[i], run[i + 1]);
                if (d < bestDistance) {
                    bestDistance = d;
                    best = static_cast<CurveKind>(k);
                }
            }
        }
    }
    return best;
}

void CurveChart::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    const QPoint at = event->position().toPoint();
    std::optional<CurveKind> picked;
    for (int k = 0; k < kCurveKinds && !picked; ++k)
        if (m_layout.legends[static_cast<std::size_t>(k)].contains(at)) picked = static_cast<CurveKind>(k);
    // Match cannot be picked before it holds a reference's values.
    if (picked == CurveKind::Match && !m_histogram.matched) return;
    if (!picked) picked = curveNear(at);
    if (!picked) return;
    setHighlighted(picked);
    emit curveClicked(*picked);
}

void CurveChart::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Base));
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor text = palette().color(QPalette::Text);
    const QColor base = palette().color(QPalette::Base);
    // Grid, ticks and dimmed entries: faint, but there in dark themes too,
    // where the palette's Mid is nearly the base.
    const Ink ink{text, base, mix(text, base, 0.4), barColour()};

    paintAxes(p, ink);
    paintBars(p, ink);
    if (m_curvesShown) paintCurves(p, ink);
    paintClippedCounts(p, ink);
    if (std::all_of(m_histogram.current.begin(), m_histogram.current.end(), [](int c) { return c == 0; })) {
        p.setPen(ink.faint);
        p.drawText(QRectF(m_layout.plot), Qt::AlignCenter, QStringLiteral("No players listed"));
    }
    paintLegend(p, ink);

    p.setPen(ink.faint);
    p.setBrush(Qt::NoBrush);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void CurveChart::paintAxes(QPainter& p, const Ink& ink) const
{
    const QFontMetrics fm(font());
    const QRectF plot(m_layout.plot);
    const int top = axisTop();

    // Grid and the count axis.
    const int step = niceStep(top, 5);
    p.setFont(font());
    for (int c = 0; c <= top; c += step) {
        const double y = valuePoint(0, c).y();
        p.setPen(QPen(ink.faint, 0, c == 0 ? Qt::SolidLine : Qt::DotLine));
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        p.setPen(ink.text);
        const QString label = QString::number(c);
        p.drawText(QPointF(plot.left() - kTickLabelGap - fm.horizontalAdvance(label), y + fm.ascent() / 2.0 - 1), label);
    }
    // The rating axis: a tick every ten values.
    for (int v = 0; v <= 90; v += 10) {
        const double x = valuePoint(v, 0).x() + plot.width() / kHistogramBins / 2;
        p.setPen(ink.faint);
        p.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + kTickLength));
        p.setPen(ink.text);
        const QString label = QString::number(v);
        p.drawText(QPointF(x - fm.horizontalAdvance(label) / 2.0, plot.bottom() + kTickLength + fm.ascent()), label);
    }
    p.setPen(ink.text);
    p.drawText(
        QPointF(plot.center().x() - fm.horizontalAdvance(m_ratingTitle) / 2.0, height() - kMargin - fm.descent()),
        m_ratingTitle);
    const QString countTitle = QStringLiteral("Players");
    p.save();
    p.translate(kMargin + fm.ascent(), plot.center().y() + fm.horizontalAdvance(countTitle) / 2.0);
    p.rotate(-90);
    p.drawText(QPointF(0, 0), countTitle);
    p.restore();
}

void CurveChart::paintBars(QPainter& p, const Ink& ink) const
{
    // The values as they are: bars, so the curves' lines stay readable over them.
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int v = 0; v < kHistogramBins; ++v) {
        const int count = m_histogram.current[static_cast<std::size_t>(v)];
        if (count == 0) continue;
        const QPointF a = valuePoint(v, count);
        const QPointF b = valuePoint(v + 1, 0);
        p.fillRect(QRectF(a, b).adjusted(0, 0, -0.5, 0), ink.bars);
    }
    p.setRenderHint(QPainter::Antialiasing, true);
}

void CurveChart::paintCurves(QPainter& p, const Ink& ink) const
{
    std::vector<int> order;
    for (int k = 0; k < kCurveKinds; ++k)
        if (seriesShown(static_cast<CurveKind>(k)) && (!m_highlighted || static_cast<int>(*m_highlighted) != k))
            order.push_back(k);
    if (m_highlighted && seriesShown(*m_highlighted)) order.push_back(static_cast<int>(*m_highlighted)); // in front
    for (const int k : order) {
        const auto kind = static_cast<CurveKind>(k);
        QColor colour = curveColour(kind);
        double width = 1.5;
        if (m_highlighted) {
            // The others stand back, but stay visible: mixed with the
            // base rather than made transparent, which fades to nothing on dark.
            if (*m_highlighted == kind) width = 3.0;
            else colour = readableOn(mix(colour, ink.base, 0.55), ink.base, 1.8);
        }
        p.setPen(seriesPen(kind, colour, width));
        p.setBrush(Qt::NoBrush);
        for (const QPolygonF& run : curveOutline(m_histogram.curves[static_cast<std::size_t>(k)])) p.drawPolyline(run);
    }
}

void CurveChart::paintClippedCounts(QPainter& p, const Ink& ink) const
{
    // Each clipped count beside its value, under the top edge, in its series' colour.
    const QFontMetrics fm(font());
    const QRectF plot(m_layout.plot);
    const int topCount = axisTop();
    const auto label = [&](const logic::Histogram& counts, const QColor& colour) {
        // The series' highest count names the clipped run.
        const auto highest = std::max_element(counts.begin(), counts.end());
        const int v = static_cast<int>(highest - counts.begin());
        const int count = *highest;
        if (count <= topCount) return;
        const QString textOf = QLocale().toString(count);
        const double x = valuePoint(v, 0).x();
        const double w = fm.horizontalAdvance(textOf);
        // Left of the value in the right half, right of it in the left half.
        const double at = x > plot.center().x() ? x - w - 3 : x + plot.width() / kHistogramBins + 3;
        const QRectF box(at - 1, plot.top() + 1, w + 2, fm.height());
        p.fillRect(box, ink.base);
        p.setPen(colour);
        p.drawText(QPointF(at, plot.top() + 1 + fm.ascent()), textOf);
        // A break mark across the clipped run: the scale does not reach its top.
        p.setPen(QPen(ink.text, 1.0));
        const double mid = x + plot.width() / kHistogramBins / 2;
        p.drawLine(QPointF(mid - 4, plot.top() + fm.height() + 5), QPointF(mid + 4, plot.top() + fm.height() + 1));
    };
    label(m_histogram.current, ink.text);
    for (int k = 0; k < kCurveKinds; ++k)
        if (seriesShown(static_cast<CurveKind>(k)))
            label(m_histogram.curves[static_cast<std::size_t>(k)], curveColour(static_cast<CurveKind>(k)));
}

void CurveChart::paintLegend(QPainter& p, const Ink& ink) const
{
    const QFontMetrics fm(font());
    const auto legendEntry = [&](const QRect& r, const QString& title, const QColor& colour, bool bar, bool bold,
                                 bool dim, CurveKind kind) {
        const int mid = r.center().y();
        if (bar) {
            p.fillRect(QRect(r.left(), mid - 4, kSwatch, 9), colour);
        } else {
            p.setPen(seriesPen(kind, dim ? ink.faint : colour, bold ? 3.0 : 2.0));
            p.drawLine(r.left(), mid, r.left() + kSwatch, mid);
        }
        QFont f = font();
        f.setBold(bold);
        p.setFont(f);
        p.setPen(dim ? ink.faint : ink.text);
        p.drawText(QPointF(r.left() + kSwatch + 4, mid + fm.ascent() / 2.0 - 1), title);
        p.setFont(font());
    };
    legendEntry(m_layout.currentLegend, m_currentTitle, ink.bars, true, false, false, CurveKind::Straight);
    for (int k = 0; k < kCurveKinds; ++k) {
        const auto kind = static_cast<CurveKind>(k);
        legendEntry(m_layout.legends[static_cast<std::size_t>(k)], curveTitle(kind), curveColour(kind), false,
                    m_highlighted == kind && seriesShown(kind), !seriesShown(kind), kind);
    }
}

} // namespace trivane::ui
