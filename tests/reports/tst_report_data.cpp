// The reports' data side: toIntLenient, the five records and their requests,
// the periods, and the shared state when loads fail or overlap.
#include "core/util/json_format_error.h"
#include "core/util/lenient_int.h"
#include "reports/report_periods.h"
#include "reports/report_repository.h"
#include "reports/reports_controller.h"
#include "tests/support/standin_fixture.h"
#include "tests/support/test_main.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// Text that does not parse leaves the list empty, and its first() is then an undefined value.
QJsonValue parse(const char* json)
{
    // Wrapped in a list, so that bare values parse as well.
    return QJsonDocument::fromJson(QByteArray("[") + json + "]").array().first();
}

// A 200 reply with nothing but "data", which lets a test choose the exact shape the records are
// read from.
StandinReply answer(const char* data)
{
    return StandinReply::json(200, QJsonObject{{QStringLiteral("data"), parse(data)}});
}

using Span = std::optional<DateSpan>;
} // namespace
// The data tables keep these types in a QVariant. The macro must stand at global scope, so the
// unnamed namespace is closed before it and opened again after it.
Q_DECLARE_METATYPE(Span)
Q_DECLARE_METATYPE(PeriodChoice)
namespace {
Span span(const char* from, const char* to)
{
    return DateSpan{QString::fromLatin1(from), QString::fromLatin1(to)};
}

} // namespace

