// The invoice and shipping records as the program reads them: strict and
// tolerant keys, totals as exact amounts, the status helpers and the page.
#include "core/util/json_format_error.h"
#include "sales/invoice_page.h"
#include "sales/payment_status.h"
#include "sales/sales_invoice.h"
#include "sales/shipping_records.h"
#include "tests/support/test_main.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

namespace {

// Turns a fixture text into an object. Text that does not parse is a mistake in the test itself,
// so qFatal ends the run and prints it. A text with an array at the top level parses without error
// and comes back as an empty object, so fixtures must be objects.
QJsonObject parse(const char* json)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(json), &error);
    if (error.error != QJsonParseError::NoError)
        qFatal("bad fixture: %s", json);
    return doc.object();
}

// A complete invoice as the server sends it; tests change one key at a time.
QJsonObject invoiceJson()
{
    // The amounts agree with one another: 2 x 125000.5 = 250001, less 1000 discount, plus 0.25 tax
    // = 249001.25, less 100000 paid = 149001.25. The fractions .5 and .25 are exact in binary, so
    // a JSON double can carry them without rounding. The first name starts with a space on
    // purpose; readsAWholeInvoice expects it trimmed.
    return parse("{ \"_id\": \"inv1\", \"invoice_number\": \"INV-1403-0042\", \"customer_id\": {\"_id\": \"c1\", \"name\": \"علی رضایی\", \"phone\": \"09123000111\"}, \"items\": [{\"product_id\": \"p1\", \"name\": \"چای\", \"quantity\": 2, \"price\": 125000.5, \"unit_key\": \"pack\", \"unit_label\": \"بسته\", \"unit_factor\": 1}], \"subtotal\": 250001, \"discount\": 1000, \"tax\": 0.25, \"total\": 249001.25, \"payment_status\": \"partial\", \"payments\": [{\"_id\": \"pay1\", \"payment_method\": \"cash\", \"amount\": 100000, \"method_details\": {\"cashregister_id\": \"cr1\"}, \"created_at\": \"2024-07-31T08:30:00.000Z\"}], \"payment_summary\": [{\"_id\": \"pay1\", \"amount\": 100000, \"created_at\": \"2024-07-31T08:30:00.000Z\", \"payment_method\": \"cash\", \"account_name\": \"صندوق اصلی\"}], \"created_at\": \"2024-07-30T20:45:10.123Z\", \"updated_at\": \"2024-07-31T08:30:00Z\", \"paid_amount\": 100000, \"remaining_amount\": 149001.25, \"created_by\": {\"_id\": \"u1\", \"name\": \" سارا\", \"lastname\": \"احمدی\", \"phone\": \"0912\"} }");
}

SalesInvoice read(const QJsonObject& json)
{
    return SalesInvoice::fromJson(json);
}

