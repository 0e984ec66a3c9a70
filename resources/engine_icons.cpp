/*
 * Draws SVG line icons in a chosen colour. engineIcon turns a name into a resource path, and
 * tintedSvgIcon asks iconOnce for the icon under a key of path and colour. drawTintedSvgIcon,
 * handed along as the way to make it, reads the file, recolours its text and has svgImage draw
 * each size.
 */
#include "resources/engine_icons.h"

#include "widgets/common/icon_cache.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPixmap>

namespace {
QIcon drawTintedSvgIcon(const QString& resourcePath, const QColor& color);
}

QImage svgImage(QByteArray svg, int side)
{
    QBuffer buffer(&svg);
    QImageReader reader(&buffer, "svg");
    reader.setScaledSize(QSize(side, side));
    QImage image = reader.read();
    if (!image.isNull() && image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return image;
}

QString engineIconPath(const QString& name)
{
    return QStringLiteral(":/engine/icons/") + name + QStringLiteral(".svg");
}

QIcon engineIcon(const QString& name, const QColor& color)
{
    return tintedSvgIcon(engineIconPath(name), color);
}

QIcon tintedSvgIcon(const QString& resourcePath, const QColor& color)
{
    return iconOnce(QStringLiteral("svg:%1:%2").arg(resourcePath).arg(color.rgba(), 0, 16),
                    [&] { return drawTintedSvgIcon(resourcePath, color); });
}

namespace {
QIcon drawTintedSvgIcon(const QString& resourcePath, const QColor& color)
{
    QFile file(resourcePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray svg = file.readAll();
    // The colour goes into the SVG text before parsing, as #rrggbb, so an alpha in `color` changes
    // the key in tintedSvgIcon but not the drawing.
    svg.replace("currentColor", color.name(QColor::HexRgb).toLatin1());
    QIcon icon;
    // A pixmap per size lets QIcon pick a near match instead of scaling one far.
    for (int size : {16, 18, 20, 24, 32, 40, 48, 64}) {
        const QImage image = svgImage(svg, size);
        if (image.isNull())
            return {};
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}
} // namespace
