#pragma once

#include <QColor>
#include <QRect>

class QPainter;

// Paints a timeline block's body: a rounded rectangle of `tint` with a bar of
// `bar` along its start edge (`barWidth` pixels, on the right when
// `barAtRight`), both following the rounded corners.
//
// Drawn from whole-pixel rectangles, at most 64 rows each, and four corner
// images made once per look: Qt's raster engine hands every fill of more than
// about a hundred span rows to its thread pool and waits for it, and a day of
// blocks filled as antialiased paths spent most of its frame in those
// hand-offs. Blocks too small for their corners are filled as paths.
void paintTimelineBlockBody(QPainter& painter, const QRect& rect, int radius, const QColor& tint, const QColor& bar,
                            int barWidth, bool barAtRight);

// The same look filled as antialiased paths (the reference the tests compare with).
void paintTimelineBlockBodyAsPaths(QPainter& painter, const QRect& rect, int radius, const QColor& tint,
                                   const QColor& bar, int barWidth, bool barAtRight);