// Builds an expected value from text, so it does not pass through a double on the way. The result
// is dereferenced unchecked, so the text must be a valid decimal number in Latin-1.
Decimal amount(const char* text)
{
    return *Decimal::fromString(QString::fromLatin1(text));
}

} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data fills a table first, and its
// namesake then runs once per row. The class has no fields: the tests build their own JSON through
// parse and invoiceJson and read it in memory, so they need no server and may run in any order.
class InvoiceRecordsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsAWholeInvoice()
    {
        const SalesInvoice inv = read(invoiceJson());
        QCOMPARE(inv.id, QStringLiteral("inv1"));
        QCOMPARE(inv.customerId, QStringLiteral("c1"));
        QCOMPARE(inv.customerName, QStringLiteral("علی رضایی"));
        // QCOMPARE leaves the test on a mismatch, so items[0] below is reached only when the list
        // holds its one line.
        QCOMPARE(inv.items.size(), 1);
        QCOMPARE(inv.items[0].price, amount("125000.5"));
        QCOMPARE(inv.total, amount("249001.25"));
        QCOMPARE(inv.tax, amount("0.25"));
        QCOMPARE(inv.remainingAmount, amount("149001.25"));
        // Payments are optional, so their presence is checked before the list is opened below.
        QVERIFY(inv.payments.has_value());
        QCOMPARE(inv.payments->at(0).methodDetails->value(QStringLiteral("cashregister_id")).toString(), QStringLiteral("cr1"));
        QCOMPARE(inv.paymentSummary.at(0).accountName, QStringLiteral("صندوق اصلی"));
        // A time given in UTC stays UTC; summary times are local.
        QCOMPARE(inv.createdAt.timeSpec(), Qt::UTC);
        // QDateTime equality compares the moment and not the time spec, which is why the spec has
        // its own check. The 123 milliseconds have to survive the reading.
        QCOMPARE(inv.createdAt, QDateTime(QDate(2024, 7, 30), QTime(20, 45, 10, 123), Qt::UTC));
        QCOMPARE(inv.paymentSummary.at(0).createdAt->timeSpec(), Qt::LocalTime);
        QCOMPARE(inv.createdById, QStringLiteral("u1"));
        // First and last name are joined by one space, and the space in front of the first name is
        // gone.
        QCOMPARE(inv.createdByName, QStringLiteral("سارا احمدی"));
        QVERIFY(!inv.shipping);
    }

    // Each required key missing, or of the wrong type, fails the record.
    void requiredKeysFail_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        // Undefined marks a key to be taken out; requiredKeysFail turns it into a remove instead
        // of an insert.
        const QJsonValue missing(QJsonValue::Undefined);
        QTest::newRow("no id") << "_id" << missing;
        QTest::newRow("numeric id") << "_id" << QJsonValue(12);
        QTest::newRow("no number") << "invoice_number" << missing;
        QTest::newRow("no items") << "items" << missing;
        QTest::newRow("items not objects") << "items" << QJsonValue(QJsonArray{1});
        // A number written as text is refused even though its digits would convert.
        QTest::newRow("total as text") << "total" << QJsonValue(QStringLiteral("1000"));
        QTest::newRow("no tax") << "tax" << missing;
        QTest::newRow("no status") << "payment_status" << missing;
        QTest::newRow("created_at unparsable") << "created_at" << QJsonValue(QStringLiteral("yesterday"));
        QTest::newRow("created_at as $date") << "created_at" << QJsonValue(QJsonObject{{"$date", "2024-07-30T20:45:10Z"}});
        // Absent and malformed differ here: tolerantKeys shows that updated_at, paid_amount and
        // payments may be missing, while these rows show that a present value of the wrong form
        // fails the record.
        QTest::newRow("updated_at unparsable") << "updated_at" << QJsonValue(QStringLiteral("soon"));
        QTest::newRow("paid_amount as text") << "paid_amount" << QJsonValue(QStringLiteral("0"));
        QTest::newRow("payments not a list") << "payments" << QJsonValue(QStringLiteral("none"));
        // The error sits one level down, in a payment that lacks its amount, and still fails the
        // whole invoice.
        QTest::newRow("payment without amount")
            << "payments" << QJsonValue(QJsonArray{QJsonObject{{"_id", "p"}, {"payment_method", "cash"}, {"created_at", "2024-07-31T08:30:00Z"}}});
        // A shipping object is read strictly inside, whereas tolerantKeys shows that a shipping
        // value which is not an object counts as no shipping.
        QTest::newRow("shipping history not a list")
            << "shipping" << QJsonValue(QJsonObject{{"status", "shipped"}, {"history", "x"}});
        QTest::newRow("line quantity as text") << "items" << QJsonValue(QJsonArray{QJsonObject{{"product_id", "p"}, {"quantity", "2"}}});
    }
    void requiredKeysFail()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        // Starting from a fresh valid invoice makes the changed key the sole cause of the
        // exception.
        QJsonObject json = invoiceJson();
        if (value.isUndefined())
            json.remove(key);
        else
            json.insert(key, value);
        QVERIFY_THROWS_EXCEPTION(JsonFormatError, read(json));
    }

    // The customer can come as an object, as a bare id, or not at all. The object form is covered
    // by readsAWholeInvoice, the other two here.
    void customerForms()
    {
        QJsonObject plain = invoiceJson();
        plain.insert(QStringLiteral("customer_id"), QStringLiteral("c9"));
        // With a bare id the separate customer_name key is ignored, so the name stays unset.
        plain.insert(QStringLiteral("customer_name"), QStringLiteral("نادیده"));
        SalesInvoice inv = read(plain);
        QCOMPARE(inv.customerId, QStringLiteral("c9"));
        QVERIFY(!inv.customerName);

        QJsonObject walkIn = invoiceJson();
        walkIn.remove(QStringLiteral("customer_id"));
        inv = read(walkIn);
        QVERIFY(!inv.customerId && !inv.customerName);
        // An explicit null reads the same as a missing key: a sale without a customer.
        walkIn.insert(QStringLiteral("customer_id"), QJsonValue::Null);
        QVERIFY(!read(walkIn).customerId);
    }

    // Counterpart of requiredKeysFail: these keys may be missing, and some may hold the wrong
    // type, without failing the record. It reads one object twice, and the second pass builds on
    // the changes of the first.
    void tolerantKeys()
    {
        QJsonObject json = invoiceJson();
        for (const char* key : {"paid_amount", "remaining_amount", "payments", "payment_summary", "updated_at"})
            json.remove(QLatin1String(key));
        // An unparsable delivery date becomes no date, unlike created_at, where the same kind of
        // text throws.
        json.insert(QStringLiteral("delivery_date"), QStringLiteral("not a date"));
        json.insert(QStringLiteral("shipping"), QJsonArray{1});
        json.insert(QStringLiteral("created_by"), QStringLiteral("u7"));
        const SalesInvoice inv = read(json);
        // Missing amounts read as zero rather than as unset, so the caller cannot tell a missing
        // paid_amount from a zero one.
        QCOMPARE(inv.paidAmount, Decimal());
        QCOMPARE(inv.remainingAmount, Decimal());
        // Missing payments leave the optional unset, while a missing summary gives an empty list.
        // Code that uses payments has to test for presence first.
        QVERIFY(!inv.payments);
        QVERIFY(inv.paymentSummary.isEmpty());
        QVERIFY(!inv.updatedAt);
        QVERIFY(!inv.deliveryDate);
        QVERIFY(!inv.shipping);
        QCOMPARE(inv.createdById, QStringLiteral("u7"));
        QVERIFY(!inv.createdByName);

        // The five keys removed above are still missing, apart from payment_summary, which now
        // returns with a wrong type and must still read as empty.
        json.insert(QStringLiteral("delivery_date"), QStringLiteral("2024-07-31T08:30:00.000Z"));
        json.insert(QStringLiteral("payment_summary"), QStringLiteral("not a list"));
        json.insert(QStringLiteral("created_by"), QJsonObject{{"_id", QJsonValue::Null}, {"phone", "0935"}});
        const SalesInvoice again = read(json);
        QCOMPARE(again.deliveryDate->timeSpec(), Qt::LocalTime);
        // The date is held as local time, so it is converted back to UTC before comparing; the
        // check then holds in whatever time zone the test runs.
        QCOMPARE(again.deliveryDate->toUTC(), QDateTime(QDate(2024, 7, 31), QTime(8, 30), Qt::UTC));
        QVERIFY(again.paymentSummary.isEmpty());
        QVERIFY(!again.createdById);
        // With a null id and no names, the phone serves as the display name while the id stays
        // unset.
        QCOMPARE(again.createdByName, QStringLiteral("0935"));
    }

    // Rows hold a line's JSON and the texts its fields should give. An empty expected text stands
    // for an unset optional as well as an empty string, because lineReading unwraps them with
    // value_or.
    void lineReading_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("productId");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("factor");
        QTest::addColumn<QString>("basePrice");
        QTest::addColumn<QString>("variantId");
        QTest::addColumn<QString>("unitGroup");
        // The base price is the price divided by the unit factor: 50000 / 1000 = 50.
        QTest::newRow("factor 1000") << "{\"product_id\":\"p\",\"price\":50000,\"unit_factor\":1000}"
                                     << "p" << "" << "50000" << "1000" << "50" << "" << "";
        // A factor of zero would make basePrice divide by zero, so it reads as 1 and 700 / 1 stays
        // 700. The negative factor in the next row is treated the same way.
        QTest::newRow("factor 0 reads as 1") << "{\"product_id\":\"p\",\"price\":700,\"unit_factor\":0}"
                                             << "p" << "" << "700" << "1" << "700" << "" << "";
        QTest::newRow("negative factor") << "{\"product_id\":\"p\",\"price\":700,\"unit_factor\":-2}"
                                         << "p" << "" << "700" << "1" << "700" << "" << "";
        // When the product comes as an object, its name wins over the line's own name, and its
        // sell_price fills in for a missing line price.
        QTest::newRow("price from product, name from product")
            << "{\"product_id\":{\"_id\":\"p2\",\"name\":\"قند\",\"sell_price\":1200,\"unit_group\":\"weight\"},\"name\":\"خط\"}"
            << "p2" << "قند" << "1200" << "1" << "1200" << "" << "weight";
        // The precedence for prices is the reverse: the line's 900 beats the product's 1200. The
        // product has no name here, so the line's name is used.
        QTest::newRow("own price wins") << "{\"product_id\":{\"_id\":\"p2\",\"sell_price\":1200},\"price\":900,\"name\":\"خط\"}"
                                        << "p2" << "خط" << "900" << "1" << "900" << "" << "";
        QTest::newRow("no price at all") << "{\"product_id\":\"p\"}" << "p" << "" << "0" << "1" << "0" << "" << "";
        QTest::newRow("empty variant") << "{\"product_id\":\"p\",\"variant_id\":\"\"}" << "p" << "" << "0" << "1" << "0" << "" << "";
        QTest::newRow("variant object") << "{\"product_id\":\"p\",\"variant_id\":{\"_id\":\"v1\"}}"
                                        << "p" << "" << "0" << "1" << "0" << "v1" << "";
        // A line without a product is accepted with an empty id instead of throwing, so callers
        // must be ready for an empty productId.
        QTest::newRow("no product") << "{\"quantity\":1}" << "" << "" << "0" << "1" << "0" << "" << "";
        QTest::newRow("product without id") << "{\"product_id\":{\"name\":\"x\"}}" << "" << "x" << "0" << "1" << "0" << "" << "";
    }
    void lineReading()
    {
        QFETCH(QString, json);
        // The row keeps its JSON as QString, while parse takes UTF-8 bytes. The temporary byte
        // array lives until the full expression ends, so the pointer stays valid during the call.
        const InvoiceLine line = InvoiceLine::fromJson(parse(json.toUtf8().constData()));
        // QTEST compares against the named column of the current row, so these names must match
        // the ones given to addColumn.
        QTEST(line.productId, "productId");
        QTEST(line.name.value_or(QString()), "name");
        QTEST(line.price.toString(), "price");
        QTEST(line.unitFactor.toString(), "factor");
        QTEST(line.basePrice().toString(), "basePrice");
        QTEST(line.variantId.value_or(QString()), "variantId");
        QTEST(line.unitGroup.value_or(QString()), "unitGroup");
    }

    void writers()
    {
        const SalesInvoice inv = read(invoiceJson());
        const QJsonObject json = inv.toJson();
        // QJsonObject::keys returns the keys sorted, so the expected list is alphabetical and says
        // nothing about writing order. The paid and remaining amounts, the payment summary and the
        // creator are not written.
        QCOMPARE(json.keys(), (QStringList{"_id", "created_at", "customer_id", "customer_name", "discount", "invoice_number", "items",
                                           "payment_status", "payments", "subtotal", "tax", "total", "updated_at"}));
        QCOMPARE(json.value("total").toDouble(), 249001.25);
        QCOMPARE(json.value("created_at").toString(), QStringLiteral("2024-07-30T20:45:10.123Z"));
        QCOMPARE(json.value("items").toArray().at(0).toObject().keys().size(), 9);
        // What the writer writes reads back to the same lines and payments.
        const SalesInvoice back = read(json);
        // Just lines and payments are compared. paid_amount is not written, for example, so it
        // reads back as zero rather than the original 100000.
        QCOMPARE(back.items, inv.items);
        QCOMPARE(back.payments, inv.payments);
    }

    void helpers()
    {
        // The closing 0042 is kept with its leading zeros; a number without dashes is shown whole.
        QCOMPARE(invoiceDisplayNumber(QStringLiteral("INV-1403-0042")), QStringLiteral("#0042"));
        QCOMPARE(invoiceDisplayNumber(QStringLiteral("1234")), QStringLiteral("#1234"));
        // A name made of spaces counts as missing, so the phone takes over. With neither names nor
        // phone the result is unset, as checked below.
        QCOMPARE(PersonDisplayName(QJsonObject{{"name", "  "}, {"lastname", ""}, {"phone", "0912"}}), QStringLiteral("0912"));
        QCOMPARE(PersonDisplayName(QJsonObject{{"lastname", "احمدی"}}), QStringLiteral("احمدی"));
        QVERIFY(!PersonDisplayName(QJsonObject{}));

        // Label and colour lookups ignore letter case, and an unknown status gets a fallback label
        // instead of an empty one.
        QCOMPARE(PaymentStatusLabel(QStringLiteral("PAID")), QStringLiteral("تسویه شده"));
        QCOMPARE(PaymentStatusColor(QStringLiteral("Partial")), QColor(0x21, 0x96, 0xF3));
        QCOMPARE(PaymentStatusLabel(QStringLiteral("refunded")), QStringLiteral("نامشخص"));
        // The label contains a zero-width non-joiner, written as an escape because it is invisible
        // in the source. Leaving it out would make the texts unequal.
        QCOMPARE(PaymentStatusLabel(QStringLiteral("overpaid")), QStringLiteral("بیش\u200cپرداخت"));
        SalesInvoice inv = read(invoiceJson());
        for (const char* closed : {"paid", "overpaid", "canceled"}) {
            inv.paymentStatus = QLatin1String(closed);
            QVERIFY(isInvoiceClosed(inv));
        }
        // Unlike the label lookup, isInvoiceClosed is case-sensitive: PAID in capitals counts as
        // open, and so does an empty status.
        for (const char* open : {"pending", "partial", "PAID", ""}) {
            inv.paymentStatus = QLatin1String(open);
            QVERIFY(!isInvoiceClosed(inv));
        }
        PaymentStatusChip chip(QStringLiteral("canceled"));
        QCOMPARE(chip.accessibleName(), QStringLiteral("لغو شده"));
        QVERIFY(chip.sizeHint().width() > 20);
    }

    void shippingReading()
    {
        // The fixture mixes blank, padded, missing and unparsable values, so one reading covers
        // the tolerant paths. A missing status becomes registered, both on the shipping itself and
        // in a history entry.
        const InvoiceShipping s = InvoiceShipping::fromJson(parse("{ \"carrier\": \"   \", \"tracking_code\": \"\", \"tracking_url\": \" https://t/1 \", \"address\": {\"province\": \"تهران\", \"city\": \"تهران\", \"plate\": \" 12 \", \"postal_code\": \"1\"}, \"history\": [{\"status\": \"confirmed\"}, {\"at\": \"2024-07-31T08:30:00Z\"}], \"canceled_at\": \"nope\", \"last_shared_at\": \"2024-07-31T08:30:00Z\"}"));
        QCOMPARE(s.status, QStringLiteral("registered"));
        QVERIFY(!s.carrier);
        QVERIFY(!s.trackingCode);
        QCOMPARE(s.trackingUrl, QStringLiteral("https://t/1"));
        // A history entry stays in the list even when its time or its status is missing; with no
        // time, its at is left unset.
        QCOMPARE(s.history.size(), 2);
        QCOMPARE(s.history[0].status, QStringLiteral("confirmed"));
        QVERIFY(!s.history[0].at);
        QCOMPARE(s.history[1].status, QStringLiteral("registered"));
        QCOMPARE(s.history[1].at->timeSpec(), Qt::LocalTime);
        QVERIFY(!s.canceledAt);
        QVERIFY(s.lastSharedAt);
        // Province and city are the same word here and it appears once. The plate is trimmed and
        // gets its own caption, and the postal code is left out of the text.
        QCOMPARE(shippingAddressText(*s.address), QStringLiteral("تهران، پلاک 12"));
        QCOMPARE(shippingAddressText(ShippingAddress{}), QString());
        // Tolerance ends at the shape of the list: a history entry that is not an object throws.
        QVERIFY_THROWS_EXCEPTION(JsonFormatError, InvoiceShipping::fromJson(parse("{\"history\": [1]}")));

        const ShippingShareInfo share = ShippingShareInfo::fromJson(parse("{\"phone\": \" \", \"tracking_url\": \" u \"}"));
        QVERIFY(!share.phone);
        // Share info keeps the link exactly as sent, spaces included, whereas InvoiceShipping
        // trims it. A blank phone still reads as unset.
        QCOMPARE(share.trackingUrl, QStringLiteral(" u "));
        QCOMPARE(share.text, QString());
        QVERIFY(!share.carrierTrackingUrl);
    }

    void shippingHelpers()
    {
        // The index orders the normal steps, 1 for registered up to 5 for delivered. Canceled lies
        // outside the sequence at 99 and an unknown status gives 0, so comparing indexes must
        // allow for both.
        QCOMPARE(shippingStepIndex(QStringLiteral("registered")), 1);
        QCOMPARE(shippingStepIndex(QStringLiteral("delivered")), 5);
        QCOMPARE(shippingStepIndex(QStringLiteral("canceled")), 99);
        QCOMPARE(shippingStepIndex(QStringLiteral("lost")), 0);
        // The server's list knows one status, so the three lookups below walk the fallback: the
        // server's label, then the program's own, then the key itself.
        const ShippingOptions server{{{QStringLiteral("registered"), QStringLiteral("ثبت")}}, {}};
        QCOMPARE(shippingStatusLabel(server, QStringLiteral("registered")), QStringLiteral("ثبت"));
        QCOMPARE(shippingStatusLabel(server, QStringLiteral("shipped")), QStringLiteral("ارسال\u200cشده"));
        QCOMPARE(shippingStatusLabel(server, QStringLiteral("lost")), QStringLiteral("lost"));
        // This QColor constructor takes 0xAARRGGBB but ignores the alpha byte and makes the colour
        // opaque.
        QCOMPARE(shippingStatusColor(QStringLiteral("shipped")), QColor(0xFF3F51B5));
        QCOMPARE(shippingStatusColor(QStringLiteral("lost")), QColor(0xFF9E9E9E));
        const ShippingOptions& builtIn = builtInShippingOptions();
        QCOMPARE(carrierLabel(builtIn, QStringLiteral("courier")), QStringLiteral("پیک"));
        // A carrier may be stored as a key or as free text, so a value that matches no key is
        // returned unchanged. An unset carrier gives an empty text.
        QCOMPARE(carrierLabel(builtIn, QStringLiteral("پیک")), QStringLiteral("پیک"));
        QCOMPARE(carrierLabel(builtIn, QStringLiteral("باربری")), QStringLiteral("باربری"));
        QCOMPARE(carrierLabel(builtIn, std::nullopt), QString());
    }

    void shippingOptionsOrder()
    {
        const ShippingOptions options = ShippingOptions::fromJson(parse("{ \"statuses\": [{\"key\": \"c\", \"label\": \"C\", \"order\": 3}, {\"key\": \"a\", \"label\": \"A\", \"order\": 1}, {\"key\": \"b\", \"label\": \"B\", \"order\": 2}, {\"key\": \"z\", \"label\": \"Z\"}, {\"key\": \"a\", \"label\": \"A2\", \"order\": 5}], \"carriers\": [{\"key\": \"post\", \"label\": \"پست\"}]}"));
        // Entries are sorted by order, and z, which has none, comes before 1. The key a appears
        // twice, with orders 1 and 5: it keeps the place of the first but takes the label of the
        // second, so the list stays free of duplicate keys.
        QCOMPARE(options.statuses, (QList<std::pair<QString, QString>>{{"z", "Z"}, {"a", "A2"}, {"b", "B"}, {"c", "C"}}));
        QCOMPARE(options.carriers.size(), 1);
        QVERIFY_THROWS_EXCEPTION(JsonFormatError,
                                 ShippingOptions::fromJson(parse("{\"statuses\": [{\"key\": \"a\", \"order\": \"1\"}]}")));
        QVERIFY(ShippingOptions::fromJson(QJsonObject{}).statuses.isEmpty());
    }

    void pageReading()
    {
        const auto page = InvoicePage<SalesInvoice>::fromJson(QJsonObject{
            {"data", QJsonArray{invoiceJson()}}, {"meta", QJsonObject{{"total", 12}, {"page", 2}, {"limit", 10}, {"pages", 2}}}});
        QCOMPARE(page.items.size(), 1);
        QCOMPARE(page.total, 12);
        QCOMPARE(page.page, 2);
        // A failed check inside the lambda returns from the lambda only, so the failure is
        // recorded and the next call still runs.
        const auto fails = [](const QJsonObject& body) {
            QVERIFY_THROWS_EXCEPTION(JsonFormatError, InvoicePage<SalesInvoice>::fromJson(body));
        };
        // The data list is empty in this body and the next, so the meta alone can cause the
        // failure: first a total that is not whole, then one written as text.
        fails({{"data", QJsonArray{}}, {"meta", QJsonObject{{"total", 12.5}, {"page", 1}, {"limit", 10}, {"pages", 2}}}});
        fails({{"data", QJsonArray{}}, {"meta", QJsonObject{{"total", "12"}, {"page", 1}, {"limit", 10}, {"pages", 2}}}});
        fails({{"data", QJsonArray{}}});
        fails({{"data", QJsonObject{}}, {"meta", QJsonObject{{"total", 0}, {"page", 1}, {"limit", 10}, {"pages", 1}}}});
        QJsonObject bad = invoiceJson();
        bad.remove("total");
        // One bad record fails the whole page; it is not dropped with the good one kept.
        fails({{"data", QJsonArray{invoiceJson(), bad}}, {"meta", QJsonObject{{"total", 2}, {"page", 1}, {"limit", 10}, {"pages", 1}}}});
    }
};

// The class carries Q_OBJECT inside a .cpp file, so the .moc file included below must supply its
// meta-object code, and it has to come after the class definition.
ZORVEL_TEST_MAIN(InvoiceRecordsTest)
#include "tst_invoice_records.moc"
