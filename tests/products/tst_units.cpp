// Units of measure: the built-in table, the server's groups as read, the
// base unit and key lookups, the quantity step of an invoice line and the
// exact conversions between a unit and the smallest unit.
#include "core/util/json_format_error.h"
#include "products/product_unit_table.h"
#include "products/unit_conversion.h"
#include "products/unit_groups_provider.h"
#include "products/unit_of_measure.h"
#include "tests/support/test_main.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <limits>

using OptionalText = std::optional<QString>;
// Besides optional keys, baseUnit_data passes a whole UnitGroup as a column, so both types are
// declared for use in the test tables.
Q_DECLARE_METATYPE(OptionalText)
Q_DECLARE_METATYPE(UnitGroup)

namespace {

// Factors are given in thousandths: 1000 is a factor of 1, and 1000000 is a factor of 1000. The
// key doubles as the label, because the tests that use these groups compare only keys and factors.
UnitGroup group(QList<std::pair<const char*, std::int64_t>> units)
{
    UnitGroup g{QStringLiteral("g"), {}};
    for (const auto& [key, factorMillis] : units)
        g.units.append({QString::fromLatin1(key), QString::fromLatin1(key), Decimal::fromMillis(factorMillis)});
    return g;
}

// Reduces a found unit to its key and keeps "nothing found" as an empty optional, so a lookup can
// be compared with a table column in one step.
OptionalText keyOf(const std::optional<UnitOfMeasure>& unit)
{
    return unit ? OptionalText(unit->key) : std::nullopt;
}

// Comparing the text pins the printed form as well as the value: two and a half must read "2.5",
// without trailing zeros. A missing result stays distinct from "0".
OptionalText textOf(const std::optional<Decimal>& d)
{
    return d ? OptionalText(d->toString()) : std::nullopt;
}

// text("") holds an empty string, while OptionalText() holds nothing. The lookup rows need both.
OptionalText text(const char* t)
{
    return OptionalText(QString::fromLatin1(t));
}

} // namespace

class UnitsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Every row of the table: its group, label, factor and place.
    void tableRows_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("label");
        // These factors are whole numbers passed to Decimal::fromInteger, unlike the factorMillis
        // columns further down, which count thousandths.
        QTest::addColumn<qint64>("factor");
        QTest::newRow("gram") << "weight" << 0 << "gram" << u"گرم"_qs << qint64(1);
        QTest::newRow("kg") << "weight" << 1 << "kg" << u"کیلوگرم"_qs << qint64(1000);
        QTest::newRow("sack") << "weight" << 2 << "sack_25kg" << u"گونی ۲۵ کیلویی"_qs << qint64(25000);
        QTest::newRow("ml") << "volume" << 0 << "ml" << u"میلی‌لیتر"_qs << qint64(1);
        QTest::newRow("liter") << "volume" << 1 << "liter" << u"لیتر"_qs << qint64(1000);
        QTest::newRow("piece") << "count" << 0 << "piece" << u"عدد"_qs << qint64(1);
        QTest::newRow("dozen") << "count" << 1 << "dozen" << u"دوجین"_qs << qint64(12);
        // Position follows the table's own order and not the size of the factor: the box of 6
        // comes after the dozen of 12.
        QTest::newRow("box") << "count" << 2 << "box_6" << u"جعبه ۶تایی"_qs << qint64(6);
        QTest::newRow("carton") << "count" << 3 << "carton_30" << u"کارتن ۳۰تایی"_qs << qint64(30);
    }
    void tableRows()
    {
        QFETCH(QString, group);
        QFETCH(int, position);
        QFETCH(QString, key);
        QFETCH(QString, label);
        QFETCH(qint64, factor);
        const auto units = ProductUnitTable::unitsOf(group);
        // The size is checked before indexing, so a table with too few units fails the row instead
        // of reading past the end of the list.
        QVERIFY(position < units.size());
        QCOMPARE(units[position].key, key);
        QCOMPARE(units[position].label, label);
        QCOMPARE(units[position].factor, Decimal::fromInteger(factor));
        // Looked up by key alone, across the groups.
        const auto byKey = ProductUnitTable::unit(key);
        // QVERIFY leaves the function when nothing was found, so the dereference on the next line
        // has a value to read.
        QVERIFY(byKey);
        QCOMPARE(byKey->factor, Decimal::fromInteger(factor));
        QVERIFY(ProductUnitTable::groupHasUnit(group, key));
    }

    void tableGroups()
    {
        QCOMPARE(ProductUnitTable::groups().size(), 3);
        // These sizes, 3, 2 and 4, add up to the nine rows of tableRows_data. A unit added to one
        // of these groups without a row there is noticed here.
        QCOMPARE(ProductUnitTable::unitsOf(QStringLiteral("weight")).size(), 3);
        QCOMPARE(ProductUnitTable::unitsOf(QStringLiteral("volume")).size(), 2);
        QCOMPARE(ProductUnitTable::unitsOf(QStringLiteral("count")).size(), 4);
        // In each of the three groups the default base unit is the one whose factor is 1, so the
        // other factors count in grams, millilitres or pieces.
        QCOMPARE(ProductUnitTable::defaultBaseUnitKey(QStringLiteral("weight")), text("gram"));
        QCOMPARE(ProductUnitTable::defaultBaseUnitKey(QStringLiteral("volume")), text("ml"));
        QCOMPARE(ProductUnitTable::defaultBaseUnitKey(QStringLiteral("count")), text("piece"));
        // An unknown group gives no key at all, not an empty one. The same group has an empty unit
        // list below.
        QCOMPARE(ProductUnitTable::defaultBaseUnitKey(QStringLiteral("length")), OptionalText());
        QCOMPARE(ProductUnitTable::groupLabel(QStringLiteral("volume")), OptionalText(u"حجمی"_qs));
        QVERIFY(ProductUnitTable::unitsOf(QStringLiteral("length")).isEmpty());
        QVERIFY(!ProductUnitTable::unit(QStringLiteral("meter")));
        // A unit of one group is not one of another's.
        QVERIFY(!ProductUnitTable::groupHasUnit(QStringLiteral("volume"), QStringLiteral("kg")));
    }

    void baseUnit_data()
    {
        QTest::addColumn<UnitGroup>("group");
        QTest::addColumn<OptionalText>("expected");
        // The rows fix one rule: the first unit with a factor of exactly 1 is the base, failing
        // that the first unit of the group, and for a group without units nothing.
        QTest::newRow("factor one first") << group({{"gram", 1000}, {"kg", 1000000}}) << text("gram");
        QTest::newRow("factor one later") << group({{"kg", 1000000}, {"gram", 1000}}) << text("gram");
        // The unit "a" comes first but has a factor of 2, so it is passed over. Both "b" and "c"
        // have a factor of 1, and the earlier one wins.
        QTest::newRow("first of two ones") << group({{"a", 2000}, {"b", 1000}, {"c", 1000}}) << text("b");
        // With factors of 12 and 6 no unit qualifies, so the first is taken, even though the
        // second is smaller.
        QTest::newRow("no factor of one") << group({{"dozen", 12000}, {"box", 6000}}) << text("dozen");
        // The factors 1.001 and 0.999 each miss 1 by a thousandth, so the choice falls back to the
        // first unit.
        QTest::newRow("near one is not one") << group({{"x", 1001}, {"y", 999}}) << text("x");
        QTest::newRow("empty group") << group({}) << OptionalText();
    }
    void baseUnit()
    {
        QFETCH(UnitGroup, group);
        QTEST(keyOf(baseUnitOf(group)), "expected");
    }

    void unitByKeyLookup_data()
    {
        QTest::addColumn<OptionalText>("key");
        QTest::addColumn<OptionalText>("expected");
        QTest::addColumn<qint64>("factorMillis");
        QTest::newRow("present") << text("kg") << text("kg") << qint64(1000000);
        // The group built in unitByKeyLookup() has "box" twice, with factors 6 and 12. Comparing
        // keys could not tell them apart, so the 6000 here is what proves the first one is
        // returned.
        QTest::newRow("first of a repeated key") << text("box") << text("box") << qint64(6000);
        // Where no unit is expected, factorMillis is a filler that is not compared.
        QTest::newRow("missing") << text("liter") << OptionalText() << qint64(0);
        QTest::newRow("none") << OptionalText() << OptionalText() << qint64(0);
        // An empty key finds nothing, even though one unit has it.
        QTest::newRow("empty") << text("") << OptionalText() << qint64(0);
    }
    void unitByKeyLookup()
    {
        QFETCH(OptionalText, key);
        QFETCH(qint64, factorMillis);
        // The unit with the empty key is there on purpose: a plain comparison of keys would find
        // it for the "empty" row, which expects nothing.
        const UnitGroup g = group({{"", 1000}, {"kg", 1000000}, {"box", 6000}, {"box", 12000}});
        const auto unit = unitByKey(g, key);
        QTEST(keyOf(unit), "expected");
        if (unit)
            QCOMPARE(unit->factor.millis(), factorMillis);
    }

    void step_data()
    {
        QTest::addColumn<OptionalText>("group");
        QTest::addColumn<OptionalText>("unit");
        QTest::addColumn<QString>("step");
        // In the weight and volume groups the step is 0.1 for kg and liter and 100 for the other
        // cases listed, including a missing unit. Outside those two groups it is 1.
        QTest::newRow("weight kg") << text("weight") << text("kg") << "0.1";
        QTest::newRow("weight gram") << text("weight") << text("gram") << "100";
        // The step does not grow with the factor: a sack of 25 kg gets the same 100 as a gram.
        QTest::newRow("weight sack") << text("weight") << text("sack_25kg") << "100";
        QTest::newRow("weight no unit") << text("weight") << OptionalText() << "100";
        QTest::newRow("volume liter") << text("volume") << text("liter") << "0.1";
        QTest::newRow("volume ml") << text("volume") << text("ml") << "100";
        // The unit key is read whatever group it came from.
        QTest::newRow("volume with kg") << text("volume") << text("kg") << "0.1";
        QTest::newRow("count dozen") << text("count") << text("dozen") << "1";
        // The group is decided first. The unit kg, which gives 0.1 under weight or volume, has no
        // effect under count.
        QTest::newRow("count with kg") << text("count") << text("kg") << "1";
        QTest::newRow("unknown group") << text("length") << text("kg") << "1";
        QTest::newRow("no group") << OptionalText() << text("kg") << "1";
        QTest::newRow("nothing") << OptionalText() << OptionalText() << "1";
    }
    void step()
    {
        QFETCH(OptionalText, group);
        QFETCH(OptionalText, unit);
        QTEST(quantityStep(group, unit).toString(), "step");
    }

    // The server's groups: "data" of an object, read strictly; anything else is empty.
    void readGroups_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("keys");      // the map's keys, in order
        QTest::addColumn<int>("weightUnits");
        QTest::addColumn<bool>("fails");
        // A complete group with two units, spliced into several bodies below. Rows that expect two
        // weight units rely on it.
        const QByteArray weight = R"({"key":"weight","label":"وزنی","units":[{"key":"gram","label":"گرم","factor":1},{"key":"kg","label":"کیلوگرم","factor":1000}]})";
        // The body sends weight before count, but the map returns its keys sorted, so count is
        // expected first.
        QTest::newRow("two groups") << QByteArray(R"({"data":[)" + weight + R"(,{"key":"count","label":"شمارشی","units":[]}]})")
                                    << QStringList{"count", "weight"} << 2 << false;
        // A repeated key replaces the earlier group as a whole. The second weight group has no
        // units, so 0 are expected, not the 2 of the first.
        QTest::newRow("later group wins") << QByteArray(R"({"data":[)" + weight + R"(,{"key":"weight","label":"x"}]})")
                                          << QStringList{"weight"} << 0 << false;
        QTest::newRow("units absent") << QByteArray(R"({"data":[{"key":"weight","label":"وزنی"}]})")
                                      << QStringList{"weight"} << 0 << false;
        QTest::newRow("units null") << QByteArray(R"({"data":[{"key":"weight","label":"وزنی","units":null}]})")
                                    << QStringList{"weight"} << 0 << false;
        // An object without "data" gives an empty map and no error.
        QTest::newRow("no data") << QByteArray(R"({"success":true})") << QStringList{} << 0 << false;
        // The list holds a well-formed group, but groups are taken only from "data" of an object,
        // so nothing is read.
        QTest::newRow("a list body") << QByteArray(R"([)" + weight + "]") << QStringList{} << 0 << false;
        QTest::newRow("label missing") << QByteArray(R"({"data":[{"key":"weight"}]})") << QStringList{} << 0 << true;
        QTest::newRow("label not text") << QByteArray(R"({"data":[{"key":"weight","label":3}]})") << QStringList{} << 0 << true;
        QTest::newRow("key not text") << QByteArray(R"({"data":[{"key":1,"label":"x"}]})") << QStringList{} << 0 << true;
        // The text "1" is not converted to a number. A factor of the wrong type fails the reading,
        // just as a missing one does.
        QTest::newRow("unit factor text") << QByteArray(R"({"data":[{"key":"w","label":"x","units":[{"key":"g","label":"g","factor":"1"}]}]})")
                                          << QStringList{} << 0 << true;
        QTest::newRow("unit factor missing") << QByteArray(R"({"data":[{"key":"w","label":"x","units":[{"key":"g","label":"g"}]}]})")
                                             << QStringList{} << 0 << true;
        QTest::newRow("unit label missing") << QByteArray(R"({"data":[{"key":"w","label":"x","units":[{"key":"g","factor":1}]}]})")
                                            << QStringList{} << 0 << true;
        // Absent or null units mean a group without units, but any other value must be a list, so
        // an empty object is an error.
        QTest::newRow("units not a list") << QByteArray(R"({"data":[{"key":"w","label":"x","units":{}}]})")
                                          << QStringList{} << 0 << true;
    }
    void readGroups()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, keys);
        QFETCH(int, weightUnits);
        QFETCH(bool, fails);
        const QJsonDocument document = QJsonDocument::fromJson(body);
        // Text that does not parse gives a null document, which would go on as an empty object and
        // could pass for an answer without groups. This check catches a typing error in a row's
        // body.
        QVERIFY(!document.isNull());
        // A QJsonDocument holds either an array or an object, while the reader takes a QJsonValue.
        // Taking the matching form keeps the "a list body" row a list.
        const QJsonValue json = document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
        if (fails) {
            // Any other type of exception fails the row. The return follows because there is no
            // map to compare in these rows.
            QVERIFY_THROWS_EXCEPTION(JsonFormatError, readUnitGroups(json));
            return;
        }
        const UnitGroupMap groups = readUnitGroups(json);
        QCOMPARE(groups.keys(), keys);
        if (groups.contains(QStringLiteral("weight"))) {
            QCOMPARE(groups[QStringLiteral("weight")].units.size(), weightUnits);
            // Two units are expected only where the shared weight group was read, so index 1
            // exists and is its kg.
            if (weightUnits == 2) {
                const UnitOfMeasure kg = groups[QStringLiteral("weight")].units[1];
                QCOMPARE(kg.key, QStringLiteral("kg"));
                QCOMPARE(kg.label, u"کیلوگرم"_qs);
                QCOMPARE(kg.factor, Decimal::fromInteger(1000));
            }
        }
    }

    // value × factor on the exact decimal form, one rounding at the end.
    void perUnit_data()
    {
        // Results carry at most three decimals. For example, 500 per gram with a factor of 1000
        // gives 500000 per kg.
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("factorMillis");
        QTest::addColumn<OptionalText>("expected");
        QTest::newRow("gram price per kg") << 500.0 << qint64(1000000) << text("500000");
        QTest::newRow("factor one") << 1234.5 << qint64(1000) << text("1234.5");
        // The product is 100000.000000000008, and the rounding at the end removes the tail.
        // Rounding the price first, to 8333.333, would give 99999.996.
        QTest::newRow("a dozen's third") << 8333.333333333334 << qint64(12000) << text("100000");
        QTest::newRow("tenth per gram") << 0.1 << qint64(1000000) << text("100");
        QTest::newRow("sack of a real price") << 1.37 << qint64(25000000) << text("34250");
        // 0.0005 lies exactly halfway between 0 and 0.001 in decimal form and goes away from zero.
        // The next row does the same below zero.
        QTest::newRow("rounded half away") << 0.0005 << qint64(1000) << text("0.001");
        QTest::newRow("negative rounded half away") << -0.0005 << qint64(1000) << text("-0.001");
        // A product too small for three decimals is a plain zero, not a missing result.
        QTest::newRow("tiny is zero") << 1e-300 << qint64(1000000) << text("0");
        QTest::newRow("zero") << 0.0 << qint64(12000) << text("0");
        // 9e15 × 25000 is 2.25e20, more than the result can hold. The answer is then nothing, not
        // a clipped or wrapped number.
        QTest::newRow("beyond range") << 9e15 << qint64(25000000) << OptionalText();
        QTest::newRow("huge exponent") << 1e300 << qint64(1000) << OptionalText();
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << qint64(1000) << OptionalText();
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << qint64(1000) << OptionalText();
    }
    void perUnit()
    {
        QFETCH(double, value);
        QFETCH(qint64, factorMillis);
        QTEST(textOf(perUnitValue(value, Decimal::fromMillis(factorMillis))), "expected");
    }

    // amount ÷ factor on the exact decimal form, one rounding at the end.
    void inUnit_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("factorMillis");
        QTest::addColumn<OptionalText>("expected");
        QTest::newRow("grams in kg") << 2500.0 << qint64(1000000) << text("2.5");
        QTest::newRow("whole kg") << 200000.0 << qint64(1000000) << text("200");
        // 7 ÷ 12 is 0.58333…, cut to 0.583 by the rounding. preciseInUnit_data takes the same pair
        // and expects the full quotient.
        QTest::newRow("pieces in dozens") << 7.0 << qint64(12000) << text("0.583");
        // 1 ÷ 2000 is 0.0005, the halfway case, which becomes 0.001. In the next row 0.4 ÷ 1000 is
        // 0.0004 and becomes 0.
        QTest::newRow("half a thousandth rounds away") << 1.0 << qint64(2000000) << text("0.001");
        QTest::newRow("below half a thousandth") << 0.4 << qint64(1000000) << text("0");
        QTest::newRow("negative stock") << -1500.0 << qint64(1000000) << text("-1.5");
        // 1250.5 ÷ 1000 is 1.2505, again halfway at the third decimal, so the result is 1.251.
        QTest::newRow("real stock") << 1250.5 << qint64(1000000) << text("1.251");
        QTest::newRow("tiny") << 1e-300 << qint64(1000) << text("0");
        // A zero factor gives no result instead of a division by zero.
        QTest::newRow("factor zero") << 10.0 << qint64(0) << OptionalText();
        // The factor is 1 here, so the amount itself is what does not fit.
        QTest::newRow("beyond range") << 9e18 << qint64(1000) << OptionalText();
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << qint64(1000) << OptionalText();
    }
    void inUnit()
    {
        QFETCH(double, value);
        QFETCH(qint64, factorMillis);
        QTEST(textOf(amountInUnit(value, Decimal::fromMillis(factorMillis))), "expected");
    }

    // The unrounded quotient a form sends back: the nearest double of the exact value.
    void preciseInUnit_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("factorMillis");
        QTest::addColumn<double>("expected");
        QTest::addColumn<bool>("present");
        QTest::newRow("pieces in dozens") << 7.0 << qint64(12000) << 7.0 / 12.0 << true;
        QTest::newRow("grams in kg") << 2500.0 << qint64(1000000) << 2.5 << true;
        QTest::newRow("negative") << -1500.0 << qint64(1000000) << -1.5 << true;
        // The value has no finite decimal form and the quotient is far below a thousandth, so
        // rounding to three decimals would turn it into 0.
        QTest::newRow("a third of a gram in kg") << 1.0 / 3.0 << qint64(1000000) << (1.0 / 3.0) / 1000.0 << true;
        QTest::newRow("factor one keeps the value") << 8333.333333333334 << qint64(1000) << 8333.333333333334 << true;
        QTest::newRow("zero") << 0.0 << qint64(30000) << 0.0 << true;
        // Where "present" is false, the expected 0.0 is only a filler. The result must be empty,
        // which is not the same as the real zero in the row above.
        QTest::newRow("factor zero") << 7.0 << qint64(0) << 0.0 << false;
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << qint64(1000) << 0.0 << false;
    }
    void preciseInUnit()
    {
        QFETCH(double, value);
        QFETCH(qint64, factorMillis);
        QFETCH(double, expected);
        QFETCH(bool, present);
        const auto result = preciseAmountInUnit(value, Decimal::fromMillis(factorMillis));
        // Presence is compared first, and the value is read only when one is expected, so an empty
        // optional is not dereferenced.
        QCOMPARE(result.has_value(), present);
        if (present)
            QCOMPARE(*result, expected);
    }
};

ZORVEL_TEST_MAIN(UnitsTest)
#include "tst_units.moc"
