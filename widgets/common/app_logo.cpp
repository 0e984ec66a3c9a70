#include "widgets/common/app_logo.h"

#include <QImageReader>

QImage readPng(const QString& path)
{
    QImageReader reader(path, QByteArrayLiteral("png"));
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QImage appLogo()
{
    static const QImage logo = readPng(QStringLiteral(":/assets/images/app.png"));
    return logo;
}
