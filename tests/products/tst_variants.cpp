// Variants without screens: combinations of chosen values (order, count,
// empty sets, the five-attribute limit), amounts typed in the dialogs, the
// edit dialog's round trip of stored fractions, the quick purchase's unit
// and body, the record and card texts; and the stand-in, which generates,
// buys into and hides variants.
#include "core/net/api_client.h"
#include "core/util/json_format_error.h"
#include "core/util/number_format.h"
#include "products/product_record.h"
#include "products/stock_adjustment.h"
#include "products/stock_texts.h"
#include "products/add_variant_dialog.h"
#include "products/edit_variant_dialog.h"
#include "products/quick_purchase_dialog.h"
#include "products/variant_generator_dialog.h"
#include "products/variant_generation.h"
#include "products/variant_record.h"
#include "products/variants_browser.h"
#include "widgets/common/bidi_text.h"
#include "tests/support/standin_fixture.h"
#include "tests/support/test_main.h"
#include "tools/standin/standin_auth.h"
#include "tools/standin/standin_resources.h"
#include "tools/standin/standin_server.h"
#include "tools/standin/standin_stock.h"

#include <QJsonArray>
#include <QJsonDocument>

// Lets QTest carry the selections in a data column; addColumn and QFETCH need the type known to
// the meta-type system.
Q_DECLARE_METATYPE(VariantSelections)

namespace {

// The id fills the first two fields, which is enough here because combination titles are built
// from the values.
AttributeSelection sel(const QString& id, QStringList values)
{
    return {id, id, std::move(values)};
}

// letters(3) gives a, b, c. The values are distinct and stay within the alphabet up to 26.
QStringList letters(int n)
{
    QStringList values;
    for (int i = 0; i < n; ++i)
        values << QString(QChar(u'a' + i));
    return values;
}

} // namespace

class VariantsTest : public QObject {
    Q_OBJECT

private:
    StandinFixture m_standin;

    ApiClient& client() { return m_standin.client(); }
    StandinStock& stock() { return *m_standin.server().module<StandinStock>(); }
    // Returns a copy of the record as it is now, so a test that expects a change must call it
    // again. An unknown name gives an empty object, whose id reads as an empty string.
    QJsonObject storedProduct(const QString& name)
    {
        for (const QJsonObject& record : m_standin.server().resources().collection(QStringLiteral("/product")).records()) {
            if (record.value(QLatin1String("name")).toString() == name)
                return record;
        }
        return {};
    }
    QString attributeId(int n) { return StandinStock::seedAttributes().at(n).value(u"_id"_qs).toString(); }

private Q_SLOTS:
    // QTest calls this after each test function and each data row, so variants generated or
    // deleted in one test do not reach the next.
    void cleanup()
    {
        m_standin.reset();
    }

    // ------------------------------------------------------------ combinations

