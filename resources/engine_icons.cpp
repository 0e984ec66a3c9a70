#include "resources/engine_icons.h"

#include "widgets/common/icon_cache.h"

#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace {
QIcon drawTintedSvgIcon(const QString& resourcePath, const QColor& color);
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
    svg.replace("currentColor", color.name(QColor::HexRgb).toLatin1());
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return {};
    QIcon icon;
    for (int size : {16, 18, 20, 24, 32, 40, 48, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}
} // namespace
