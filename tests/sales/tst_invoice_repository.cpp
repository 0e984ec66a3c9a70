// The invoice repository against the stand-in: each call's path, query and
// body, the shapes it refuses, and the shipping options with their fallback.
#include "core/net/api_client.h"
#include "core/state/app_container.h"
#include "core/util/json_format_error.h"
#include "sales/invoice_repository.h"
#include "sales/shipping_options_provider.h"
#include "tests/support/standin_fixture.h"
#include "tests/support/test_main.h"
#include "tools/standin/standin_catalog.h"
#include "tools/standin/standin_invoices.h"
#include "tools/standin/standin_resources.h"
#include "tools/standin/standin_stock.h"

#include <QJsonArray>

using Query = QList<std::pair<QString, QString>>;

class InvoiceRepositoryTest : public QObject {
    Q_OBJECT

private:
    // Shared by the tests of this class and reset between them; it gives access to both the server
    // and the program's container.
    StandinFixture m_standin;

    // Looked up at each call instead of being stored, so no reference to the repository is kept
    // across a reset.
    InvoiceRepository& repo() { return m_standin.container().read(InvoiceRepositoryProvider); }
    // Reaches the server's records directly and not by a request, so using it does not change what
    // lastRequest returns.
    StandinCollection& invoices() { return m_standin.server().resources().collection(QStringLiteral("/invoice")); }

    // An open invoice of a customer, without payments.
    QJsonObject openInvoice()
    {
        for (const QJsonObject& invoice : invoices().records()) {
            // Asking for a customer object leaves out sales without a customer. The first match is
            // returned, so once a test cancels or deletes that invoice the next call gives a
            // different one.
            if (invoice.value("payment_status").toString() == QLatin1String("pending")
                && invoice.value("customer_id").isObject())
                return invoice;
        }
        qFatal("no open invoice in the seed");
    }
    StandinRecord lastRequest()
    {
        const QList<StandinRecord> all = m_standin.server().requests();
        // QList::last must not be called on an empty list. With no request yet, an empty record is
        // returned and the caller's comparison fails normally.
        return all.isEmpty() ? StandinRecord{} : all.last();
    }

private Q_SLOTS:
    // Qt Test calls this after each test function and after each row of a data-driven one. It also
    // clears the request log, which idsArePercentEncoded depends on when it expects exactly one
    // request.
    void cleanup()
    {
        m_standin.reset();
    }

    void listQuery_data()
    {
        QTest::addColumn<InvoiceFilters>("filters");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("search");
        QTest::addColumn<Query>("sent");
        // The search key is sent even when it is empty.
        QTest::newRow("plain") << InvoiceFilters{} << 1 << QString() << Query{{"search", ""}, {"page", "1"}, {"limit", "10"}};
        // Filters follow the three fixed keys in the order given, not sorted: payment_status stays
        // ahead of from_date.
        QTest::newRow("filters after, in order")
            << InvoiceFilters{{"payment_status", "paid"}, {"from_date", "2024-03-20"}} << 3 << QStringLiteral("علی")
            << Query{{"search", "علی"}, {"page", "3"}, {"limit", "10"}, {"payment_status", "paid"}, {"from_date", "2024-03-20"}};
        // A filter with the name of a fixed key overwrites its value in place. Page 2 is asked
        // for, but 7 is sent, still in second position, and created_by goes to the end.
        QTest::newRow("a filter named page replaces it")
            << InvoiceFilters{{"created_by", "u1"}, {"page", "7"}} << 2 << QString()
            << Query{{"search", ""}, {"page", "7"}, {"limit", "10"}, {"created_by", "u1"}};
    }
    void listQuery()
    {
        QFETCH(InvoiceFilters, filters);
        QFETCH(int, page);
        QFETCH(QString, search);
        QFETCH(Query, sent);
        const InvoicePage<SalesInvoice> result = await(repo().listInvoices(filters, 10, page, search));
        // Query is a list of pairs, so the comparison covers the order of the keys as well as
        // their values.
        QCOMPARE(lastGetQuery(m_standin.server(), QStringLiteral("/invoice")), sent);
        QVERIFY(result.limit == 10);
    }

