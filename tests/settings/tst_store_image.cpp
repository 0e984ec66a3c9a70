// How a picked store image is kept: up to 153,600 bytes as it is; above, an
// image that decodes is turned upright by its orientation mark, scaled to
// 200 pixels wide and stored as JPEG; one that does not decode is kept. The
// picker's cancel and failures.
#include "platform/fakes/fake_image_picker.h"
#include "printing/invoice_pdf.h"
#include "settings/store_image.h"
#include "tests/support/test_async.h"
#include "tests/support/test_main.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A noisy picture (so that it stays large once encoded), its top half red and
// its bottom half blue.
QImage noisyImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int noise = int(random.bounded(60));
            image.setPixel(x, y, y < height / 2 ? qRgb(200 + noise / 2, noise, noise) : qRgb(noise, noise, 200 + noise / 2));
        }
    }
    return image;
}

QByteArray encode(const QImage& image, const char* format, int quality = 95)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

// A JPEG with the orientation mark "turn 90 degrees clockwise to show" (6),
// as a phone writes it for a photo taken upright: an Exif segment after the
// JFIF one.
QByteArray markedTurned(const QByteArray& jpeg)
{
    const QByteArray tiff = QByteArray("MM\x00\x2A\x00\x00\x00\x08", 8)   // big-endian, first IFD at 8
                            + QByteArray("\x00\x01", 2)                      // one entry
                            + QByteArray("\x01\x12\x00\x03\x00\x00\x00\x01\x00\x06\x00\x00", 12)   // Orientation = 6
                            + QByteArray("\x00\x00\x00\x00", 4);             // no next IFD
    const QByteArray payload = QByteArray("Exif\x00\x00", 6) + tiff;
    const int length = int(payload.size()) + 2;
    QByteArray segment("\xFF\xE1", 2);
    segment.append(char(length >> 8)).append(char(length & 0xFF)).append(payload);
    int at = 2;   // after SOI, and after the JFIF segment when there is one
    if (jpeg.size() > 6 && uchar(jpeg[2]) == 0xFF && uchar(jpeg[3]) == 0xE0)
        at = 4 + ((uchar(jpeg[4]) << 8) | uchar(jpeg[5]));
    QByteArray marked = jpeg;
    marked.insert(at, segment);
    return marked;
}

QImage decodeRaw(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(false);
    return reader.read();
}

// `bytes` made exactly `size` long: a PNG stays decodable with bytes after its end.
QByteArray paddedTo(QByteArray bytes, qsizetype size)
{
    if (bytes.size() < size)
        bytes.append(QByteArray(size - bytes.size(), '\0'));
    return bytes;
}

} // namespace

class StoreImageTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sizeLimit_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("kept");
        const QByteArray png = encode(noisyImage(40, 30), "png");
        QTest::newRow("exactly the limit, decodable") << paddedTo(png, kStoreImageByteLimit) << true;
        QTest::newRow("one byte over, decodable") << paddedTo(png, kStoreImageByteLimit + 1) << false;
        QTest::newRow("one byte over, not an image") << QByteArray(kStoreImageByteLimit + 1, 'x') << true;
        QTest::newRow("small") << png << true;
        QTest::newRow("empty") << QByteArray() << true;
    }

    void sizeLimit()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, kept);
        const QByteArray stored = storeImageBytes(file);
        if (kept) {
            QCOMPARE(stored, file);
            return;
        }
        QVERIFY(stored.startsWith("\xFF\xD8"));   // JPEG
        const QImage image = decodeRaw(stored);
        QCOMPARE(image.size(), QSize(200, 150));
    }

    void photoIsScaledToTwoHundredWide()
    {
        const QByteArray photo = encode(noisyImage(1000, 750), "jpeg", 100);
        QVERIFY(photo.size() > kStoreImageByteLimit);
        const QImage stored = decodeRaw(storeImageBytes(photo));
        QCOMPARE(stored.size(), QSize(200, 150));
        // The height is rounded to the nearest pixel: 1000 x 333 gives 200 x 67.
        const QImage wide = decodeRaw(storeImageBytes(encode(noisyImage(1000, 333), "jpeg", 100)));
        QCOMPARE(wide.size(), QSize(200, 67));
    }

    // A phone photo taken on its side, with an orientation mark: it comes out upright.
    void rotatedPhotoComesOutUpright()
    {
        // Stored landscape (red on top), marked "turn 90 degrees clockwise".
        const QByteArray photo = markedTurned(encode(noisyImage(1200, 800), "jpeg", 100));
        QVERIFY(photo.size() > kStoreImageByteLimit);
        QCOMPARE(decodeRaw(photo).size(), QSize(1200, 800));
        const QImage stored = decodeRaw(storeImageBytes(photo));
        QCOMPARE(stored.size(), QSize(200, 300));
        // Turned clockwise, the red top half is now the right half.
        const QColor right = stored.pixelColor(180, 150);
        const QColor left = stored.pixelColor(20, 150);
        QVERIFY2(right.red() > 150 && right.blue() < 100, qPrintable(right.name()));
        QVERIFY2(left.blue() > 150 && left.red() < 100, qPrintable(left.name()));
    }

    // A small photo is kept as it is; the documents still show it upright.
    void keptPhotoIsShownUpright()
    {
        const QByteArray photo = markedTurned(encode(noisyImage(120, 80), "jpeg", 90));
        QVERIFY(photo.size() <= kStoreImageByteLimit);
        QCOMPARE(storeImageBytes(photo), photo);
        const std::optional<QImage> shown = decodeBase64Image(QString::fromLatin1(photo.toBase64()));
        QVERIFY(shown);
        QCOMPARE(shown->size(), QSize(80, 120));
        QVERIFY(!decodeBase64Image(QStringLiteral("not base64 at all!")));
        QVERIFY(!decodeBase64Image(QString()));
    }

    void pickingThroughThePicker()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("logo.png"));
        const QByteArray png = encode(noisyImage(20, 10), "png");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(png);
        }
        FakeImagePicker picker;
        picker.answer = path;
        QCOMPARE(TestAsync::await(pickStoreImage(picker, nullptr)), std::optional<QString>(QString::fromLatin1(png.toBase64())));
        // Cancelled: nothing.
        picker.answer.reset();
        QCOMPARE(TestAsync::await(pickStoreImage(picker, nullptr)), std::optional<QString>());
        // A file that cannot be read, and a failing picker, fail.
        picker.answer = dir.filePath(QStringLiteral("missing.png"));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, TestAsync::await(pickStoreImage(picker, nullptr)));
        picker.fail = true;
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, TestAsync::await(pickStoreImage(picker, nullptr)));
        QCOMPARE(picker.calls, 4);
    }
};

ZORVEL_TEST_MAIN(StoreImageTest)
#include "tst_store_image.moc"
