#include "appointments/timeline_block_paint.h"
#include "tests/support/test_main.h"

#include <QImage>
#include <QPainter>
#include <QTest>

// A block painted from rectangles and cached corners looks like the same
// block filled as antialiased paths: on white, at an odd offset, both bar
// sides, opaque and at the inactive blocks' opacity, small, tall (more rows
// than one fill takes) and too narrow for its corners.
class TimelineBlockPaintTest : public QObject {
    Q_OBJECT

private:
    static QImage draw(bool asPaths, const QRect& rect, bool barAtRight, double opacity, const QColor& color)
    {
        QImage image(420, 320, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        // A line under the block, as the hour lines are: a translucent body shows it.
        painter.fillRect(QRect(0, rect.center().y(), image.width(), 1), QColor(0xE0, 0xE0, 0xE0));
        painter.setOpacity(opacity);
        QColor tint = color;
        tint.setAlphaF(0.14f);
        if (asPaths)
            paintTimelineBlockBodyAsPaths(painter, rect, 10, tint, color, 4, barAtRight);
        else
            paintTimelineBlockBody(painter, rect, 10, tint, color, 4, barAtRight);
        return image;
    }

    static int largestDifference(const QImage& a, const QImage& b)
    {
        int largest = 0;
        for (int y = 0; y < a.height(); ++y) {
            const auto* left = reinterpret_cast<const QRgb*>(a.constScanLine(y));
            const auto* right = reinterpret_cast<const QRgb*>(b.constScanLine(y));
            for (int x = 0; x < a.width(); ++x) {
                largest = std::max({largest, std::abs(qRed(left[x]) - qRed(right[x])),
                                    std::abs(qGreen(left[x]) - qGreen(right[x])),
                                    std::abs(qBlue(left[x]) - qBlue(right[x])),
                                    std::abs(qAlpha(left[x]) - qAlpha(right[x]))});
            }
        }
        return largest;
    }

private Q_SLOTS:
    void looksLikeThePaths_data()
    {
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<bool>("barAtRight");
        QTest::addColumn<double>("opacity");
        QTest::addColumn<QColor>("color");
        const QColor green(0x4C, 0xAF, 0x50);
        const QColor red(0xE5, 0x39, 0x35);
        QTest::newRow("smallest with corners, bar on the right") << QRect(13, 7, 20, 20) << true << 1.0 << green;
        QTest::newRow("odd size, bar on the left") << QRect(31, 17, 157, 37) << false << 1.0 << green;
        QTest::newRow("tall, more rows than one fill") << QRect(101, 9, 233, 297) << true << 1.0 << red;
        QTest::newRow("inactive opacity, right") << QRect(13, 40, 180, 77) << true << 0.6 << red;
        QTest::newRow("inactive opacity, left") << QRect(13, 40, 180, 150) << false << 0.6 << green;
        QTest::newRow("too narrow for corners") << QRect(50, 50, 12, 90) << true << 1.0 << green;
        QTest::newRow("too short for corners") << QRect(50, 50, 200, 15) << false << 0.6 << red;
    }
    void looksLikeThePaths()
    {
        QFETCH(QRect, rect);
        QFETCH(bool, barAtRight);
        QFETCH(double, opacity);
        QFETCH(QColor, color);
        const QImage reference = draw(true, rect, barAtRight, opacity, color);
        const QImage painted = draw(false, rect, barAtRight, opacity, color);
        QVERIFY2(largestDifference(reference, painted) <= 2,
                 qPrintable(QStringLiteral("largest channel difference %1").arg(largestDifference(reference, painted))));
        // And the block is there: the bar's colour at the middle of its start edge.
        const QPoint edge(barAtRight ? rect.right() - 1 : rect.left() + 1, rect.center().y() + 3);
        const QColor seen = painted.pixelColor(edge);
        QVERIFY2(std::abs(seen.red() - color.red()) < 110 && seen != QColor(Qt::white), "the bar is painted");
    }
};

ZORVEL_TEST_MAIN(TimelineBlockPaintTest)
#include "tst_timeline_block_paint.moc"
