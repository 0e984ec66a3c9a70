// The product record: strict reading, the values per base unit and the
// edit form's values; brand and category records.
#include "core/util/json_format_error.h"
#include "products/brand_record.h"
#include "products/category_record.h"
#include "products/product_record.h"
#include "tests/support/test_main.h"

#include <QJsonDocument>
#include <QJsonObject>

using OptionalText = std::optional<QString>;
// Makes the optional text known to Qt's meta-type system, through which the test tables store
// their columns. The macro has to stand outside any namespace, which is why the alias is declared
// here too.
Q_DECLARE_METATYPE(OptionalText)

namespace {

// Broken JSON stops the whole run at once. Otherwise a typo in a row would give an empty object,
// and a row that expects a rejection would pass for the wrong reason. Valid JSON that is not an
// object still comes back as an empty object.
QJsonObject parse(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        qFatal("bad JSON in test: %s", json.constData());
    return document.object();
}

// A product with the two required keys and `extra` members, as text and as read.
QByteArray productText(const QByteArray& extra = {})
{
    // `extra` is a list of members without braces or a leading comma: "unit":"x" gives
    // {"_id":"p1","name":"برنج طارم","unit":"x"}. The comma is added just when there is something
    // to follow it, since a trailing one would not parse.
    return R"({"_id":"p1","name":"برنج طارم")" + (extra.isEmpty() ? QByteArray() : "," + extra) + "}";
}
// The same text already parsed, for tests that need the object and not the bytes.
QJsonObject product(const QByteArray& extra = {})
{
    return parse(productText(extra));
}

// The result holds a value even for an empty text, so text("") is not the same expectation as
// OptionalText(), which stands for an absent value.
OptionalText text(const char* t)
{
    return OptionalText(QString::fromUtf8(t));
}

// Compares decimals by their written form, so a leftover fraction or an exponent shows up as a
// difference. An absent value stays absent instead of turning into "0" or an empty text.
OptionalText textOf(const std::optional<Decimal>& d)
{
    return d ? OptionalText(d->toString()) : std::nullopt;
}

} // namespace

