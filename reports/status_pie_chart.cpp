/*
 * Draws the payment statuses as a pie or ring and answers the pointer from the same geometry.
 * Painting, mouse events and tooltips each call geometryFor, so the section that is hit is the one
 * drawn, and no stored layout can go stale when the rows or the size change. The mouse handlers
 * set m_touched through touch, and the next paint passes it to the ring's layout.
 */
#include "reports/status_pie_chart.h"

#include "core/util/number_format.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <cmath>

StatusPieCanvas::StatusPieCanvas(Kind kind, QList<PaymentStatusRow> rows, int height, QWidget* parent)
    : QWidget(parent), m_kind(kind), m_height(height)
{
    setLayoutDirection(Qt::LeftToRight);
    // Without tracking, Qt sends mouse moves only while a button is held. The ring needs them for
    // hovering; the pie has no highlight.
    setMouseTracking(kind == Kind::Ring);
    setFixedHeight(height);
    // Gives 2 * 116 + 8 = 240 for the ring and 238 for the pie.
    setMinimumWidth(2 * (kind == Kind::Ring ? 116 : 115) + 8);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("نمودار وضعیت پرداخت"));
    setRows(std::move(rows));
}

// Replaces the rows and the accessible description together, so a screen reader is given what is
// drawn.
void StatusPieCanvas::setRows(QList<PaymentStatusRow> rows)
{
    m_rows = std::move(rows);
    setAccessibleDescription(statusDescription(m_rows, m_kind == Kind::Pie).join(QLatin1Char('\n')));
    update();
}

PieGeometry StatusPieCanvas::geometryFor(QSize size) const
{
    const QPointF centre(size.width() / 2.0, size.height() / 2.0);
    return m_kind == Kind::Ring ? layoutStatusRing(m_rows, centre, m_touched) : layoutStatusPie(m_rows, centre);
}

QSize StatusPieCanvas::sizeHint() const
{
    return {minimumWidth(), m_height};
}

void StatusPieCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintChart(painter, size());
}

void StatusPieCanvas::paintChart(QPainter& painter, QSize size) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    const PieGeometry g = geometryFor(size);
    const QColor background = Qt::white;
    if (g.total <= 0) {
        // Nothing to share out: a faint empty ring keeps the place.
        painter.setPen(QPen(QColor(0xEE, 0xEE, 0xEE), 18));
        painter.setBrush(Qt::NoBrush);
        // The pen is 18 wide and centred on the ellipse, so a radius of r - 9 makes the band run
        // from r - 18 to r.
        const double r = g.holeRadius + 35;
        painter.drawEllipse(g.centre, r - 9, r - 9);
    }
    for (const PieSection& s : g.sections) {
        if (s.spanAngle == 0)
            continue;
        // A section's radius is its thickness, measured from the edge of the hole.
        const double outer = g.holeRadius + s.radius;
        const QRectF outerBox(g.centre.x() - outer, g.centre.y() - outer, 2 * outer, 2 * outer);
        const QRectF innerBox(g.centre.x() - g.holeRadius, g.centre.y() - g.holeRadius, 2 * g.holeRadius,
                              2 * g.holeRadius);
        // Traces one ring segment. With a start of 90 and a span of 60 degrees, the outer arc runs
        // from 90 to 150, a line leads in to the hole's edge, the inner arc runs back from 150 to
        // 90, and closing the path joins it to the start.
        QPainterPath path;
        path.arcMoveTo(outerBox, s.startAngle);
        path.arcTo(outerBox, s.startAngle, s.spanAngle);
        path.arcTo(innerBox, s.startAngle + s.spanAngle, -s.spanAngle);
        path.closeSubpath();
        // The white outline forms the gaps between neighbours; a single section has none, so no
        // line cuts through it.
        painter.setPen(g.sections.size() > 1 ? QPen(background, g.gap) : Qt::NoPen);
        painter.setBrush(s.color);
        painter.drawPath(path);
    }
    // Titles in white bold.
    for (int i = 0; i < g.sections.size(); ++i) {
        // Titles have a pass of their own so that a later section's fill cannot cover an earlier
        // title.
        const PieSection& s = g.sections[i];
        if (s.title.isEmpty() || s.spanAngle == 0)
            continue;
        QFont bold = font();
        bold.setBold(true);
        bold.setPixelSize(m_kind == Kind::Ring && i == m_touched ? 15 : 12);
        painter.setFont(bold);
        painter.setPen(Qt::white);
        const QRectF box(s.titleAt.x() - 50, s.titleAt.y() - 20, 100, 40);
        painter.drawText(box, Qt::AlignCenter, persianDigits(s.title));
    }
    if (m_kind == Kind::Ring && g.total > 0) {
        // The total in the hole, in a box 84 wide.
        QFont big = font();
        big.setBold(true);
        big.setPixelSize(22);
        const QString total = formatFaNumber(std::llround(g.total));
        const QFontMetricsF bigMetrics(big);
        // Shrinks a long total in proportion, but not below 9 pixels: a text 120 wide at size 22
        // gets int(22 * 84 / 120) = 15.
        if (bigMetrics.horizontalAdvance(total) > 84)
            big.setPixelSize(std::max(9, int(22 * 84 / bigMetrics.horizontalAdvance(total))));
        painter.setFont(big);
        painter.setPen(QColor(0x21, 0x21, 0x21));
        painter.drawText(QRectF(g.centre.x() - 42, g.centre.y() - 26, 84, 30), Qt::AlignCenter, total);
        QFont small = font();
        small.setPixelSize(11);
        painter.setFont(small);
        painter.setPen(QColor(0x75, 0x75, 0x75));
        painter.drawText(QRectF(g.centre.x() - 42, g.centre.y() + 4, 84, 18), Qt::AlignCenter,
                         QStringLiteral("مجموع فاکتور"));
    }
}

// An index of -1 means no section. Leaving early when nothing changes avoids a repaint for each
// mouse move within one section.
void StatusPieCanvas::touch(int index)
{
    if (m_kind != Kind::Ring || index == m_touched)
        return;
    m_touched = index;
    update();
}

void StatusPieCanvas::mouseMoveEvent(QMouseEvent* event)
{
    touch(sectionAt(geometryFor(size()), event->position()));
}

void StatusPieCanvas::mousePressEvent(QMouseEvent* event)
{
    touch(sectionAt(geometryFor(size()), event->position()));
}

// While a button is held, the widget keeps receiving the mouse outside its bounds, so a release
// can land there and must clear the highlight.
void StatusPieCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    // A tap ends the interaction; hovering goes on while the pointer stays.
    if (!hasMouseTracking() || !rect().contains(event->position().toPoint()))
        touch(-1);
}

void StatusPieCanvas::leaveEvent(QEvent*)
{
    touch(-1);
}

bool StatusPieCanvas::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const PieGeometry g = geometryFor(size());
        const int index = sectionAt(g, help->pos());
        if (index >= 0) {
            // A section's index need not be its row's, so the row is looked up through the
            // section. Passing that row alone yields the text for just this status.
            const QStringList lines = statusDescription({m_rows[g.sections[index].row]}, m_kind == Kind::Pie);
            QToolTip::showText(help->globalPos(), lines.value(0), this);
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}
