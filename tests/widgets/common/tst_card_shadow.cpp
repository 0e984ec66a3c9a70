/*
 * Checks the painted card shadow against Qt's own drop shadow effect and against the life of its
 * card. One test grabs two equal pages, one with the effect and one with the painted shadow, and
 * compares them pixel by pixel. The others look up the shadow as a sibling widget beneath the card
 * and check that it follows the card's geometry, stacking, visibility, parent and deletion, and
 * that a repaint inside the card leaves it alone.
 */
#include "widgets/common/card_shadow.h"
#include "widgets/feedback/feedback.h"
#include "tests/support/paint_counter.h"
#include "tests/support/test_main.h"

#include <QDir>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// A grey page with a white rounded card holding a label, as the screens have.
struct Page {
    QWidget page;
    QFrame* card = nullptr;

    Page(QSize cardSize, int radius)
    {
        page.setObjectName(QStringLiteral("page"));
        page.setAttribute(Qt::WA_StyledBackground);
        page.setStyleSheet(QStringLiteral("#page { background: #F5F5F5; }"
                                          "#card { background: white; border-radius: %1px; }")
                               .arg(radius));
        // The page is 120 larger each way. With the card at (50, 40) that leaves 70 to its right
        // and 80 below, room for the shadow to show in full.
        page.resize(cardSize + QSize(120, 120));
        card = new QFrame(&page);
        card->setObjectName(QStringLiteral("card"));
        card->setAttribute(Qt::WA_StyledBackground);
        card->setGeometry(QRect(QPoint(50, 40), cardSize));
        auto* layout = new QVBoxLayout(card);
        layout->addWidget(new QLabel(QStringLiteral("فروش امروز"), card));
    }
};

// Largest difference in red, green or blue over all pixels; alpha is left out. For example (245,
// 245, 245) against (243, 245, 244) gives 2. The loops run over the size of a, so b must be at
// least as large.
int largestDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

// Looks at direct children only, so a shadow left with another parent is not found; null when
// there is none.
QWidget* backdropOf(QWidget* parent)
{
    return parent->findChild<QWidget*>(QStringLiteral("cardShadow"), Qt::FindDirectChildrenOnly);
}

} // namespace

// Lets a look travel through QVariant, which the test data column and QFETCH need.
Q_DECLARE_METATYPE(ShadowLook)

class CardShadowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void looksAsTheDropShadowEffect_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<ShadowLook>("look");
        const ShadowLook card;   // the list cards and dialogs
        const ShadowLook snack{QColor(0, 0, 0, 60), QPoint(0, 4), 18, 10};
        const ShadowLook history{QColor(0, 0, 0, 22), QPoint(0, 3), 10, 12};
        QTest::newRow("card, wide") << QSize(420, 260) << card;
        QTest::newRow("card, odd sizes") << QSize(301, 97) << card;
        QTest::newRow("card, narrower than its corners") << QSize(40, 300) << card;
        QTest::newRow("snack bar") << QSize(360, 48) << snack;
        QTest::newRow("history row") << QSize(500, 72) << history;
    }

    void looksAsTheDropShadowEffect()
    {
        QFETCH(QSize, size);
        QFETCH(ShadowLook, look);
        Page before(size, look.radius);
        auto* effect = new QGraphicsDropShadowEffect(before.card);
        effect->setColor(look.color);
        effect->setOffset(look.offset);
        effect->setBlurRadius(look.blur);
        before.card->setGraphicsEffect(effect);
        Page after(size, look.radius);
        applyPaintedShadow(after.card, look);

        // The whole page is grabbed, since the shadow lies outside the card. Both images get the
        // same format, so they are compared on equal terms.
        const QImage expected = before.page.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage actual = after.page.grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Must pass before the comparison, which reads both images at the same coordinates.
        QCOMPARE(actual.size(), expected.size());
        const int difference = largestDifference(actual, expected);
        // Saved before the check below, because a failing QVERIFY2 leaves the function at once.
        if (difference > 2) {
            expected.save(QDir::temp().filePath(QStringLiteral("card_shadow_expected.png")));
            actual.save(QDir::temp().filePath(QStringLiteral("card_shadow_actual.png")));
        }
        QVERIFY2(difference <= 2, qPrintable(QStringLiteral("a channel differs by %1").arg(difference)));
        QVERIFY(!after.card->graphicsEffect());
    }

    void followsItsCard()
    {
        Page page(QSize(200, 100), 16);
        const ShadowLook look;
        auto* above = new QLabel(&page.page);   // a later sibling stays above the shadow
        applyPaintedShadow(page.card, look);
        page.page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page.page));
        QWidget* backdrop = backdropOf(&page.page);
        QVERIFY(backdrop);
        // Children that are widgets stand in stacking order, the last on top, so the shadow must
        // come directly before the card. A null backdrop would give index -1 + 1 = 0, hence the
        // check above.
        const auto stackedBelowCard = [&] {
            const QObjectList& order = page.page.children();
            return order.indexOf(backdrop) + 1 == order.indexOf(page.card);
        };
        const QMargins margins = shadowMargins(look);
        // These are the margins of a shadow reaching 10 on each side and moved 4 down: 10 - 4 = 6
        // above and 10 + 4 = 14 below.
        QCOMPARE(margins, QMargins(10, 6, 10, 14));
        // The card at (50, 40), 200 by 100, gives a shadow at (40, 34), 220 by 120.
        QCOMPARE(backdrop->geometry(), page.card->geometry().marginsAdded(margins));
        QVERIFY(stackedBelowCard());
        QVERIFY(backdrop->isVisible());
        QVERIFY(backdrop->testAttribute(Qt::WA_TransparentForMouseEvents));

        page.card->setGeometry(20, 30, 150, 80);
        // Compared with no wait in between, so the shadow must move along within the setGeometry
        // call.
        QCOMPARE(backdrop->geometry(), QRect(20, 30, 150, 80).marginsAdded(margins));
        page.card->raise();
        QVERIFY(stackedBelowCard());
        above->raise();
        QVERIFY(stackedBelowCard());
        page.card->hide();
        QVERIFY(!backdrop->isVisible());
        page.card->show();
        QVERIFY(backdrop->isVisible());

        applyPaintedShadow(page.card, look);   // again: still one shadow
        QCOMPARE(page.page.findChildren<QWidget*>(QStringLiteral("cardShadow")).size(), 1);
        // Looked up anew, so the test does not depend on whether the second call kept the first
        // widget.
        backdrop = backdropOf(&page.page);
        QVERIFY(stackedBelowCard());

        QWidget other;
        page.card->setParent(&other);
        QVERIFY(!backdropOf(&page.page));
        // The same widget moves to the new parent; it is not replaced.
        QCOMPARE(backdropOf(&other), backdrop);
        // The shadow is the card's sibling, not its child, so Qt's ownership alone would leave it
        // behind.
        delete page.card;
        QVERIFY(!backdropOf(&other));
    }

    void aCardWithoutParentGetsItsShadowWithOne()
    {
        QWidget parent;
        auto* card = new QFrame;
        applyCardDecoration(card);
        QVERIFY(!card->graphicsEffect());
        card->show();   // a window has no shadow beside it
        QVERIFY(QTest::qWaitForWindowExposed(card));
        card->hide();
        // From here the parent owns the card and deletes it.
        card->setParent(&parent);
        card->show();
        QVERIFY(backdropOf(&parent));
    }

    // A change inside the card repaints that child only: neither its sibling
    // nor the shadow is drawn again.
    void aRepaintInsideTheCardStaysInside()
    {
        Page page(QSize(300, 160), 16);
        auto* other = new QLabel(QStringLiteral("۱۲۰٬۰۰۰ تومان"), page.card);
        page.card->layout()->addWidget(other);
        // The label made by Page comes before the one added above, so findChild returns that one.
        auto* changing = page.card->findChild<QLabel*>();
        applyCardDecoration(page.card);
        page.page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page.page));
        QWidget* backdrop = backdropOf(&page.page);
        // The counters start only once the page is exposed, which keeps the first painting out of
        // them.
        TestEnv::PaintCounter changed(changing);
        TestEnv::PaintCounter sibling(other);
        TestEnv::PaintCounter shadow(backdrop);
        changing->setText(QStringLiteral("فروش دیروز"));
        QTRY_VERIFY(changed.count > 0);
        // Gives a late repaint time to arrive; without the wait the zero counts could pass too
        // early.
        QTest::qWait(50);
        QCOMPARE(sibling.count, 0);
        QCOMPARE(shadow.count, 0);
    }
};

ZORVEL_TEST_MAIN(CardShadowTest)
#include "tst_card_shadow.moc"
