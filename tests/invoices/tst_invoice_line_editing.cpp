// What an invoice editor does with its lines, without a screen: lines made
// from a product's JSON (units, variants, prices), merging equal lines, the
// quantity steps (exact, never to zero), the typed quantities and amounts,
// the totals and the discount check, and the save body with its shipping.
#include "invoices/invoice_editor_panel.h"
#include "invoices/invoice_line_editing.h"
#include "invoices/invoice_shipping_section.h"
#include "invoices/invoice_texts.h"
#include "tests/support/test_main.h"

#include <QJsonArray>
#include <QtTest>

namespace T = InvoiceTexts;

// Lets an optional decimal travel through QVariant, which typedQuantities needs for its "expected"
// column. It has to stand at global scope, ahead of the addColumn and QFETCH that use the type.
Q_DECLARE_METATYPE(std::optional<Decimal>)

namespace {

// Builds the number from text so that "0.1" is exactly 0.1, with no double in between. The parse
// result is dereferenced unchecked, so pass a plain literal that parses.
Decimal dec(const char* text)
{
    return *Decimal::fromString(QString::fromLatin1(text));
}

// Factors count grams: 1 for gram, 1000 for kg. The order matters to the tests, which take gram as
// units.at(0) and kg as units.at(1).
UnitGroup weightGroup()
{
    return UnitGroup{QStringLiteral("weight"),
                     {UnitOfMeasure{QStringLiteral("gram"), QStringLiteral("گرم"), dec("1")},
                      UnitOfMeasure{QStringLiteral("kg"), QStringLiteral("کیلوگرم"), dec("1000")}}};
}

// The price is per smallest unit, here the gram, although the base unit is kg. A line in kg
// therefore costs 50 × 1000 = 50000.
QJsonObject rice()
{
    return QJsonObject{{"_id", "p1"},
                       {"name", QStringLiteral("برنج")},
                       {"unit_group", "weight"},
                       {"base_unit_key", "kg"},
                       {"sell_price", 50}};
}

// Leaves the unit group, the unit key and the variant unset, as for a product sold by the piece.
// Tests that need them set them afterwards.
InvoiceLine countLine(const QString& id, const char* quantity, const char* price)
{
    InvoiceLine line;
    line.productId = id;
    line.name = id;
    line.quantity = dec(quantity);
    line.price = dec(price);
    return line;
}

} // namespace