    void combinations_data()
    {
        QTest::addColumn<VariantSelections>("selections");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("label");
        // An empty error stands for an accepted choice.
        QTest::addColumn<QString>("error");
        // Sets without values make 0 combinations, not the 1 that an empty product of factors
        // would give.
        QTest::newRow("nothing") << VariantSelections{sel("a", {}), sel("b", {})} << qint64(0) << u"ساخت"_qs
                                 << StockTexts::chooseOneValue;
        QTest::newRow("3 × 4") << VariantSelections{sel("a", letters(3)), sel("b", letters(4))} << qint64(12)
                               << u"ساخت 12 تنوع"_qs << QString();
        // An empty set is passed over instead of making the product zero: 3 × 2 = 6.
        QTest::newRow("empty set skipped") << VariantSelections{sel("a", letters(3)), sel("b", {}), sel("c", letters(2))}
                                           << qint64(6) << u"ساخت 6 تنوع"_qs << QString();
        QTest::newRow("one value") << VariantSelections{sel("a", {"x"})} << qint64(1) << u"ساخت 1 تنوع"_qs << QString();
        // Five sets of four values give 4 × 4 × 4 × 4 × 4 = 1024, the largest count in this table.
        VariantSelections five;
        for (int i = 0; i < 5; ++i)
            five << sel(QString::number(i), letters(4));
        QTest::newRow("five attributes") << five << qint64(1024) << u"ساخت 1024 تنوع"_qs << QString();
        // The sixth set has a single value, so the count stays 1024. The refusal therefore comes
        // from the number of attributes, not from the number of variants.
        VariantSelections six = five;
        six << sel("6", {"x"});
        QTest::newRow("six attributes") << six << qint64(1024) << u"ساخت 1024 تنوع"_qs << StockTexts::atMostFive;
        // An attribute whose values were all taken back does not count towards the limit of five.
        VariantSelections sixOneEmptied = five;
        sixOneEmptied << sel("6", {});
        QTest::newRow("six drawn, one emptied") << sixOneEmptied << qint64(1024) << u"ساخت 1024 تنوع"_qs << QString();
    }
    void combinations()
    {
        QFETCH(VariantSelections, selections);
        QFETCH(qint64, count);
        QCOMPARE(combinationCount(selections), count);
        // QTEST compares with the column of that name in the current row.
        QTEST(generateActionLabel(count), "label");
        QTEST(generationChoiceError(selections).value_or(QString()), "error");
        // The cap lies far above 1024, so the list is complete and must be as long as the count
        // worked out without building it.
        QCOMPARE(combinationTitles(selections, 100000).size(), count);
    }

    void combinationOrderAndRequest()
    {
        const VariantSelections selections{sel("colour", {"قرمز", "آبی"}), sel("size", {}), sel("size2", {"M", "S", "L"})};
        // The last attribute changes fastest, and the values keep the order they were chosen in:
        // M, S, L is neither alphabetical nor by size.
        QCOMPARE(combinationTitles(selections, 100),
                 (QStringList{"قرمز / M", "قرمز / S", "قرمز / L", "آبی / M", "آبی / S", "آبی / L"}));
        // The second argument caps the list: of six combinations, four are built.
        QCOMPARE(combinationTitles(selections, 4).size(), 4);
        // No selections at all give no titles, not one empty title.
        QVERIFY(combinationTitles({}, 10).isEmpty());
        // Values in the order chosen; emptied sets left out.
        QCOMPARE(generationAttributes(selections),
                 (QJsonArray{QJsonObject{{u"attribute_id"_qs, u"colour"_qs}, {u"values"_qs, QJsonArray{u"قرمز"_qs, u"آبی"_qs}}},
                             QJsonObject{{u"attribute_id"_qs, u"size2"_qs},
                                         {u"values"_qs, QJsonArray{u"M"_qs, u"S"_qs, u"L"_qs}}}}));
    }

    // ------------------------------------------------------------ amounts

    void optionalAmounts_data()
    {
        QTest::addColumn<QString>("text");
        // Blank and unreadable text both come back without a value, so the caller cannot tell them
        // apart from the result alone.
        QTest::addColumn<bool>("given");
        QTest::addColumn<double>("value");
        QTest::newRow("empty") << QString() << false << 0.0;
        QTest::newRow("blank") << u"   "_qs << false << 0.0;
        QTest::newRow("ASCII grouped") << u"12,500"_qs << true << 12500.0;
        // The Persian thousands sign is dropped like the ASCII comma, and both kinds of eastern
        // digits in this table read as the same 12500.
        QTest::newRow("Persian grouped") << u"۱۲٬۵۰۰"_qs << true << 12500.0;
        QTest::newRow("Arabic-Indic") << u"١٢٥٠٠"_qs << true << 12500.0;
        QTest::newRow("fraction") << u"12,500.5"_qs << true << 12500.5;
        QTest::newRow("letters") << u"abc"_qs << false << 0.0;
    }
    void optionalAmounts()
    {
        QFETCH(QString, text);
        QFETCH(bool, given);
        QFETCH(double, value);
        const auto read = parseOptionalAmount(text);
        // Whether there is a value is settled first, since reading an empty optional is undefined.
        QCOMPARE(read.has_value(), given);
        if (given)
            QCOMPARE(*read, value);
    }

