#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QString>

// The engine's line icons (resources/icons/<name>.svg), drawn in `color`:
// "chevron_left", "chevron_right", "close", "help", "calendar", "schedule",
// "barcode", "save", "date_range", "expand_more". An unknown name gives a null icon.
QIcon engineIcon(const QString& name, const QColor& color);
// The resource path of an icon file, for style sheets (drawn in its own colour).
QString engineIconPath(const QString& name);
// Any line icon of the program's resources (an SVG drawn in "currentColor"),
// drawn in `color` at the usual sizes; a null icon when it cannot be read.
QIcon tintedSvgIcon(const QString& resourcePath, const QColor& color);
// An SVG drawn at `side` x `side` pixels, antialiased; null when it cannot be
// read. Drawn through Qt's SVG image plug-in, so that the SVG library is
// loaded when the first icon is drawn, not with the program.
QImage svgImage(QByteArray svg, int side);