    // Every seeded invoice reads as the program reads it, over every page.
    void seedReadsStrictly()
    {
        // With 100 per page the 200 seeded invoices fill exactly two pages, and the two calls
        // together cover the whole seed. A record that broke the strict reading would throw here.
        const InvoicePage<SalesInvoice> first = await(repo().listInvoices({}, 100, 1, QString()));
        QCOMPARE(first.total, 200);
        QCOMPARE(first.pages, 2);
        QCOMPARE(first.items.size(), 100);
        const InvoicePage<SalesInvoice> second = await(repo().listInvoices({}, 100, 2, QString()));
        QList<SalesInvoice> all = first.items + second.items;
        QSet<QString> statuses;
        QSet<QString> shippingStatuses;
        int walkIns = 0;
        int withUnits = 0;
        int withVariants = 0;
        for (const SalesInvoice& inv : all) {
            statuses.insert(inv.paymentStatus);
            if (inv.shipping)
                shippingStatuses.insert(inv.shipping->status);
            // The flag adds 1 when the invoice has no customer; the counts below work the same
            // way.
            walkIns += !inv.customerId;
            for (const InvoiceLine& line : inv.items) {
                withUnits += line.unitKey.has_value();
                withVariants += line.variantId.has_value();
            }
            // The rest to pay does not go below zero: a total of 500 with 600 paid leaves 0, not
            // -100. Canceled invoices are left out because the rule is not expected of them.
            if (inv.paymentStatus != QLatin1String("canceled"))
                QCOMPARE(inv.remainingAmount, std::max(Decimal(), inv.total - inv.paidAmount));
        }
        QVERIFY(statuses.contains("paid") && statuses.contains("partial") && statuses.contains("pending")
                && statuses.contains("canceled"));
        // These checks are about the seed itself. Without enough variety in statuses, missing
        // customers, units and variants, the strict reading above would pass without having met
        // those cases.
        QCOMPARE(shippingStatuses.size(), 6);
        QVERIFY(walkIns > 20);
        QVERIFY(withUnits > 50);
        QVERIFY(withVariants > 0);
    }

    // A save carries its press's key; the stand-in answers a repeated key
    // with the first answer, so the stock moves once; an edit moves only what
    // changed; every movement names the invoice.
    void savesAreKeyedAndMoveStock()
    {
        StandinServer& server = m_standin.server();
        StandinCollection& products = server.resources().collection(QStringLiteral("/product"));
        QJsonObject tea;
        // The loop has no break, so the last matching product is taken. It must be sold by weight
        // with kg as its base unit, since the figures below count on 1000 stock units to a
        // kilogram.
        for (const QJsonObject& p : products.records()) {
            if (p.value("unit_group").toString() == QLatin1String("weight") && p.value("base_unit_key").toString() == QLatin1String("kg"))
                tea = p;
        }
        QVERIFY(!tea.isEmpty());
        const QString id = tea.value("_id").toString();
        const double before = tea.value("current_stock").toDouble();
        const QJsonObject body{{"customer_id", QJsonValue::Null},
                               {"discount", 0},
                               {"tax", 0},
                               {"items", QJsonArray{QJsonObject{{"product_id", id}, {"quantity", 1.25}, {"unit_key", "kg"}}}}};
        const SalesInvoice first = await(repo().createInvoiceRequest(body, QStringLiteral("press-1")));
        QCOMPARE(lastRequest().header("Idempotency-Key"), QByteArray("press-1"));
        // Same body and same key, as when a save is sent twice. The answer must be the first
        // invoice again and not a second one.
        const SalesInvoice again = await(repo().createInvoiceRequest(body, QStringLiteral("press-1")));
        QCOMPARE(again.id, first.id);
        // 1.25 kg is 1250 stock units. Two posts have been sent by now, so a key that was not
        // honoured would show before - 2500.
        QCOMPARE(products.find(id)->value("current_stock").toDouble(), before - 1250);
        const QList<QJsonObject> moves = server.module<StandinStock>()->movements(id);
        // Goods leaving the stock are recorded as a negative delta.
        QCOMPARE(moves.last().value("delta").toDouble(), -1250.0);
        QCOMPARE(moves.last().value("reason").toString(), QStringLiteral("sale"));
        QCOMPARE(moves.last().value("document").toString(), QStringLiteral("فاکتور فروش ") + first.invoiceNumber);

        // 1.25 kg becomes 2 kg: 750 g more go out; the same body again moves nothing.
        QJsonObject changed = body;
        // Inserting under an existing key replaces it, so the new list stands in for the old line
        // instead of adding to it.
        changed.insert("items", QJsonArray{QJsonObject{{"product_id", id}, {"quantity", 2}, {"unit_key", "kg"}}});
        await(repo().updateInvoiceRequest(first.id, changed, QStringLiteral("press-2")));
        QCOMPARE(products.find(id)->value("current_stock").toDouble(), before - 2000);
        // A new key is needed here. Reusing press-2 would get the stored answer back, and the
        // unchanged stock would say nothing about how an edit without differences is handled.
        await(repo().updateInvoiceRequest(first.id, changed, QStringLiteral("press-3")));
        QCOMPARE(products.find(id)->value("current_stock").toDouble(), before - 2000);
        // Back down to 1 kg: a kilogram returns to stock.
        changed.insert("items", QJsonArray{QJsonObject{{"product_id", id}, {"quantity", 1}, {"unit_key", "kg"}}});
        // The key is optional, and this edit goes without one. The line falls from 2000 to 1000
        // units, so 1000 come back, and the returning movement has its own reason.
        await(repo().updateInvoiceRequest(first.id, changed));
        QCOMPARE(products.find(id)->value("current_stock").toDouble(), before - 1000);
        QCOMPARE(server.module<StandinStock>()->movements(id).last().value("reason").toString(), QStringLiteral("sale_cancel"));
    }

