/*
 * Both logos go through readPng(): the splash image is decoded on each call, the app logo once, so
 * a failed first read stays null.
 */
#include "widgets/common/app_logo.h"

#include <QImageReader>

QImage readPng(const QString& path)
{
    QImageReader reader(path, QByteArrayLiteral("png"));
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QImage splashLogo()
{
    QImage logo = readPng(QStringLiteral(":/assets/images/splash_logo.png"));
    logo.setDevicePixelRatio(2.0);
    return logo;
}

QImage appLogo()
{
    static const QImage logo = readPng(QStringLiteral(":/assets/images/app.png"));
    return logo;
}
