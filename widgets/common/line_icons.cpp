/*
 * Turns an icon's name into vector paths on a 24 by 24 grid and paints those paths in the caller's
 * style. A pixmap request first packs its inputs into a text key for the process-wide cache; the
 * drawing given along with the key opens a painter on a transparent pixmap and runs the same paint
 * routine that callers may use on a painter of their own. The icon form wraps that pixmap. Nothing
 * is stored here between calls, so a new icon needs an enum value and a case that fills the paths.
 */
#include "widgets/common/line_icons.h"

#include "widgets/common/icon_cache.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

// An icon in three layers: the outline (stroked; filled in the filled
// style), inner lines (stroked) and small dots (filled).
struct IconParts {
    // QPainter closes open subpaths when it fills, so in the filled style a curve left open here,
    // such as the shoulders of People, becomes a solid body.
    QPainterPath outline;
    // Drawn with no brush in both styles, so closed shapes put here stay hollow.
    QPainterPath details;
    // Drawn with no pen, so these shapes keep their exact size and do not grow by half a stroke.
    QPainterPath dots;
};

// Begins with a move, so lines added one after another stay separate strokes.
void line(QPainterPath& path, qreal x1, qreal y1, qreal x2, qreal y2)
{
    path.moveTo(x1, y1);
    path.lineTo(x2, y2);
}

// Needs at least one point, as the first is read before any test. With close set, the edge from
// the last point back to the first is added and need not be listed.
void polyline(QPainterPath& path, std::initializer_list<QPointF> points, bool close = false)
{
    auto it = points.begin();
    path.moveTo(*it);
    for (++it; it != points.end(); ++it)
        path.lineTo(*it);
    if (close)
        path.closeSubpath();
}

// The point is the centre and r the radius: the default 1.0 gives a dot 2 units wide.
void dot(QPainterPath& path, qreal x, qreal y, qreal r = 1.0)
{
    path.addEllipse(QPointF(x, y), r, r);
}

// Walks once round the centre (12, 12) and joins 32 points, four per tooth: inner radius, two at
// the outer radius, then inner again. The next tooth's first point lies 10 degrees after the last
// one, which makes the valley between them.
QPainterPath gear()
{
    QPainterPath path;
    constexpr int teeth = 8;
    constexpr qreal outer = 10.0;
    constexpr qreal inner = 7.6;
    for (int i = 0; i < teeth; ++i) {
        // A tooth has 360 / 8 = 45 degrees. The shift of 22.5 centres tooth 0 on angle 0: its
        // corners fall at -17.5, -8.5, 8.5 and 17.5 degrees.
        const qreal start = i * 360.0 / teeth - 22.5;
        const qreal angles[] = {start + 5, start + 14, start + 31, start + 40};
        const qreal radii[] = {inner, outer, outer, inner};
        for (int k = 0; k < 4; ++k) {
            const qreal a = qDegreesToRadians(angles[k]);
            const QPointF p(12 + radii[k] * qCos(a), 12 + radii[k] * qSin(a));
            // A single move for the whole gear: a move at every tooth would split it into eight
            // open pieces that could not be closed as one shape.
            if (i == 0 && k == 0)
                path.moveTo(p);
            else
                path.lineTo(p);
        }
    }
    path.closeSubpath();
    return path;
}

