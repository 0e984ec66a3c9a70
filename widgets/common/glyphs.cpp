/*
 * Draws each glyph as strokes and paths in a 24 by 24 coordinate space that paintGlyph() maps onto
 * the target box. The pixmap function paints through it onto a transparent surface, and the icon
 * function wraps that pixmap. Painter state is saved and restored around the drawing, so callers
 * get their pen, brush and transform back.
 */
#include "widgets/common/glyphs.h"

#include <QPainter>
#include <QPainterPath>

namespace {

QPainterPath bubble()
{
    // A round speech bubble whose tail points to the lower left.
    QPainterPath path;
    // The ellipse spans 4 to 21 across and 3.5 to 19.5 down; uniting it with the tail removes the
    // edges where the two overlap, leaving a single outline.
    path.addEllipse(QPointF(12.5, 11.5), 8.5, 8.0);
    QPainterPath tail;
    tail.moveTo(6.2, 16.6);
    tail.lineTo(4.0, 21.0);
    tail.lineTo(9.4, 19.0);
    tail.closeSubpath();
    return path.united(tail);
}

QPainterPath handset(qreal scale, QPointF origin)
{
    // A telephone handset on a 24-unit grid, scaled and moved.
    QPainterPath path;
    path.moveTo(6.6, 3.5);
    path.lineTo(9.2, 3.5);
    path.lineTo(10.5, 7.6);
    path.lineTo(8.7, 9.3);
    path.cubicTo(9.8, 11.7, 12.3, 14.2, 14.7, 15.3);
    path.lineTo(16.4, 13.5);
    path.lineTo(20.5, 14.8);
    path.lineTo(20.5, 17.4);
    path.cubicTo(20.5, 19.2, 19.2, 20.5, 17.4, 20.5);
    path.cubicTo(10.0, 20.0, 4.0, 14.0, 3.5, 6.6);
    path.cubicTo(3.5, 4.8, 4.8, 3.5, 6.6, 3.5);
    path.closeSubpath();
    QTransform transform;
    // Points are scaled first and then moved, although translate() is called first. With scale
    // 0.42 and origin (7.5, 6.5), x from 3.5 to 20.5 becomes about 8.97 to 16.11, which centres
    // the handset in the bubble.
    transform.translate(origin.x(), origin.y());
    transform.scale(scale, scale);
    return transform.map(path);
}

} // namespace