    // Mended: a stored fraction used to show and go back as a whole number.
    void storedFractionsRoundTrip_data()
    {
        QTest::addColumn<double>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("whole") << 125000.0 << u"125,000"_qs;
        QTest::newRow("half") << 12500.5 << u"12,500.5"_qs;
        // A price of 100,000 for a dozen, per piece. Three decimals are shown, so reading the text
        // back would give 8333.333 and lose the rest; this row shows why an untouched field must
        // return the stored number.
        QTest::newRow("per piece of a dozen") << 8333.333333333334 << u"8,333.333"_qs;
        QTest::newRow("small fraction") << 0.25 << u"0.25"_qs;
    }
    void storedFractionsRoundTrip()
    {
        QFETCH(double, stored);
        QFETCH(QString, shown);
        // This text is also what editedAmount takes as its second argument: an edit is recognised
        // by comparing the field with the text first shown, not by comparing numbers.
        QCOMPARE(storedAmountText(stored), shown);
        // Not edited: exactly the stored number.
        QCOMPARE(editedAmount(shown, shown, stored), QJsonValue(stored));
        // Edited: the typed number with its decimals; emptied: null.
        QCOMPARE(editedAmount(u"13,000.75"_qs, shown, stored), QJsonValue(13000.75));
        // Emptying a field that had a value clears it: null goes out, not the stored number and
        // not zero.
        QCOMPARE(editedAmount(QString(), shown, stored), QJsonValue(QJsonValue::Null));
        // A field that was empty and stayed so also gives null, though nothing was stored.
        QCOMPARE(editedAmount(QString(), QString(), std::nullopt), QJsonValue(QJsonValue::Null));
        QCOMPARE(storedAmountText(std::nullopt), QString());
    }

