// Every chart and view of the panel and the page at 1024x700 and 1920x1080,
// written under ZORVEL_SHOTS_DIR (/tmp/shots by default) to be looked at.
#include "tests/reports/reports_harness.h"
#include "tests/support/test_main.h"

#include <QScrollArea>
#include <QScrollBar>

namespace {

// Expenses in each of the last six months, so that the expense chart has bars.
void seedExpenses(ReportsHarness& h)
{
    // The amounts rise and dip so that neighbouring bars differ: i = 0 gives 4,500,000, i = 1
    // gives 3,750,000, i = 2 gives 7,000,000 and i = 5 gives 8,750,000. The dates go back in steps
    // of 30 days, from today to 150 days ago.
    QList<QJsonObject> expenses;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int i = 0; i < 6; ++i)
        expenses.append(QJsonObject{{QStringLiteral("name"), QStringLiteral("اجاره و قبض")},
                                    {QStringLiteral("amount"), 4'500'000 + i * 1'250'000 - (i % 2) * 2'000'000},
                                    {QStringLiteral("status"), QStringLiteral("active")},
                                    {QStringLiteral("date"), now.addDays(-30 * i).toString(Qt::ISODateWithMs)}});
    h.standin().resources().collection(QStringLiteral("/expense")).seed(expenses);
}

} // namespace

// The pictures are not compared with anything. The test checks that the loads settle and that each
// shot is saved.
class TestReportsShots : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs screenshots() once for each row added here. The page column picks the full page
    // when true and the panel when false.
    void screenshots_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("page");
        QTest::newRow("panel 1024x700") << QSize(1024, 700) << false;
        QTest::newRow("panel 1920x1080") << QSize(1920, 1080) << false;
        QTest::newRow("page 1024x700") << QSize(1024, 700) << true;
        QTest::newRow("page 1920x1080") << QSize(1920, 1080) << true;
    }
    void screenshots()
    {
        QFETCH(QSize, size);
        QFETCH(bool, page);
        ReportsHarness h(size);
        // Seeding comes before the panel or page is opened, since opening it starts the loads that
        // read these expenses.
        seedExpenses(h);
        const QString suffix = QStringLiteral("-%1x%2").arg(size.width()).arg(size.height());
        // The order must match both the values of ReportKind and the tabs of the page, as the
        // loops use one index for all of them. A mismatch would not fail the test; it would save
        // pictures under the wrong names.
        const char* names[] = {"monthly-sales", "payment-status", "top-products", "open-invoices", "expense-monthly"};
        if (!page) {
            auto* panel = h.show(new ReportsPanel(h.container()));
            QVERIFY(h.settled(QStringLiteral("expense-monthly"), 1));
            for (int kind = 0; kind < 5; ++kind) {
                panel->setKind(ReportKind(kind));
                // Lets pending layout and paint events run, so that the shot shows the newly
                // chosen kind.
                QCoreApplication::processEvents();
                QVERIFY(h.saveShot(QStringLiteral("reports-panel-") + QLatin1String(names[kind]) + suffix));
            }
            return;
        }
        auto* screen = qobject_cast<ReportsScreen*>(h.open(QStringLiteral("/reports")));
        QVERIFY(h.settled(QStringLiteral("open-invoices"), 1));
        for (int kind = 0; kind < 5; ++kind) {
            screen->tabBar()->setCurrentIndex(kind);
            QCoreApplication::processEvents();
            QVERIFY(h.saveShot(QStringLiteral("reports-page-") + QLatin1String(names[kind]) + suffix));
            if (kind == 0 || kind == 4) {
                // The chart further down the monthly tabs.
                for (QScrollArea* area : screen->body()->findChildren<QScrollArea*>())
                    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
                QCoreApplication::processEvents();
                // The extra "-chart" keeps this shot from overwriting the one taken before
                // scrolling, so a page row saves seven pictures and a panel row five.
                QVERIFY(h.saveShot(QStringLiteral("reports-page-") + QLatin1String(names[kind]) + QStringLiteral("-chart")
                                   + suffix));
            }
        }
    }
};

ZORVEL_TEST_MAIN(TestReportsShots)
#include "tst_reports_shots.moc"
