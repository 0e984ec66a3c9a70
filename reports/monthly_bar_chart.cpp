/*
 * Draws a grouped bar chart on a canvas and puts that canvas in a sideways scroll area. Painting
 * and hit testing both ask geometryFor() anew at the width in use, from the same labels, series
 * and height, so the pointer finds the bars where they are drawn. The animation moves m_progress
 * from 0 to 1, and m_hovered holds the group and series of the bar that is darkened and gets the
 * tooltip; a change of either only requests a repaint. The factory functions at the end turn
 * monthly points into labels and series.
 */
#include "reports/monthly_bar_chart.h"

#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>

namespace {

const QColor kAxisText(0x75, 0x75, 0x75);
const QColor kGrid(0xE0, 0xE0, 0xE0);

// A base of 10 points gives 8.2, while 8 would give 6.56 and is raised to 7. A font sized in
// pixels reports -1 points and so also ends at 7.
QFont smallFont(const QFont& base)
{
    QFont font = base;
    font.setPointSizeF(std::max(7.0, base.pointSizeF() * 0.82));
    return font;
}

} // namespace

// The parameters are moved into the members, so the body must read m_labels and m_series; the
// parameters may be empty by then.
BarChartCanvas::BarChartCanvas(QStringList labels, QList<ChartSeries> series, int height, QWidget* parent)
    : QWidget(parent), m_labels(std::move(labels)), m_series(std::move(series)), m_height(height)
{
    // Charts run left to right in every interface direction.
    setLayoutDirection(Qt::LeftToRight);
    // Without tracking, move events come only while a button is held, and the tooltip would not
    // follow the pointer.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::NoFocus);
    // A layout at width 0 gives the height to fix and the natural width. With the latter as the
    // minimum, a narrow place makes the scroll area scroll instead of squeezing the bars.
    const BarChartGeometry g = geometryFor(0);
    setFixedHeight(int(g.size.height()));
    setMinimumWidth(g.naturalWidth);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleDescription(barChartDescription(m_labels, m_series).join(QLatin1Char('\n')));
    // Bars grow from the zero line when the data arrives.
    m_grow.setDuration(150);
    m_grow.setStartValue(0.0);
    m_grow.setEndValue(1.0);
    connect(&m_grow, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_progress = v.toDouble();
        update();
    });
    // The member's default of 1 means full height; left so, a paint ahead of the first animation
    // step would show finished bars.
    m_progress = 0;
    m_grow.start();
}

// Nothing is cached, so a result holds only for the width asked for.
BarChartGeometry BarChartCanvas::geometryFor(int width) const
{
    return layoutBarChart(m_labels, m_series, width, m_height);
}

QSize BarChartCanvas::sizeHint() const
{
    const BarChartGeometry g = geometryFor(0);
    return g.size.toSize();
}

QSize BarChartCanvas::minimumSizeHint() const
{
    return sizeHint();
}

void BarChartCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintChart(painter, width());
}

