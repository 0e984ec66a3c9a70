#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

class QPainter;
class QRectF;

// Line glyphs of the profile, update and support pages, drawn on a 24-unit
// grid with QPainter so that they take any colour of the theme.
enum class Glyph {
    Error,        // a circle with "!"
    Refresh,      // a turning arrow
    Logout,       // a door with an arrow leaving it
    Update,       // an arrow down into a tray
    Close,
    Back,         // an arrow pointing to the start of a left-to-right line
    Chat,         // a speech bubble with a handset (messenger chat)
    PaperPlane,
    ChatDots,     // a speech bubble with three dots
    Phone,        // a handset
    Headset,
    Calendar,
    Shield,       // with a tick: the update is optional
    Alert,        // a triangle with "!": the update is required
};

void paintGlyph(QPainter& painter, const QRectF& box, Glyph glyph, const QColor& color, qreal strokeWidth = 1.8);
// A pixmap of `size` logical pixels, sharp on high-density screens.
QPixmap glyphPixmap(Glyph glyph, int size, const QColor& color, qreal devicePixelRatio = 2.0);
QIcon glyphIcon(Glyph glyph, int size, const QColor& color);