    void quickPurchase_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("start");   // "" = none
        QTest::addColumn<QJsonObject>("body");
        // The unit last bought in comes before the base unit when both are known.
        QTest::newRow("last unit") << u"count"_qs << u"piece"_qs << u"carton_30"_qs << u"carton_30"_qs
                                   << QJsonObject{{u"new_price"_qs, 90000}, {u"qty"_qs, 10}, {u"unit_key"_qs, u"carton_30"_qs}};
        QTest::newRow("base unit") << u"count"_qs << u"piece"_qs << QString() << u"piece"_qs
                                   << QJsonObject{{u"new_price"_qs, 90000}, {u"qty"_qs, 10}, {u"unit_key"_qs, u"piece"_qs}};
        // Without a unit to start from, the key is left out of the body; it is not sent empty or
        // as null.
        QTest::newRow("group without units") << u"weight"_qs << QString() << QString() << QString()
                                             << QJsonObject{{u"new_price"_qs, 90000}, {u"qty"_qs, 10}};
        QTest::newRow("no group") << QString() << QString() << QString() << QString()
                                  << QJsonObject{{u"new_price"_qs, 90000}, {u"qty"_qs, 10}};
    }
    void quickPurchase()
    {
        QFETCH(QString, group);
        QFETCH(QString, base);
        QFETCH(QString, last);
        QFETCH(QString, start);
        ProductRecord p;
        p.id = u"p"_qs;
        // Empty columns leave the record's optional fields unset. An assigned empty string would
        // count as a value and test another case.
        if (!group.isEmpty())
            p.unitGroup = group;
        if (!base.isEmpty())
            p.baseUnitKey = base;
        if (!last.isEmpty())
            p.lastUnitKey = last;
        QCOMPARE(purchaseStartUnit(p).value_or(QString()), start);
        // The price comes before the quantity: 90000 is paid for one of the chosen unit, and 10 of
        // them are bought.
        QTEST(purchaseBody(90000, 10, p, purchaseStartUnit(p)), "body");
    }

    // ------------------------------------------------------------ records and texts

    void belowMinimum_data()
    {
        QTest::addColumn<double>("stock");
        QTest::addColumn<QJsonValue>("minimum");
        QTest::addColumn<bool>("flagged");
        // The minimum itself already counts as reached, so 5 of 5 is flagged.
        QTest::newRow("equal") << 5.0 << QJsonValue(5) << true;
        QTest::newRow("above") << 6.0 << QJsonValue(5) << false;
        QTest::newRow("below") << 0.0 << QJsonValue(5) << true;
        // Without a minimum there is nothing to fall below, even at zero stock.
        QTest::newRow("no minimum") << 0.0 << QJsonValue() << false;
    }
    void belowMinimum()
    {
        QFETCH(double, stock);
        QFETCH(QJsonValue, minimum);
        // Built through fromJson, so the null of the last row also passes the reader and must come
        // out as no minimum.
        const VariantRecord v = VariantRecord::fromJson(
            {{u"_id"_qs, u"v"_qs}, {u"current_stock"_qs, stock}, {u"min_stock"_qs, minimum}});
        QTEST(variantBelowMinimum(v), "flagged");
    }

    // Missing fields fall back to defaults, but a field of the wrong type throws, and so does a
    // missing id. Bad data is thus reported instead of being shown as zero or blank.
    void variantsAreReadStrictly()
    {
        const VariantRecord bare = VariantRecord::fromJson({{u"_id"_qs, u"v1"_qs}});
        QCOMPARE(bare.title, QString());
        QCOMPARE(bare.buyPrice, 0.0);
        // An absent sale price stays absent and does not become zero, so the card can fall back to
        // the product's price.
        QVERIFY(!bare.sellPrice);
        // A record without a status counts as active.
        QVERIFY(bare.isActive());
        QVERIFY_THROWS_EXCEPTION(JsonFormatError, VariantRecord::fromJson({{u"title"_qs, u"x"_qs}}));
        // A number sent as text is refused, not converted.
        QVERIFY_THROWS_EXCEPTION(JsonFormatError, VariantRecord::fromJson({{u"_id"_qs, u"v"_qs}, {u"sell_price"_qs, u"10"_qs}}));
        QVERIFY_THROWS_EXCEPTION(JsonFormatError, VariantRecord::fromJson({{u"_id"_qs, u"v"_qs}, {u"options"_qs, 1}}));
        // The reader takes both a bare array and an object that holds the array under "data".
        QVERIFY(readVariants(QJsonArray()).isEmpty());
        QCOMPARE(readVariants(QJsonObject{{u"data"_qs, QJsonArray{QJsonObject{{u"_id"_qs, u"a"_qs}}}}}).size(), 1);
    }

    void cardAndSummaryTexts()
    {
        ProductRecord product;
        product.sellPrice = 95000;
        VariantRecord v = VariantRecord::fromJson({{u"_id"_qs, u"v"_qs}, {u"current_stock"_qs, 14}, {u"buy_price"_qs, 80000},
                                                   {u"sku"_qs, u"A-1"_qs}});
        // The variant has no sale price of its own, so the product's 95000 is shown with a mark
        // saying whose it is.
        QCOMPARE(VariantTexts::subtitle(v, product), QString(u"موجودی: ۱۴  ·  خرید: "_qs + formatFaNumber(80000)
                                                        + u"  ·  فروش: "_qs + formatFaNumber(95000) + u" (محصول)  ·  SKU: A-1"_qs));
        // Now the price is the variant's own and loses the mark; a purchase price of 0 and an
        // empty SKU drop out along with their separators.
        v.sellPrice = 99000;
        v.buyPrice = 0;
        v.sku = QString();
        QCOMPARE(VariantTexts::subtitle(v, product), QString(u"موجودی: ۱۴  ·  فروش: "_qs + formatFaNumber(99000)));
        // With a price on neither side the sale part goes too, and the stock alone remains.
        ProductRecord noPrice;
        v.sellPrice.reset();
        QCOMPARE(VariantTexts::subtitle(v, noPrice), u"موجودی: ۱۴"_qs);

        VariantRecord w = VariantRecord::fromJson({{u"_id"_qs, u"w"_qs}, {u"current_stock"_qs, 2.5}, {u"status"_qs, u"inactive"_qs}});
        // 14 + 2.5 = 16.5, so an inactive variant still counts in number and stock. Neither
        // variant has a purchase price here, so no value is shown.
        QCOMPARE(VariantTexts::summary({v, w}, product), u"۲ تنوع · موجودی کل: ۱۶٫۵"_qs);
        w.buyPrice = 1000;
        // The value is stock times purchase price, summed: 2.5 × 1000 = 2500, while the first
        // variant adds nothing with its price of 0.
        QCOMPARE(VariantTexts::summary({v, w}, product),
                 QString(u"۲ تنوع · موجودی کل: ۱۶٫۵ · ارزش موجودی: "_qs + formatFaNumber(2500)));

        // Stock is held in grams: a product sold by the kilogram reads kilograms.
        ProductRecord rice = ProductRecord::fromJson(
            {{u"_id"_qs, u"p"_qs}, {u"name"_qs, u"برنج"_qs}, {u"unit_group"_qs, u"weight"_qs}, {u"base_unit_key"_qs, u"kg"_qs}});
        // The record holds 10000 grams; divided by 1000 for the product's base unit it reads 10
        // kilograms, on the card and in the summary alike.
        VariantRecord bag = VariantRecord::fromJson({{u"_id"_qs, u"b"_qs}, {u"current_stock"_qs, 10000}});
        QCOMPARE(VariantTexts::subtitle(bag, rice), u"موجودی: ۱۰ کیلوگرم"_qs);
        QCOMPARE(VariantTexts::summary({bag}, rice), u"۱ تنوع · موجودی کل: ۱۰ کیلوگرم"_qs);
    }

    // Mixed-script titles keep their parts in order: each part is isolated.
    void variantTitlesIsolateTheirParts()
    {
        // U+2068 opens an isolate that takes its direction from its own text, and U+2069 closes
        // it. The slashes stay outside, so a Latin part cannot pull its Persian neighbour out of
        // order.
        QCOMPARE(isolateEachPart(u"S / ۵۰۰ گرم"_qs), u"\u2068S\u2069 / \u2068۵۰۰ گرم\u2069"_qs);
        QCOMPARE(isolateEachPart(u"قرمز / XL / ۲ لیتر"_qs),
                 u"\u2068قرمز\u2069 / \u2068XL\u2069 / \u2068۲ لیتر\u2069"_qs);
        // A title of one part has no neighbour to be kept apart from and is returned without
        // marks.
        QCOMPARE(isolateEachPart(u"قرمز"_qs), u"قرمز"_qs);
        // Removing the marks gives back the original title, so marked text can still be compared
        // with stored text.
        QCOMPARE(withoutDirectionMarks(isolateEachPart(u"S / ۵۰۰ گرم"_qs)), u"S / ۵۰۰ گرم"_qs);
    }

    // Quantities come in the smallest unit of the product's group, grams for weight, and are shown
    // in its base unit.
    void quantityInTheProductsUnit_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<double>("smallest");
        QTest::addColumn<QString>("shown");
        QTest::newRow("kilograms") << QByteArray(R"({"_id":"p","name":"برنج","unit_group":"weight","base_unit_key":"kg"})")
                                   << 10000.0 << u"۱۰ کیلوگرم"_qs;
        QTest::newRow("a fraction of a kilogram") << QByteArray(R"({"_id":"p","name":"برنج","unit_group":"weight","base_unit_key":"kg"})")
                                                  << 2500.0 << u"۲٫۵ کیلوگرم"_qs;
        // A weight product without a base unit stays in grams: 1500 is shown grouped, not as 1.5
        // kilograms.
        QTest::newRow("grams by default") << QByteArray(R"({"_id":"p","name":"فلفل","unit_group":"weight"})")
                                          << 1500.0 << u"۱٬۵۰۰ گرم"_qs;
        // A true minus sign follows a left-to-right mark, which keeps it in front of the number
        // within Persian text. 250 grams are 0.25 kilograms.
        QTest::newRow("a decrease") << QByteArray(R"({"_id":"p","name":"برنج","unit_group":"weight","base_unit_key":"kg"})")
                                    << -250.0 << u"\u200E\u2212۰٫۲۵ کیلوگرم"_qs;
        // Without a unit group the number stands alone, neither converted nor named.
        QTest::newRow("no unit group") << QByteArray(R"({"_id":"p","name":"فندک"})") << 7.0 << u"۷"_qs;
    }
    void quantityInTheProductsUnit()
    {
        QFETCH(QByteArray, json);
        QFETCH(double, smallest);
        QFETCH(QString, shown);
        QCOMPARE(ProductRecord::fromJson(QJsonDocument::fromJson(json).object()).quantityText(smallest), shown);
    }

    // ------------------------------------------------------------ the stand-in

    void standinGeneratesEveryNewCombination()
    {
        // The product must have no stock of its own, or the generation would be refused, as the
        // salt is below.
        const QString id = storedProduct(u"لپه"_qs).value(u"_id"_qs).toString();   // no stock
        const QJsonObject body{{u"attributes"_qs,
                                QJsonArray{QJsonObject{{u"attribute_id"_qs, attributeId(0)},
                                                       {u"values"_qs, QJsonArray{u"سفید"_qs, u"آبی"_qs}}},
                                           QJsonObject{{u"attribute_id"_qs, attributeId(1)},
                                                       {u"values"_qs, QJsonArray{u"S"_qs, u"M"_qs, u"L"_qs}}}}},
                               {u"sell_price"_qs, 120000}};
        // Two colours times three sizes: the answer must report 6 created.
        QJsonObject answer = await(client().post(variantsPath(id) + u"/generate"_qs, body)).object();
        QCOMPARE(answer.value(u"data"_qs).toObject().value(u"created_count"_qs).toInt(), 6);
        const QList<VariantRecord> variants = readVariants(await(client().get(variantsPath(id))).body);
        QCOMPARE(variants.size(), 6);
        // The list follows the order of generation, the same as in combinationTitles: first colour
        // with first size, last with last.
        QCOMPARE(variants.first().title, u"سفید / S"_qs);
        QCOMPARE(variants.last().title, u"آبی / L"_qs);
        QCOMPARE(variants.first().sellPrice, std::optional<double>(120000));
        // Read from the store again, because generating also marks the product as having variants.
        QVERIFY(storedProduct(u"لپه"_qs).value(u"has_variants"_qs).toBool());
        // The same request once more creates nothing, since the six combinations exist already;
        // repeating a generation makes no duplicates.
        answer = await(client().post(variantsPath(id) + u"/generate"_qs, body)).object();
        QCOMPARE(answer.value(u"data"_qs).toObject().value(u"created_count"_qs).toInt(), 0);
        // A product that still has stock of its own is refused.
        const QString salt = storedProduct(u"نمک یددار"_qs).value(u"_id"_qs).toString();
        const auto error = awaitError(client().post(variantsPath(salt) + u"/generate"_qs, body));
        // Without an error there would be no status to read, so its presence is checked first.
        QVERIFY(error);
        QCOMPARE(error->status, 422);
    }

    // Ten cartons bought at 90,000 a carton: 300 pieces more, 3,000 a piece.
    void standinBuysInALargerUnit()
    {
        const QJsonObject tissue = storedProduct(u"دستمال کاغذی ۱۰۰ برگ"_qs);
        const QString id = tissue.value(u"_id"_qs).toString();
        const QList<VariantRecord> before = readVariants(await(client().get(variantsPath(id))).body);
        QVERIFY(!before.isEmpty());
        const VariantRecord first = before.first();
        // Taken from the copy read before the purchase, so it keeps the old stock to compare with.
        const double productStock = tissue.value(u"current_stock"_qs).toDouble();
        await(client().post(variantsPath(id) + u'/' + first.id + u"/purchase"_qs,
                            QJsonObject{{u"new_price"_qs, 90000}, {u"qty"_qs, 10}, {u"unit_key"_qs, u"carton_30"_qs}}));
        const VariantRecord after = readVariants(await(client().get(variantsPath(id))).body).first();
        QCOMPARE(after.currentStock, first.currentStock + 300);
        // The price was given for a carton and is stored for a piece: 90000 / 30 = 3000.
        QCOMPARE(after.buyPrice, 3000.0);
        // The product's own total moves with its variant's stock.
        QCOMPARE(storedProduct(u"دستمال کاغذی ۱۰۰ برگ"_qs).value(u"current_stock"_qs).toDouble(), productStock + 300);
        // The purchase also records its unit on the product. This is the unit that
        // purchaseStartUnit offers first the next time.
        QCOMPARE(storedProduct(u"دستمال کاغذی ۱۰۰ برگ"_qs).value(u"last_unit_key"_qs).toString(), u"carton_30"_qs);
        const QJsonObject movement = stock().movements(id).last();
        QCOMPARE(movement.value(u"variant_id"_qs).toString(), first.id);
        // The movement keeps both figures: 300 pieces for the stock and the 10 cartons as they
        // were entered.
        QCOMPARE(movement.value(u"delta"_qs).toDouble(), 300.0);
        QCOMPARE(movement.value(u"entered_delta"_qs).toDouble(), 10.0);
    }

    // Switched off, a variant leaves the picker's active list and stays in the full list.
    void standinHidesInactiveVariantsFromThePicker()
    {
        const QString id = storedProduct(u"شامپو"_qs).value(u"_id"_qs).toString();
        const QList<VariantRecord> all = readVariants(await(client().get(variantsPath(id))).body);
        // At least two are needed: one is switched off and another, the last, is deleted, and the
        // active list must not end up empty.
        QVERIFY(all.size() >= 2);
        // The edit carries the same six fields as the edit dialog, with null or empty text where
        // nothing is set.
        const QJsonObject edit{{u"title"_qs, all.first().title}, {u"sell_price"_qs, QJsonValue()},
                               {u"min_stock"_qs, QJsonValue()}, {u"sku"_qs, QString()}, {u"barcode"_qs, QString()},
                               {u"status"_qs, u"inactive"_qs}};
        await(client().patch(variantsPath(id) + u'/' + all.first().id, edit));
        // The filter is a query parameter of the same path; without it the list holds variants of
        // any status.
        const QList<VariantRecord> active
            = readVariants(await(client().get(variantsPath(id), {{u"status"_qs, u"active"_qs}})).body);
        QCOMPARE(active.size(), all.size() - 1);
        for (const VariantRecord& v : active)
            QVERIFY(v.id != all.first().id);
        // Switching off is not deleting: the unfiltered list is as long as before.
        QCOMPARE(readVariants(await(client().get(variantsPath(id))).body).size(), all.size());
        // Delete.
        await(client().del(variantsPath(id) + u'/' + all.last().id));
        // Compared with the first count, so the one variant missing is the deleted one and the
        // inactive one is still there.
        QCOMPARE(readVariants(await(client().get(variantsPath(id))).body).size(), all.size() - 1);
    }

    void standinAdjustsOneVariant()
    {
        const QString id = storedProduct(u"آبمیوه پرتقال یک لیتری"_qs).value(u"_id"_qs).toString();
        const VariantRecord v = readVariants(await(client().get(variantsPath(id))).body).first();
        // One dozen goes in and 12 pieces must come out, so the unit is converted for an
        // adjustment as it is for a purchase.
        await(client().post(adjustmentPath(id, v.id), QJsonObject{{u"delta"_qs, 1}, {u"reason"_qs, u"found"_qs},
                                                                  {u"unit_key"_qs, u"dozen"_qs}}));
        QCOMPARE(readVariants(await(client().get(variantsPath(id))).body).first().currentStock, v.currentStock + 12);
        // The product itself cannot be adjusted while it has variants.
        const auto error = awaitError(client().post(adjustmentPath(id, std::nullopt),
                                                    QJsonObject{{u"delta"_qs, 1}, {u"reason"_qs, u"found"_qs}}));
        QVERIFY(error);
        // Stock is held by the variants here, so a change without a variant id is refused with 422
        // instead of being put on one of them.
        QCOMPARE(error->status, 422);
    }
};

ZORVEL_TEST_MAIN(VariantsTest)
#include "tst_variants.moc"