void paintGlyph(QPainter& painter, const QRectF& box, Glyph glyph, const QColor& color, qreal strokeWidth)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.topLeft());
    painter.scale(box.width() / 24.0, box.height() / 24.0);
    QPen pen(color, strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);

    // A case may change the pen or brush without putting it back, since restore() follows the
    // switch.
    switch (glyph) {
    case Glyph::Error:
        painter.drawEllipse(QPointF(12, 12), 9, 9);
        painter.drawLine(QPointF(12, 7.5), QPointF(12, 13));
        // A point drawn with a round cap is a filled dot as wide as the pen, here 1.8 * 1.4 = 2.52
        // units by default.
        painter.setPen(QPen(color, strokeWidth * 1.4, Qt::SolidLine, Qt::RoundCap));
        painter.drawPoint(QPointF(12, 16.5));
        break;
    case Glyph::Refresh: {
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The
        // arc runs from 60 to 340 degrees, leaving an 80 degree gap on the right, with the
        // arrowhead near its upper end.
        painter.drawArc(QRectF(4.5, 4.5, 15, 15), 60 * 16, 280 * 16);
        QPainterPath head;
        head.moveTo(16.2, 2.8);
        head.lineTo(16.4, 6.9);
        head.lineTo(12.4, 7.4);
        painter.drawPath(head);
        break;
    }
    case Glyph::Logout: {
        QPainterPath door;
        door.moveTo(13, 4);
        door.lineTo(6, 4);
        door.quadTo(4.5, 4, 4.5, 5.5);
        door.lineTo(4.5, 18.5);
        door.quadTo(4.5, 20, 6, 20);
        door.lineTo(13, 20);
        painter.drawPath(door);
        // The door outline is open on its right side, so the shaft leaves from inside it without
        // crossing an edge.
        painter.drawLine(QPointF(10, 12), QPointF(20, 12));
        QPainterPath head;
        head.moveTo(16.5, 8.5);
        head.lineTo(20, 12);
        head.lineTo(16.5, 15.5);
        painter.drawPath(head);
        break;
    }
    case Glyph::Update: {
        painter.drawLine(QPointF(12, 3.5), QPointF(12, 14));
        QPainterPath head;
        head.moveTo(7.5, 9.8);
        head.lineTo(12, 14.3);
        head.lineTo(16.5, 9.8);
        painter.drawPath(head);
        QPainterPath tray;
        tray.moveTo(4, 14.5);
        tray.lineTo(4, 18.5);
        tray.quadTo(4, 20.5, 6, 20.5);
        tray.lineTo(18, 20.5);
        tray.quadTo(20, 20.5, 20, 18.5);
        tray.lineTo(20, 14.5);
        painter.drawPath(tray);
        break;
    }
    case Glyph::Close:
        painter.drawLine(QPointF(6, 6), QPointF(18, 18));
        painter.drawLine(QPointF(18, 6), QPointF(6, 18));
        break;
    case Glyph::Back: {
        // The arrow points left in either layout direction; nothing here mirrors it.
        painter.drawLine(QPointF(19, 12), QPointF(5, 12));
        QPainterPath head;
        head.moveTo(11, 6);
        head.lineTo(5, 12);
        head.lineTo(11, 18);
        painter.drawPath(head);
        break;
    }
    case Glyph::Chat:
        painter.drawPath(bubble());
        // Filled without an outline: the path is scaled but the pen is not, so a 1.8 stroke would
        // be heavy on a handset about 7 units wide.
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawPath(handset(0.42, QPointF(7.5, 6.5)));
        break;
    case Glyph::PaperPlane: {
        QPainterPath plane;
        plane.moveTo(21, 3.5);
        plane.lineTo(2.8, 10.8);
        plane.lineTo(9.6, 13.6);
        plane.lineTo(12.6, 20.8);
        plane.closeSubpath();
        painter.drawPath(plane);
        // The fold, from the nose to the inner corner of the outline.
        painter.drawLine(QPointF(21, 3.5), QPointF(9.6, 13.6));
        break;
    }
    case Glyph::ChatDots: {
        painter.drawPath(bubble());
        painter.setPen(QPen(color, strokeWidth * 1.35, Qt::SolidLine, Qt::RoundCap));
        for (const qreal x : {8.8, 12.5, 16.2})
            painter.drawPoint(QPointF(x, 11.5));
        break;
    }
    case Glyph::Phone:
        painter.drawPath(handset(1.0, QPointF(0, 0)));
        break;
    case Glyph::Headset: {
        // The upper half of a circle of radius 8 around (12, 11.5); its ends at x 4 and 20 meet
        // the tops of the ear pieces.
        painter.drawArc(QRectF(4, 3.5, 16, 16), 0, 180 * 16);
        painter.drawRoundedRect(QRectF(3.5, 11.5, 4, 6.5), 1.6, 1.6);
        painter.drawRoundedRect(QRectF(16.5, 11.5, 4, 6.5), 1.6, 1.6);
        QPainterPath mic;
        mic.moveTo(18.5, 18);
        mic.quadTo(18.5, 21, 14.5, 21);
        mic.lineTo(13, 21);
        painter.drawPath(mic);
        break;
    }
    case Glyph::Calendar:
        painter.drawRoundedRect(QRectF(3.5, 5, 17, 15.5), 2.5, 2.5);
        painter.drawLine(QPointF(3.5, 9.8), QPointF(20.5, 9.8));
        // The two binding marks cross the top edge at y 5.
        painter.drawLine(QPointF(8, 3), QPointF(8, 6.5));
        painter.drawLine(QPointF(16, 3), QPointF(16, 6.5));
        break;
    case Glyph::Shield: {
        QPainterPath shield;
        shield.moveTo(12, 3);
        shield.lineTo(19.5, 6);
        shield.cubicTo(19.5, 13, 16.5, 18.5, 12, 21);
        shield.cubicTo(7.5, 18.5, 4.5, 13, 4.5, 6);
        shield.closeSubpath();
        painter.drawPath(shield);
        QPainterPath tick;
        tick.moveTo(8.6, 12.2);
        tick.lineTo(11, 14.6);
        tick.lineTo(15.6, 9.8);
        painter.drawPath(tick);
        break;
    }
    case Glyph::Alert: {
        QPainterPath triangle;
        triangle.moveTo(12, 3.5);
        triangle.lineTo(21, 19.5);
        triangle.lineTo(3, 19.5);
        triangle.closeSubpath();
        painter.drawPath(triangle);
        painter.drawLine(QPointF(12, 9.5), QPointF(12, 14));
        painter.setPen(QPen(color, strokeWidth * 1.4, Qt::SolidLine, Qt::RoundCap));
        painter.drawPoint(QPointF(12, 16.8));
        break;
    }
    }
    painter.restore();
}

QPixmap glyphPixmap(Glyph glyph, int size, const QColor& color, qreal devicePixelRatio)
{
    // Size 24 at ratio 2 allocates 48 by 48 pixels; once the ratio is set, the painter still works
    // in 24 logical units.
    QPixmap pixmap(QSize(size, size) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    // A new QPixmap has undefined contents, so it must be cleared before painting.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintGlyph(painter, QRectF(0, 0, size, size), glyph, color);
    return pixmap;
}

QIcon glyphIcon(Glyph glyph, int size, const QColor& color)
{
    QIcon icon;
    icon.addPixmap(glyphPixmap(glyph, size, color));
    return icon;
}
