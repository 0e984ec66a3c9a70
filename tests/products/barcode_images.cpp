/*
 * Draws a test picture in two steps: the ZXing writer turns the text into an 8-bit grey image,
 * which is then painted in the middle of a white canvas.
 */
#include "tests/products/barcode_images.h"

#include <QPainter>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <cstring>

namespace BarcodeTest {

QImage barcodeImage(ZXing::BarcodeFormat format, const QString& text, QSize code, QSize canvas)
{
    ZXing::MultiFormatWriter writer(format);
    writer.setMargin(8);
    const ZXing::BitMatrix bits = writer.encode(text.toStdString(), code.width(), code.height());
    const auto pixels = ZXing::ToMatrix<uint8_t>(bits);
    QImage drawn(pixels.width(), pixels.height(), QImage::Format_Grayscale8);
    // Copied row by row because QImage pads each scan line to a multiple of four bytes, while the
    // matrix rows lie back to back.
    for (int y = 0; y < pixels.height(); ++y)
        std::memcpy(drawn.scanLine(y), pixels.data() + y * pixels.width(), size_t(pixels.width()));
    QImage frame(canvas, QImage::Format_RGB32);
    frame.fill(Qt::white);
    QPainter painter(&frame);
    painter.drawImage(QPoint((canvas.width() - drawn.width()) / 2, (canvas.height() - drawn.height()) / 2), drawn);
    return frame;
}

} // namespace BarcodeTest
