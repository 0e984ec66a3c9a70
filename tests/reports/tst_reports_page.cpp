// The page "/reports" against the stand-in: the error view and its retry,
// the error strip over kept data, the year choice.
#include "tests/reports/reports_harness.h"
#include "tests/support/test_main.h"

class TestReportsPage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The page: the full error view when nothing loaded, and its retry.
    void screenErrorViewRetries()
    {
        ReportsHarness h;
        for (const char* path : {"monthly-sales", "expense-monthly", "payment-status", "top-products", "open-invoices"})
            h.standin().failNext(QStringLiteral("/report/") + QLatin1String(path), 1, 500);
        auto* screen = qobject_cast<ReportsScreen*>(h.open(QStringLiteral("/reports")));
        QVERIFY(screen);
        QVERIFY(h.settled(QStringLiteral("open-invoices"), 1));
        QPushButton* retry = nullptr;
        for (QPushButton* b : screen->body()->findChildren<QPushButton*>())
            if (b->text() == QString::fromUtf16(ReportsText::retry))
                retry = b;
        QVERIFY(retry);
        QVERIFY(showsText(screen->body(), QString::fromUtf16(ReportsText::errorPrefix)));
        clickOn(retry);
        QVERIFY(h.settled(QStringLiteral("open-invoices"), 2));
        QVERIFY(!h.controller().state().error);
        QVERIFY(screen->reloadButton()->isEnabled());
        QCOMPARE(screen->body()->findChildren<ReportTotalTile*>().size(), 5);

        // A later failure of the expenses keeps the sales under the strip.
        h.standin().failNext(QStringLiteral("/report/expense-monthly"), 1, 500);
        clickOn(screen->reloadButton());
        QVERIFY(h.settled(QStringLiteral("open-invoices"), 3));
        QVERIFY(screen->body()->findChild<QWidget*>(QStringLiteral("reportsErrorStrip")));
        const auto tiles = screen->body()->findChildren<ReportTotalTile*>();
        QCOMPARE(tiles.size(), 5);
        QCOMPARE(tiles[3]->value(), ReportTotalTile::valueText(0, false));
        QCOMPARE(tiles[4]->value(),
                 ReportTotalTile::valueText(h.controller().state().monthlySales->summary.totalProfit, false));
    }


    // The page's year choice waits for a month; Esfand of last year ends on its last day.
    void screenYearChoice()
    {
        ReportsHarness h;
        auto* screen = qobject_cast<ReportsScreen*>(h.open(QStringLiteral("/reports")));
        QVERIFY(h.settled(QStringLiteral("open-invoices"), 1));
        auto* period = screen->body()->findChild<ReportPeriodControls*>();
        QVERIFY(period);
        QVERIFY(!period->yearBox()->isEnabled());
        period->monthBox()->setCurrentIndex(12);
        QVERIFY(h.settled(QStringLiteral("expense-monthly"), 2));
        period = screen->body()->findChild<ReportPeriodControls*>();
        QVERIFY(period->yearBox()->isEnabled());
        period->yearBox()->setCurrentIndex(1);
        QVERIFY(h.settled(QStringLiteral("expense-monthly"), 3));
        const int lastYear = gregorianToJalali(QDate::currentDate()).year - 1;
        const QDate end = jalaliToGregorian(JalaliDate{lastYear, 12, jalaliDaysInMonth(lastYear, 12)});
        QCOMPARE(h.lastListQuery(QStringLiteral("/report/expense-monthly")).value(1).second,
                 gregorianDateText(end));
        QCOMPARE(screen->year(), lastYear);
    }
};

ZORVEL_TEST_MAIN(TestReportsPage)
#include "tst_reports_page.moc"