// Coordinates run right and down from the top left corner of the grid. They stay a little inside 0
// to 24 because the stroke adds half its width on each side. The switch has no default, so a
// compiler can warn about an enum value without a case; such a value would give empty paths and
// draw nothing.
IconParts partsOf(LineIcon icon)
{
    IconParts p;
    switch (icon) {
    case LineIcon::Dashboard:
        // Both columns run from y 3 to 21 with a gap of 2 units, tall over short on the left (10
        // and 6) and short over tall on the right.
        p.outline.addRoundedRect(3, 3, 8, 10, 2, 2);
        p.outline.addRoundedRect(13, 3, 8, 6, 2, 2);
        p.outline.addRoundedRect(13, 11, 8, 10, 2, 2);
        p.outline.addRoundedRect(3, 15, 8, 6, 2, 2);
        break;
    case LineIcon::Invoice:
        // The bottom edge swings between y 21 and 19.6 for a torn look; closing the path draws the
        // left side.
        polyline(p.outline, {{5, 4.5}, {5, 3}, {19, 3}, {19, 21}, {16.7, 19.6}, {14.3, 21}, {12, 19.6},
                             {9.7, 21}, {7.3, 19.6}, {5, 21}}, true);
        line(p.details, 8.5, 8, 15.5, 8);
        line(p.details, 8.5, 11.5, 15.5, 11.5);
        line(p.details, 8.5, 15, 12.5, 15);
        break;
    case LineIcon::People:
        p.outline.addEllipse(QPointF(9, 8), 3.4, 3.4);
        // The move is needed: without it the curve would start from the end of the head's ellipse.
        // The control points at y 15.2 only pull the curve, whose top is (20 + 3 * 15.2 + 3 * 15.2
        // + 20) / 8 = 16.4.
        p.outline.moveTo(2.8, 20);
        p.outline.cubicTo(2.8, 15.2, 15.2, 15.2, 15.2, 20);
        p.details.moveTo(15.2, 4.9);
        p.details.cubicTo(18.4, 5.6, 18.4, 10.4, 15.2, 11.1);
        p.details.moveTo(17.6, 14.4);
        p.details.cubicTo(19.8, 15.1, 21.2, 16.8, 21.2, 20);
        break;
    case LineIcon::Product:
        polyline(p.outline, {{12, 2.6}, {20.4, 7}, {20.4, 17}, {12, 21.4}, {3.6, 17}, {3.6, 7}}, true);
        polyline(p.details, {{3.9, 7.2}, {12, 11.5}, {20.1, 7.2}});
        line(p.details, 12, 11.5, 12, 21.2);
        line(p.details, 7.8, 4.8, 16.2, 9.2);
        break;
    case LineIcon::CashBox:
        p.outline.addRoundedRect(3, 6.5, 18, 14, 3, 3);
        p.details.moveTo(5.5, 6.5);
        p.details.lineTo(15.2, 3.4);
        p.details.quadTo(16.8, 3, 17.2, 4.5);
        p.details.lineTo(17.7, 6.5);
        p.details.addRoundedRect(14.5, 11, 6.5, 5, 2, 2);
        dot(p.dots, 17.4, 13.5, 0.9);
        break;
    case LineIcon::Bank:
        polyline(p.outline, {{3, 9}, {12, 3.5}, {21, 9}}, true);
        line(p.details, 6, 11.5, 6, 17.5);
        line(p.details, 10, 11.5, 10, 17.5);
        line(p.details, 14, 11.5, 14, 17.5);
        line(p.details, 18, 11.5, 18, 17.5);
        line(p.details, 3, 20.5, 21, 20.5);
        break;
    case LineIcon::Expense:
        p.outline.addRoundedRect(2.5, 6, 19, 12, 2.5, 2.5);
        p.details.addEllipse(QPointF(12, 12), 2.7, 2.7);
        dot(p.dots, 6.3, 12, 1.0);
        dot(p.dots, 17.7, 12, 1.0);
        break;
    case LineIcon::Cheque:
        p.outline.addRoundedRect(2.5, 5, 19, 14, 2.5, 2.5);
        line(p.details, 6, 9.5, 12.5, 9.5);
        line(p.details, 6, 14.8, 9.5, 14.8);
        p.details.moveTo(12, 15.6);
        p.details.cubicTo(13.4, 12.2, 14.8, 17.4, 16, 14.6);
        p.details.cubicTo(16.8, 12.9, 17.4, 15.6, 18.4, 15);
        dot(p.dots, 17, 9.5, 1.0);
        break;
    case LineIcon::Reports:
        polyline(p.outline, {{3.5, 3.5}, {3.5, 20.5}, {20.5, 20.5}});
        // The three bars share a base at y 17.5: 13 + 4.5, 9 + 8.5 and 5.5 + 12.
        p.details.addRoundedRect(7.2, 13, 3, 4.5, 1, 1);
        p.details.addRoundedRect(11.8, 9, 3, 8.5, 1, 1);
        p.details.addRoundedRect(16.4, 5.5, 3, 12, 1, 1);
        break;
    case LineIcon::Calendar:
        p.outline.addRoundedRect(3, 5, 18, 16, 3, 3);
        line(p.details, 3.5, 10, 20.5, 10);
        line(p.details, 8, 3, 8, 7);
        line(p.details, 16, 3, 16, 7);
        dot(p.dots, 8, 13.8, 1.05);
        dot(p.dots, 12, 13.8, 1.05);
        dot(p.dots, 16, 13.8, 1.05);
        dot(p.dots, 8, 17.4, 1.05);
        dot(p.dots, 12, 17.4, 1.05);
        break;
    case LineIcon::Settings:
        p.outline = gear();
        p.details.addEllipse(QPointF(12, 12), 3.2, 3.2);
        break;
    case LineIcon::Home:
        polyline(p.outline, {{3, 11.2}, {12, 3.6}, {21, 11.2}, {18.5, 11.2}, {18.5, 20.5}, {5.5, 20.5},
                             {5.5, 11.2}}, true);
        polyline(p.details, {{10, 20.3}, {10, 15}, {14, 15}, {14, 20.3}});
        break;
    case LineIcon::Support:
        p.outline.addRoundedRect(3, 12.5, 4.8, 7, 2, 2);
        p.outline.addRoundedRect(16.2, 12.5, 4.8, 7, 2, 2);
        // Qt measures these angles anticlockwise from three o'clock, so 180 is the left end and a
        // sweep of -180 goes over the top to the right. Moving to the arc's start first keeps
        // arcTo from drawing a joining line to it.
        p.details.arcMoveTo(QRectF(4, 3.5, 16, 18), 180);
        p.details.arcTo(QRectF(4, 3.5, 16, 18), 180, -180);
        p.details.moveTo(18.6, 19.6);
        p.details.quadTo(18.4, 21.6, 14.6, 21.6);
        dot(p.dots, 13.2, 21.6, 1.1);
        break;
    case LineIcon::MenuOpen:
        line(p.outline, 10, 6, 20.5, 6);
        line(p.outline, 12.5, 12, 20.5, 12);
        line(p.outline, 10, 18, 20.5, 18);
        polyline(p.outline, {{7.5, 8.8}, {4.3, 12}, {7.5, 15.2}});
        break;
    case LineIcon::Menu:
        line(p.outline, 4, 6.5, 20, 6.5);
        line(p.outline, 4, 12, 20, 12);
        line(p.outline, 4, 17.5, 20, 17.5);
        break;
    case LineIcon::ChevronDown:
        polyline(p.outline, {{7, 9.5}, {12, 14.5}, {17, 9.5}});
        break;
    case LineIcon::ChevronUp:
        polyline(p.outline, {{7, 14.5}, {12, 9.5}, {17, 14.5}});
        break;
    case LineIcon::Close:
        line(p.outline, 7, 7, 17, 17);
        line(p.outline, 17, 7, 7, 17);
        break;
    case LineIcon::Back:
        line(p.outline, 19, 12, 5.5, 12);
        polyline(p.outline, {{11, 6.5}, {5.5, 12}, {11, 17.5}});
        break;
    case LineIcon::EmptyTabs:
        p.outline.addRoundedRect(3, 4.5, 18, 15.5, 2.5, 2.5);
        line(p.details, 3.5, 9.5, 20.5, 9.5);
        line(p.details, 10.5, 5, 10.5, 9.5);
        line(p.details, 8, 14.5, 16, 14.5);
        break;
    case LineIcon::Preparing:
        line(p.outline, 6, 3, 18, 3);
        line(p.outline, 6, 21, 18, 21);
        // The two walls narrow to x 11.2 and 12.8 at y 12, which leaves a neck 1.6 units wide
        // between the stroke centres.
        p.details.moveTo(7.5, 3);
        p.details.cubicTo(7.5, 9.5, 11.2, 10, 11.2, 12);
        p.details.cubicTo(11.2, 14, 7.5, 14.5, 7.5, 21);
        p.details.moveTo(16.5, 3);
        p.details.cubicTo(16.5, 9.5, 12.8, 10, 12.8, 12);
        p.details.cubicTo(12.8, 14, 16.5, 14.5, 16.5, 21);
        // A triangle in the dots layer, so that it is solid in the outline style too.
        polyline(p.dots, {{9.2, 19.8}, {14.8, 19.8}, {12, 16.6}}, true);
        break;
    case LineIcon::Search:
        p.outline.addEllipse(QPointF(10.5, 10.5), 6.3, 6.3);
        // The lens edge on this diagonal is at about 10.5 + 6.3 * 0.707 = 14.95, so a handle
        // starting at 15.2 touches it through the stroke width without entering the lens.
        line(p.details, 15.2, 15.2, 20.5, 20.5);
        break;
    case LineIcon::Person:
        p.outline.addEllipse(QPointF(12, 8), 4, 4);
        p.outline.moveTo(4.2, 20.5);
        p.outline.cubicTo(4.2, 14.6, 19.8, 14.6, 19.8, 20.5);
        break;
    case LineIcon::News:
        // A four-pointed spark and a small one beside it.
        polyline(p.outline, {{10, 3}, {11.8, 9.2}, {18, 11}, {11.8, 12.8}, {10, 19}, {8.2, 12.8}, {2, 11}, {8.2, 9.2}},
                 true);
        polyline(p.details, {{18, 15}, {18.8, 17.2}, {21, 18}, {18.8, 18.8}, {18, 21}, {17.2, 18.8}, {15, 18},
                             {17.2, 17.2}}, true);
        break;
    }
    return p;
}

} // namespace