// Each _data slot fills the table for the slot of the same name. Most rows give just the members
// they are about, and product() or productText() adds the required id and name, so a rejected row
// fails because of its own member.
class ProductRecordTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Every key of the record: absent, null, of its kind, of another kind.
    void strictness_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("reads");
        QTest::newRow("minimal") << productText() << true;
        QTest::newRow("id missing") << QByteArray(R"({"name":"x"})") << false;
        QTest::newRow("id a number") << QByteArray(R"({"_id":5,"name":"x"})") << false;
        QTest::newRow("id null") << QByteArray(R"({"_id":null,"name":"x"})") << false;
        QTest::newRow("name missing") << QByteArray(R"({"_id":"p1"})") << false;
        QTest::newRow("name a flag") << QByteArray(R"({"_id":"p1","name":true})") << false;
        const char* textKeys[] = {"description", "barcode", "unit", "status", "category", "brand",
                                  "unit_group", "base_unit_key", "last_unit_key", "last_unit_label"};
        // Gives four rows for each key: a text and null are read, while a number and an object are
        // refused. A new optional text key of the record only has to be added to the array above.
        for (const char* key : textKeys) {
            const QByteArray k(key);
            QTest::addRow("%s text", key) << productText("\"" + k + "\":\"x\"") << true;
            QTest::addRow("%s null", key) << productText("\"" + k + "\":null") << true;
            QTest::addRow("%s number", key) << productText("\"" + k + "\":12") << false;
            // Matters most for category and brand: a reference must arrive as an id text, and the
            // referenced record in its place is refused.
            QTest::addRow("%s object", key) << productText("\"" + k + "\":{\"_id\":\"b1\"}") << false;
        }
        const char* numberKeys[] = {"buy_price", "sell_price", "current_stock", "min_stock"};
        // Whole and real numbers are both fine, but a number written as a text is not converted.
        for (const char* key : numberKeys) {
            const QByteArray k(key);
            QTest::addRow("%s whole", key) << productText("\"" + k + "\":12") << true;
            QTest::addRow("%s real", key) << productText("\"" + k + "\":12.5") << true;
            QTest::addRow("%s null", key) << productText("\"" + k + "\":null") << true;
            QTest::addRow("%s text", key) << productText("\"" + k + "\":\"12\"") << false;
        }
        const char* flagKeys[] = {"is_featured", "has_unit_history", "has_variants"};
        // Flags are not converted either: neither 1 nor the text "true" counts as true. Null is
        // accepted, like an absent key.
        for (const char* key : flagKeys) {
            const QByteArray k(key);
            QTest::addRow("%s flag", key) << productText("\"" + k + "\":true") << true;
            QTest::addRow("%s null", key) << productText("\"" + k + "\":null") << true;
            QTest::addRow("%s number", key) << productText("\"" + k + "\":1") << false;
            QTest::addRow("%s text", key) << productText("\"" + k + "\":\"true\"") << false;
        }
        // Keys the record does not know may hold values of any kind, so the server can add members
        // without breaking the reading.
        QTest::newRow("unknown keys are ignored") << productText(R"("sku":5,"tags":[1])") << true;
        // A price that cannot be shown per base unit fails like a wrong kind.
        QTest::newRow("price beyond range") << productText(R"("sell_price":1e300,"base_unit_key":"kg")") << false;
    }
    void strictness()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, reads);
        const QJsonObject object = parse(json);
        // A row that reads needs no comparison, since an exception out of the slot fails the test.
        // For the others the type counts as well: anything but a JsonFormatError is a failure.
        if (reads)
            ProductRecord::fromJson(object);
        else
            QVERIFY_THROWS_EXCEPTION(JsonFormatError, ProductRecord::fromJson(object));
    }

    void readsEveryField()
    {
        // The raw strings are joined into one list of members, so each piece but the last has to
        // end with its comma.
        const ProductRecord p = ProductRecord::fromJson(product(
            R"("description":"ایرانی","barcode":"626","unit":"کیسه","buy_price":100,"sell_price":120.5,)"
            R"("current_stock":2500,"status":"inactive","is_featured":true,"category":"c1","brand":"b1",)"
            R"("unit_group":"weight","base_unit_key":"kg","has_unit_history":true,"last_unit_key":"gram",)"
            R"("has_variants":true)"));
        QCOMPARE(p.id, u"p1"_qs);
        QCOMPARE(p.name, u"برنج طارم"_qs);
        QCOMPARE(p.description, text("ایرانی"));
        QCOMPARE(p.barcode, text("626"));
        QCOMPARE(p.unit, text("کیسه"));
        // Prices and stock are kept as sent, per smallest unit; the conversion to the base unit is
        // tested in perBaseUnit.
        QCOMPARE(p.buyPrice, std::optional<double>(100));
        QCOMPARE(p.sellPrice, std::optional<double>(120.5));
        QCOMPARE(p.currentStock, std::optional<double>(2500));
        QCOMPARE(p.status, text("inactive"));
        QVERIFY(p.isFeatured);
        QCOMPARE(p.category, text("c1"));
        QCOMPARE(p.brand, text("b1"));
        QCOMPARE(p.unitGroup, text("weight"));
        QCOMPARE(p.baseUnitKey, text("kg"));
        QVERIFY(p.hasUnitHistory);
        QCOMPARE(p.lastUnitKey, text("gram"));
        QVERIFY(p.hasVariants);

        const ProductRecord bare = ProductRecord::fromJson(product());
        // Absent flags read as false, while absent numbers and texts stay empty optionals. "No
        // price" can thus be told from a price of 0, unlike in a picker suggestion.
        QVERIFY(!bare.isFeatured && !bare.hasUnitHistory && !bare.hasVariants);
        QVERIFY(!bare.sellPrice && !bare.currentStock && !bare.status);
    }

    // Group and base unit → the unit the values are shown in, its factor and label.
    void baseUnit_data()
    {
        // The factor is how many of the group's smallest unit make one base unit, written as text:
        // 1000 for a kilogram in grams, 12 for a dozen in pieces.
        QTest::addColumn<QByteArray>("units");
        QTest::addColumn<OptionalText>("key");
        QTest::addColumn<QString>("factor");
        QTest::addColumn<OptionalText>("label");
        // Without a base unit the group supplies its smallest one, so the factor is 1 and values
        // stay as they are.
        QTest::newRow("weight default") << QByteArray(R"("unit_group":"weight")") << text("gram") << "1" << text("گرم");
        QTest::newRow("volume default") << QByteArray(R"("unit_group":"volume")") << text("ml") << "1" << text("میلی‌لیتر");
        QTest::newRow("count default") << QByteArray(R"("unit_group":"count")") << text("piece") << "1" << text("عدد");
        QTest::newRow("kg") << QByteArray(R"("unit_group":"weight","base_unit_key":"kg")") << text("kg") << "1000" << text("کیلوگرم");
        // The factor leads back to the group's smallest unit and not to kilograms: 25 kg × 1000 g
        // = 25000.
        QTest::newRow("sack") << QByteArray(R"("unit_group":"weight","base_unit_key":"sack_25kg")") << text("sack_25kg") << "25000" << text("گونی ۲۵ کیلویی");
        QTest::newRow("dozen") << QByteArray(R"("unit_group":"count","base_unit_key":"dozen")") << text("dozen") << "12" << text("دوجین");
        // Looked up by key alone: a base unit of another group still converts.
        QTest::newRow("key outside its group") << QByteArray(R"("unit_group":"volume","base_unit_key":"kg")") << text("kg") << "1000" << text("کیلوگرم");
        QTest::newRow("base unit without group") << QByteArray(R"("base_unit_key":"liter")") << text("liter") << "1000" << text("لیتر");
        // An empty key is treated like an absent one and falls back to the group's default.
        QTest::newRow("empty base unit") << QByteArray(R"("unit_group":"weight","base_unit_key":"")") << text("gram") << "1" << text("گرم");
        // An unknown group has no default unit, so there is no key and no label, but the factor is
        // still 1 and the values can be shown unconverted.
        QTest::newRow("unknown group") << QByteArray(R"("unit_group":"length")") << OptionalText() << "1" << OptionalText();
        // An unknown key is kept as it was sent and not replaced by the group's default. With no
        // known size its factor is 1, and it has no label to show.
        QTest::newRow("unknown key") << QByteArray(R"("unit_group":"weight","base_unit_key":"ton")") << text("ton") << "1" << OptionalText();
        QTest::newRow("nothing") << QByteArray() << OptionalText() << "1" << OptionalText();
    }
    void baseUnit()
    {
        QFETCH(QByteArray, units);
        const ProductRecord p = ProductRecord::fromJson(product(units));
        // QTEST compares with the named column of the current row, so the expected values need no
        // QFETCH.
        QTEST(p.effectiveBaseUnitKey(), "key");
        QTEST(p.baseUnitFactor().toString(), "factor");
        QTEST(p.baseUnitLabel(), "label");
    }

    // Stock, prices and the stock text per base unit.
    void perBaseUnit_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("stockText");
        QTest::addColumn<OptionalText>("stock");
        QTest::addColumn<OptionalText>("sell");
        QTest::addColumn<OptionalText>("buy");
        // Stock and prices convert in opposite directions: 2500 g / 1000 = 2.5 kg, but 500 for a
        // gram × 1000 = 500000 for a kilogram. Swapping the two would still give plausible
        // numbers.
        QTest::newRow("kg") << QByteArray(R"("unit_group":"weight","base_unit_key":"kg","current_stock":2500,"sell_price":500,"buy_price":420)")
                            << u"2.5 کیلوگرم"_qs << text("2.5") << text("500000") << text("420000");
        // 200000 / 1000 must be written 200, without ".0" or an exponent such as 2E+2.
        QTest::newRow("whole kg without fraction") << QByteArray(R"("base_unit_key":"kg","current_stock":200000)")
                                                   << u"200 کیلوگرم"_qs << text("200") << OptionalText() << OptionalText();
        QTest::newRow("group default gram") << QByteArray(R"("unit_group":"weight","current_stock":1500)")
                                            << u"1500 گرم"_qs << text("1500") << OptionalText() << OptionalText();
        // Without a unit label the text is the bare number, with no space left at its end.
        QTest::newRow("no unit at all") << QByteArray(R"("current_stock":7,"sell_price":25000)")
                                        << u"7"_qs << text("7") << text("25000") << OptionalText();
        QTest::newRow("unknown group unconverted") << QByteArray(R"("unit_group":"length","current_stock":12.5,"sell_price":3.25)")
                                                   << u"12.5"_qs << text("12.5") << text("3.25") << OptionalText();
        // The display text shows 0 for an absent stock, but stockInBaseUnit() stays empty, so
        // other code can still tell unknown from sold out.
        QTest::newRow("no stock shows 0") << QByteArray(R"("unit_group":"volume","base_unit_key":"liter")")
                                          << u"0 لیتر"_qs << OptionalText() << OptionalText() << OptionalText();
        // The price per piece is a rounded third: 8333.333333333334 × 12 = 100000.000000000008.
        // The result must come out as a clean 100000, without the tail.
        QTest::newRow("dozen of a third") << QByteArray(R"("unit_group":"count","base_unit_key":"dozen","current_stock":30,"sell_price":8333.333333333334)")
                                          << u"2.5 دوجین"_qs << text("2.5") << text("100000") << OptionalText();
        // 7 / 12 = 0.58333… never ends, so it is rounded to three decimals. The unrounded value is
        // what formValues expects in the form.
        QTest::newRow("repeating stock") << QByteArray(R"("unit_group":"count","base_unit_key":"dozen","current_stock":7)")
                                         << u"0.583 دوجین"_qs << text("0.583") << OptionalText() << OptionalText();
        // A stock below zero is converted like any other and keeps its sign: -250 / 1000 = -0.25.
        QTest::newRow("negative stock") << QByteArray(R"("unit_group":"weight","base_unit_key":"kg","current_stock":-250)")
                                        << u"-0.25 کیلوگرم"_qs << text("-0.25") << OptionalText() << OptionalText();
        // A whole number sent with a fraction part must not bring that part into the text.
        QTest::newRow("whole value sent as real") << QByteArray(R"("unit_group":"volume","base_unit_key":"liter","current_stock":3000.0)")
                                                  << u"3 لیتر"_qs << text("3") << OptionalText() << OptionalText();
    }
    void perBaseUnit()
    {
        QFETCH(QByteArray, json);
        const ProductRecord p = ProductRecord::fromJson(product(json));
        QTEST(p.stockDisplayText(), "stockText");
        // The optional decimals are turned into optional texts first, so an expected "absent" can
        // be told from an expected zero.
        QTEST(textOf(p.stockInBaseUnit()), "stock");
        QTEST(textOf(p.sellPriceInBaseUnit()), "sell");
        QTEST(textOf(p.buyPriceInBaseUnit()), "buy");
    }

    // The edit form's values: per base unit, the effective base unit, nulls
    // for what is absent, no history, last unit or variant flag.
    void formValues()
    {
        const ProductRecord p = ProductRecord::fromJson(product(
            R"("unit_group":"weight","current_stock":2500,"sell_price":500,"buy_price":450.5,"barcode":"626",)"
            R"("is_featured":true,"has_unit_history":true,"last_unit_key":"kg","has_variants":true,"brand":"b1")"));
        const QJsonObject json = productToJson(p);
        // QJsonObject returns its keys sorted, so this list must be in alphabetical order. It is
        // the complete set: a key added to the form's values fails the test until it is listed
        // here. The id is written as "id", although it is read from "_id".
        const QStringList keys{"barcode", "base_unit_key", "brand", "buy_price", "category", "current_stock",
                               "description", "id", "is_featured", "name", "sell_price", "status", "unit",
                               "unit_group"};
        QCOMPARE(json.keys(), keys);
        QCOMPARE(json.value("id").toString(), u"p1"_qs);
        QCOMPARE(json.value("name").toString(), u"برنج طارم"_qs);
        // The record has no base unit of its own; the form gets the effective one, the default of
        // the weight group.
        QCOMPARE(json.value("base_unit_key").toString(), u"gram"_qs);
        QCOMPARE(json.value("current_stock").toDouble(), 2500.0);
        QCOMPARE(json.value("sell_price").toDouble(), 500.0);
        QCOMPARE(json.value("buy_price").toDouble(), 450.5);
        QCOMPARE(json.value("is_featured").toBool(), true);
        QCOMPARE(json.value("brand").toString(), u"b1"_qs);
        // isNull() is false for a key that is missing, so these lines check that the key is
        // written with null and not left out.
        QVERIFY(json.value("category").isNull());
        QVERIFY(json.value("status").isNull());
        QVERIFY(json.value("description").isNull());

        const ProductRecord kg = ProductRecord::fromJson(product(R"("base_unit_key":"kg","sell_price":500,"current_stock":1250)"));
        // The form works per base unit: 500 × 1000 = 500000 for the price and 1250 / 1000 = 1.25
        // for the stock.
        QCOMPARE(kg.toJson().value("sell_price").toDouble(), 500000.0);
        QCOMPARE(kg.toJson().value("current_stock").toDouble(), 1.25);
        QCOMPARE(kg.toJson().value("base_unit_key").toString(), u"kg"_qs);
        // With neither group nor base unit there is no effective unit, so the key is present but
        // null.
        QVERIFY(ProductRecord::fromJson(product()).toJson().value("base_unit_key").isNull());
        // The stock goes back unrounded: the server's product with 12 gives 7 again.
        const ProductRecord dozen = ProductRecord::fromJson(product(R"("unit_group":"count","base_unit_key":"dozen","current_stock":7)"));
        QCOMPARE(dozen.stockDisplayText(), u"0.583 دوجین"_qs);
        // Sending the displayed 0.583 back would give 0.583 × 12 = 6.996 pieces, so that each save
        // of an untouched form would shift the stock.
        QCOMPARE(dozen.toJson().value("current_stock").toDouble(), 7.0 / 12.0);
    }

    void brandAndCategory_data()
    {
        // Each text is given to both readers, with a separate expectation for each, because they
        // differ in how they treat a description.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("brandReads");
        QTest::addColumn<bool>("categoryReads");
        QTest::newRow("id and name") << QByteArray(R"({"_id":"b1","name":"مهرام"})") << true << true;
        QTest::newRow("with description") << QByteArray(R"({"_id":"c1","name":"لبنیات","description":"شیر و ماست"})") << true << true;
        QTest::newRow("description null") << QByteArray(R"({"_id":"c1","name":"لبنیات","description":null})") << true << true;
        // A brand has no description, so a wrong kind there is ignored like an unknown key. A
        // category reads it and refuses the number.
        QTest::newRow("description a number") << QByteArray(R"({"_id":"c1","name":"لبنیات","description":5})") << true << false;
        QTest::newRow("no id") << QByteArray(R"({"name":"مهرام"})") << false << false;
        QTest::newRow("id a number") << QByteArray(R"({"_id":1,"name":"مهرام"})") << false << false;
        QTest::newRow("no name") << QByteArray(R"({"_id":"b1"})") << false << false;
        QTest::newRow("name null") << QByteArray(R"({"_id":"b1","name":null})") << false << false;
    }
    void brandAndCategory()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, brandReads);
        QFETCH(bool, categoryReads);
        const QJsonObject object = parse(json);
        // Beyond being read, the record is written again to compare its full set of keys: a brand
        // drops a description it was sent.
        if (brandReads)
            QCOMPARE(BrandRecord::fromJson(object).toJson().keys(), (QStringList{"id", "name"}));
        else
            QVERIFY_THROWS_EXCEPTION(JsonFormatError, BrandRecord::fromJson(object));
        // A category writes the description key for every row that reads, including the one whose
        // JSON has no description.
        if (categoryReads)
            QCOMPARE(CategoryRecord::fromJson(object).toJson().keys(), (QStringList{"description", "id", "name"}));
        else
            QVERIFY_THROWS_EXCEPTION(JsonFormatError, CategoryRecord::fromJson(object));
    }

    void categoryFormValues()
    {
        // Checks the values where brandAndCategory checks just the keys: the text comes through
        // unchanged and "_id" is written as "id".
        const CategoryRecord withText = CategoryRecord::fromJson(parse(R"({"_id":"c1","name":"لبنیات","description":"شیر و ماست"})"));
        QCOMPARE(withText.toJson().value("description").toString(), u"شیر و ماست"_qs);
        QCOMPARE(withText.toJson().value("id").toString(), u"c1"_qs);
        const CategoryRecord without = CategoryRecord::fromJson(parse(R"({"_id":"c2","name":"نوشیدنی"})"));
        // An absent description is written as null, the same rule as for the optional members of a
        // product.
        QVERIFY(without.toJson().value("description").isNull());
    }
};

ZORVEL_TEST_MAIN(ProductRecordTest)
#include "tst_product_record.moc"
