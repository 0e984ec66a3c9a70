/*
 * Turns a picked image file into the Base64 text under which a store image is kept.
 * pickStoreImage() waits for the picker, reads the whole file and passes its bytes through
 * storeImageBytes(), which re-encodes only those above the limit. If decoding or encoding fails,
 * the original bytes come back, so callers cannot rely on the limit as a maximum.
 */
#include "settings/store_image.h"

#include "platform/image_picker.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <cmath>
#include <stdexcept>

QByteArray storeImageBytes(const QByteArray& fileBytes)
{
    if (fileBytes.size() <= kStoreImageByteLimit)
        return fileBytes;
    QBuffer source;
    source.setData(fileBytes);
    source.open(QIODevice::ReadOnly);
    QImageReader reader(&source);
    // A phone photo's orientation mark turns it upright.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull() || image.width() <= 0)
        return fileBytes;
    // A 1000 by 750 picture becomes 200 by 150. A 1000 by 1 strip would round to height 0, so at
    // least one row is kept.
    const int height = std::max(1, int(std::lround(double(image.height()) / image.width() * kStoreImageWidth)));
    QImage scaled = image.scaled(kStoreImageWidth, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // JPEG has no transparency: a transparent logo goes on white, not black.
    if (scaled.hasAlphaChannel()) {
        QImage flat(scaled.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter painter(&flat);
        painter.drawImage(0, 0, scaled);
        // The painter must let go of the image before it is assigned.
        painter.end();
        scaled = flat;
    }
    QByteArray jpeg;
    QBuffer target(&jpeg);
    target.open(QIODevice::WriteOnly);
    QImageWriter writer(&target, "jpeg");
    writer.setQuality(kStoreImageQuality);
    if (!writer.write(scaled))
        return fileBytes;
    return jpeg;
}

QCoro::Task<std::optional<QString>> pickStoreImage(ImagePicker& picker, QWidget* parent)
{
    const std::optional<QString> path = co_await picker.pickImage(parent, QStringLiteral("انتخاب تصویر"));
    if (!path)
        co_return std::nullopt;
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("the image file could not be read: " + file.errorString().toStdString());
    const QByteArray bytes = file.readAll();
    // readAll() does not report a failure itself, so a partly read file is caught here.
    if (file.error() != QFileDevice::NoError)
        throw std::runtime_error("the image file could not be read: " + file.errorString().toStdString());
    co_return QString::fromLatin1(storeImageBytes(bytes).toBase64());
}
