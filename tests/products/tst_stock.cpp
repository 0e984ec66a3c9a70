// Stock changes and attributes without screens: reading the typed change,
// its checks and the request body; the units offered; the texts of a history
// row; attribute values; and the stand-in, which converts changes to the
// smallest unit, refuses stock below zero and keeps movements and attributes.
#include "core/net/api_client.h"
#include "core/util/date_format.h"
#include "core/util/json_format_error.h"
#include "products/attribute_record.h"
#include "products/product_record.h"
#include "products/stock_adjustment.h"
#include "products/stock_history.h"
#include "products/stock_texts.h"
#include "tests/support/standin_fixture.h"
#include "tests/support/test_main.h"
#include "tools/standin/standin_auth.h"
#include "tools/standin/standin_resources.h"
#include "tools/standin/standin_server.h"
#include "tools/standin/standin_stock.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Builds a product by hand, with no server involved. Empty group and base texts leave the
// optionals unset instead of storing an empty text, so "no group" here means the same as a record
// that lacks the field. The stock is in smallest units, as in stored products.
ProductRecord product(const QString& group, const QString& base = {}, std::optional<double> stock = std::nullopt)
{
    ProductRecord p;
    p.id = QStringLiteral("p1");
    p.name = QStringLiteral("کالا");
    if (!group.isEmpty())
        p.unitGroup = group;
    if (!base.isEmpty())
        p.baseUnitKey = base;
    p.currentStock = stock;
    return p;
}

// A unit groups answer made for unitsOfTheProduct(). In "count" the dozen stands before the piece,
// so choosing the unit with factor 1 differs from choosing the first one. In "odd" no unit has
// factor 1, and "volume" is left out so that a product can name a group the answer does not have.
QJsonObject unitGroupsBody()
{
    const auto unit = [](const char* key, const char16_t* label, int factor) {
        return QJsonObject{{QStringLiteral("key"), QLatin1String(key)},
                           {QStringLiteral("label"), QString::fromUtf16(label)},
                           {QStringLiteral("factor"), factor}};
    };
    return {{QStringLiteral("data"),
             QJsonArray{QJsonObject{{QStringLiteral("key"), QStringLiteral("weight")},
                                    {QStringLiteral("label"), QStringLiteral("وزنی")},
                                    {QStringLiteral("units"), QJsonArray{unit("gram", u"گرم", 1), unit("kg", u"کیلوگرم", 1000)}}},
                        QJsonObject{{QStringLiteral("key"), QStringLiteral("count")},
                                    {QStringLiteral("label"), QStringLiteral("شمارشی")},
                                    {QStringLiteral("units"), QJsonArray{unit("dozen", u"دوجین", 12), unit("piece", u"عدد", 1)}}},
                        QJsonObject{{QStringLiteral("key"), QStringLiteral("odd")},
                                    {QStringLiteral("label"), QStringLiteral("دیگر")},
                                    {QStringLiteral("units"), QJsonArray{unit("b", u"ب", 5), unit("c", u"ج", 7)}}}}}};
}

// Returns its argument unchanged. A braced list cannot stand as an operand of <<, so the data rows
// pass it through here to turn it into a QJsonObject.
QJsonObject row(const QJsonObject& fields)
{
    return fields;
}

} // namespace

class StockTest : public QObject {
    Q_OBJECT

private:
    // One fixture serves all tests; stock changes, movements and attributes stay in it until
    // cleanup() resets it.
    StandinFixture m_standin;

    ApiClient& client() { return m_standin.client(); }
    // Gives the server's stock module itself, so tests can read movements and attributes without
    // going through a request.
    StandinStock& stock() { return *m_standin.server().module<StandinStock>(); }
    // Looks the product up anew on each call and returns a copy. A record taken before a request
    // therefore keeps its old values and can be compared with a second lookup afterwards. An
    // unknown name gives an empty object.
    QJsonObject storedProduct(const QString& name)
    {
        for (const QJsonObject& record : m_standin.server().resources().collection(QStringLiteral("/product")).records()) {
            if (record.value(QLatin1String("name")).toString() == name)
                return record;
        }
        return {};
    }
    // Posts a change to the product itself, not to a variant, and returns the whole answer, so
    // callers still have to take "data" out of it.
    QJsonObject adjust(const QString& productId, const QJsonObject& body)
    {
        return await(client().post(adjustmentPath(productId, std::nullopt), body)).object();
    }

private Q_SLOTS:
    void cleanup()
    {
        // Runs after each data row as well. The check that a product has exactly one movement
        // holds only because the rows before it were wiped.
        m_standin.reset();
    }

    // ------------------------------------------------------------ the typed change

