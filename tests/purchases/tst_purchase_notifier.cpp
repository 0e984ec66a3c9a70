// The shared purchase list driven against the stand-in: the query each filter
// sends, overlapping loads, and the goods receipt: the stock it moves (once),
// its undo, its refusals, and a failed fetch after a change that stands.
#include "core/state/app_container.h"
#include "core/util/json_format_error.h"
#include "purchases/purchase_invoices_notifier.h"
#include "tests/support/standin_fixture.h"
#include "tests/support/test_main.h"
#include "tools/standin/standin_calendar.h"
#include "tools/standin/standin_resources.h"
#include "tools/standin/standin_stock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

#include <cmath>

using Query = QList<std::pair<QString, QString>>;
using namespace std::chrono_literals;

namespace {

const QString kPath = QStringLiteral("/purchaseinvoice");

// The stock of each product and variant of a purchase's lines, in smallest units.
using StockKey = std::pair<QString, QString>;

QJsonObject bodyOf(const StandinRecord& record)
{
    return QJsonDocument::fromJson(record.body).object();
}

} // namespace

class PurchaseNotifierTest : public QObject {
    Q_OBJECT

private:
    StandinFixture m_standin;

    PurchaseInvoicesNotifier& notifier() { return m_standin.container().read(PurchaseInvoicesProvider); }
    const PurchaseInvoiceListState& state() { return notifier().state(); }
    StandinServer& server() { return m_standin.server(); }
    StandinCollection& purchases() { return server().resources().collection(kPath); }
    Query sentFilters() { return lastGetQuery(server(), kPath).mid(3); }
    bool idle() { return !state().loading; }

    // A purchase of the seed whose goods are on their way.
    QJsonObject inTransit()
    {
        for (const QJsonObject& p : purchases().records()) {
            if (p.value("stock_applied") == QJsonValue(false) && p.value("payment_status").toString() != "canceled")
                return p;
        }
        qFatal("no purchase in transit in the seed");
    }

    // What the lines put into stock, by product and variant (smallest units).
    QMap<StockKey, double> lineUnits(const QJsonObject& purchase)
    {
        QMap<StockKey, double> units;
        for (const QJsonValue& v : purchase.value("items").toArray()) {
            const QJsonObject line = v.toObject();
            units[{line.value("product_id").toObject().value("_id").toString(), QString()}] +=
                line.value("quantity").toDouble() * line.value("unit_factor").toDouble(1);
        }
        return units;
    }
    double stockOf(const QString& productId)
    {
        return server().resources().collection("/product").find(productId)->value("current_stock").toDouble();
    }
    QMap<StockKey, double> stocks(const QMap<StockKey, double>& keys)
    {
        QMap<StockKey, double> now;
        for (auto it = keys.cbegin(); it != keys.cend(); ++it)
            now[it.key()] = stockOf(it.key().first);
        return now;
    }
    void compareStocks(const QMap<StockKey, double>& before, const QMap<StockKey, double>& units, double sign)
    {
        for (auto it = units.cbegin(); it != units.cend(); ++it)
            QCOMPARE(stockOf(it.key().first), before.value(it.key()) + sign * it.value());
    }

private Q_SLOTS:
    void cleanup()
    {
        m_standin.reset();
    }

    // The first load of a fresh state, then each filter change on the same state.
    void filterQueries()
    {
        await(PurchaseInvoiceListController(m_standin.container()).load());
        QCOMPARE(lastGetQuery(server(), kPath), (Query{{"search", ""}, {"page", "1"}, {"limit", "10"}}));
        QCOMPARE(state().total, 80);
        QCOMPARE(state().items.size(), 10);

        PurchaseInvoicesNotifier& n = notifier();
        n.setToday([] { return QDate(2024, 6, 1); });   // 1403/03/12
        n.setDateRange(QStringLiteral("2024-05-01"), std::nullopt);
        QTRY_VERIFY(idle());
        QCOMPARE(sentFilters(), (Query{{"from_date", "2024-05-01"}, {"to_date", "2024-05-01"}}));
        n.setFilter(QStringLiteral("date_range"), QStringLiteral("this_week"));
        QTRY_VERIFY(idle());
        QCOMPARE(sentFilters(), (Query{{"date_range", "this_week"}}));
        n.setMonth(12);
        QTRY_VERIFY(idle());
        QCOMPARE(sentFilters(), (Query{{"from_date", "2025-02-19"}, {"to_date", "2025-03-20"}}));
        QCOMPARE(state().selectedMonth, std::optional<int>(12));
        n.setMonth(std::nullopt);
        QTRY_VERIFY(idle());
        QCOMPARE(sentFilters(), Query{});
        QVERIFY(!state().selectedMonth);
        n.setSearch(QStringLiteral("PUR"));
        QTRY_VERIFY(idle());
        QCOMPARE(state().page, 1);
        QCOMPARE(lastGetQuery(server(), kPath).first(), (std::pair<QString, QString>{"search", "PUR"}));
    }

    // Of two overlapping loads only the later one applies, whichever answers last.
    void latestLoadApplies()
    {
        server().delayNext(kPath, 1, 1200ms);
        notifier().setSearch(QStringLiteral("no such purchase"));
        QTRY_COMPARE(server().requestCount(kPath), 1);
        notifier().setSearch(QString());
        QTRY_VERIFY(idle());
        QCOMPARE(state().items.size(), 10);
        QTest::qWait(1500);   // the older, empty answer arrives now
        QCOMPARE(state().search, QString());
        QCOMPARE(state().items.size(), 10);
        QVERIFY(!state().loading);
    }

