// The numbered pager of the full-screen lists: which numbers get a button,
// where the gaps stand, and what each button asks for.
#include "widgets/common/numbered_pager.h"

#include "tests/support/test_main.h"

#include <QLabel>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

class NumberedPagerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The expected numbers are the first page, the last page and those within two of the current
    // one, cut off at the ends. Page 5 of 10 gives 1, then 3 to 7, then 10; page 3 of 5 gives them
    // all.
    void pageNumbers_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QList<int>>("numbers");
        QTest::newRow("one page") << 1 << 1 << QList<int>{1};
        QTest::newRow("two pages") << 1 << 2 << QList<int>{1, 2};
        QTest::newRow("first of ten") << 1 << 10 << QList<int>{1, 2, 3, 10};
        QTest::newRow("middle of ten") << 5 << 10 << QList<int>{1, 3, 4, 5, 6, 7, 10};
        QTest::newRow("last of ten") << 10 << 10 << QList<int>{1, 8, 9, 10};
        QTest::newRow("near the start") << 3 << 10 << QList<int>{1, 2, 3, 4, 5, 10};
        QTest::newRow("five pages, all") << 3 << 5 << QList<int>{1, 2, 3, 4, 5};
        // Zero pages still gives the single number 1, so the list is not empty.
        QTest::newRow("no pages") << 1 << 0 << QList<int>{1};
    }
    void pageNumbers()
    {
        QFETCH(int, page);
        QFETCH(int, pages);
        QFETCH(QList<int>, numbers);
        QCOMPARE(pagerPageNumbers(page, pages), numbers);
    }

    // Gaps between numbers that are not consecutive; every number asks for
    // its page (the current one too); the arrows end at both sides.
    void buttonsAskForTheirPage()
    {
        NumberedPager pager;
        pager.setLayoutDirection(Qt::RightToLeft);
        pager.setPages(5, 10, QStringLiteral("صفحه ۵ از ۱۰ — ۹۸ فاکتور"));
        pager.show();
        // A gap stands even where just one number is left out, as 2 is between 1 and 3. These
        // items use Latin digits, while the button texts are Persian.
        QCOMPARE(pager.shownItems(), (QStringList{"1", "...", "3", "4", "5", "6", "7", "...", "10"}));
        QCOMPARE(pager.numberButtons().size(), 7);
        // The gaps are no buttons, so index 3 in 1, 3, 4, 5, 6, 7, 10 is page 5.
        QCOMPARE(pager.numberButtons().at(3)->text(), QStringLiteral("۵"));
        QCOMPARE(pager.numberButtons().at(3)->property("current").toBool(), true);
        QCOMPARE(pager.summaryLabel()->text(), QStringLiteral("صفحه ۵ از ۱۰ — ۹۸ فاکتور"));
        QSignalSpy asked(&pager, &NumberedPager::pageRequested);
        QTest::mouseClick(pager.numberButtons().at(3), Qt::LeftButton);
        QTest::mouseClick(pager.numberButtons().last(), Qt::LeftButton);
        QTest::mouseClick(pager.previousButton(), Qt::LeftButton);
        QTest::mouseClick(pager.nextButton(), Qt::LeftButton);
        pager.numberButtons().first()->setFocus();
        QTest::keyClick(pager.numberButtons().first(), Qt::Key_Space);
        QList<int> pages;
        for (const auto& call : asked)
            pages.append(call.at(0).toInt());
        // A click only asks; the pager stays on page 5 until setPages is called. That is why the
        // arrows ask for 4 and 6 even after the click on 10.
        QCOMPARE(pages, (QList<int>{5, 10, 4, 6, 1}));

        // Called again on the same pager: the numbers are rebuilt, and the arrow that would leave
        // the range is disabled.
        pager.setPages(1, 10, QString());
        QCOMPARE(pager.shownItems(), (QStringList{"1", "2", "3", "...", "10"}));
        QVERIFY(!pager.previousButton()->isEnabled());
        QVERIFY(pager.nextButton()->isEnabled());
        pager.setPages(10, 10, QString());
        QVERIFY(pager.previousButton()->isEnabled());
        QVERIFY(!pager.nextButton()->isEnabled());
        for (QToolButton* button : pager.numberButtons())
            QVERIFY(!button->accessibleName().isEmpty());
    }
};

ZORVEL_TEST_MAIN(NumberedPagerTest)
#include "tst_numbered_pager.moc"
