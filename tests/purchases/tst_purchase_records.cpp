// The purchase records as the program reads them, the goods-receipt state
// they show, and what the list decides from them: its row actions and its sort.
#include "core/util/json_format_error.h"
#include "purchases/purchase_invoice.h"
#include "purchases/purchase_list_logic.h"
#include "purchases/purchase_texts.h"
#include "sales/invoice_page.h"
#include "tests/support/test_main.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

namespace T = PurchaseTexts;

namespace {

// Stops the whole program on a malformed fixture. Otherwise a typo would give an empty object and
// show up as a misleading failure in the reader under test.
QJsonObject parse(const QByteArray& json)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        qFatal("bad fixture: %s", json.constData());
    return doc.object();
}

// A complete purchase as the server sends it; tests change one key at a time.
QJsonObject purchaseJson()
{
    // The amounts agree with each other: 2.5 times 80000 is the subtotal and total of 200000. The
    // paid amount, remaining amount and payments are left out on purpose, since readsAPurchase
    // checks what their absence gives. A key added here changes the starting point of every test
    // that uses the fixture.
    return parse(R"({ "_id": "pur1", "purchase_invoice_number": "PUR-1403-0007",
        "supplier_id": {"_id": "s1", "name": "پخش البرز"},
        "items": [{"product_id": {"_id": "p1", "name": "برنج", "sell_price": 90000, "unit_group": "weight"},
                   "quantity": 2.5, "price": 80000, "unit_key": "kg", "unit_label": "کیلوگرم", "unit_factor": 1000}],
        "subtotal": 200000, "discount": 0, "tax": 0, "total": 200000, "payment_status": "pending",
        "created_at": "2024-07-30T20:45:10.123Z", "expected_receipt_date": "2024-08-02T08:30:00Z",
        "receipt_status": "pending", "stock_applied": false })");
}

// An Undefined value removes the key, while Null is stored as a JSON null, so absent and null can
// be tested apart. A default QJsonValue() is Null, not Undefined. Errors from fromJson pass
// through to the caller, which the throwing checks rely on.
PurchaseInvoice with(const char* key, const QJsonValue& value)
{
    QJsonObject json = purchaseJson();
    if (value.isUndefined())
        json.remove(QLatin1String(key));
    else
        json.insert(QLatin1String(key), value);
    return PurchaseInvoice::fromJson(json);
}

// Both receipt keys are removed first, so Undefined really means absent and doesn't fall back to
// the fixture's "pending" and false.
PurchaseInvoice receiptState(const QString& paymentStatus, const QJsonValue& receiptStatus, const QJsonValue& stockApplied)
{
    QJsonObject json = purchaseJson();
    json.insert(QStringLiteral("payment_status"), paymentStatus);
    json.remove(QStringLiteral("receipt_status"));
    json.remove(QStringLiteral("stock_applied"));
    if (!receiptStatus.isUndefined())
        json.insert(QStringLiteral("receipt_status"), receiptStatus);
    if (!stockApplied.isUndefined())
        json.insert(QStringLiteral("stock_applied"), stockApplied);
    return PurchaseInvoice::fromJson(json);
}

} // namespace

class PurchaseRecordsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsAPurchase()
    {
        const PurchaseInvoice p = PurchaseInvoice::fromJson(purchaseJson());
        QCOMPARE(p.id, QStringLiteral("pur1"));
        QCOMPARE(p.supplierId, std::optional<QString>(QStringLiteral("s1")));
        QCOMPARE(p.supplierName, std::optional<QString>(QStringLiteral("پخش البرز")));
        QCOMPARE(p.items.size(), 1);
        QCOMPARE(p.items[0].unitGroup, std::optional<QString>(QStringLiteral("weight")));
        // The base price is the line's price divided by its unit factor: 80000 per kg with a
        // factor of 1000 gives 80 per base unit.
        QCOMPARE(p.items[0].basePrice(), Decimal::fromInteger(80));
        QCOMPARE(p.paidAmount, Decimal());            // absent: 0
        QVERIFY(!p.payments);                           // absent: none
        // The receipt dates keep the zone of their text.
        QVERIFY(p.expectedReceiptDate);
        QCOMPARE(p.expectedReceiptDate->timeSpec(), Qt::UTC);
        QCOMPARE(p.expectedReceiptDate->time(), QTime(8, 30));
        QVERIFY(!p.stockApplied);

        // Written back: the keys in their order, without paid and remaining amounts.
        const QJsonObject written = p.toJson();
        QCOMPARE(written.value("supplier_name").toString(), QStringLiteral("پخش البرز"));
        QCOMPARE(written.value("stock_applied").toBool(), false);
        QVERIFY(!written.contains("paid_amount"));
        QVERIFY(!written.contains("remaining_amount"));
        // Reading the written form again must give the same moment, so the date's text has to
        // survive the round trip with its zone.
        QCOMPARE(PurchaseInvoice::fromJson(QJsonObject(written)).expectedReceiptDate, p.expectedReceiptDate);
    }

    void supplierForms()
    {
        // The supplier may come as a bare id instead of an object. The id is then known but the
        // name is not.
        const PurchaseInvoice plain = with("supplier_id", QStringLiteral("s9"));
        QCOMPARE(plain.supplierId, std::optional<QString>(QStringLiteral("s9")));
        QVERIFY(!plain.supplierName);   // a top-level "supplier_name" is not read
        const PurchaseInvoice none = with("supplier_id", QJsonValue(QJsonValue::Null));
        QVERIFY(!none.supplierId && !none.supplierName);
        QCOMPARE(supplierText(none), T::noSupplier);
        QCOMPARE(supplierText(PurchaseInvoice::fromJson(purchaseJson())), QStringLiteral("پخش البرز"));
    }

    // A purchase line costs what it says, never the product's sell price;
    // a factor of 0 counts as 1.
    void purchaseLines()
    {
        // The product carries a sell price of 90000 but the line has no price, so the result has
        // to be 0. Falling back to the sell price would book a cost nobody entered.
        const InvoiceLine noPrice = purchaseLineFromJson(
            parse(R"({"product_id": {"_id": "p1", "name": "برنج", "sell_price": 90000}, "quantity": 3})"));
        QCOMPARE(noPrice.price, Decimal());
        QCOMPARE(noPrice.name, std::optional<QString>(QStringLiteral("برنج")));
        // Since the base price divides by the factor, a 0 taken literally would have no valid
        // result. Counted as 1, the line keeps its price: 5000 / 1 = 5000. The product is also
        // given as a bare id here.
        const InvoiceLine zeroFactor = purchaseLineFromJson(
            parse(R"({"product_id": "p2", "quantity": 1, "price": 5000, "unit_factor": 0})"));
        QCOMPARE(zeroFactor.unitFactor, Decimal::fromInteger(1));
        QCOMPARE(zeroFactor.basePrice(), Decimal::fromInteger(5000));
        QCOMPARE(zeroFactor.productId, QStringLiteral("p2"));
    }

    // What fails the record (and with it the whole page), and what does not.
    void strictAndTolerantKeys()
    {
        // An unreadable expected date is dropped and the record still loads, whereas an unreadable
        // creation date below fails it.
        QVERIFY(!with("expected_receipt_date", QStringLiteral("not a date")).expectedReceiptDate);
        // Null and the text "false" both count as applied. A looser reading of the flag would put
        // such purchases in transit and change their row actions.
        QVERIFY(with("stock_applied", QJsonValue(QJsonValue::Null)).stockApplied);
        QVERIFY(with("stock_applied", QStringLiteral("false")).stockApplied);   // only JSON false
        QVERIFY_THROWS_EXCEPTION(JsonFormatError, with("created_at", QStringLiteral("yesterday")));
        // QJsonValue() stores a null id here, so this checks a null key and not a missing one.
        QVERIFY_THROWS_EXCEPTION(JsonFormatError, with("_id", QJsonValue()));
        // A number sent as text is refused, not converted, even when its digits are valid.
        QVERIFY_THROWS_EXCEPTION(JsonFormatError, with("total", QStringLiteral("200000")));

        // The first record is good and the second is not, so the throw shows that one bad record
        // fails the page and the good one isn't returned alone.
        QJsonObject bad = purchaseJson();
        bad.insert(QStringLiteral("total"), QStringLiteral("x"));
        const QJsonObject page{{"data", QJsonArray{purchaseJson(), bad}},
                               {"meta", QJsonObject{{"total", 2}, {"page", 1}, {"limit", 10}, {"pages", 1}}}};
        QVERIFY_THROWS_EXCEPTION(JsonFormatError, InvoicePage<PurchaseInvoice>::fromJson(page));
    }

    // The receipt state: badge, in-transit flag and the row actions it offers.
    void receiptStates_data()
    {
        QTest::addColumn<QString>("payment");
        QTest::addColumn<QJsonValue>("receipt");
        QTest::addColumn<QJsonValue>("applied");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("inTransit");
        QTest::addColumn<bool>("receive");
        QTest::addColumn<bool>("undo");
        QTest::addColumn<bool>("remove");
        // Undefined stands for an absent key; receiptState leaves such a key out of the JSON.
        const QJsonValue none(QJsonValue::Undefined);
        QTest::newRow("no receipt, stock applied (absent)") << "pending" << none << none << "" << false << false << false << true;
        // With both keys absent the stock counts as applied, so there is no badge and nothing to
        // receive or undo. In the next row the false stock flag decides the badge, while the
        // "received" status still decides the action: undo is offered and receive is not.
        QTest::newRow("in transit whatever the status says") << "pending" << QJsonValue("received") << QJsonValue(false)
                                                            << T::inTransit << true << false << true << true;
        QTest::newRow("in transit, no status") << "partial" << none << QJsonValue(false) << T::inTransit << true << true
                                              << false << true;
        QTest::newRow("received") << "pending" << QJsonValue("received") << QJsonValue(true) << T::received << false
                                  << false << true << true;
        QTest::newRow("awaiting") << "pending" << QJsonValue("pending") << QJsonValue(true) << T::awaiting << false << true
                                  << false << true;
        // Payment and receipt are separate: a paid purchase can no longer be removed, but its
        // goods can still be received.
        QTest::newRow("paid, goods expected") << "paid" << QJsonValue("pending") << QJsonValue(false) << T::inTransit
                                              << true << true << false << false;
        // Canceling overrides the rest. The same receipt values as in the row above now give no
        // badge, no transit flag and none of the three actions.
        QTest::newRow("canceled, stock not applied") << "canceled" << QJsonValue("pending") << QJsonValue(false) << ""
                                                     << false << false << false << false;
        QTest::newRow("canceled, received") << "canceled" << QJsonValue("received") << QJsonValue(true) << "" << false
                                            << false << false << false;
    }
    void receiptStates()
    {
        QFETCH(QString, payment);
        QFETCH(QJsonValue, receipt);
        QFETCH(QJsonValue, applied);
        const PurchaseInvoice p = receiptState(payment, receipt, applied);
        // QTEST compares with the data column of the given name, so these strings must match the
        // names in receiptStates_data.
        QTEST(receiptCellText(p), "label");
        QTEST(isInTransit(p), "inTransit");
        // Viewing has no column of its own because it must be offered in every row.
        QVERIFY(purchaseActionShown(PurchaseAction::view, p));
        QTEST(purchaseActionShown(PurchaseAction::receive, p), "receive");
        QTEST(purchaseActionShown(PurchaseAction::cancelReceipt, p), "undo");
        QTEST(purchaseActionShown(PurchaseAction::remove, p), "remove");
        // States without a badge have no label and are skipped. For the others the pair holds the
        // text and its color, and both must agree with receiptBadgeColor.
        if (const auto label = receiptStatusLabel(p))
            QCOMPARE(label->second, receiptBadgeColor(label->first));
    }

    // Only the shown page is sorted; a second click on a column reverses it.
    void sortsThePage()
    {
        QList<PurchaseInvoice> page;
        // The rows are out of order by number and by total, and the two keys rank them
        // differently. Each sort below so gives its own sequence, and a sort by the wrong column
        // can't pass unnoticed.
        const std::pair<const char*, int> rows[] = {{"PUR-1403-0002", 300}, {"PUR-1403-0001", 100}, {"PUR-1403-0003", 200}};
        for (const auto& [number, total] : rows) {
            QJsonObject json = purchaseJson();
            json.insert(QStringLiteral("purchase_invoice_number"), QLatin1String(number));
            json.insert(QStringLiteral("total"), total);
            page.append(PurchaseInvoice::fromJson(json));
        }
        // The three totals differ, so a list of totals is enough to tell which record stands
        // where.
        const auto totals = [](const QList<PurchaseInvoice>& list) {
            QList<int> out;
            for (const PurchaseInvoice& p : list)
                out.append(int(p.total.toDouble()));
            return out;
        };
        // Without a chosen column the order of the page is kept: 300, 100, 200.
        InvoiceSort sort;
        QCOMPARE(totals(sortedPurchases(page, sort)), (QList<int>{300, 100, 200}));
        sort.toggleSortColumn(QStringLiteral("total"));
        QCOMPARE(totals(sortedPurchases(page, sort)), (QList<int>{100, 200, 300}));
        sort.toggleSortColumn(QStringLiteral("total"));
        QCOMPARE(totals(sortedPurchases(page, sort)), (QList<int>{300, 200, 100}));
        // A new column starts ascending even though the last one was descending. Numbers 0001,
        // 0002 and 0003 carry the totals 100, 300 and 200.
        sort.toggleSortColumn(QStringLiteral("purchaseInvoiceNumber"));
        QCOMPARE(totals(sortedPurchases(page, sort)), (QList<int>{100, 300, 200}));
    }
};

// Supplies the entry point for this class; the moc include below belongs to it because the
// Q_OBJECT class lives in this .cpp file.
ZORVEL_TEST_MAIN(PurchaseRecordsTest)
#include "tst_purchase_records.moc"