// Saves and restores the painter, so the caller's pen, brush and transform survive the call.
void paintLineIcon(QPainter& painter, const QRectF& box, LineIcon icon, const LineIconStyle& style)
{
    const IconParts parts = partsOf(icon);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.topLeft());
    // The shorter side sets one scale for both axes, so the shape is never stretched. A box 48
    // wide and 24 high gives scale 1, and the drawing takes its left half, or its right half when
    // mirrored.
    const qreal scale = qMin(box.width(), box.height()) / 24.0;
    if (style.mirrored) {
        // The origin goes to the right edge before x is reversed; otherwise the drawing would land
        // left of the box. In a box 24 wide, grid x 3 comes out at 21.
        painter.translate(box.width(), 0);
        painter.scale(-scale, scale);
    } else {
        painter.scale(scale, scale);
    }
    // The width is scaled along with the paths: 1.7 in a 48-pixel box paints 3.4 pixels.
    QPen pen(style.color, style.strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setBrush(Qt::NoBrush);
    if (style.filled) {
        painter.setPen(pen);
        painter.setBrush(style.color);
        // The filled outline must come first, as it would cover details and dots drawn before it.
        painter.drawPath(parts.outline);
        painter.setBrush(Qt::NoBrush);
        pen.setColor(style.detailColor);
        painter.setPen(pen);
        painter.drawPath(parts.details);
        painter.setPen(Qt::NoPen);
        painter.setBrush(style.detailColor);
        painter.drawPath(parts.dots);
    } else {
        painter.setPen(pen);
        painter.drawPath(parts.outline);
        painter.drawPath(parts.details);
        painter.setPen(Qt::NoPen);
        painter.setBrush(style.color);
        painter.drawPath(parts.dots);
    }
    painter.restore();
}