    void readsTheTypedChange_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("value");
        QTest::newRow("Persian decimal mark") << u"1٫5"_qs << true << 1.5;
        // A slash between digits is a decimal mark and not a division: "1/5" is 1.5, not 0.2.
        QTest::newRow("slash") << u"1/5"_qs << true << 1.5;
        QTest::newRow("Persian digits") << u"۱۲"_qs << true << 12.0;
        QTest::newRow("Arabic-Indic digits") << u"٣"_qs << true << 3.0;
        // The Latin comma only groups digits, so this is one thousand and not 1.0.
        QTest::newRow("grouping") << u"1,000"_qs << true << 1000.0;
        // Spaces around the text, Persian digits and the Persian decimal mark may all come
        // together with a sign.
        QTest::newRow("negative Persian") << u" -۰٫۲۵ "_qs << true << -0.25;
        QTest::newRow("plus") << u"+2"_qs << true << 2.0;
        QTest::newRow("empty") << QString() << false << 0.0;
        QTest::newRow("letters") << u"دو"_qs << false << 0.0;
        QTest::newRow("exponent") << u"1e3"_qs << false << 0.0;
        QTest::newRow("infinity") << u"inf"_qs << false << 0.0;
        QTest::newRow("two signs") << u"--1"_qs << false << 0.0;
        QTest::newRow("two marks") << u"1.2.3"_qs << false << 0.0;
    }
    void readsTheTypedChange()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(double, value);
        const std::optional<double> read = readAdjustmentDelta(text);
        QCOMPARE(read.has_value(), valid);
        // For refused texts the optional is empty and must not be dereferenced; the 0.0 in those
        // rows only fills the column.
        if (valid)
            QCOMPARE(*read, value);
    }

    void checksTheChange_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");   // "" = valid
        // Whole numbers are required for counted goods and also for products without a group,
        // while a weight may have a fraction. The sign does not matter for this rule, as -2
        // passes.
        QTest::newRow("count fraction") << u"count"_qs << QString() << u"1.5"_qs << StockTexts::deltaWhole;
        QTest::newRow("no group fraction") << QString() << QString() << u"1٫5"_qs << StockTexts::deltaWhole;
        QTest::newRow("count negative whole") << u"count"_qs << QString() << u"-2"_qs << QString();
        QTest::newRow("no group negative whole") << QString() << QString() << u"-2"_qs << QString();
        QTest::newRow("weight fraction") << u"weight"_qs << QString() << u"1.5"_qs << QString();
        // A Persian zero is read as a proper number, so it gets the message for zero and not the
        // one for unreadable text.
        QTest::newRow("zero") << u"weight"_qs << QString() << u"۰"_qs << StockTexts::deltaZero;
        QTest::newRow("not a number") << u"weight"_qs << QString() << u"abc"_qs << StockTexts::deltaInvalid;
        // Damage, expiry and internal use can only take stock away, so a positive change is
        // refused for them. A reason such as "found" accepts a positive one.
        QTest::newRow("damage positive") << u"count"_qs << u"damage"_qs << u"3"_qs << StockTexts::deltaMustBeNegative;
        QTest::newRow("damage negative") << u"count"_qs << u"damage"_qs << u"-3"_qs << QString();
        QTest::newRow("expired positive") << u"weight"_qs << u"expired"_qs << u"0.5"_qs << StockTexts::deltaMustBeNegative;
        QTest::newRow("internal use positive") << u"count"_qs << u"internal_use"_qs << u"1"_qs << StockTexts::deltaMustBeNegative;
        QTest::newRow("sample negative") << u"count"_qs << u"sample"_qs << u"-1"_qs << QString();
        QTest::newRow("found positive") << u"count"_qs << u"found"_qs << u"4"_qs << QString();
    }
    void checksTheChange()
    {
        QFETCH(QString, group);
        QFETCH(QString, reason);
        QFETCH(QString, text);
        QFETCH(QString, error);
        // An empty reason in the table stands for no reason chosen and is passed as nullopt, in
        // which case the sign is not restricted.
        const auto result = validateAdjustmentDelta(text, product(group),
                                                    reason.isEmpty() ? std::nullopt : std::optional<QString>(reason));
        // No error comes back as an empty optional, which reads as empty text here and matches the
        // rows that expect none.
        QCOMPARE(result.value_or(QString()), error);
    }

    void requestBodyAndPath()
    {
        // Note trimmed, unit key for a product with a group.
        QJsonObject body = adjustmentBody(-0.25, u"damage"_qs, u"  کیسه پاره شد "_qs, product(u"weight"_qs), u"kg"_qs);
        // The change goes out as typed, -0.25 together with "kg", and not as -250 grams.
        // Converting it is the server's task, so dropping the unit key would change the meaning of
        // the number.
        QCOMPARE(body, (QJsonObject{{u"delta"_qs, -0.25}, {u"reason"_qs, u"damage"_qs},
                                    {u"note"_qs, u"کیسه پاره شد"_qs}, {u"unit_key"_qs, u"kg"_qs}}));
        // Blank note left out; no reason is null; no unit key without a group.
        body = adjustmentBody(2, std::nullopt, u"   "_qs, product(QString()), u"piece"_qs);
        QCOMPARE(body, (QJsonObject{{u"delta"_qs, 2}, {u"reason"_qs, QJsonValue()}}));
        // The key has to be present with a null value, which is not the same in JSON as leaving it
        // out.
        QVERIFY(body.contains(u"reason"_qs));
        // A group without a chosen unit sends no key.
        QVERIFY(!adjustmentBody(1, u"found"_qs, {}, product(u"weight"_qs), {}).contains(u"unit_key"_qs));
        QCOMPARE(adjustmentPath(u"p1"_qs, std::nullopt), u"/product/p1/adjust-stock"_qs);
        // For a variant the path still starts with the product's id, followed by the variant's own
        // segment.
        QCOMPARE(adjustmentPath(u"p1"_qs, u"v9"_qs), u"/product/p1/variants/v9/adjust-stock"_qs);
    }

    void unitsOfTheProduct_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QStringList>("units");
        QTest::addColumn<QString>("first");
        // The rows go down the order in which the first unit is chosen: the product's base unit,
        // then the last used unit, then the unit with factor 1, then the first in the list. Here
        // the base unit "kg" wins over the last used "gram".
        QTest::newRow("base unit") << u"weight"_qs << u"kg"_qs << u"gram"_qs << QStringList{"gram", "kg"} << u"kg"_qs;
        QTest::newRow("last unit") << u"weight"_qs << QString() << u"kg"_qs << QStringList{"gram", "kg"} << u"kg"_qs;
        // With neither a base nor a last unit, "piece" is chosen for its factor of 1 although
        // "dozen" is listed before it.
        QTest::newRow("factor one") << u"count"_qs << QString() << QString() << QStringList{"dozen", "piece"} << u"piece"_qs;
        // The factors are 5 and 7, so no unit has factor 1 and the first in the list is taken.
        QTest::newRow("first unit") << u"odd"_qs << QString() << QString() << QStringList{"b", "c"} << u"b"_qs;
        // A group the answer does not have gives no units and an empty key; it is not an error.
        QTest::newRow("unknown group") << u"volume"_qs << QString() << QString() << QStringList{} << QString();
        // A base unit the server does not list is still the chosen key.
        QTest::newRow("base not listed") << u"weight"_qs << u"sack"_qs << QString() << QStringList{"gram", "kg"} << u"sack"_qs;
    }
    void unitsOfTheProduct()
    {
        QFETCH(QString, group);
        QFETCH(QString, base);
        QFETCH(QString, last);
        QFETCH(QStringList, units);
        ProductRecord p = product(group, base);
        // Set only when the row names one, so the other rows test a product that has no last used
        // unit at all.
        if (!last.isEmpty())
            p.lastUnitKey = last;
        const AdjustmentUnits read = readAdjustmentUnits(unitGroupsBody(), p);
        QStringList keys;
        for (const UnitOfMeasure& unit : read.units)
            keys << unit.key;
        // Compares the order too: the units must stay as the server listed them, with the chosen
        // one not moved to the front.
        QCOMPARE(keys, units);
        QTEST(read.firstKey, "first");
    }

    void reasonsAreReadStrictly()
    {
        const QJsonObject body{{u"data"_qs, QJsonArray{QJsonObject{{u"key"_qs, u"damage"_qs}, {u"label"_qs, u"خرابی"_qs},
                                                                   {u"affectsCost"_qs, true}}}}};
        // The boolean affectsCost is accepted in the body, while the expected reason is made of
        // key and label alone.
        QCOMPARE(readStockMovementReasons(body), (QList<StockMovementReason>{{u"damage"_qs, u"خرابی"_qs}}));
        // A body that is not an object, or one without "data", counts as no reasons. Strictness
        // starts with the entries inside the list.
        QVERIFY(readStockMovementReasons(QJsonValue(QJsonArray())).isEmpty());
        QVERIFY(readStockMovementReasons(QJsonObject{}).isEmpty());
        QVERIFY_THROWS_EXCEPTION(JsonFormatError,
                                 readStockMovementReasons(QJsonObject{{u"data"_qs, QJsonArray{QJsonObject{{u"key"_qs, 1}}}}}));
        // Key and label are fine here, so the exception is due to affectsCost being a text where a
        // boolean is required.
        QVERIFY_THROWS_EXCEPTION(JsonFormatError,
                                 readStockMovementReasons(QJsonObject{
                                     {u"data"_qs, QJsonArray{QJsonObject{{u"key"_qs, u"a"_qs}, {u"label"_qs, u"b"_qs},
                                                                         {u"affectsCost"_qs, u"yes"_qs}}}}}));
    }

    void currentStockText_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("base");
        QTest::addColumn<bool>("variant");
        QTest::addColumn<double>("stock");
        QTest::addColumn<QString>("text");
        // The stock comes in grams and is shown in the base unit: 3000 / 1000 = 3. A variant's
        // whole number keeps one decimal place and reads "3.0".
        QTest::newRow("variant in kg") << u"weight"_qs << u"kg"_qs << true << 3000.0
                                       << u"موجودی فعلی: 3.0 کیلوگرم (بر حسب واحد پایه)"_qs;
        QTest::newRow("variant fraction") << u"weight"_qs << u"kg"_qs << true << 2500.0
                                          << u"موجودی فعلی: 2.5 کیلوگرم (بر حسب واحد پایه)"_qs;
        // Without a group there is no unit to convert to or to name, so the number stands alone
        // and the words about the base unit are left out.
        QTest::newRow("variant without group") << QString() << QString() << true << 7.0 << u"موجودی فعلی: 7.0"_qs;
        QTest::newRow("product in kg") << u"weight"_qs << u"kg"_qs << false << 6750.0
                                       << u"موجودی فعلی: 6.75 کیلوگرم (بر حسب واحد پایه)"_qs;
    }
    void currentStockText()
    {
        QFETCH(QString, group);
        QFETCH(QString, base);
        QFETCH(bool, variant);
        QFETCH(double, stock);
        // The stock is given in one place only, on the product or as the variant's argument. If
        // the function read the wrong one it would find no value, and the text would not match.
        const ProductRecord p = product(group, base, variant ? std::nullopt : std::optional<double>(stock));
        QTEST(adjustmentStockText(p, variant ? std::optional<double>(stock) : std::nullopt, variant), "text");
    }

    // ------------------------------------------------------------ history rows

    // Stock is held in grams; the history reads in the product's unit.
    void historyRowTexts_data()
    {
        QTest::addColumn<QJsonObject>("row");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("reason");
        // The entered unit is also the product's unit, so the amount is written once.
        QTest::newRow("entered in kg") << row({{u"delta"_qs, 2000}, {u"entered_delta"_qs, 2},
                                               {u"unit_label"_qs, u"کیلوگرم"_qs}, {u"reason"_qs, u"found"_qs}})
                                       << u"kg"_qs << u"+۲ کیلوگرم"_qs << u"found"_qs;
        // The entered unit differs from the product's unit, so the stored change of 2000 grams
        // follows in brackets.
        QTest::newRow("entered in kg, sold by the gram")
            << row({{u"delta"_qs, 2000}, {u"entered_delta"_qs, 2}, {u"unit_label"_qs, u"کیلوگرم"_qs}})
            << u"gram"_qs << u"+۲ کیلوگرم (+۲٬۰۰۰ گرم)"_qs << QString();
        // With no entered value the change is converted from grams: -3000 / 1000 = -3. The text
        // starts with a left-to-right mark, U+200E, which keeps the minus sign in front of the
        // number within right-to-left text, and the sign is U+2212 and not a hyphen.
        QTest::newRow("negative without unit") << row({{u"delta"_qs, -3000}, {u"reason"_qs, u"damage"_qs}})
                                               << u"kg"_qs << u"\u200E\u2212۳ کیلوگرم"_qs << u"خرابی"_qs;
        QTest::newRow("negative entered") << row({{u"delta"_qs, -250}, {u"entered_delta"_qs, -0.25},
                                                  {u"unit_label"_qs, u"کیلوگرم"_qs}, {u"reason"_qs, u"damage"_qs}})
                                          << u"kg"_qs << u"\u200E\u2212۰٫۲۵ کیلوگرم"_qs << u"خرابی"_qs;
        QTest::newRow("bought 10 kg") << row({{u"delta"_qs, 10000}}) << u"kg"_qs << u"+۱۰ کیلوگرم"_qs << QString();
        // A unit label without an entered value is ignored: 5000 grams read as 5 kilos, not as
        // 5000 of the named unit.
        QTest::newRow("unit label without entered value") << row({{u"delta"_qs, 5000}, {u"unit_label"_qs, u"عدد"_qs}})
                                                           << u"kg"_qs << u"+۵ کیلوگرم"_qs << QString();
        // A missing change reads as 0 and carries no sign. A reason that is a number is shown as
        // its text.
        QTest::newRow("no delta") << row({{u"reason"_qs, 7}}) << u"kg"_qs << u"۰ کیلوگرم"_qs << u"7"_qs;
    }
    void historyRowTexts()
    {
        QFETCH(QJsonObject, row);
        QFETCH(QString, base);
        // Only "damage" has a label, so a reason such as "found" must fall back to its own key.
        const QHash<QString, QString> labels{{u"damage"_qs, u"خرابی"_qs}};
        QTEST(StockMovementText::amount(row, product(u"weight"_qs, base)), "amount");
        QTEST(StockMovementText::reason(row, labels), "reason");
    }

    void historyRowDetails()
    {
        const ProductRecord kilos = product(u"weight"_qs, u"kg"_qs);
        QJsonObject r{{u"previous_stock"_qs, 6750}, {u"new_stock"_qs, 6500}};
        // Both stocks are held in grams and divided by 1000 for display, so 6750 and 6500 become
        // 6.75 and 6.5.
        QCOMPARE(StockMovementText::details(r, kilos), u"از ۶٫۷۵ کیلوگرم به ۶٫۵ کیلوگرم"_qs);
        // Tehran is 3:30 ahead of UTC, so 20:30 on 20 March is exactly midnight on the 21st there.
        // Without the change of time zone the text would show the day before, which is still in
        // the old year.
        r.insert(u"created_at"_qs, u"2025-03-20T20:30:00.000Z"_qs);   // 1 Farvardin 1404 in Tehran
        r.insert(u"note"_qs, u"شمارش"_qs);
        QCOMPARE(StockMovementText::details(r, kilos), u"از ۶٫۷۵ کیلوگرم به ۶٫۵ کیلوگرم  ·  ۱ فروردین ۱۴۰۴  ·  شمارش"_qs);
        // A date that cannot be read is left out together with its separator, and the note moves
        // up behind the stocks.
        r.insert(u"created_at"_qs, u"not a date"_qs);
        QCOMPARE(StockMovementText::details(r, kilos), u"از ۶٫۷۵ کیلوگرم به ۶٫۵ کیلوگرم  ·  شمارش"_qs);
    }

    void historyNarrowsToOneVariant()
    {
        // The second row names no variant. It belongs to the full history but must not appear
        // under any single variant.
        const QList<QJsonObject> rows{{{u"variant_id"_qs, u"a"_qs}}, {{u"delta"_qs, 1}}, {{u"variant_id"_qs, u"b"_qs}},
                                      {{u"variant_id"_qs, u"a"_qs}, {u"delta"_qs, 2}}};
        QCOMPARE(movementsForVariant(rows, std::nullopt).size(), 4);
        // Matching rows keep their order, which matters for a list that is shown by time.
        QCOMPARE(movementsForVariant(rows, u"a"_qs), (QList<QJsonObject>{rows[0], rows[3]}));
        QVERIFY(movementsForVariant(rows, u"z"_qs).isEmpty());
    }

    // ------------------------------------------------------------ attributes

    void attributeValuesAreAdded_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("after");
        // The Persian and the Latin comma both separate values. Each piece is trimmed, empty
        // pieces are skipped, and the second "قرمز" is dropped because the first is already in the
        // list.
        QTest::newRow("both separators, repeats, empty pieces")
            << QStringList{} << u"قرمز، آبی,قرمز , ،سبز"_qs << QStringList{"قرمز", "آبی", "سبز"};
        QTest::newRow("already held") << QStringList{"آبی"} << u"آبی"_qs << QStringList{"آبی"};
        // Values count as the same only when they match exactly after trimming, so a difference in
        // case or a space inside makes a new value.
        QTest::newRow("case and inner spacing differ") << QStringList{"xl"} << u"XL, x l"_qs << QStringList{"xl", "XL", "x l"};
        QTest::newRow("only separators") << QStringList{"S"} << u" ,، , "_qs << QStringList{"S"};
        // New values go behind the held ones in the order typed; nothing is sorted.
        QTest::newRow("order kept") << QStringList{"M"} << u"S,L"_qs << QStringList{"M", "S", "L"};
    }
    void attributeValuesAreAdded()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, typed);
        QTEST(addAttributeValues(before, typed), "after");
    }

    void attributesAreRead()
    {
        // Only the id is indispensable here: missing values read as an empty list and a missing
        // status as active.
        const AttributeRecord bare = AttributeRecord::fromJson({{u"_id"_qs, u"a1"_qs}, {u"name"_qs, u"رنگ"_qs}});
        QVERIFY(bare.values.isEmpty());
        QVERIFY(bare.isActive());
        // A number among the values is turned into text, so 42 becomes "42", and a missing name
        // reads as empty.
        const AttributeRecord mixed = AttributeRecord::fromJson(
            {{u"_id"_qs, u"a2"_qs}, {u"values"_qs, QJsonArray{u"S"_qs, 42}}, {u"status"_qs, u"inactive"_qs}});
        QVERIFY(!mixed.isActive());
        QCOMPARE(mixed.name, QString());
        QCOMPARE(mixed.values, (QStringList{"S", "42"}));
        // Two cases that are refused: a record without an id, and values given as a single text
        // instead of a list.
        QVERIFY_THROWS_EXCEPTION(JsonFormatError, AttributeRecord::fromJson({{u"name"_qs, u"x"_qs}}));
        QVERIFY_THROWS_EXCEPTION(JsonFormatError, AttributeRecord::fromJson({{u"_id"_qs, u"a"_qs}, {u"values"_qs, u"S"_qs}}));
        // An attribute is offered only when it is active and has values. The first drops out for
        // having none and the second for being inactive, while the third passes although it names
        // no status.
        const QList<AttributeRecord> offered = offeredAttributes(
            {bare, mixed, AttributeRecord::fromJson({{u"_id"_qs, u"a3"_qs}, {u"values"_qs, QJsonArray{u"x"_qs}}})});
        QCOMPARE(offered.size(), 1);
        QCOMPARE(offered.first().id, u"a3"_qs);
    }

    // ------------------------------------------------------------ the stand-in

    // A change in any unit of the group lands in smallest units, exactly.
    void standinConvertsToTheSmallestUnit_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<double>("change");
        // -0.25 × 1000 = -250 grams. Starting from 6750, the stock held for this cheese, that
        // leaves 6500.
        QTest::newRow("0.25 kg") << u"پنیر لیقوان"_qs
                                 << QJsonObject{{u"delta"_qs, -0.25}, {u"reason"_qs, u"damage"_qs}, {u"unit_key"_qs, u"kg"_qs}}
                                 << -250.0;
        // 1.1 has no exact binary form, yet the stored change has to come out as 1100 grams.
        QTest::newRow("1.1 kg") << u"پنیر لیقوان"_qs
                                << QJsonObject{{u"delta"_qs, 1.1}, {u"reason"_qs, u"found"_qs}, {u"unit_key"_qs, u"kg"_qs}}
                                << 1100.0;
        QTest::newRow("grams") << u"پنیر لیقوان"_qs
                               << QJsonObject{{u"delta"_qs, 40}, {u"reason"_qs, u"found"_qs}, {u"unit_key"_qs, u"gram"_qs}}
                               << 40.0;
        // One dozen is 1 × 12 = 12 pieces, so a change typed as a whole number is multiplied as
        // well.
        QTest::newRow("a dozen") << u"نمک یددار"_qs
                                 << QJsonObject{{u"delta"_qs, 1}, {u"reason"_qs, u"count_correction"_qs}, {u"unit_key"_qs, u"dozen"_qs}}
                                 << 12.0;
        // Without a unit key the number is taken in the product's own unit, here 2 pieces taken
        // away.
        QTest::newRow("base unit without a key") << u"نمک یددار"_qs
                                                 << QJsonObject{{u"delta"_qs, -2}, {u"reason"_qs, u"sample"_qs}} << -2.0;
        QTest::newRow("no group") << u"فندک"_qs << QJsonObject{{u"delta"_qs, 5}, {u"reason"_qs, u"found"_qs}} << 5.0;
    }
    void standinConvertsToTheSmallestUnit()
    {
        QFETCH(QString, name);
        QFETCH(QJsonObject, body);
        QFETCH(double, change);
        const QJsonObject before = storedProduct(name);
        const double held = before.value(u"current_stock"_qs).toDouble();
        const QJsonObject answer = adjust(before.value(u"_id"_qs).toString(), body);
        // The product is fetched again, since the record taken before the request is a copy and
        // still shows the old stock.
        QCOMPARE(storedProduct(name).value(u"current_stock"_qs).toDouble(), held + change);
        const QList<QJsonObject> rows = stock().movements(before.value(u"_id"_qs).toString());
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].value(u"delta"_qs).toDouble(), change);
        QCOMPARE(rows[0].value(u"previous_stock"_qs).toDouble(), held);
        // The previous stock, the change and the new stock in the movement must add up, because
        // the history shows the first and last of them side by side.
        QCOMPARE(rows[0].value(u"new_stock"_qs).toDouble(), held + change);
        QCOMPARE(rows[0].value(u"reason"_qs), body.value(u"reason"_qs));
        QVERIFY(!rows[0].value(u"user"_qs).toString().isEmpty());
        QVERIFY(!rows[0].value(u"created_at"_qs).toString().isEmpty());
        // The answer's "data" is the recorded movement and not the product, which is why its id is
        // compared with that of the row.
        QCOMPARE(answer.value(u"data"_qs).toObject().value(u"_id"_qs), rows[0].value(u"_id"_qs));
    }

    void standinRefusesWhatTheServerRefuses_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QString>("message");
        // -7 × 1000 = -7000 grams against 6750 held would leave -250, so the change is refused.
        // The message gives the stock in grams, not in the kilos that were sent.
        QTest::newRow("below zero") << u"پنیر لیقوان"_qs
                                    << QJsonObject{{u"delta"_qs, -7}, {u"reason"_qs, u"damage"_qs}, {u"unit_key"_qs, u"kg"_qs}}
                                    << u"موجودی کافی نیست؛ موجودی فعلی 6750 است"_qs;
        QTest::newRow("fraction of a piece") << u"نمک یددار"_qs
                                             << QJsonObject{{u"delta"_qs, 0.5}, {u"reason"_qs, u"found"_qs}}
                                             << StockTexts::deltaWhole;
        QTest::newRow("positive damage") << u"نمک یددار"_qs << QJsonObject{{u"delta"_qs, 1}, {u"reason"_qs, u"damage"_qs}}
                                         << StockTexts::deltaMustBeNegative;
        // The reason "other" says nothing by itself, so it requires a note, and this body has
        // none.
        QTest::newRow("other without note") << u"نمک یددار"_qs << QJsonObject{{u"delta"_qs, 1}, {u"reason"_qs, u"other"_qs}}
                                            << StockTexts::noteRequired;
        // This is the null that adjustmentBody() sends when no reason was chosen; the server has
        // to turn it down.
        QTest::newRow("no reason") << u"نمک یددار"_qs << QJsonObject{{u"delta"_qs, 1}, {u"reason"_qs, QJsonValue()}}
                                   << u"دلیل اصلاح موجودی نامعتبر است"_qs;
        QTest::newRow("unit of another group") << u"نمک یددار"_qs
                                               << QJsonObject{{u"delta"_qs, 1}, {u"reason"_qs, u"found"_qs}, {u"unit_key"_qs, u"kg"_qs}}
                                               << u"واحد انتخاب‌شده با گروه واحد محصول سازگار نیست"_qs;
    }
    void standinRefusesWhatTheServerRefuses()
    {
        QFETCH(QString, name);
        QFETCH(QJsonObject, body);
        const QJsonObject before = storedProduct(name);
        const auto error = awaitError(client().post(adjustmentPath(before.value(u"_id"_qs).toString(), std::nullopt), body));
        QVERIFY(error);
        QCOMPARE(error->status, 422);
        QTEST(error->message(), "message");
        // The whole record is compared and not just its stock, so a refused change may not touch
        // any other field either.
        QCOMPARE(storedProduct(name), before);
        // The history must stay empty as well; a movement written before the checks would remain
        // here.
        QVERIFY(stock().movements(before.value(u"_id"_qs).toString()).isEmpty());
    }

    void standinPagesTheHistoryNewestFirst()
    {
        const QString id = storedProduct(u"فندک"_qs).value(u"_id"_qs).toString();
        // Each change equals its number in the sequence, so the value of a row tells when it was
        // posted.
        for (int i = 1; i <= 23; ++i)
            adjust(id, {{u"delta"_qs, i}, {u"reason"_qs, u"found"_qs}});
        const QString path = u"/product/"_qs + id + u"/stock-movements"_qs;
        // This path pages by limit and skip, where skip counts rows and not pages.
        QJsonObject page = await(client().get(path, {{u"limit"_qs, u"20"_qs}, {u"skip"_qs, u"0"_qs}})).object();
        QCOMPARE(page.value(u"data"_qs).toArray().size(), 20);
        QCOMPARE(page.value(u"meta"_qs).toObject().value(u"total"_qs).toInt(), 23);
        QCOMPARE(page.value(u"data"_qs).toArray().first().toObject().value(u"delta"_qs).toInt(), 23);
        // Skipping 20 of the 23 rows leaves the changes 3, 2 and 1, so the oldest one comes last.
        page = await(client().get(path, {{u"limit"_qs, u"20"_qs}, {u"skip"_qs, u"20"_qs}})).object();
        QCOMPARE(page.value(u"data"_qs).toArray().size(), 3);
        QCOMPARE(page.value(u"data"_qs).toArray().last().toObject().value(u"delta"_qs).toInt(), 1);
    }

    void standinReasons()
    {
        // Without a parameter the server lists just the reasons a person may choose; "all" adds
        // the others, such as those needed to label history rows.
        const auto manual = readStockMovementReasons(await(client().get(u"/product/stock-movement-reasons"_qs)).body);
        const auto all = readStockMovementReasons(
            await(client().get(u"/product/stock-movement-reasons"_qs, {{u"all"_qs, u"1"_qs}})).body);
        QVERIFY(manual.size() >= 5);
        QVERIFY(all.size() > manual.size());
        QStringList keys;
        for (const auto& reason : manual)
            keys << reason.key;
        // These keys have rules of their own in the checks above, so they must be on offer. The
        // key is passed as the message to show which one is missing.
        for (const char* key : {"damage", "expired", "sample", "internal_use", "other"})
            QVERIFY2(keys.contains(QLatin1String(key)), key);
        // A sale changes stock through selling and must not be offered as a manual reason.
        QVERIFY(!keys.contains(u"sale"_qs));
    }

    void standinKeepsAttributes()
    {
        // Kept as the baseline: after the attribute is created and deleted again, the count has to
        // return to this size.
        const QList<AttributeRecord> seeded = readAttributes(await(client().get(u"/attribute"_qs)).body);
        QCOMPARE(seeded.size(), StandinStock::seedAttributes().size());
        // Create, rename, deactivate, delete.
        const QJsonObject created = await(client().post(u"/attribute"_qs, QJsonObject{{u"name"_qs, u"وزن بسته"_qs},
            {u"values"_qs, QJsonArray{u"۵۰۰ گرم"_qs, u"۱ کیلو"_qs}}})).object().value(u"data"_qs).toObject();
        const AttributeRecord attribute = AttributeRecord::fromJson(created);
        QCOMPARE(attribute.values, (QStringList{"۵۰۰ گرم", "۱ کیلو"}));
        // The patch names the status alone, so the name and values must stay as they were; the
        // check of the values below shows it.
        await(client().patch(u"/attribute/"_qs + attribute.id, QJsonObject{{u"status"_qs, u"inactive"_qs}}));
        QList<AttributeRecord> now = readAttributes(await(client().get(u"/attribute"_qs)).body);
        // last() finds the new attribute because the list keeps the order of creation.
        QVERIFY(!now.last().isActive());
        QCOMPARE(now.last().values, attribute.values);
        await(client().patch(u"/attribute/"_qs + attribute.id, QJsonObject{{u"status"_qs, u"active"_qs}}));
        QVERIFY(readAttributes(await(client().get(u"/attribute"_qs)).body).last().isActive());
        // A taken name is refused.
        auto error = awaitError(client().post(u"/attribute"_qs, QJsonObject{{u"name"_qs, u"رنگ"_qs}}));
        QVERIFY(error);
        QCOMPARE(error->status, 422);
        await(client().del(u"/attribute/"_qs + attribute.id));
        // Also shows that the refused post above added nothing, since the count is back to the
        // seeded one.
        QCOMPARE(readAttributes(await(client().get(u"/attribute"_qs)).body).size(), seeded.size());
    }

    // A value that a variant uses cannot be removed, nor its attribute deleted.
    void standinKeepsUsedValues()
    {
        // The first seeded attribute is used because its value "سفید" is in use by a variant in
        // the seed.
        const QString colour = StandinStock::seedAttributes().first().value(u"_id"_qs).toString();
        // The values sent replace the whole list, so naming only "مشکی" asks for all the others to
        // be removed. The message must name the used value that stands in the way.
        auto error = awaitError(client().patch(u"/attribute/"_qs + colour,
                                               QJsonObject{{u"values"_qs, QJsonArray{u"مشکی"_qs}}}));
        QVERIFY(error);
        QCOMPARE(error->status, 422);
        QVERIFY(error->message().contains(u"سفید"_qs));
        error = awaitError(client().del(u"/attribute/"_qs + colour));
        QVERIFY(error);
        QCOMPARE(error->status, 422);
        // An unused value may go.
        await(client().patch(u"/attribute/"_qs + colour,
                             QJsonObject{{u"values"_qs, QJsonArray{u"سفید"_qs, u"آبی"_qs, u"صورتی"_qs}}}));
        // Read from the module itself, so it shows what is stored: exactly the list sent, in the
        // same order, with the new value "صورتی" included.
        QCOMPARE(AttributeRecord::fromJson(stock().attributes().first()).values, (QStringList{"سفید", "آبی", "صورتی"}));
    }
};

// As the test class with Q_OBJECT is defined in this source file, its moc output has to be
// included below it.
ZORVEL_TEST_MAIN(StockTest)
#include "tst_stock.moc"