// Later parts cover earlier ones: grid, bars, legend, then the tooltip on top. The width comes
// from the caller, so the chart can be drawn on something other than the widget. The painter's
// pen, brush and font are left changed.
void BarChartCanvas::paintChart(QPainter& painter, int width) const
{
    const BarChartGeometry g = geometryFor(width);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont axisFont = smallFont(font());
    painter.setFont(axisFont);
    const QFontMetricsF metrics(axisFont);

    // Horizontal grid, dashed 4 on 4 off, and the left axis texts.
    QPen grid(kGrid, 1);
    // Dash lengths count in pen widths, so they equal pixels only while the grid pen is 1 wide.
    grid.setDashPattern({4, 4});
    for (const BarChartGeometry::Tick& tick : g.ticks) {
        painter.setPen(grid);
        painter.drawLine(QPointF(g.plot.left(), tick.y), QPointF(g.plot.right(), tick.y));
        if (tick.text.isEmpty())
            continue;
        painter.setPen(kAxisText);
        // The box is centred on the grid line: a text height of 14 and a tick at 100 span 93 to
        // 107. The 6 keeps the text off the plot.
        const QRectF box(0, tick.y - metrics.height() / 2, BarChartMetrics::leftBand - 6, metrics.height());
        painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, persianDigits(tick.text));
    }
    // Month texts 8 below the axis.
    painter.setPen(kAxisText);
    for (const BarChartGeometry::Label& label : g.labels) {
        const QRectF box(label.x - 40, g.plot.bottom() + 8, 80, metrics.height());
        painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop, persianDigits(label.text));
    }
    // Bars with corner radius 4.
    painter.setPen(Qt::NoPen);
    for (const BarChartGeometry::Bar& bar : g.bars) {
        if (bar.rect.height() <= 0)
            continue;
        QRectF rect = bar.rect;
        // Only the edge away from the zero line moves. With zeroY 200, a height of 80 and progress
        // 0.5, a positive bar's top is at 160 and a negative bar's bottom at 240.
        if (bar.value >= 0)
            rect.setTop(g.zeroY - rect.height() * m_progress);
        else
            rect.setBottom(g.zeroY + rect.height() * m_progress);
        QColor colour = m_series[bar.series].color;
        if (m_hovered && m_hovered->first == bar.group && m_hovered->second == bar.series)
            colour = colour.darker(115);
        painter.setBrush(colour);
        painter.drawRoundedRect(rect, 4, 4);
    }
    // Legend: centred, a small square and the name per series.
    if (g.hasLegend) {
        const QFontMetricsF legendMetrics(font());
        painter.setFont(font());
        // The full width is summed first so that the row can be centred. Names 30 and 40 wide give
        // 48 + 58 + 16 = 122, so drawing starts 61 left of the centre. The steps of 18 and 16 in
        // the drawing loop must match this sum.
        double total = 0;
        for (const ChartSeries& s : m_series)
            total += 12 + 6 + legendMetrics.horizontalAdvance(s.name);
        total += 16 * (m_series.size() - 1);
        double x = g.legend.center().x() - total / 2;
        for (const ChartSeries& s : m_series) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(s.color);
            painter.drawRoundedRect(QRectF(x, g.legend.center().y() - 6, 12, 12), 3, 3);
            x += 18;
            painter.setPen(palette().color(QPalette::WindowText));
            const double w = legendMetrics.horizontalAdvance(s.name);
            painter.drawText(QRectF(x, g.legend.top(), w + 2, g.legend.height()), Qt::AlignVCenter | Qt::AlignLeft,
                             s.name);
            x += w + 16;
        }
    }
    // Tooltip of the hovered bar: light text on a dark box, inside the chart.
    if (m_hovered) {
        // m_hovered keeps indices, not a rectangle, so after a resize the bar is found again in
        // the new geometry and the tooltip moves with it.
        const std::optional<QString> text = barTooltip(m_labels, m_series, m_hovered->first, m_hovered->second);
        const auto bar = std::find_if(g.bars.begin(), g.bars.end(), [this](const BarChartGeometry::Bar& b) {
            return b.group == m_hovered->first && b.series == m_hovered->second;
        });
        if (text && bar != g.bars.end()) {
            // The first line is the month and the second the amount; value() gives an empty string
            // when a line is missing.
            const QStringList lines = text->split(QLatin1Char('\n'));
            const QString month = persianDigits(lines.value(0));
            const QString value = lines.value(1);
            QFont bold = font();
            bold.setBold(true);
            const QFontMetricsF boldMetrics(bold);
            // The wider of the two texts sets the width up to the cap. A capped amount may wrap,
            // so the height below reserves two bold lines: 14 for the month and 17 per bold line
            // make 48.
            const double contentWidth = std::min<double>(
                BarChartMetrics::tooltipWidth,
                std::max(metrics.horizontalAdvance(month), boldMetrics.horizontalAdvance(value)));
            const QSizeF content(contentWidth, metrics.height() + boldMetrics.height() * 2);
            // Placed by the bar's final rectangle, so the tooltip stays still while the bar grows.
            const QRectF box = tooltipRect(g, bar->rect, content);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0x26, 0x32, 0x38, 235));
            painter.drawRoundedRect(box, 6, 6);
            const QRectF inner = box.adjusted(8, 6, -8, -6);
            painter.setFont(axisFont);
            painter.setPen(QColor(255, 255, 255, 170));
            painter.drawText(QRectF(inner.left(), inner.top(), inner.width(), metrics.height()), Qt::AlignHCenter,
                             month);
            painter.setFont(bold);
            painter.setPen(Qt::white);
            // The canvas is forced left to right, so the amount needs its own right-to-left
            // direction. It may break inside a word when no word boundary fits.
            QTextOption option(Qt::AlignHCenter);
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            option.setTextDirection(Qt::RightToLeft);
            painter.drawText(QRectF(inner.left(), inner.top() + metrics.height(), inner.width(),
                                    inner.height() - metrics.height()),
                             value, option);
        }
    }
}

