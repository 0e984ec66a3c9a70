// What the purchase editor decides without a screen: the line entries and
// the body it sends, the reasons a save cannot go, the amount fields'
// grouping and the noon of a picked arrival day.
#include "purchases/purchase_editor_logic.h"
#include "purchases/purchase_texts.h"
#include "tests/support/test_main.h"

#include <QJsonArray>
#include <QTimeZone>
#include <QtTest>

namespace T = PurchaseEditorTexts;

Q_DECLARE_METATYPE(InvoiceLine)
Q_DECLARE_METATYPE(PurchaseDraft)

namespace {

Decimal dec(const char* text)
{
    return *Decimal::fromString(QString::fromLatin1(text));
}

InvoiceLine line(const char* productId, const char* quantity, const char* price)
{
    InvoiceLine l;
    l.productId = QString::fromLatin1(productId);
    l.name = QStringLiteral("کالا");
    l.quantity = dec(quantity);
    l.price = dec(price);
    return l;
}

} // namespace

class PurchaseEditorLogicTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The price always goes; a variant and a unit only when they are there;
    // name, labels and factor never.
    void linePayload_data()
    {
        QTest::addColumn<InvoiceLine>("line");
        QTest::addColumn<QJsonObject>("expected");
        InvoiceLine plain = line("p1", "2", "150000");
        QTest::newRow("plain") << plain
                               << QJsonObject{{"product_id", "p1"}, {"quantity", 2.0}, {"price", 150000.0}};
        InvoiceLine full = line("p2", "1.5", "80000");
        full.variantId = QStringLiteral("v1");
        full.variantTitle = QStringLiteral("قرمز");
        full.unitKey = QStringLiteral("kg");
        full.unitLabel = QStringLiteral("کیلوگرم");
        full.unitFactor = dec("1000");
        QTest::newRow("variant and unit")
            << full
            << QJsonObject{{"product_id", "p2"}, {"quantity", 1.5}, {"price", 80000.0}, {"variant_id", "v1"}, {"unit_key", "kg"}};
        InvoiceLine empties = line("p3", "1", "1");
        empties.variantId = QString();
        empties.unitKey = QString();
        QTest::newRow("empty variant and unit") << empties
                                                << QJsonObject{{"product_id", "p3"}, {"quantity", 1.0}, {"price", 1.0}};
    }
    void linePayload()
    {
        QFETCH(InvoiceLine, line);
        QFETCH(QJsonObject, expected);
        QCOMPARE(purchaseLinePayload(line), expected);
    }

    // The first failing check gives its message, in the editor's order.
    void saveRefusal_data()
    {
        QTest::addColumn<PurchaseDraft>("draft");
        QTest::addColumn<QString>("message");
        PurchaseDraft empty;
        QTest::newRow("no line") << empty << T::needLine;
        PurchaseDraft unpriced;
        unpriced.lines = {line("p1", "1", "100"), line("p2", "1", "0")};
        unpriced.receivedNow = false;   // the price is checked first
        QTest::newRow("a line without price") << unpriced << T::needPrices;
        PurchaseDraft undated;
        undated.lines = {line("p1", "1", "100")};
        undated.receivedNow = false;
        QTest::newRow("on its way without a day") << undated << T::needArrival;
        PurchaseDraft dated = undated;
        dated.expectedReceiptDate = QDateTime::currentDateTime();
        QTest::newRow("on its way with a day") << dated << QString();
        PurchaseDraft now = undated;
        now.receivedNow = true;
        QTest::newRow("came now") << now << QString();
        PurchaseDraft edited = undated;
        edited.isNew = false;
        QTest::newRow("a recorded purchase needs no day") << edited << QString();
    }
    void saveRefusal()
    {
        QFETCH(PurchaseDraft, draft);
        QFETCH(QString, message);
        QCOMPARE(purchaseSaveRefusal(draft).value_or(QString()), message);
    }

    // The keys and their order; the arrival day only for a new purchase on
    // its way, in UTC; a blank supplier is null.
    void saveBody()
    {
        PurchaseDraft draft;
        draft.supplierId = QStringLiteral("  ");
        draft.discount = dec("1500.5");
        draft.tax = dec("900");
        draft.lines = {line("p1", "2", "150000"), line("p2", "3", "1000")};
        draft.receivedNow = false;
        // Noon of 1403/05/10 (31 July 2024) at UTC+03:30.
        draft.expectedReceiptDate = QDateTime(QDate(2024, 7, 31), QTime(12, 0), QTimeZone(3 * 3600 + 1800));
        QJsonObject body = purchaseSaveBody(draft);
        QCOMPARE(body.keys().size(), 5);
        QCOMPARE(body.value("expected_receipt_date").toString(), QStringLiteral("2024-07-31T08:30:00.000Z"));
        QVERIFY(body.value("supplier_id").isNull());
        QCOMPARE(body.value("discount").toDouble(), 1500.5);
        QCOMPARE(body.value("tax").toDouble(), 900.0);
        QCOMPARE(body.value("items").toArray().size(), 2);
        QCOMPARE(body.value("items").toArray().at(1).toObject().value("price").toDouble(), 1000.0);

        draft.supplierId = QStringLiteral("s1");
        draft.receivedNow = true;   // the chosen day stays but is not sent
        body = purchaseSaveBody(draft);
        QVERIFY(!body.contains("expected_receipt_date"));
        QCOMPARE(body.value("supplier_id").toString(), QStringLiteral("s1"));

        draft.receivedNow = false;
        draft.isNew = false;
        QVERIFY(!purchaseSaveBody(draft).contains("expected_receipt_date"));
    }

    // Digits of any script kept and grouped, other characters dropped, a
    // thirteenth digit refused.
    void amountEdit_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");   // "refused": the old text stays
        QTest::newRow("persian digits") << QStringLiteral("۲۵۰۰۰۰") << QStringLiteral("250,000");
        QTest::newRow("arabic-indic digits") << QStringLiteral("١٢٣٤") << QStringLiteral("1,234");
        QTest::newRow("regrouped") << QStringLiteral("1,2345") << QStringLiteral("12,345");
        QTest::newRow("letters and marks dropped") << QStringLiteral("12a.5-") << QStringLiteral("125");
        QTest::newRow("no digit") << QStringLiteral("abc") << QString();
        QTest::newRow("twelve digits") << QStringLiteral("999999999999") << QStringLiteral("999,999,999,999");
        QTest::newRow("thirteen digits") << QStringLiteral("1234567890123") << QStringLiteral("refused");
    }
    void amountEdit()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QCOMPARE(regroupAmountEdit(typed).value_or(QStringLiteral("refused")), shown);
    }

    // A stored amount shows its whole part only, and nothing when it is not above 0.
    void storedAmountShown()
    {
        QCOMPARE(amountFieldText(dec("1250000.75")), QStringLiteral("1,250,000"));
        QCOMPARE(amountFieldText(dec("0")), QString());
        QCOMPARE(amountFieldText(dec("-5")), QString());
    }

    // A new line starts at price 0; a change of unit keeps quantity and
    // price, so the line's total stays.
    void linesKeepTheTypedPrice()
    {
        const QJsonObject product{{"_id", "p1"}, {"name", "برنج"}, {"sell_price", 90.0}, {"unit_group", "weight"}};
        const UnitOfMeasure kg{QStringLiteral("kg"), QStringLiteral("کیلوگرم"), dec("1000")};
        const UnitOfMeasure g{QStringLiteral("g"), QStringLiteral("گرم"), dec("1")};
        InvoiceLine fresh = purchaseLineFromProduct(product, std::nullopt, kg);
        QCOMPARE(fresh.price, Decimal());
        QCOMPARE(fresh.quantity, dec("1"));
        QCOMPARE(fresh.unitKey, std::optional<QString>(QStringLiteral("kg")));
        fresh.quantity = dec("2");
        fresh.price = dec("150000");
        const InvoiceLine grams = purchaseLineInUnit(fresh, g);
        QCOMPARE(grams.unitKey, std::optional<QString>(QStringLiteral("g")));
        QCOMPARE(grams.unitFactor, dec("1"));
        QCOMPARE(grams.quantity, dec("2"));
        QCOMPARE(grams.price, dec("150000"));
        QCOMPARE(linesSubtotal({grams}), dec("300000"));
        QCOMPARE(purchaseLineInUnit(fresh, kg), fresh);
    }

    void arrivalIsNoonLocal()
    {
        const QDateTime at = arrivalAtNoon(QDate(2024, 7, 31));
        QCOMPARE(at.date(), QDate(2024, 7, 31));
        QCOMPARE(at.time(), QTime(12, 0));
        QCOMPARE(at.timeSpec(), Qt::LocalTime);
    }
};

ZORVEL_TEST_MAIN(PurchaseEditorLogicTest)
#include "tst_purchase_editor_logic.moc"