    // Walks through the record calls in sequence on three invoices. A seeded one is fetched and
    // then canceled, a new one is created, edited, paid and shipped, and another seeded one is
    // deleted. The order matters, because later steps use the state left by earlier ones.
    void recordCalls()
    {
        const QJsonObject open = openInvoice();
        const QString id = open.value("_id").toString();

        const SalesInvoice fetched = await(repo().fetchInvoice(id));
        QCOMPARE(fetched.id, id);
        QCOMPARE(lastRequest().method, QByteArray("GET"));
        QCOMPARE(lastRequest().apiPath, QString("/invoice/" + id));

        const QString productId = StandinCatalog::seedProducts().first().value("_id").toString();
        const QJsonObject body{{"customer_id", QJsonValue::Null},
                               {"discount", 0},
                               {"tax", 0},
                               {"items", QJsonArray{QJsonObject{{"product_id", productId}, {"quantity", 2}}}}};
        const SalesInvoice created = await(repo().createInvoiceRequest(body));
        QCOMPARE(lastRequest().method, QByteArray("POST"));
        QCOMPARE(lastRequest().apiPath, QStringLiteral("/invoice"));
        // The body must arrive as it was passed in, with nothing added or renamed by the
        // repository. QJsonObject equality ignores key order.
        QCOMPARE(lastRequest().json(), body);
        QVERIFY(!created.customerId);
        QCOMPARE(created.paymentStatus, QStringLiteral("pending"));

        QJsonObject changed = body;
        changed.insert("discount", 100);
        const SalesInvoice updated = await(repo().updateInvoiceRequest(created.id, changed));
        QCOMPARE(lastRequest().method, QByteArray("PATCH"));
        QCOMPARE(lastRequest().apiPath, QString("/invoice/" + created.id));
        QCOMPARE(updated.discount, Decimal::fromInteger(100));
        // Compared as a difference, so the test does not depend on the product's price. The tax is
        // 0, so a discount of 100 lowers the total by exactly 100.
        QCOMPARE(updated.total, created.total - Decimal::fromInteger(100));

        const QJsonObject payment{{"payment_method", "cash"}, {"amount", 100},
                                  {"method_details", QJsonObject{{"cashregister_id", m_standin.server().resources().collection(QStringLiteral("/cashregister")).records().first().value("_id")}}}};
        const SalesInvoice paid = await(repo().addPaymentRequest(created.id, payment));
        QCOMPARE(lastRequest().apiPath, QString("/invoice/" + created.id + "/payments"));
        QCOMPARE(lastRequest().json(), payment);
        QCOMPARE(paid.paidAmount, Decimal::fromInteger(100));
        // The status is worked out by the server from the payment: 100 is less than the total, so
        // the invoice is partial and no longer pending.
        QCOMPARE(paid.paymentStatus, QStringLiteral("partial"));

        // The seeded invoice is canceled, not the created one, which the shipping calls below
        // still need. The request carries no body; the path alone says what to do.
        const SalesInvoice canceled = await(repo().cancelInvoiceRequest(id));
        QCOMPARE(lastRequest().apiPath, QString("/invoice/" + id + "/cancel"));
        QCOMPARE(lastRequest().method, QByteArray("PATCH"));
        QVERIFY(lastRequest().body.isEmpty());
        QCOMPARE(canceled.paymentStatus, QStringLiteral("canceled"));

        const QJsonObject shipping{{"status", "registered"}, {"carrier", "پیک"}};
        const SalesInvoice shipped = await(repo().updateShippingRequest(created.id, shipping));
        QCOMPARE(lastRequest().apiPath, QString("/invoice/" + created.id + "/shipping"));
        QCOMPARE(lastRequest().json(), shipping);
        QCOMPARE(shipped.shipping->carrier, QStringLiteral("پیک"));

        const ShippingShareInfo share = await(repo().fetchShippingShare(created.id));
        QCOMPARE(lastRequest().apiPath, QString("/invoice/" + created.id + "/shipping/share"));
        QVERIFY(!share.text.isEmpty());

        // The invoice canceled above is no longer pending and the created one has no customer, so
        // openInvoice returns a third one to delete.
        const QString other = openInvoice().value("_id").toString();
        await(repo().deleteInvoiceRequest(other));
        QCOMPARE(lastRequest().method, QByteArray("DELETE"));
        QCOMPARE(lastRequest().apiPath, QString("/invoice/" + other));
        QVERIFY(!invoices().find(other));
    }