// Moves arrive in quick succession, so a repaint is requested only when the bar changes. Going
// from a bar to a gap gives an empty result, which clears the tooltip.
void BarChartCanvas::hoverAt(QPointF point)
{
    const std::optional<std::pair<int, int>> bar = barAt(geometryFor(width()), point);
    if (bar != m_hovered) {
        m_hovered = bar;
        update();
    }
}

void BarChartCanvas::mouseMoveEvent(QMouseEvent* event)
{
    hoverAt(event->position());
}

// A press with no move before it, as from a touch screen, still picks a bar.
void BarChartCanvas::mousePressEvent(QMouseEvent* event)
{
    hoverAt(event->position());
}

// No move event reports a position outside the canvas, so without this the last tooltip would
// stay.
void BarChartCanvas::leaveEvent(QEvent*)
{
    if (m_hovered) {
        m_hovered.reset();
        update();
    }
}

// Canvas and scroll area start without a parent; setWidget() and addWidget() below take them over.
MonthlyBarChart::MonthlyBarChart(const QStringList& labels, const QList<ChartSeries>& series, int height,
                                 const QString& accessibleTitle, QWidget* parent)
    : QWidget(parent), m_canvas(new BarChartCanvas(labels, series, height)), m_scroll(new QScrollArea)
{
    m_canvas->setAccessibleName(accessibleTitle);
    setAccessibleName(accessibleTitle);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setLayoutDirection(Qt::LeftToRight);
    Theme::setLook(m_scroll, QStringLiteral("clear"));
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setWidget(m_canvas);
    // Must follow setWidget(), which switches the canvas's background filling on.
    m_canvas->setAutoFillBackground(false);
    // Room for the scroll bar is kept even when none shows, so its appearance does not cover the
    // chart: a canvas of 250 and a bar of 14 give 264. The canvas height is already known, as its
    // constructor fixed it.
    const int scrollBar = m_scroll->horizontalScrollBar()->sizeHint().height();
    m_scroll->setMinimumHeight(m_canvas->height() + scrollBar);
    m_scroll->setMaximumHeight(m_canvas->height() + scrollBar);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Labels and series come from the same list, which keeps their indices in step. The chart belongs
// to `parent`; without one, the caller must place or delete it.
MonthlyBarChart* createSalesProfitChart(const QList<MonthlySalesPoint>& points, int height, QWidget* parent)
{
    return new MonthlyBarChart(salesLabels(points), salesSeries(points), height,
                               QStringLiteral("نمودار فروش و سود ماهانه"), parent);
}

MonthlyBarChart* createExpenseMonthlyChart(const QList<ExpenseMonthPoint>& points, QWidget* parent)
{
    return new MonthlyBarChart(expenseLabels(points), expenseSeries(points), 250,
                               QStringLiteral("نمودار خرج ماهانه"), parent);
}
