/*
 * Turns line drawings kept as SVG text into pixmaps and icons of a requested colour and size.
 * listIcon gathers several sizes from listIconPixmap, which has drawListIcon render a single one.
 * Both go through keyed helpers of the icon cache, so a key has to contain every input that
 * changes the picture.
 */
#include "resources/resource_list_view_icons.h"

#include "resources/engine_icons.h"

#include "widgets/common/icon_cache.h"

#include <QPainter>

namespace {

// Drawings on a 24-unit grid; "currentColor" takes the requested colour.
QByteArray iconSvg(ListIcon icon)
{
    // Stays empty for a value that matches no case, which gives an svg with nothing in it to draw.
    const char* body = "";
    switch (icon) {
    case ListIcon::search:
        body = R"(<circle cx="10.5" cy="10.5" r="6" fill="none" stroke="currentColor" stroke-width="2"/>)"
               R"(<path d="M15 15l5 5" stroke="currentColor" stroke-width="2" stroke-linecap="round"/>)";
        break;
    case ListIcon::clear:
        body = R"(<path d="M7 7l10 10M17 7L7 17" fill="none" stroke="currentColor" stroke-width="2" stroke-linecap="round"/>)";
        break;
    case ListIcon::add:
        body = R"(<path d="M12 5v14M5 12h14" fill="none" stroke="currentColor" stroke-width="2.2" stroke-linecap="round"/>)";
        break;
    case ListIcon::edit:
        body = R"(<path d="M4.5 19.5l1-4.2L15.8 5a1.8 1.8 0 0 1 2.6 0l.6.6a1.8 1.8 0 0 1 0 2.6L8.7 18.5z" )"
               R"(fill="none" stroke="currentColor" stroke-width="1.8" stroke-linejoin="round"/>)"
               R"(<path d="M13.8 7l3.2 3.2" stroke="currentColor" stroke-width="1.8"/>)";
        break;
    case ListIcon::remove:
        body = R"(<path d="M4.5 7h15M9.5 7V4.8h5V7M6.5 7l.9 12.2h9.2L17.5 7M10.2 10.5v5.5M13.8 10.5v5.5" )"
               R"(fill="none" stroke="currentColor" stroke-width="1.8" stroke-linecap="round" stroke-linejoin="round"/>)";
        break;
    case ListIcon::download:
        body = R"(<path d="M12 4v10.5M7.5 10.5L12 15l4.5-4.5M5 17.5v1.5h14v-1.5" fill="none" stroke="currentColor" )"
               R"(stroke-width="2" stroke-linecap="round" stroke-linejoin="round"/>)";
        break;
    case ListIcon::emptyBox:
        body = R"(<path d="M3.5 13.5L6 5.5h12l2.5 8v5h-17z" fill="none" stroke="currentColor" stroke-width="1.5" )"
               R"(stroke-linejoin="round"/><path d="M3.5 13.5h5a3.5 3.5 0 0 0 7 0h5" fill="none" stroke="currentColor" )"
               R"(stroke-width="1.5" stroke-linejoin="round"/>)";
        break;
    case ListIcon::error:
        body = R"(<circle cx="12" cy="12" r="8.5" fill="none" stroke="currentColor" stroke-width="1.8"/>)"
               R"(<path d="M12 7.5v5.5" stroke="currentColor" stroke-width="2" stroke-linecap="round"/>)"
               R"(<circle cx="12" cy="16.3" r="1.2" fill="currentColor"/>)";
        break;
    }
    return QByteArray(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24">)") + body + "</svg>";
}

QPixmap drawListIcon(ListIcon icon, int size, const QColor& color, qreal devicePixelRatio);

} // namespace

QPixmap listIconPixmap(ListIcon icon, int size, const QColor& color, qreal devicePixelRatio)
{
    // The colour goes in as hexadecimal with its alpha, so two colours that differ only in opacity
    // get separate keys.
    const QString key =
        QStringLiteral("list:%1:%2:%3:%4").arg(int(icon)).arg(size).arg(color.rgba(), 0, 16).arg(devicePixelRatio);
    return pixmapOnce(key, [&] { return drawListIcon(icon, size, color, devicePixelRatio); });
}

QIcon listIcon(ListIcon icon, const QColor& color)
{
    return iconOnce(QStringLiteral("list:%1:%2").arg(int(icon)).arg(color.rgba(), 0, 16), [&] {
        QIcon result;
        // The ratio is 1.0 and not the default 2.0, so a pixmap has as many pixels as its size
        // says: 48 gives 48 by 48, where the default would give 96 by 96.
        for (int size : {16, 18, 20, 24, 32, 48})
            result.addPixmap(listIconPixmap(icon, size, color, 1.0));
        return result;
    });
}

namespace {
QPixmap drawListIcon(ListIcon icon, int size, const QColor& color, qreal devicePixelRatio)
{
    QByteArray svg = iconSvg(icon);
    // HexRgb leaves out the alpha, so this sets red, green and blue only; the painter's opacity
    // below brings the alpha in.
    svg.replace("currentColor", color.name(QColor::HexRgb).toLatin1());
    // The side in real pixels: size 18 at a ratio of 1.5 gives 27.
    const int side = qRound(size * devicePixelRatio);
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    if (color.alpha() < 255)
        painter.setOpacity(color.alphaF());
    painter.drawImage(0, 0, svgImage(svg, side));
    painter.end();
    // Set only after painting. With the ratio already on the pixmap, the painter would count in
    // logical units and draw the image too large for it.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

} // namespace