    // An id cannot lead the request to another endpoint.
    void idsArePercentEncoded()
    {
        bool failed = false;
        // Whatever standard exception the call ends with is accepted, because the subject here is
        // the address that was requested. The checks after the block look at that.
        try {
            await(repo().fetchInvoice(QStringLiteral("x/cancel?y=1")));
        } catch (const std::exception&) {
            failed = true;
        }
        QVERIFY(failed);
        // One recorded request shows that the call did reach the server and was not stopped on the
        // way out.
        QCOMPARE(m_standin.server().requests().size(), 1);
        // The slash, question mark and equals sign become %2F, %3F and %3D, so the id stays one
        // path segment. Sent raw, it would have addressed the cancel path of an invoice x with a
        // query.
        QVERIFY(lastRequest().target.endsWith("/invoice/x%2Fcancel%3Fy%3D1"));
    }

    void refusedShapes()
    {
        const QString id = openInvoice().value("_id").toString();
        // These answers have status 200, so a refusal comes from reading the body and not from an
        // HTTP error.
        const auto reply = [](const QJsonObject& body) { return StandinReply::json(200, body); };
        const QJsonObject invoice = openInvoice();

        // The scripted answer serves one request on this path, so it must be set up before the
        // call it is meant for.
        m_standin.server().scriptNext(QStringLiteral("/invoice"), 1,
                             reply({{"data", QJsonArray{}}, {"meta", QJsonObject{{"total", 12.5}, {"page", 1}, {"limit", 10}, {"pages", 2}}}}));
        QVERIFY_THROWS_EXCEPTION(JsonFormatError, await(repo().listInvoices({}, 10, 1, QString())));

        // The payment answer must nest the invoice under "invoice".
        m_standin.server().scriptNext("/invoice/" + id + "/payments", 1, reply({{"data", invoice}}));
        // The invoice in the answer is a complete one, so its place directly under data is what
        // gets refused.
        QVERIFY_THROWS_EXCEPTION(JsonFormatError, await(repo().addPaymentRequest(id, {})));

        // This is valid JSON, but the top level is an array where an object is expected.
        m_standin.server().scriptNext("/invoice/" + id, 1, StandinReply::raw(200, "[1, 2]", "application/json"));
        QVERIFY_THROWS_EXCEPTION(JsonFormatError, await(repo().fetchInvoice(id)));

        // Delete reads nothing of the answer.
        m_standin.server().scriptNext("/invoice/" + id, 1, StandinReply::raw(200, "gone"));
        // The body is not JSON, and the call must still finish without throwing.
        await(repo().deleteInvoiceRequest(id));

        // A server failure reaches the caller as the client's error.
        m_standin.server().failNext("/invoice/" + id + "/cancel", 1, 409, {{"message", "قفل است"}});
        const auto error = awaitError(repo().cancelInvoiceRequest(id));
        // Makes sure there was an error before its message is read. The text is the server's own,
        // passed on unchanged.
        QVERIFY(error);
        QCOMPARE(error->message(), QStringLiteral("قفل است"));
    }

