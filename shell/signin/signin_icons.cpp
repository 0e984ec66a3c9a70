/*
 * Paints the eye and error icons as line shapes in the caller's colour. Both functions take a
 * transparent canvas, scale the painter and then draw in a 24-unit square.
 */
#include "shell/signin/signin_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {
constexpr int kSize = 24;
constexpr qreal kScale = 3.0;   // drawn large so it stays sharp when scaled

QPixmap canvas()
{
    QPixmap pixmap(int(kSize * kScale), int(kSize * kScale));
    // A new QPixmap has undefined content, so it must be cleared before painting.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QPen linePen(const QColor& color)
{
    return QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}
} // namespace

namespace SigninIcons {

QIcon eye(const QColor& color, bool crossedOut)
{
    QPixmap pixmap = canvas();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // From here on, positions and pen widths are in icon units: the 1.8 pen becomes 5.4 pixels.
    painter.scale(kScale, kScale);
    painter.setPen(linePen(color));
    QPainterPath outline;
    // Two mirrored curves, out to the right corner and back, close the outline around y = 12.
    outline.moveTo(2.5, 12);
    outline.cubicTo(5.5, 6, 18.5, 6, 21.5, 12);
    outline.cubicTo(18.5, 18, 5.5, 18, 2.5, 12);
    painter.drawPath(outline);
    painter.drawEllipse(QPointF(12, 12), 3.2, 3.2);
    if (crossedOut)
        painter.drawLine(QPointF(4, 20), QPointF(20, 4));
    return QIcon(pixmap);
}

QIcon error(const QColor& color)
{
    QPixmap pixmap = canvas();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kScale, kScale);
    painter.setPen(linePen(color));
    painter.drawEllipse(QPointF(12, 12), 9, 9);
    painter.drawLine(QPointF(12, 7.5), QPointF(12, 13));
    // The wider round cap turns a single point into a visible dot.
    painter.setPen(QPen(color, 2.4, Qt::SolidLine, Qt::RoundCap));
    painter.drawPoint(QPointF(12, 16.5));
    return QIcon(pixmap);
}

} // namespace SigninIcons
