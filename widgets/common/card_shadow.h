#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QSize>

class QWidget;

// A soft shadow under a rounded widget, drawn as the drop-shadow graphics
// effect draws it, without an effect on the widget. An effect on a widget
// with children renders and blurs the whole widget again on every repaint
// inside it (a blinking cursor, a hovered row); this shadow is a childless
// widget just beneath the card, painted from a cached nine-slice image, so a
// repaint inside the card repaints only what changed.
struct ShadowLook {
    QColor color = QColor(0, 0, 0, 13);
    QPoint offset{0, 4};
    int blur = 10;
    // The corner radius of the widget's own background.
    int radius = 16;
};

// Puts the shadow beneath `widget` in its parent; it follows the widget's
// place, size, visibility, stacking and parent, and goes with it. A widget
// without a parent gets its shadow once it has one; a window gets none.
void applyPaintedShadow(QWidget* widget, const ShadowLook& look);

// How far the shadow reaches outside the widget on each side (left, top,
// right, bottom), as the effect's bounding rectangle does.
QMargins shadowMargins(const ShadowLook& look);

// The shadow of a widget of `size` alone (the widget's own rectangle plus
// `shadowMargins`), premultiplied; made from the shared nine-slice image.
QImage paintedShadowImage(QSize size, const ShadowLook& look);