// The size is in logical pixels; the pixmap holds size times devicePixelRatio real ones.
QPixmap lineIconPixmap(LineIcon icon, int size, const LineIconStyle& style, qreal devicePixelRatio)
{
    // The key must carry everything that changes the picture, or two different styles would share
    // whichever was drawn first. The colours go in as hexadecimal with their alpha, so a
    // translucent colour has its own entry.
    const QString key = QStringLiteral("line:%1:%2:%3:%4:%5:%6:%7:%8")
                            .arg(int(icon))
                            .arg(size)
                            .arg(style.color.rgba(), 0, 16)
                            .arg(int(style.filled))
                            .arg(style.detailColor.rgba(), 0, 16)
                            .arg(int(style.mirrored))
                            .arg(style.strokeWidth)
                            .arg(devicePixelRatio);
    return pixmapOnce(key, [&] {
        // Rounded up so that a fractional size is not cut: 15 at a ratio of 1.5 needs 22.5 pixels
        // and gets 23.
        QPixmap pixmap(qCeil(size * devicePixelRatio), qCeil(size * devicePixelRatio));
        // Set before the painter opens, so that painting below works in logical units and the
        // ratio is not applied by hand.
        pixmap.setDevicePixelRatio(devicePixelRatio);
        // A new pixmap's contents are undefined until filled.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paintLineIcon(painter, QRectF(0, 0, size, size), icon, style);
        return pixmap;
    });
}

// Uses the default ratio of 2, so a 24-unit icon holds 48 by 48 pixels.
QIcon lineIconIcon(LineIcon icon, int size, const LineIconStyle& style)
{
    return QIcon(lineIconPixmap(icon, size, style));
}