// Qt Test runs each private slot as a test and calls the slot with the same name plus "_data"
// first to get its rows. Q_OBJECT inside a .cpp file needs the .moc include at the end, or the
// class does not link.
class InvoiceLineEditingTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The unit a line starts in, its price from the smallest-unit price, and
    // a unit change that keeps the quantity and follows the factor.
    void linesFromProducts()
    {
        const auto unit = productLineUnit(weightGroup(), rice());
        QVERIFY(unit);
        QCOMPARE(unit->key, QStringLiteral("kg"));
        // A new line starts at quantity 1, and its price is the sell price times the unit's
        // factor.
        InvoiceLine line = lineFromProduct(rice(), std::nullopt, unit);
        QCOMPARE(line.price, dec("50000"));
        QCOMPARE(line.quantity, dec("1"));
        QCOMPARE(line.unitFactor, dec("1000"));
        QCOMPARE(line.unitGroup, std::optional<QString>(QStringLiteral("weight")));
        // A quantity other than 1 shows that a unit change does not convert it: 2.5 kg becomes 2.5
        // grams, while the price goes from 50000 to 50000 / 1000 = 50.
        line.quantity = dec("2.5");
        const InvoiceLine grams = lineInUnit(line, weightGroup().units.at(0));
        QCOMPARE(grams.price, dec("50"));
        QCOMPARE(grams.quantity, dec("2.5"));
        QCOMPARE(grams.unitKey, std::optional<QString>(QStringLiteral("gram")));

        // "last_unit_key" when the base key is unknown; the base unit after that.
        QJsonObject other = rice();
        // The group has no "ton", so the base key finds nothing and the last used unit decides.
        other.insert("base_unit_key", "ton");
        other.insert("last_unit_key", "gram");
        QCOMPARE(productLineUnit(weightGroup(), other)->key, QStringLiteral("gram"));
        other.remove("last_unit_key");
        // Gram again, but by the other route: with no usable key left, the group's own base unit
        // is taken.
        QCOMPARE(productLineUnit(weightGroup(), other)->key, QStringLiteral("gram"));

        // A dozen priced from the server's real smallest-unit price: exact.
        const UnitOfMeasure dozen{QStringLiteral("dozen"), QStringLiteral("دوجین"), dec("12")};
        const UnitOfMeasure piece{QStringLiteral("piece"), QStringLiteral("عدد"), dec("1")};
        // 100000 / 12 is 8333.33… and has no finite decimal or binary form. Multiplying it back by
        // 12 must still give 100000, not a value a fraction away.
        QJsonObject eggs{{"_id", "p2"}, {"name", "eggs"}, {"sell_price", 100000.0 / 12}};
        const InvoiceLine inDozens = lineFromProduct(eggs, std::nullopt, dozen);
        QCOMPARE(inDozens.price, dec("100000"));
        // The smallest-unit price is passed again with each unit change. Going from dozen to piece
        // and back then has the unrounded price to work from and ends on 100000.
        const InvoiceLine inPieces = lineInUnit(inDozens, piece, 100000.0 / 12);
        QCOMPARE(lineInUnit(inPieces, dozen, 100000.0 / 12).price, dec("100000"));

        // A variant's own price wins; without one the product's applies.
        const InvoiceLine variant = lineFromProduct(rice(), LineVariant{"v1", QStringLiteral("ممتاز"), 60}, unit);
        QCOMPARE(variant.price, dec("60000"));
        QCOMPARE(variant.variantTitle, std::optional<QString>(QStringLiteral("ممتاز")));
        // A variant without a price falls back to the product's 50 per gram, so 50000 per kg.
        QCOMPARE(lineFromProduct(rice(), LineVariant{"v2", "", std::nullopt}, unit).price, dec("50000"));
        // No price and no unit: 0 and factor 1.
        const InvoiceLine bare = lineFromProduct(QJsonObject{{"_id", "p3"}}, std::nullopt, std::nullopt);
        QCOMPARE(bare.price, Decimal());
        QCOMPARE(bare.unitFactor, dec("1"));
    }

    // Equal keys merge by one whole unit; another variant or unit is a new line.
    void addingMergesEqualLines()
    {
        // addOrMergeLine changes this list in place and returns the index of the line it added or
        // raised, which is what the 0, 0, 1, 2 below check.
        QList<InvoiceLine> lines;
        const InvoiceLine kg = lineFromProduct(rice(), std::nullopt, weightGroup().units.at(1));
        QCOMPARE(addOrMergeLine(lines, kg), 0);
        QCOMPARE(addOrMergeLine(lines, kg), 0);
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.at(0).quantity, dec("2"));
        // Same product, but in grams: the unit is part of the key, so this becomes a second line
        // instead of adding to the kg line.
        QCOMPARE(addOrMergeLine(lines, lineFromProduct(rice(), std::nullopt, weightGroup().units.at(0))), 1);
        QCOMPARE(addOrMergeLine(lines, lineFromProduct(rice(), LineVariant{"v", "t", {}}, weightGroup().units.at(1))), 2);
        // The key is product, variant and unit joined by "|". Unset parts stay as empty places, so
        // "x||" cannot be mistaken for a key with a variant or a unit.
        QCOMPARE(invoiceLineKey(lines.at(2)), QStringLiteral("p1|v|kg"));
        QCOMPARE(invoiceLineKey(countLine("x", "1", "1")), QStringLiteral("x||"));
    }

    // Steps by group and unit; up then down returns exactly; minus stops above zero.
    void quantitySteps_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("step");
        QTest::newRow("kg") << "weight" << "kg" << "0.1";
        QTest::newRow("liter") << "volume" << "liter" << "0.1";
        QTest::newRow("gram") << "weight" << "gram" << "100";
        QTest::newRow("count") << "count" << "piece" << "1";
        // Empty strings stand for a line with no group and no unit; the test leaves those fields
        // unset.
        QTest::newRow("none") << "" << "" << "1";
    }
    void quantitySteps()
    {
        QFETCH(QString, group);
        QFETCH(QString, unit);
        QFETCH(QString, step);
        InvoiceLine line = countLine("p", "1", "10");
        if (!group.isEmpty())
            line.unitGroup = group;
        if (!unit.isEmpty())
            line.unitKey = unit;
        QCOMPARE(lineQuantityStep(line), *Decimal::fromString(step));
        const InvoiceLine up = steppedLine(line, true);
        QCOMPARE(up.quantity, dec("1") + *Decimal::fromString(step));
        // For kg this is 1 + 0.1 = 1.1 and back to 1.
        QCOMPARE(steppedLine(up, false).quantity, dec("1"));
        // With the quantity equal to one step, a step down would give 0. canStepDown refuses it,
        // and steppedLine hands the line back unchanged instead of clamping it or going to zero.
        line.quantity = *Decimal::fromString(step);
        QVERIFY(!canStepDown(line));
        QCOMPARE(steppedLine(line, false).quantity, line.quantity);
        // Ten steps up and ten down from 1.0 land on 1.0 exactly.
        InvoiceLine walked = countLine("p", "1", "10");
        // Set here without the isEmpty checks, so the "none" row also covers a group and unit that
        // are present but empty.
        walked.unitGroup = group;
        walked.unitKey = unit;
        // For kg the walk is 1.0 to 2.0 and back. Repeated 0.1 steps in binary floating point
        // would drift and miss the exact comparison.
        for (int i = 0; i < 10; ++i)
            walked = steppedLine(walked, true);
        for (int i = 0; i < 10; ++i)
            walked = steppedLine(walked, false);
        QCOMPARE(walked.quantity, dec("1"));
    }

    // An empty "expected" means the text is refused. "decimals" tells whether the line's unit
    // takes fractions.
    void typedQuantities_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("decimals");
        QTest::addColumn<std::optional<Decimal>>("expected");
        QTest::newRow("fraction on a count line") << "2.5" << false << std::optional<Decimal>();
        QTest::newRow("persian digit") << "۳" << false << std::optional(dec("3"));
        QTest::newRow("zero") << "0" << true << std::optional<Decimal>();
        QTest::newRow("negative") << "-2" << true << std::optional<Decimal>();
        // Above zero as typed, but the zero check applies to the rounded quantity, so it is
        // refused like "0".
        QTest::newRow("rounds to zero") << "0.0004" << true << std::optional<Decimal>();
        // A slash between digits is read as the decimal mark, as the Arabic mark in the next row
        // is.
        QTest::newRow("slash mark") << "۸۰/۶" << true << std::optional(dec("80.6"));
        QTest::newRow("arabic mark") << "٨٠٫٦" << true << std::optional(dec("80.6"));
        // The comma groups thousands and is not a decimal mark, so this whole number passes on a
        // line without fractions.
        QTest::newRow("grouped") << "1,250" << false << std::optional(dec("1250"));
        // Trailing letters refuse the whole text; the leading 12 is not kept.
        QTest::newRow("letters") << "12kg" << true << std::optional<Decimal>();
        QTest::newRow("empty") << "" << true << std::optional<Decimal>();
    }
    void typedQuantities()
    {
        QFETCH(QString, text);
        QFETCH(bool, decimals);
        QFETCH(std::optional<Decimal>, expected);
        QCOMPARE(parseDecimalInput(text, decimals), expected);
    }

    void formatsAndAmounts()
    {
        QCOMPARE(formatQuantity(dec("1250.5")), QStringLiteral("1,250.5"));
        QCOMPARE(formatQuantity(dec("0.1")), QStringLiteral("0.1"));
        QCOMPARE(formatQuantity(dec("1234567")), QStringLiteral("1,234,567"));
        QCOMPARE(parseAmountInput(QStringLiteral("۱۲۰۰")), dec("1200"));
        QCOMPARE(parseAmountInput(QStringLiteral("1,500.5")), dec("1500.5"));
        // parseAmountInput turns empty or unreadable text into 0, which suits running totals.
        // validAmountInput returns nothing for empty or negative text, so a caller can tell "no
        // valid amount" from a real 0.
        QCOMPARE(parseAmountInput(QString()), Decimal());
        QCOMPARE(parseAmountInput(QStringLiteral("x")), Decimal());
        QVERIFY(!validAmountInput(QString()));
        QVERIFY(!validAmountInput(QStringLiteral("-1")));
        QCOMPARE(validAmountInput(QStringLiteral("۱۲۰۰")), std::optional(dec("1200")));
        // A whole amount keeps one fraction digit in its stored text, while 1500.25 stays as it
        // is.
        QCOMPARE(storedAmountText(dec("1500")), QStringLiteral("1500.0"));
        QCOMPARE(storedAmountText(dec("1500.25")), QStringLiteral("1500.25"));
    }

    // Totals in exact decimals; a discount equal to the subtotal is allowed.
    void totalsAndDiscount()
    {
        // 3 × 0.1 + 2.5 × 1000 = 2500.3. With doubles, 3 × 0.1 is already slightly off.
        const QList<InvoiceLine> lines{countLine("a", "3", "0.1"), countLine("b", "2.5", "1000")};
        QCOMPARE(linesSubtotal(lines), dec("2500.3"));
        // The second text is subtracted and the third added, both as typed, Persian digits
        // included: 2500.3 − 500 + 100 = 2100.3.
        QCOMPARE(invoiceTotal(lines, QStringLiteral("500"), QStringLiteral("۱۰۰")), dec("2100.3"));
        // The total is not clamped at zero, and the empty text counts as 0: 2500.3 − 3000 =
        // −499.7. Refusing such a discount is the job of discountError.
        QCOMPARE(invoiceTotal(lines, QStringLiteral("3000"), QString()), dec("-499.7"));
        QVERIFY(!discountError(dec("2500.3"), dec("2500.3")));
        // One thousandth above the subtotal is enough for the error.
        QCOMPARE(discountError(dec("2500.3"), dec("2500.301")), std::optional<QString>(T::discountAboveSubtotal));
        QVERIFY(!discountError(Decimal(), Decimal()));
    }

    // The save entry and body: ids and quantities, no prices; null customer.
    void saveBody()
    {
        InvoiceLine line = countLine("p", "1.5", "100");
        line.unitKey = QStringLiteral("kg");
        // The optional is set but holds an empty string. It must be left out of the JSON just like
        // an unset one.
        line.variantId = QString();
        // Compares the whole object, so an added price or name would fail here. The extra
        // parentheses keep the commas inside the braces from splitting the macro's arguments.
        QCOMPARE(invoiceLineSaveJson(line), (QJsonObject{{"product_id", "p"}, {"quantity", 1.5}, {"unit_key", "kg"}}));
        line.variantId = QStringLiteral("v");
        QCOMPARE(invoiceLineSaveJson(line).value("variant_id").toString(), QStringLiteral("v"));
        const QJsonObject body = invoiceSaveBody(QStringLiteral("  "), dec("10"), Decimal(), {line});
        // isNull is false for a missing key, so this also proves that "customer_id" is sent, as an
        // explicit null.
        QVERIFY(body.value("customer_id").isNull());
        QCOMPARE(body.value("discount").toDouble(), 10.0);
        QCOMPARE(body.value("items").toArray().size(), 1);
        QCOMPARE(invoiceSaveBody(QStringLiteral("c1"), {}, {}, {}).value("customer_id").toString(), QStringLiteral("c1"));
    }

    void shippingBody_data()
    {
        QTest::addColumn<bool>("on");
        QTest::addColumn<QString>("carrier");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QJsonObject>("expected");
        // A carrier and code left over from before the switch was turned off must not reach the
        // body.
        QTest::newRow("off") << false << QStringLiteral("پیک") << "X" << QJsonObject();
        // An empty "shipping" object is still sent: it is what tells shipping without details from
        // no shipping.
        QTest::newRow("on, nothing") << true << QString() << "" << QJsonObject{{"shipping", QJsonObject()}};
        QTest::newRow("later, blank code") << true << QString() << "   " << QJsonObject{{"shipping", QJsonObject()}};
        // The code is trimmed, so " A1 " goes out as "A1", and the blank code above disappears.
        QTest::newRow("courier") << true << QStringLiteral("پیک") << " A1 "
                                 << QJsonObject{{"shipping", QJsonObject{{"carrier", QStringLiteral("پیک")},
                                                                         {"tracking_code", "A1"}}}};
    }
    void shippingBody()
    {
        QFETCH(bool, on);
        QFETCH(QString, carrier);
        QFETCH(QString, code);
        QFETCH(QJsonObject, expected);
        ShippingChoices choices;
        choices.on = on;
        // An empty carrier cell means none was chosen, so the optional stays unset.
        if (!carrier.isEmpty())
            choices.carrier = carrier;
        choices.trackingCode = code;
        QJsonObject body;
        addShippingToBody(body, choices);
        QCOMPARE(body, expected);
    }

    // A chosen day goes as that day at noon local time, in UTC.
    void deliveryDateAtNoon()
    {
        // Tehran is UTC+03:30 all year.
        QCOMPARE(deliveryDateText(QDate(2026, 12, 20)), QStringLiteral("2026-12-20T08:30:00.000Z"));
        ShippingChoices choices;
        choices.on = true;
        choices.deliveryDate = QDate(2026, 12, 20);
        CustomerAddress address;
        address.id = QStringLiteral("a1");
        choices.address = address;
        choices.note = QStringLiteral(" زنگ نزنید ");
        QJsonObject body;
        addShippingToBody(body, choices);
        // The date sits at the top level of the body, beside "shipping". Noon minus 3:30 is 08:30
        // UTC, which holds when the local time zone is Tehran's.
        QCOMPARE(body.value("delivery_date").toString(), QStringLiteral("2026-12-20T08:30:00.000Z"));
        // Of the address just its id is sent, and the note is trimmed. The exact comparison also
        // shows that unset choices add no keys.
        QCOMPARE(body.value("shipping").toObject(),
                 (QJsonObject{{"address_id", "a1"}, {"note", QStringLiteral("زنگ نزنید")}}));
    }
};

ZORVEL_TEST_MAIN(InvoiceLineEditingTest)
#include "tst_invoice_line_editing.moc"