class TestReportData : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void lenientNumbers_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("null") << "null" << qint64(0);
        QTest::newRow("whole") << "7" << qint64(7);
        // Halves are rounded away from zero on both sides: 2.5 gives 3 and -2.5 gives -3.
        QTest::newRow("half up") << "2.5" << qint64(3);
        QTest::newRow("half away below zero") << "-2.5" << qint64(-3);
        QTest::newRow("text whole") << "\"7\"" << qint64(7);
        QTest::newRow("text real") << "\"1200.6\"" << qint64(1201);
        QTest::newRow("text blanks") << "\" 12 \"" << qint64(12);
        QTest::newRow("text unreadable") << "\"x\"" << qint64(0);
        // Only numbers and text are converted. A boolean is not read as 1, nor a list by its first
        // entry.
        QTest::newRow("boolean") << "true" << qint64(0);
        QTest::newRow("list") << "[1]" << qint64(0);
        QTest::newRow("object") << "{\"a\":1}" << qint64(0);
        // A value outside the 64-bit range becomes 0, for numbers and text alike, because
        // converting such a double to an integer is undefined in C++.
        QTest::newRow("beyond 64 bits") << "1e300" << qint64(0);
        QTest::newRow("text beyond 64 bits") << "\"-1e30\"" << qint64(0);
        // This is 2 to the power 53, up to which a double holds every whole number exactly, so
        // nothing may be lost on the way.
        QTest::newRow("large exact") << "9007199254740992" << qint64(9007199254740992LL);
    }
    void lenientNumbers()
    {
        QFETCH(QString, json);
        QFETCH(qint64, expected);
        QCOMPARE(toIntLenient(parse(json.toUtf8().constData())), expected);
    }

    void recordsReadTolerantly()
    {
        // A null "data" of a monthly report: zeros and no points.
        QCOMPARE(MonthlySalesReport::fromJson({}), MonthlySalesReport{});
        // One answer with mixed types: the text "4" is read as 4, 1500.5 is rounded to 1501 and
        // null becomes 0. The point's "invoiceCount" is not part of the record and is ignored.
        const MonthlySalesReport sales = MonthlySalesReport::fromJson(
            parse(R"({"summary":{"totalInvoices":"4","totalSales":1500.5,"netProfit":null},
                      "byPeriod":[{"year":1403,"month":"3","totalSales":10,"totalProfit":-2,"invoiceCount":9}]})")
                .toObject());
        QCOMPARE(sales.summary.totalInvoices, 4);
        QCOMPARE(sales.summary.totalSales, 1501);
        QCOMPARE(sales.summary.netProfit, 0);
        QCOMPARE(sales.byPeriod, (QList<MonthlySalesPoint>{{1403, 3, 10, -2}}));
        // A null summary reads like a missing one, whereas a list in its place is an error further
        // down.
        QCOMPARE(ExpenseMonthlyReport::fromJson(parse(R"({"summary":null})").toObject()), ExpenseMonthlyReport{});

        // A status sent as a number is kept as its text, "2", and the missing amount becomes 0.
        QCOMPARE(PaymentStatusRow::fromJson(parse(R"({"status":2,"count":"3"})").toObject()),
                 (PaymentStatusRow{QStringLiteral("2"), 3, 0}));
        QCOMPARE(TopProductRow::fromJson(parse(R"({"quantitySold":2,"totalSales":5})").toObject()),
                 (TopProductRow{QString(), 2, 5, 0}));
        // A null status gives empty text, and the row is kept with its count and amount.
        QCOMPARE(OpenInvoicesRow::fromJson(parse(R"({"status":null,"count":1,"totalAmount":"9"})").toObject()),
                 (OpenInvoicesRow{QString(), 1, 9}));

        // Wrong shapes fail.
        QVERIFY_THROWS_EXCEPTION(JsonFormatError, MonthlySalesReport::fromJson(parse(R"({"byPeriod":"x"})").toObject()));
        // One entry that is not an object fails the whole report; it is not skipped, which would
        // make the figures silently incomplete.
        QVERIFY_THROWS_EXCEPTION(JsonFormatError, MonthlySalesReport::fromJson(parse(R"({"byPeriod":[1]})").toObject()));
        QVERIFY_THROWS_EXCEPTION(JsonFormatError, ExpenseMonthlyReport::fromJson(parse(R"({"summary":[]})").toObject()));
    }

    void repositoryRequestsAndShapes()
    {
        StandinFixture f;
        ReportRepository repository(f.container().get(apiClientProvider));
        // Only a to date: only "toDate" goes.
        await(repository.fetchMonthlySales(std::nullopt, QStringLiteral("2025-01-31")));
        // The whole query is compared, so a "fromDate" sent empty would fail here as well.
        QCOMPARE(lastGetQuery(f.server(), QStringLiteral("/report/monthly-sales")),
                 (QList<std::pair<QString, QString>>{{QStringLiteral("toDate"), QStringLiteral("2025-01-31")}}));
        await(repository.fetchExpenseMonthly(QStringLiteral("2025-01-01"), QStringLiteral("2025-01-31")));
        QCOMPARE(lastGetQuery(f.server(), QStringLiteral("/report/expense-monthly")).size(), 2);
        await(repository.fetchTopProducts());
        // Without an argument five products are asked for.
        QCOMPARE(lastGetQuery(f.server(), QStringLiteral("/report/top-products")),
                 (QList<std::pair<QString, QString>>{{QStringLiteral("limit"), QStringLiteral("5")}}));

        // Each scripted answer serves one request, so it is queued right before its fetch. For the
        // monthly report a null "data" means an empty report.
        f.server().scriptNext(QStringLiteral("/report/monthly-sales"), 1, answer("null"));
        QCOMPARE(await(repository.fetchMonthlySales({}, {})), MonthlySalesReport{});
        f.server().scriptNext(QStringLiteral("/report/payment-status"), 1, answer("null"));
        // The reports that are plain lists do not accept null, unlike the monthly one above.
        QVERIFY_THROWS_EXCEPTION(JsonFormatError, await(repository.fetchPaymentStatus()));
        f.server().scriptNext(QStringLiteral("/report/open-invoices"), 1, answer("[1]"));
        QVERIFY_THROWS_EXCEPTION(JsonFormatError, await(repository.fetchOpenInvoices()));
        f.server().scriptNext(QStringLiteral("/report/expense-monthly"), 1, answer("[]"));
        // An empty list is not taken for an empty monthly report, since an object is expected
        // there.
        QVERIFY_THROWS_EXCEPTION(JsonFormatError, await(repository.fetchExpenseMonthly({}, {})));
        f.server().scriptNext(QStringLiteral("/report/top-products"), 1,
                              answer(R"([{"name":"چای","quantitySold":3},{"totalSales":1}])"));
        // A product without a name stays in the list with an empty one; it is neither dropped nor
        // an error.
        const QList<TopProductRow> rows = await(repository.fetchTopProducts());
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].name, QStringLiteral("چای"));
        QCOMPARE(rows[1].name, QString());
    }

    void presets_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("key");
        QTest::addColumn<Span>("expected");
        const QDate wednesday(2025, 1, 15);
        // Weeks start on Saturday, here 11 January, and the current week ends today, not on the
        // coming Friday.
        QTest::newRow("this week") << wednesday << "this_week" << span("2025-01-11", "2025-01-15");
        // The last week is a full one, from Saturday the 4th to Friday the 10th.
        QTest::newRow("last week") << wednesday << "last_week" << span("2025-01-04", "2025-01-10");
        // A single day, not a span up to today: 15 - 3 = 12 at both ends.
        QTest::newRow("3 days ago") << wednesday << "days_ago_3" << span("2025-01-12", "2025-01-12");
        QTest::newRow("yesterday") << wednesday << "yesterday" << span("2025-01-14", "2025-01-14");
        QTest::newRow("today") << wednesday << "today" << span("2025-01-15", "2025-01-15");
        // From January the last month is December of the year before, so the year has to step back
        // too.
        QTest::newRow("last month over new year") << wednesday << "last_month" << span("2024-12-01", "2024-12-31");
        QTest::newRow("this month") << QDate(2025, 3, 9) << "this_month" << span("2025-03-01", "2025-03-09");
        // On a Saturday the week has just begun, so it holds one day and does not reach back to
        // the previous Saturday.
        QTest::newRow("saturday this week") << QDate(2025, 1, 18) << "this_week" << span("2025-01-18", "2025-01-18");
        QTest::newRow("unknown") << wednesday << "next_week" << Span();
        // The part after "days_ago_" must be a number; otherwise there is no span, as for an
        // unknown key.
        QTest::newRow("days ago with text") << wednesday << "days_ago_x" << Span();
    }
    void presets()
    {
        QFETCH(QDate, today);
        QFETCH(QString, key);
        QFETCH(Span, expected);
        QCOMPARE(presetDateRange(key, today), expected);
    }

    void monthRanges_data()
    {
        QTest::addColumn<PeriodChoice>("choice");
        QTest::addColumn<int>("year");
        QTest::addColumn<Span>("expected");
        // Jalali months become Gregorian dates with both ends included: month 7 of 1403 has 30
        // days, from 22 September to 21 October.
        QTest::newRow("mehr 1403") << PeriodChoice{7, {}, {}, {}} << 1403 << span("2024-09-22", "2024-10-21");
        // Month 12 has 30 days in the leap year 1403 and 29 in 1402, so its last day has to follow
        // the leap rule.
        QTest::newRow("esfand of a leap year") << PeriodChoice{12, {}, {}, {}} << 1403 << span("2025-02-19", "2025-03-20");
        QTest::newRow("esfand of a common year") << PeriodChoice{12, {}, {}, {}} << 1402 << span("2024-02-20", "2024-03-19");
        // A lone end date serves as both ends, giving a span of one day.
        QTest::newRow("only a to date") << PeriodChoice{{}, {}, {}, QStringLiteral("2025-01-05")} << 1403
                                        << span("2025-01-05", "2025-01-05");
        // When both a preset and a month are set, the preset decides and month 3 is ignored.
        QTest::newRow("preset wins over month") << PeriodChoice{3, QStringLiteral("today"), {}, {}} << 1403
                                                << span("2025-01-15", "2025-01-15");
        QTest::newRow("nothing") << PeriodChoice{} << 1403 << Span();
    }
    void monthRanges()
    {
        QFETCH(PeriodChoice, choice);
        QFETCH(int, year);
        QFETCH(Span, expected);
        // Today is passed in as a fixed date, so the row with the preset "today" gives the same
        // span whenever the test runs.
        QCOMPARE(jalaliMonthRange(choice, year, QDate(2025, 1, 15)), expected);
    }

    // Two loads of the same report overlap: the newer request wins even when
    // its answer comes first, and loading holds until both have ended.
    void overlappingLoadsKeepTheNewest()
    {
        StandinFixture f;
        ReportsController controller(std::make_shared<ReportRepository>(f.container().get(apiClientProvider)));
        // The delay and the first scripted answer are both for the first request. The 800 ms leave
        // time for the second load to start and finish meanwhile.
        f.server().delayNext(QStringLiteral("/report/monthly-sales"), 1, 800ms);
        f.server().scriptNext(QStringLiteral("/report/monthly-sales"), 1,
                              answer(R"({"summary":{"totalSales":111}})"));
        bool slowDone = false;
        // The coroutine refers to the lambda's captures: the lambda must outlive it.
        const auto runSlow = [&]() -> QCoro::Task<void> {
            co_await controller.loadMonthlySales(QStringLiteral("2024-01-01"), QStringLiteral("2024-01-31"));
            slowDone = true;
        };
        // The task starts running at the call and suspends at the request, so the slow load is
        // under way while this function goes on.
        auto slow = runSlow();
        // The second answer may be queued only after the first request has arrived, or the slow
        // load could take 222 for itself.
        QTRY_COMPARE(f.server().requestCount(QStringLiteral("/report/monthly-sales")), 1);
        f.server().scriptNext(QStringLiteral("/report/monthly-sales"), 1,
                              answer(R"({"summary":{"totalSales":222}})"));
        await(controller.loadMonthlySales());
        QVERIFY(!slowDone);
        QCOMPARE(controller.state().monthlySales->summary.totalSales, 222);
        // The newer load has ended, but `loading` must not be cleared by the first one to finish.
        QVERIFY(controller.state().loading); // the slow one still runs
        QTRY_VERIFY(slowDone);
        // The late answer, 111, has arrived by now and must be discarded, as it belongs to the
        // older request.
        QCOMPARE(controller.state().monthlySales->summary.totalSales, 222);
        QVERIFY(!controller.state().loading);
    }

    void failuresBecomeTheError()
    {
        StandinFixture f;
        ReportsController controller(std::make_shared<ReportRepository>(f.container().get(apiClientProvider)));
        await(controller.loadTopProducts());
        // A load that works comes first, so there are real rows to compare with after the failure.
        const QList<TopProductRow> rows = controller.state().topProducts;
        QVERIFY(!rows.isEmpty());
        f.server().failNext(QStringLiteral("/report/top-products"), 1, 500,
                            QJsonObject{{QStringLiteral("message"), QStringLiteral("خرابی")}});
        await(controller.loadTopProducts());
        QCOMPARE(controller.state().topProducts, rows); // kept
        QVERIFY(controller.state().error->startsWith(QStringLiteral("خطا در دریافت محصولات پرفروش: ")));
        await(controller.loadOpenInvoices());
        // A success does not clear the error. It stays until another failure replaces it or
        // clearError() is called.
        QVERIFY(controller.state().error.has_value()); // a later success keeps it
        QVERIFY(!controller.state().openInvoices.isEmpty());

        await(controller.loadMonthlySales());
        // The sales report must be there first, or its absence after the failure would prove
        // nothing. Unlike the product list, a failed load empties it.
        QVERIFY(controller.state().monthlySales.has_value());
        f.server().failNext(QStringLiteral("/report/monthly-sales"), 1, 500);
        await(controller.loadMonthlySales());
        QVERIFY(!controller.state().monthlySales.has_value()); // dropped
        // The newer failure has replaced the message about the products.
        QVERIFY(controller.state().error->startsWith(QStringLiteral("خطا در دریافت گزارش فروش: ")));
        controller.clearError();
        QVERIFY(!controller.state().error);
    }

    void serverDownEndsWithTheLastError()
    {
        NetApp app(QStringLiteral("http://127.0.0.1:%1").arg(closedPort()), 1000ms);
        ReportsController controller(std::make_shared<ReportRepository>(app.container().get(apiClientProvider)));
        // Every report fails here, and the call still returns normally: failures end up in the
        // state and are not thrown to the caller.
        await(controller.loadAllReports());
        QVERIFY(!controller.state().loading);
        // Each failure overwrites the one before, so the message left is that of the expense
        // report.
        QVERIFY(controller.state().error->startsWith(QStringLiteral("خطا در دریافت گزارش خرج: ")));
        QVERIFY(!controller.state().hasData());
    }
};

ZORVEL_TEST_MAIN(TestReportData)
#include "tst_report_data.moc"
