// The shared invoice list state driven against the stand-in: the query each
// filter sends, the Jalali month, paging, every record operation with the
// list following it, failures, and overlapping loads.
#include "core/net/api_client.h"
#include "core/state/app_container.h"
#include "core/util/jalali_calendar.h"
#include "sales/invoices_notifier.h"
#include "tests/support/standin_fixture.h"
#include "tests/support/test_main.h"
#include "tools/standin/standin_catalog.h"
#include "tools/standin/standin_invoices.h"
#include "tools/standin/standin_resources.h"

#include <QJsonArray>

using Query = QList<std::pair<QString, QString>>;
using namespace std::chrono_literals;

class InvoicesNotifierTest : public QObject {
    Q_OBJECT

private:
    StandinFixture m_standin;

    InvoicesNotifier& notifier() { return m_standin.container().read(InvoicesProvider); }
    const InvoiceListState& state() { return notifier().state(); }
    StandinCollection& collection(const char* path) { return m_standin.server().resources().collection(QLatin1String(path)); }
    Query sentQuery() { return lastGetQuery(m_standin.server(), QStringLiteral("/invoice")); }
    bool idle() { return !state().loading; }

    // The filters part of the last list query (after search, page and limit).
    Query sentFilters() { return sentQuery().mid(3); }

    QString seededId(const char* status, bool withCustomer)
    {
        // The oldest such invoice (the list shows the newest first).
        const QList<QJsonObject> records = collection("/invoice").records();
        for (auto it = records.crbegin(); it != records.crend(); ++it) {
            const QJsonObject& invoice = *it;
            if (invoice.value("payment_status").toString() == QLatin1String(status)
                && invoice.value("customer_id").isObject() == withCustomer
                && invoice.value("paid_amount").toDouble() == 0)
                return invoice.value("_id").toString();
        }
        qFatal("no such invoice in the seed");
    }

private Q_SLOTS:
    void cleanup()
    {
        m_standin.reset();
    }

