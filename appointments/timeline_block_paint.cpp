#include "appointments/timeline_block_paint.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>

namespace {

// Fewer rows than the raster engine's threshold for a threaded fill.
constexpr int kRowsPerFill = 64;

void fillRows(QPainter& painter, QRect rect, const QColor& color)
{
    while (rect.height() > 0) {
        const int rows = std::min(rect.height(), kRowsPerFill);
        painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), rows), color);
        rect.setTop(rect.top() + rows);
    }
}

struct CornerKey {
    QRgb tint;
    QRgb bar;
    int radius;
    int barWidth;
    bool barAtRight;
    bool operator==(const CornerKey&) const = default;
};

size_t qHash(const CornerKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.tint, key.bar, key.radius, key.barWidth, key.barAtRight);
}

// The corners of a block, each a radius-sized square cut from the look
// painted as paths on a block of twice the radius: the tint's top-left,
// top-right, bottom-left and bottom-right, then the bar's top and bottom (on
// its side; transparent beyond the bar). Painted in the paths' order, tint
// first, so a translucent look comes out the same.
struct Corners {
    std::array<QImage, 4> tint;
    std::array<QImage, 2> bar;
};

const Corners& cornersFor(const CornerKey& key)
{
    static QHash<CornerKey, Corners> cache;
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    const int r = key.radius;
    const auto draw = [r, &key](const QColor& tint, const QColor& bar) {
        QImage whole(2 * r, 2 * r, QImage::Format_ARGB32_Premultiplied);
        whole.fill(Qt::transparent);
        QPainter painter(&whole);
        paintTimelineBlockBodyAsPaths(painter, whole.rect(), r, tint, bar, key.barWidth, key.barAtRight);
        return whole;
    };
    const QImage tint = draw(QColor::fromRgba(key.tint), Qt::transparent);
    const QImage bar = draw(Qt::transparent, QColor::fromRgba(key.bar));
    const int barX = key.barAtRight ? r : 0;
    Corners corners{{tint.copy(0, 0, r, r), tint.copy(r, 0, r, r), tint.copy(0, r, r, r), tint.copy(r, r, r, r)},
                    {bar.copy(barX, 0, r, r), bar.copy(barX, r, r, r)}};
    if (cache.size() > 64)   // a handful of looks in practice
        cache.clear();
    return *cache.insert(key, corners);
}

} // namespace

void paintTimelineBlockBodyAsPaths(QPainter& painter, const QRect& rect, int radius, const QColor& tint,
                                   const QColor& bar, int barWidth, bool barAtRight)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect), radius, radius);
    painter.fillPath(shape, tint);
    const int width = std::min(barWidth, rect.width());
    painter.setClipRect(QRect(barAtRight ? rect.right() + 1 - width : rect.left(), rect.top(), width, rect.height()),
                        Qt::IntersectClip);
    painter.fillPath(shape, bar);
    painter.restore();
}

void paintTimelineBlockBody(QPainter& painter, const QRect& rect, int radius, const QColor& tint, const QColor& bar,
                            int barWidth, bool barAtRight)
{
    const int r = radius;
    const int width = std::min(barWidth, rect.width());
    if (rect.width() < 2 * r || rect.height() < 2 * r || width > r || !painter.transform().isIdentity()) {
        paintTimelineBlockBodyAsPaths(painter, rect, radius, tint, bar, barWidth, barAtRight);
        return;
    }
    const Corners& corners = cornersFor({tint.rgba(), bar.rgba(), r, width, barAtRight});
    const int left = rect.left();
    const int top = rect.top();
    const int right = rect.left() + rect.width();    // one past the last column
    const int bottom = rect.top() + rect.height();   // one past the last row
    painter.drawImage(QPoint(left, top), corners.tint[0]);
    painter.drawImage(QPoint(right - r, top), corners.tint[1]);
    painter.drawImage(QPoint(left, bottom - r), corners.tint[2]);
    painter.drawImage(QPoint(right - r, bottom - r), corners.tint[3]);
    // Between the corners: the top and bottom bands and the middle rows.
    fillRows(painter, QRect(left + r, top, rect.width() - 2 * r, r), tint);
    fillRows(painter, QRect(left + r, bottom - r, rect.width() - 2 * r, r), tint);
    const QRect middle(left, top + r, rect.width(), rect.height() - 2 * r);
    fillRows(painter, middle, tint);
    // The bar over it.
    const int barCorner = barAtRight ? right - r : left;
    painter.drawImage(QPoint(barCorner, top), corners.bar[0]);
    painter.drawImage(QPoint(barCorner, bottom - r), corners.bar[1]);
    fillRows(painter, QRect(barAtRight ? right - width : left, middle.top(), width, middle.height()), bar);
}