    void shippingOptions()
    {
        AppContainer& container = m_standin.container();
        // Reading the provider starts the load, so the answer has to be in place first. The
        // statuses are listed as c, a, b with orders 3, 1, 2 to show that they come out sorted.
        m_standin.server().scriptNext(QStringLiteral("/invoice/shipping-meta"), 1, StandinReply::json(200, QJsonObject{{"data", QJsonObject{
            {"statuses", QJsonArray{QJsonObject{{"key", "c"}, {"label", "C"}, {"order", 3}},
                                    QJsonObject{{"key", "a"}, {"label", "A"}, {"order", 1}},
                                    QJsonObject{{"key", "b"}, {"label", "B"}, {"order", 2}}}}}}}));
        // A pointer and not a reference, because it is pointed at the provider's new value after
        // each invalidate.
        auto* options = &container.read(ShippingOptionsProvider);
        // Nothing has run the event loop since the read, so the answer cannot have arrived yet.
        // The built-in options are usable from the first moment.
        QCOMPARE(options->options(), builtInShippingOptions()); // while it loads
        // QTRY_VERIFY runs the event loop until the condition holds or its time is up, which lets
        // the reply come in.
        QTRY_VERIFY(options->state().hasData());
        QCOMPARE(options->options().statuses, (QList<std::pair<QString, QString>>{{"a", "A"}, {"b", "B"}, {"c", "C"}}));
        // Reading the options before and after the load leads to a single request.
        QCOMPARE(m_standin.server().requestCount(QStringLiteral("/invoice/shipping-meta")), 1);

        // A failure gives the built-in options, never an error.
        for (const auto& failure : {StandinReply::failure(500, QStringLiteral("خطا")),
                                    StandinReply::json(200, QJsonObject{{"data", QJsonArray{}}}),
                                    StandinReply::json(200, QJsonObject{{"data", QJsonObject{{"statuses", QJsonArray{QJsonObject{{"key", "a"}, {"order", "x"}}}}}}})}) {
            // Drops the loaded value so that the next read asks the server again. Otherwise the
            // options from the previous round would still be there and the scripted failure would
            // go unused.
            container.invalidate(ShippingOptionsProvider);
            m_standin.server().scriptNext(QStringLiteral("/invoice/shipping-meta"), 1, failure);
            options = &container.read(ShippingOptionsProvider);
            // Even after a failure the state ends up holding data, so the code that shows the
            // options needs no error branch for them.
            QTRY_VERIFY(options->state().hasData());
            QCOMPARE(options->options(), builtInShippingOptions());
        }

        // The stand-in's own answer is the built-in set.
        container.invalidate(ShippingOptionsProvider);
        options = &container.read(ShippingOptionsProvider);
        QTRY_VERIFY(options->state().hasData());
        QCOMPARE(options->options(), builtInShippingOptions());
    }
};

ZORVEL_TEST_MAIN(InvoiceRepositoryTest)
#include "tst_invoice_repository.moc"
