/*
 * Checks that icon pixmaps are drawn once and then shared. The tests compare cacheKey(), which in
 * Qt is equal for copies of the same pixmap data, and count the calls of a drawing function. Line
 * icons go through the same check: an equal request returns the same pixmap, a differing one
 * returns another.
 */
#include "widgets/common/icon_cache.h"
#include "widgets/common/line_icons.h"
#include "tests/support/test_main.h"

class IconCacheTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void drawsEachIconOnce()
    {
        int drawn = 0;
        const auto make = [&drawn] {
            ++drawn;
            QPixmap pixmap(8, 8);
            pixmap.fill(Qt::red);
            return pixmap;
        };
        // The first call runs make and the second finds the key, so drawn stays at 1. A different
        // key below runs it again, though the function is the same.
        const QPixmap first = pixmapOnce(QStringLiteral("test:red:8"), make);
        const QPixmap again = pixmapOnce(QStringLiteral("test:red:8"), make);
        QCOMPARE(drawn, 1);
        QCOMPARE(again.cacheKey(), first.cacheKey());
        pixmapOnce(QStringLiteral("test:red:16"), make);
        QCOMPARE(drawn, 2);
    }

    // The same drawing is shared; any difference in what it depends on gives its own.
    void lineIconsKeyEverythingTheyDependOn()
    {
        const LineIconStyle plain{Qt::black};
        const QPixmap first = lineIconPixmap(LineIcon::Invoice, 24, plain);
        QCOMPARE(lineIconPixmap(LineIcon::Invoice, 24, plain).cacheKey(), first.cacheKey());
        QCOMPARE(lineIconIcon(LineIcon::Invoice, 24, plain).pixmap(24).toImage(),
                 lineIconIcon(LineIcon::Invoice, 24, plain).pixmap(24).toImage());

        LineIconStyle filled = plain;
        filled.filled = true;
        LineIconStyle mirrored = plain;
        mirrored.mirrored = true;
        LineIconStyle thin = plain;
        thin.strokeWidth = 1.2;
        const QList<QPixmap> others{
            lineIconPixmap(LineIcon::Invoice, 24, LineIconStyle{Qt::red}),
            lineIconPixmap(LineIcon::Invoice, 20, plain),
            lineIconPixmap(LineIcon::Invoice, 24, plain, 1.0),
            lineIconPixmap(LineIcon::People, 24, plain),
            lineIconPixmap(LineIcon::Invoice, 24, filled),
            lineIconPixmap(LineIcon::Back, 24, mirrored),
            lineIconPixmap(LineIcon::Invoice, 24, thin),
        };
        for (const QPixmap& other : others)
            QVERIFY(other.cacheKey() != first.cacheKey());
        // Different cache keys only show separate pixmaps; the pixels show that the colour was
        // used.
        QVERIFY(others[0].toImage() != first.toImage());
        // Size 20 gives 40 by 40 pixels, two for each unit when the fourth argument is left out.
        QCOMPARE(others[1].size(), QSize(40, 40));
    }
};

ZORVEL_TEST_MAIN(IconCacheTest)
#include "tst_icon_cache.moc"
