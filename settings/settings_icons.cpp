/*
 * Draws line icons at run time with QPainter instead of loading images. settingsGlyph maps a
 * 24-unit grid onto a square pixmap and runs one switch case for the glyph; settingsGlyphTile
 * centres that result on a faint disc. Both pixmaps hold twice the requested pixels per side at a
 * device pixel ratio of 2, so callers give sizes in logical units.
 */
#include "settings/settings_icons.h"

#include <QPainter>
#include <QPainterPath>

QPixmap settingsGlyph(SettingsGlyph glyph, const QColor& color, int size, bool mirrored)
{
    // Size 18 gives 36 x 36 pixels that are still laid out as 18 x 18.
    QPixmap pixmap(size * 2, size * 2);
    // Set before the painter opens, so that the painter works in logical units from the start.
    pixmap.setDevicePixelRatio(2.0);
    // A new pixmap's content is undefined, so it has to be cleared first.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Flips x into size - x, in logical units and therefore before the grid scale. At size 18 the
    // chevron's tip, grid x 8, lies at 6 and moves to 12.
    if (mirrored) {
        p.translate(size, 0);
        p.scale(-1, 1);
    }
    // Coordinates below are grid units. At size 18 the factor is 0.75, which also thins the 1.8
    // pen to 1.35.
    p.scale(size / 24.0, size / 24.0);
    p.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // Without a default case, a new enumerator that gets no drawing here yields a blank pixmap.
    switch (glyph) {
    case SettingsGlyph::Modules:
        p.drawRoundedRect(QRectF(3.5, 3.5, 7, 7), 1.5, 1.5);
        p.drawRoundedRect(QRectF(13.5, 3.5, 7, 7), 1.5, 1.5);
        p.drawRoundedRect(QRectF(3.5, 13.5, 7, 7), 1.5, 1.5);
        p.drawRoundedRect(QRectF(13.5, 13.5, 7, 7), 1.5, 1.5);
        break;
    case SettingsGlyph::Invoice:
        p.drawRoundedRect(QRectF(5, 3, 14, 18), 2, 2);
        p.drawLine(QPointF(8.5, 8), QPointF(15.5, 8));
        p.drawLine(QPointF(8.5, 12), QPointF(15.5, 12));
        p.drawLine(QPointF(8.5, 16), QPointF(12.5, 16));
        break;
    case SettingsGlyph::Printer:
        p.drawRect(QRectF(7, 3, 10, 5));
        p.drawRoundedRect(QRectF(3, 8, 18, 9), 2, 2);
        p.drawRect(QRectF(7, 14, 10, 7));
        // With the round cap, a point comes out as a dot as wide as the pen.
        p.drawPoint(QPointF(17.5, 11));
        break;
    case SettingsGlyph::Keyboard:
        p.drawRoundedRect(QRectF(2.5, 6, 19, 12), 2, 2);
        for (qreal x : {6.0, 9.5, 13.0, 16.5})
            p.drawPoint(QPointF(x, 9.5));
        for (qreal x : {6.0, 9.5, 13.0, 16.5})
            p.drawPoint(QPointF(x, 12.5));
        p.drawLine(QPointF(8, 15.2), QPointF(16, 15.2));
        break;
    case SettingsGlyph::Store:
        p.drawLine(QPointF(4, 9), QPointF(6, 4));
        p.drawLine(QPointF(6, 4), QPointF(18, 4));
        p.drawLine(QPointF(18, 4), QPointF(20, 9));
        p.drawLine(QPointF(4, 9), QPointF(20, 9));
        p.drawRect(QRectF(5, 9, 14, 11));
        p.drawRect(QRectF(10, 14, 4, 6));
        break;
    case SettingsGlyph::Image:
        p.drawRoundedRect(QRectF(3, 5, 15, 13), 2, 2);
        p.drawLine(QPointF(4, 16), QPointF(9, 11));
        p.drawLine(QPointF(9, 11), QPointF(13, 15));
        p.drawEllipse(QPointF(13.5, 9), 1.3, 1.3);
        p.drawLine(QPointF(19.5, 2.5), QPointF(19.5, 8.5));
        p.drawLine(QPointF(16.5, 5.5), QPointF(22.5, 5.5));
        break;
    case SettingsGlyph::Share:
        p.drawEllipse(QPointF(17.5, 5.5), 2.5, 2.5);
        p.drawEllipse(QPointF(6.5, 12), 2.5, 2.5);
        p.drawEllipse(QPointF(17.5, 18.5), 2.5, 2.5);
        // The circles are not filled, so the lines must end at their rims: (8.7, 10.7) is about
        // 2.5 units, the radius, from the centre (6.5, 12).
        p.drawLine(QPointF(8.7, 10.7), QPointF(15.3, 6.8));
        p.drawLine(QPointF(8.7, 13.3), QPointF(15.3, 17.2));
        break;
    case SettingsGlyph::Text:
        p.drawLine(QPointF(4, 6), QPointF(20, 6));
        p.drawLine(QPointF(4, 10.5), QPointF(20, 10.5));
        p.drawLine(QPointF(4, 15), QPointF(20, 15));
        p.drawLine(QPointF(10, 19.5), QPointF(20, 19.5));
        break;
    // The braces limit the path to this case; without them the later labels would jump over its
    // construction, which does not compile.
    case SettingsGlyph::Edit: {
        QPainterPath pencil;
        pencil.moveTo(4, 20);
        pencil.lineTo(5, 15.5);
        pencil.lineTo(15.5, 5);
        pencil.lineTo(19, 8.5);
        pencil.lineTo(8.5, 19);
        pencil.closeSubpath();
        p.drawPath(pencil);
        p.drawLine(QPointF(13, 7.5), QPointF(16.5, 11));
        break;
    }
    case SettingsGlyph::Delete:
        p.drawLine(QPointF(4, 6.5), QPointF(20, 6.5));
        p.drawLine(QPointF(9.5, 6.5), QPointF(10, 3.5));
        p.drawLine(QPointF(10, 3.5), QPointF(14, 3.5));
        p.drawLine(QPointF(14, 3.5), QPointF(14.5, 6.5));
        p.drawLine(QPointF(6, 6.5), QPointF(7, 20.5));
        p.drawLine(QPointF(7, 20.5), QPointF(17, 20.5));
        p.drawLine(QPointF(17, 20.5), QPointF(18, 6.5));
        p.drawLine(QPointF(10.5, 10), QPointF(10.5, 17));
        p.drawLine(QPointF(13.5, 10), QPointF(13.5, 17));
        break;
    case SettingsGlyph::Restore: {
        QPainterPath arc;
        // Moves to the arc's start first; otherwise arcTo would add a line from the origin.
        arc.arcMoveTo(QRectF(4, 4, 16, 16), 150);
        // Angles count counter-clockwise from three o'clock, so -300 runs clockwise from the upper
        // left and leaves a gap of 60 degrees on the left. The start, 150 degrees on a radius of 8
        // around (12, 12), is about (5.1, 8), where the two arrowhead lines meet.
        arc.arcTo(QRectF(4, 4, 16, 16), 150, -300);
        p.drawPath(arc);
        p.drawLine(QPointF(5.1, 8), QPointF(5.1, 3.5));
        p.drawLine(QPointF(5.1, 8), QPointF(9.5, 8));
        break;
    }
    case SettingsGlyph::Chevron:
        // Points left: the end side of a right-to-left row.
        p.drawLine(QPointF(15, 5), QPointF(8, 12));
        p.drawLine(QPointF(8, 12), QPointF(15, 19));
        break;
    case SettingsGlyph::Category:
        p.drawRoundedRect(QRectF(3.5, 4, 17, 5), 1.5, 1.5);
        p.drawRoundedRect(QRectF(3.5, 11, 17, 5), 1.5, 1.5);
        p.drawLine(QPointF(6, 19.5), QPointF(18, 19.5));
        break;
    case SettingsGlyph::Brand: {
        QPainterPath tag;
        tag.moveTo(3.5, 4);
        tag.lineTo(12, 4);
        tag.lineTo(20.5, 12.5);
        tag.lineTo(12.5, 20.5);
        tag.lineTo(3.5, 12);
        tag.closeSubpath();
        p.drawPath(tag);
        p.drawEllipse(QPointF(8, 8.5), 1.5, 1.5);
        break;
    }
    }
    return pixmap;
}

QPixmap settingsGlyphTile(SettingsGlyph glyph, const QColor& color, int diameter, int glyphSize)
{
    QPixmap pixmap(diameter * 2, diameter * 2);
    pixmap.setDevicePixelRatio(2.0);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Only this copy becomes translucent; the glyph on top is drawn in the full colour.
    QColor tint = color;
    tint.setAlphaF(0.12f);
    p.setPen(Qt::NoPen);
    p.setBrush(tint);
    p.drawEllipse(QRectF(0, 0, diameter, diameter));
    // A glyph of 20 in a tile of 40 starts at 10 on both axes.
    const qreal offset = (diameter - glyphSize) / 2.0;
    p.drawPixmap(QPointF(offset, offset), settingsGlyph(glyph, color, glyphSize));
    return pixmap;
}
