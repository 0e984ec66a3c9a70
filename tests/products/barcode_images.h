#pragma once

#include <QImage>
#include <QString>

#include <ZXing/BarcodeFormat.h>

namespace BarcodeTest {

// A barcode drawn by zxing-cpp's own writer, black on white, centred on a
// white picture of `canvas` size (a camera-like frame).
QImage barcodeImage(ZXing::BarcodeFormat format, const QString& text, QSize code = QSize(360, 160),
                    QSize canvas = QSize(640, 480));

} // namespace BarcodeTest