    void monthRanges_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("farvardin 1403") << 1403 << 1 << "2024-03-20" << "2024-04-19";
        QTest::newRow("mehr 1403, 30 days") << 1403 << 7 << "2024-09-22" << "2024-10-21";
        QTest::newRow("esfand 1403, leap") << 1403 << 12 << "2025-02-19" << "2025-03-20";
        QTest::newRow("esfand 1404, common") << 1404 << 12 << "2026-02-20" << "2026-03-20";
        QTest::newRow("month 0") << 1403 << 0 << "" << "";
        QTest::newRow("month 13") << 1403 << 13 << "" << "";
    }
    void monthRanges()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        const auto range = jalaliMonthDateTexts(year, month);
        QTEST(range.first, "from");
        QTEST(range.second, "to");
    }

    // What each filter change sends, one after the other on the same state.
    void filterQueries()
    {
        InvoicesNotifier& n = notifier();
        n.setToday([] { return QDate(2024, 6, 1); }); // 1403/03/12

        n.setFilter(QStringLiteral("payment_status"), QStringLiteral("pending"));
        QVERIFY(state().loading);
        QTRY_VERIFY(idle());
        QCOMPARE(sentQuery(), (Query{{"search", ""}, {"page", "1"}, {"limit", "10"}, {"payment_status", "pending"}}));

        n.setMonth(1);
        QTRY_VERIFY(idle());
        QCOMPARE(state().selectedMonth, 1);
        QCOMPARE(sentFilters(), (Query{{"payment_status", "pending"}, {"from_date", "2024-03-20"}, {"to_date", "2024-04-19"}}));

        // A preset removes the dates and keeps the month choice.
        n.setFilter(QStringLiteral("date_range"), QStringLiteral("this_month"));
        QTRY_VERIFY(idle());
        QCOMPARE(sentFilters(), (Query{{"payment_status", "pending"}, {"date_range", "this_month"}}));
        QCOMPARE(state().selectedMonth, 1);

        // One date alone counts for both ends; the preset goes.
        n.setDateRange(QStringLiteral("2024-05-01"), std::nullopt);
        QTRY_VERIFY(idle());
        QCOMPARE(sentFilters(), (Query{{"payment_status", "pending"}, {"from_date", "2024-05-01"}, {"to_date", "2024-05-01"}}));
        n.setDateRange(std::nullopt, QStringLiteral("2024-05-09"));
        QTRY_VERIFY(idle());
        QCOMPARE(sentFilters(), (Query{{"payment_status", "pending"}, {"from_date", "2024-05-09"}, {"to_date", "2024-05-09"}}));

        n.setFilter(QStringLiteral("shipping_status"), QStringLiteral("shipped"));
        QTRY_VERIFY(idle());
        n.setSearch(QStringLiteral("علی"));
        QTRY_VERIFY(idle());
        QCOMPARE(sentQuery(), (Query{{"search", "علی"}, {"page", "1"}, {"limit", "10"}, {"payment_status", "pending"},
                                     {"from_date", "2024-05-09"}, {"to_date", "2024-05-09"}, {"shipping_status", "shipped"}}));

        // An empty value removes the filter; no dates and no month leave nothing behind.
        n.setFilter(QStringLiteral("payment_status"), QString());
        QTRY_VERIFY(idle());
        n.setDateRange(std::nullopt, std::nullopt);
        QTRY_VERIFY(idle());
        n.setMonth(12);
        QTRY_VERIFY(idle());
        QCOMPARE(sentFilters(), (Query{{"shipping_status", "shipped"}, {"from_date", "2025-02-19"}, {"to_date", "2025-03-20"}}));
        n.setMonth(std::nullopt);
        QTRY_VERIFY(idle());
        QCOMPARE(sentFilters(), (Query{{"shipping_status", "shipped"}}));
        QVERIFY(!state().selectedMonth);
        QCOMPARE(state().search, QStringLiteral("علی"));
    }

    // Lists, searches, filters by month and status, pages, creates, pays,
    // cancels and deletes, with the shared state following each change.
    void drivesTheStandin()
    {
        InvoicesNotifier& n = notifier();
        InvoiceListController controller(m_standin.container());
        await(controller.refresh());
        QCOMPARE(state().items.size(), 10);
        QCOMPARE(state().total, 200);
        QCOMPARE(state().pages, 20);
        QVERIFY(!state().error);

        await(controller.refresh(3));
        QCOMPARE(state().page, 3);

        const QString customer = StandinInvoices::seedCustomers().first().value("name").toString();
        controller.search(customer);
        QCOMPARE(state().page, 1);
        QTRY_VERIFY(idle());
        QVERIFY(!state().items.isEmpty());
        for (const SalesInvoice& inv : state().items)
            QCOMPARE(inv.customerName, customer);
        controller.search(QString());
        QTRY_VERIFY(idle());

        // This Jalali month: every row was made in it.
        const JalaliDate today = gregorianToJalali(QDate::currentDate());
        n.setMonth(today.month);
        QTRY_VERIFY(idle());
        const QDate first = jalaliToGregorian(JalaliDate{today.year, today.month, 1});
        QVERIFY(state().total > 0 && state().total < 200);
        for (const SalesInvoice& inv : state().items)
            QVERIFY(inv.createdAt.toLocalTime().date() >= first);
        n.setMonth(std::nullopt);
        QTRY_VERIFY(idle());

        controller.setFilter(QStringLiteral("payment_status"), QStringLiteral("pending"));
        QTRY_VERIFY(idle());
        const int pendingTotal = state().total;
        QVERIFY(pendingTotal > 0 && pendingTotal < 200);
        for (const SalesInvoice& inv : state().items)
            QCOMPARE(inv.paymentStatus, QStringLiteral("pending"));

        // Create: appended at the end, the total unchanged.
        // The books the stand-in holds (another module may have seeded them).
        const QJsonObject customerRecord = collection("/customer").records().first();
        const QJsonObject product = StandinCatalog::seedProducts().first();
        const QJsonObject body{{"customer_id", customerRecord.value("_id")},
                               {"discount", 0},
                               {"tax", 0},
                               {"items", QJsonArray{QJsonObject{{"product_id", product.value("_id")}, {"quantity", 3}}}}};
        const double balanceBefore = collection("/customer").find(customerRecord.value("_id").toString())->value("balance").toDouble();
        const qsizetype rows = state().items.size();
        const SalesInvoice created = await(controller.create(body));
        QCOMPARE(state().items.size(), rows + 1);
        QCOMPARE(state().items.last().id, created.id);
        QCOMPARE(state().total, pendingTotal);
        QVERIFY(created.total > Decimal());

        // Pay part of it: the row is replaced, the cash box and the customer move.
        const QJsonObject cashBox = collection("/cashregister").records().first();
        const QString cashBoxId = cashBox.value("_id").toString();
        const double boxBefore = collection("/cashregister").find(cashBoxId)->value("final_balance").toDouble();
        const double customerBefore = collection("/customer").find(customerRecord.value("_id").toString())->value("balance").toDouble();
        QCOMPARE(customerBefore, balanceBefore + created.total.toDouble());
        await(controller.pay(created.id, QJsonObject{{"payment_method", "cash"}, {"amount", 1000},
                                                     {"method_details", QJsonObject{{"cashregister_id", cashBoxId}}}}));
        const SalesInvoice paid = state().items.last();
        QCOMPARE(paid.id, created.id);
        QCOMPARE(paid.paymentStatus, QStringLiteral("partial"));
        QCOMPARE(paid.paidAmount, Decimal::fromInteger(1000));
        QCOMPARE(paid.remainingAmount, created.total - Decimal::fromInteger(1000));
        QCOMPARE(paid.paymentSummary.size(), 1);
        QCOMPARE(collection("/cashregister").find(cashBoxId)->value("final_balance").toDouble(), boxBefore + 1000);
        QCOMPARE(collection("/customer").find(customerRecord.value("_id").toString())->value("balance").toDouble(), customerBefore - 1000);

        // Cancel a row of the page: replaced in place.
        const QString toCancel = state().items.first().id;
        await(controller.cancel(toCancel));
        QCOMPARE(state().items.first().id, toCancel);
        QCOMPARE(state().items.first().paymentStatus, QStringLiteral("canceled"));

        // Delete another: gone from the rows, still not from the total.
        const QString toDelete = state().items.at(1).id;
        await(controller.del(toDelete));
        QVERIFY(std::none_of(state().items.cbegin(), state().items.cend(),
                             [&](const SalesInvoice& inv) { return inv.id == toDelete; }));
        QCOMPARE(state().total, pendingTotal);
        // Deleting an id that is not on the page leaves the rows as they are.
        const QList<SalesInvoice> before = state().items;
        await(controller.del(seededId("pending", false)));
        QCOMPARE(state().items, before);

        // The next load shows the server's list again.
        await(controller.refresh());
        QCOMPARE(state().total, pendingTotal - 3); // two deleted, one cancelled (the new one is partly paid)
    }

    void failuresAreStoredAndPassedOn()
    {
        InvoiceListController controller(m_standin.container());
        await(controller.refresh());
        const QList<SalesInvoice> rows = state().items;

        // A failed load keeps the rows and is not passed on.
        m_standin.server().failNext(QStringLiteral("/invoice"), 1, 500, {{"message", "خطای سرور"}});
        await(controller.refresh(2));
        QCOMPARE(state().items, rows);
        QVERIFY(!state().loading);
        QCOMPARE(state().error, QStringLiteral("خطای سرور"));
        await(controller.refresh());
        QVERIFY(!state().error);

        // A refused operation: stored and passed on, the rows untouched.
        const QString canceled = [this] {
            for (const QJsonObject& inv : collection("/invoice").records()) {
                if (inv.value("payment_status").toString() == QLatin1String("canceled"))
                    return inv.value("_id").toString();
            }
            return QString();
        }();
        const auto error = awaitError(controller.del(canceled));
        QVERIFY(error);
        QCOMPARE(state().error, error->message());
        QCOMPARE(state().items, rows);

        // A failed fetch sets the error but not loading.
        m_standin.server().failNext("/invoice/" + rows.first().id, 1, 404, {{"message", "یافت نشد"}});
        QVERIFY(awaitError(controller.fetch(rows.first().id)));
        QCOMPARE(state().error, QStringLiteral("یافت نشد"));
        QVERIFY(!state().loading);
        QCOMPARE(await(controller.fetch(rows.first().id)).id, rows.first().id);

        // A failed shipping change leaves the state alone.
        const InvoiceListState held = state();
        m_standin.server().failNext("/invoice/" + rows.first().id + "/shipping", 1, 400, {{"message", "مجاز نیست"}});
        QVERIFY(awaitError(controller.updateShipping(rows.first().id, {{"status", "shipped"}})));
        QCOMPARE(state(), held);
    }

    // A slow answer to an older search must not replace the rows of a newer one.
    void staleAnswerIsIgnored()
    {
        // Two customers who have invoices, neither name part of the other.
        QStringList names;
        for (const QJsonObject& inv : collection("/invoice").records()) {
            const QString name = inv.value("customer_id").toObject().value("name").toString();
            if (!name.isEmpty() && !names.contains(name))
                names.append(name);
        }
        QString oldSearch, newSearch;
        for (const QString& a : names)
            for (const QString& b : names)
                if (oldSearch.isEmpty() && !a.contains(b) && !b.contains(a)) {
                    oldSearch = a;
                    newSearch = b;
                }
        QVERIFY(!oldSearch.isEmpty());
        m_standin.server().delayNext(QStringLiteral("/invoice"), 1, 1200ms);
        notifier().setSearch(oldSearch);
        QTRY_COMPARE(m_standin.server().requestCount(QStringLiteral("/invoice")), 1);
        notifier().setSearch(newSearch);
        QTRY_VERIFY(idle());
        QVERIFY(!state().items.isEmpty());
        // The old answer arrives now.
        QTest::qWait(1500);
        QCOMPARE(state().search, newSearch);
        QVERIFY(!state().loading);
        for (const SalesInvoice& inv : state().items)
            QCOMPARE(inv.customerName, newSearch);
    }

    // ... nor end the loading state of a newer load that is still running.
    void staleAnswerKeepsLoading()
    {
        m_standin.server().delayNext(QStringLiteral("/invoice"), 1, 200ms);
        notifier().setFilter(QStringLiteral("payment_status"), QStringLiteral("paid"));
        QTRY_COMPARE(m_standin.server().requestCount(QStringLiteral("/invoice")), 1);
        m_standin.server().delayNext(QStringLiteral("/invoice"), 1, 1500ms);
        notifier().setFilter(QStringLiteral("payment_status"), QStringLiteral("pending"));
        QTRY_COMPARE(m_standin.server().requestCount(QStringLiteral("/invoice")), 2);
        QTest::qWait(600); // the first answer has come
        QVERIFY(state().loading);
        QVERIFY(state().items.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 5000);
        for (const SalesInvoice& inv : state().items)
            QCOMPARE(inv.paymentStatus, QStringLiteral("pending"));
    }

    // A new client gives a new repository and a notifier at the initial state.
    void followsTheClient()
    {
        InvoiceListController controller(m_standin.container());
        await(controller.refresh());
        QVERIFY(!state().items.isEmpty());
        m_standin.container().invalidate(apiClientProvider);
        QVERIFY(state().items.isEmpty());
        await(controller.refresh());
        QCOMPARE(state().items.size(), 10);
    }
};

ZORVEL_TEST_MAIN(InvoicesNotifierTest)
#include "tst_invoices_notifier.moc"