    // Receiving adds every line to stock once; the undo takes it out again.
    void receiptMovesStockOnce()
    {
        await(PurchaseInvoiceListController(m_standin.container()).load());
        const QJsonObject purchase = inTransit();
        const QString id = purchase.value("_id").toString();
        const auto units = lineUnits(purchase);
        const auto before = stocks(units);
        PurchaseInvoiceListController controller(m_standin.container());

        const ReceiptChange received = await(controller.setReceived(id, true, QDateTime::currentDateTime(), "key-1"));
        QVERIFY(received.invoice);
        QCOMPARE(received.invoice->receiptStatus, std::optional<QString>(QStringLiteral("received")));
        QVERIFY(received.invoice->stockApplied);
        QVERIFY(received.refreshError.isEmpty());
        compareStocks(before, units, +1);
        // A retry of the same press and a second press both leave the stock.
        await(controller.setReceived(id, true, QDateTime::currentDateTime(), "key-1"));
        await(controller.setReceived(id, true, QDateTime::currentDateTime(), "key-2"));
        compareStocks(before, units, +1);
        const QJsonObject body = bodyOf(server().requests(kPath + u'/' + id + QStringLiteral("/receive")).first());
        QCOMPARE(body.value("received").toBool(), true);
        QVERIFY(body.value("received_at").toString().endsWith(u'Z'));

        const ReceiptChange undone = await(controller.setReceived(id, false, std::nullopt, "key-3"));
        QVERIFY(undone.invoice && !undone.invoice->stockApplied);
        QVERIFY(isInTransit(*undone.invoice));
        compareStocks(before, units, 0);
        QVERIFY(!bodyOf(server().requests(kPath + u'/' + id + QStringLiteral("/receive")).last()).contains("received_at"));

        // A second undo is refused: the list and its error stay as they were.
        const auto items = state().items;
        QVERIFY_THROWS_EXCEPTION(std::exception, await(controller.setReceived(id, false, std::nullopt, "key-4")));
        QCOMPARE(state().items, items);
        QVERIFY(!state().error);
        compareStocks(before, units, 0);
    }

    // Once part of the goods is sold, the undo is refused with the server's message.
    void undoRefusedAfterASale()
    {
        const QJsonObject purchase = inTransit();
        const QString id = purchase.value("_id").toString();
        PurchaseInvoiceListController controller(m_standin.container());
        await(controller.setReceived(id, true, QDateTime::currentDateTime(), {}));
        const auto units = lineUnits(purchase);
        const StockKey first = units.firstKey();
        const double held = stockOf(first.first);
        server().module<StandinStock>()->moveStock(first.first, QString(), -held, "sale", "فاکتور فروش آزمایشی");
        try {
            await(controller.setReceived(id, false, std::nullopt, {}));
            QFAIL("the undo should be refused");
        } catch (const std::exception&) {
        }
        QCOMPARE(purchases().find(id)->value("receipt_status").toString(), QStringLiteral("received"));
        QCOMPARE(stockOf(first.first), 0.0);
    }

    // The change stands though the fetch after it failed: that is not the
    // change's failure, and the list keeps the old record until its next load.
    void fetchFailureAfterAChange()
    {
        await(PurchaseInvoiceListController(m_standin.container()).load());
        QVERIFY(!state().items.isEmpty());
        const PurchaseInvoice shown = state().items.first();
        server().failNext(kPath + u'/' + shown.id, 1, 500, QJsonObject{{"message", "خطای سرور"}});
        const ReceiptChange change = await(PurchaseInvoiceListController(m_standin.container())
                                               .setExpectedReceiptDate(shown.id, QDateTime(QDate(2030, 1, 5), QTime(12, 0))));
        QVERIFY(!change.invoice);
        QVERIFY(!change.refreshError.isEmpty());
        QCOMPARE(state().items.first(), shown);
        QVERIFY(purchases().find(shown.id)->value("expected_receipt_date").toString().startsWith("2030-01-05"));
    }

    // The calendar shows the goods expected and the purchases to settle.
    void calendarEvents()
    {
        const QJsonObject purchase = inTransit();
        bool receiptDue = false;
        bool settlement = false;
        for (const QJsonValue& v : server().module<StandinCalendar>()->allEvents()) {
            const QJsonObject e = v.toObject();
            if (e.value("type") == QStringLiteral("purchase_receipt") && e.value("ref_id") == purchase.value("_id"))
                receiptDue = !e.value("done").toBool();
            if (e.value("type") == QStringLiteral("purchase_settlement"))
                settlement = true;
        }
        QVERIFY(receiptDue);
        QVERIFY(settlement);
    }

    // A payment answer without the purchase under "purchaseInvoice" fails.
    void paymentAnswerShape()
    {
        const QString id = purchases().records().first().value("_id").toString();
        server().scriptNext(kPath + u'/' + id + QStringLiteral("/payments"), 1,
                            StandinReply::json(QJsonObject{{"success", true}, {"data", purchases().records().first()}}));
        QVERIFY_THROWS_EXCEPTION(JsonFormatError,
                                 await(PurchaseInvoiceListController(m_standin.container())
                                           .addPayment(id, QJsonObject{{"payment_method", "cash"}, {"amount", 1}})));
        QVERIFY(state().error);
    }
};

ZORVEL_TEST_MAIN(PurchaseNotifierTest)
#include "tst_purchase_notifier.moc"
