// The stand-in's catalogue: the seed reads as the program reads it, saves are
// converted to smallest units and checked like the client's form, the unit
// group lock, name clashes, and the product form's unpaged choices.
#include "core/net/api_client.h"
#include "products/brand_record.h"
#include "products/category_record.h"
#include "products/product_record.h"
#include "products/unit_groups_provider.h"
#include "tests/support/standin_fixture.h"
#include "tests/support/test_main.h"
#include "tools/standin/standin_auth.h"
#include "tools/standin/standin_catalog.h"
#include "tools/standin/standin_resources.h"
#include "tools/standin/standin_server.h"

#include <QJsonArray>
#include <QSet>

namespace {

// Gives an empty object when "data" is absent or not an object. Reads from it then yield 0, false
// or empty text, so a wrong answer shows up as a failed comparison and not as a crash.
QJsonObject dataOf(const ApiResponse& response)
{
    return response.object().value(QLatin1String("data")).toObject();
}

// The form's values of a new product, as the engine sends them (texts).
QJsonObject productForm(const QString& name, const QString& group, const QString& base, const QString& sell,
                        const QString& stock = {})
{
    // Every key of the form is sent, even the ones left blank: an empty text for the buy price,
    // barcode and description, and an explicit null for category and brand. The create test relies
    // on this to check that blanks are dropped from the stored record.
    return {{QStringLiteral("name"), name},       {QStringLiteral("buy_price"), QString()},
            {QStringLiteral("sell_price"), sell}, {QStringLiteral("current_stock"), stock},
            {QStringLiteral("barcode"), QString()}, {QStringLiteral("unit_group"), group},
            {QStringLiteral("base_unit_key"), base}, {QStringLiteral("description"), QString()},
            {QStringLiteral("status"), QStringLiteral("active")}, {QStringLiteral("category"), QJsonValue()},
            {QStringLiteral("brand"), QJsonValue()}};
}

} // namespace

// The seed tests call StandinCatalog and the record readers directly, with no request. The others
// send requests through the client and judge the answer, and some also look into the server's own
// product collection to see what was really stored. Functions ending in _data fill the rows for
// the test of the same name, which QtTest runs once per row.
class StandinCatalogTest : public QObject {
    Q_OBJECT

private:
    // Shared by all tests of the class, so what one test posts would be seen by the next if
    // cleanup() did not reset it.
    StandinFixture m_standin;

    ApiClient& client() { return m_standin.client(); }
    // Reads the server's collection directly, so a test can count or look up products without
    // paging and without a further request.
    StandinCollection& products() { return m_standin.server().resources().collection(QStringLiteral("/product")); }

private Q_SLOTS:
    void init()
    {
        // A fresh catalogue for every test.
    }
    void cleanup()
    {
        // QtTest calls cleanup() after every test function and after every data row, also when a
        // check has failed. The counts and the name clashes below depend on starting from the
        // plain seed.
        m_standin.reset();
    }

    // Every seeded record reads as the program reads it, and points at seeded brands and categories.
    void seedReadsAsTheProgramReadsIt()
    {
        // The ids are gathered through the program's own record readers, so the references below
        // are compared in the form in which the program would see them.
        QSet<QString> brandIds;
        for (const QJsonObject& brand : StandinCatalog::seedBrands())
            brandIds.insert(BrandRecord::fromJson(brand).id);
        QSet<QString> categoryIds;
        for (const QJsonObject& category : StandinCatalog::seedCategories())
            categoryIds.insert(CategoryRecord::fromJson(category).id);
        const QList<QJsonObject> seed = StandinCatalog::seedProducts();
        // A range and not an exact count, so products can be added to the seed or taken from it
        // within 55 to 70 without touching this test.
        QVERIFY(seed.size() >= 55 && seed.size() <= 70);
        int locked = 0;
        QSet<QString> groups;
        QSet<QString> names;
        for (const QJsonObject& json : seed) {
            const ProductRecord product = ProductRecord::fromJson(json);
            // Must run before the insert, or each product would clash with itself. Unique names
            // matter to the other tests too, since they look up seed products by name and a second
            // one with the same name would make the choice depend on order.
            QVERIFY2(!names.contains(product.name), qPrintable(product.name));
            names.insert(product.name);
            // A product may have no brand or category; only a reference that is present has to
            // lead to a seeded record.
            QVERIFY(!product.brand || brandIds.contains(*product.brand));
            QVERIFY(!product.category || categoryIds.contains(*product.category));
            // Tests that the values are present, not that they are above zero: a product whose
            // stock is 0 still passes.
            QVERIFY(product.sellPrice && product.currentStock);
            if (product.hasUnitHistory)
                ++locked;
            // A product without a group is counted under the empty text, which is why the expected
            // set below has "" as its fourth entry. The seed must therefore hold at least one
            // product of each group and one without a group, and no other group.
            groups.insert(product.unitGroup.value_or(QString()));
        }
        QVERIFY(locked >= 10);
        QCOMPARE(groups, (QSet<QString>{"weight", "volume", "count", ""}));
        // Brands and categories are unique by name.
        QSet<QString> brandNames;
        for (const QJsonObject& brand : StandinCatalog::seedBrands())
            brandNames.insert(brand.value(QLatin1String("name")).toString());
        // The set swallows repeats, so two brands with the same name would make it smaller than
        // the seed list.
        QCOMPARE(brandNames.size(), StandinCatalog::seedBrands().size());
    }

    // Seeded prices and stock are per smallest unit: 189,000 a kilo is 189 a gram.
    void seedIsPerSmallestUnit()
    {
        // Returns the first seed product of that name. A missing name ends the whole run through
        // qFatal, which does not return, so the lambda needs no value for that case.
        const auto find = [](const QString& name) {
            for (const QJsonObject& json : StandinCatalog::seedProducts()) {
                if (json.value(QLatin1String("name")).toString() == name)
                    return ProductRecord::fromJson(json);
            }
            qFatal("no seed product %s", qPrintable(name));
        };
        const ProductRecord rice = find(u"برنج طارم هاشمی"_qs);
        // Price and stock scale in opposite directions. The price of 189 a gram becomes 189 × 1000
        // = 189000 a kilo, while the stock of 120000 grams becomes 120000 / 1000 = 120 kilos.
        QCOMPARE(rice.sellPrice, std::optional<double>(189));
        QCOMPARE(rice.currentStock, std::optional<double>(120000));
        QCOMPARE(rice.stockDisplayText(), u"120 کیلوگرم"_qs);
        QCOMPARE(rice.sellPriceInBaseUnit()->toString(), u"189000"_qs);
        const ProductRecord eggs = find(u"تخم‌مرغ"_qs);
        // The stock is held in single eggs and shown in cartons of 30: 360 / 30 = 12.
        QCOMPARE(eggs.currentStock, std::optional<double>(360));
        QCOMPARE(eggs.stockDisplayText(), u"12 کارتن ۳۰تایی"_qs);
        const ProductRecord oil = find(u"روغن مایع فله"_qs);
        QCOMPARE(oil.stockDisplayText(), u"60 لیتر"_qs);
    }

    void unitGroupsAnswer()
    {
        const ApiResponse response = await(client().get(QStringLiteral("/product/unit-groups")));
        const UnitGroupMap groups = readUnitGroups(response.body);
        QCOMPARE(groups.keys(), (QStringList{"count", "volume", "weight"}));
        // Units are picked by position, so this also pins the order in which the server lists them
        // within a group.
        QCOMPARE(groups[u"weight"_qs].units[2].factor, Decimal::fromInteger(25000));
        QCOMPARE(groups[u"volume"_qs].units[0].label, u"میلی‌لیتر"_qs);
    }

    // A new product in kilograms: stored per gram, with unit history when it starts with stock.
    void createConvertsToSmallestUnits_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("sell");
        QTest::addColumn<QString>("stock");
        QTest::addColumn<double>("storedSell");
        QTest::addColumn<double>("storedStock");
        QTest::addColumn<QString>("storedBase");
        QTest::addColumn<bool>("history");
        // The price is divided by the unit's factor and the stock multiplied by it: 500,000 / 1000
        // = 500 a gram, and 2.5 × 1000 = 2500 grams. The comma in the price is only grouping.
        QTest::newRow("kg") << "weight" << "kg" << "500,000" << "2.5" << 500.0 << 2500.0 << "kg" << true;
        // An empty stock counts as 0, and without opening stock the product gets no unit history,
        // so its units are not locked yet.
        QTest::newRow("liter without stock") << "volume" << "liter" << "90000" << "" << 90.0 << 0.0 << "liter" << false;
        // With no base unit in the form the server picks one for the group, here "piece", whose
        // factor of 1 leaves both numbers as typed.
        QTest::newRow("group default") << "count" << "" << "12000" << "10" << 12000.0 << 10.0 << "piece" << true;
        // 120000 / 12 = 10000 a piece, and 3 × 12 = 36 pieces.
        QTest::newRow("dozen") << "count" << "dozen" << "120000" << "3" << 10000.0 << 36.0 << "dozen" << true;
        // Without a group nothing is converted, and even an opening stock of 5 gives no unit
        // history.
        QTest::newRow("no unit") << "" << "" << "7000" << "5" << 7000.0 << 5.0 << "" << false;
    }
    void createConvertsToSmallestUnits()
    {
        QFETCH(QString, group);
        QFETCH(QString, base);
        QFETCH(QString, sell);
        QFETCH(QString, stock);
        const ApiResponse response
            = await(client().post(QStringLiteral("/product"), productForm(u"محصول تازه"_qs, group, base, sell, stock)));
        QCOMPARE(response.status, 201);
        const QJsonObject stored = dataOf(response);
        QTEST(stored.value("sell_price").toDouble(), "storedSell");
        QTEST(stored.value("current_stock").toDouble(), "storedStock");
        QTEST(stored.value("base_unit_key").toString(), "storedBase");
        QTEST(stored.value("has_unit_history").toBool(), "history");
        // The form sent an empty buy price and a null category. Both must be left out of the
        // stored record, not kept as 0 or null.
        QVERIFY(!stored.contains("buy_price"));
        QVERIFY(!stored.contains("category"));
        // The program reads it back.
        ProductRecord::fromJson(stored);
    }

    // Refusals mirror the form: 422 with the field's message.
    void createRefusals_data()
    {
        QTest::addColumn<QJsonObject>("form");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        // The name is four characters long with its spaces but two without them, so the refusal
        // shows that it is trimmed before its length is checked.
        QTest::newRow("short name") << productForm(u" شی "_qs, u"weight"_qs, u"kg"_qs, u"1000"_qs) << "name"
                                    << u"نام محصول باید حداقل ۳ کاراکتر باشد"_qs;
        QTest::newRow("no sell price") << productForm(u"شیرینی"_qs, {}, {}, {}) << "sell_price" << u"قیمت فروش الزامی است"_qs;
        // Kilogram is a known unit, but of the weight group; the base unit is checked against the
        // chosen group.
        QTest::newRow("base unit of another group") << productForm(u"شیرینی"_qs, u"volume"_qs, u"kg"_qs, u"1000"_qs)
                                                    << "base_unit_key" << u"یک واحد پایه متناسب با گروه انتخاب کنید"_qs;
        // A price that cannot be read as a number gets the same message as a missing one.
        QTest::newRow("letters as price") << productForm(u"شیرینی"_qs, {}, {}, u"ده"_qs) << "sell_price"
                                          << u"قیمت فروش الزامی است"_qs;
    }
    void createRefusals()
    {
        QFETCH(QJsonObject, form);
        QFETCH(QString, field);
        QFETCH(QString, message);
        // Taken before the request, so the last check can show that a refused product leaves
        // nothing behind in the collection.
        const qsizetype before = products().size();
        const auto error = awaitError(client().post(QStringLiteral("/product"), form));
        QVERIFY(error);
        // An error without a status reads as 0 here and fails the comparison instead of
        // dereferencing an empty optional.
        QCOMPARE(error->status.value_or(0), 422);
        QCOMPARE(error->responseBody().toObject().value("errors").toObject().value(field).toString(), message);
        QCOMPARE(products().size(), before);
    }

    // An edit changes prices per base unit but not the stock; a product with
    // history keeps its group and base unit.
    void updateRules()
    {
        QJsonObject rice;
        for (const QJsonObject& record : products().records()) {
            if (record.value("name").toString() == u"برنج طارم هاشمی"_qs)
                rice = record;
        }
        // Also guards the lookup above: if no record matched, the object is empty and this reads
        // false. The refusals at the end need a product with history.
        QVERIFY(rice.value("has_unit_history").toBool());
        const QString path = QStringLiteral("/product/") + rice.value("_id").toString();
        // Group and base unit are the stored ones, so the lock does not apply and the edit goes
        // through. The stock text "1" must have no effect: 120000 grams stay, while 195,000 and
        // 170,000 a kilo become 195 and 170 a gram.
        QJsonObject form = productForm(u"برنج طارم هاشمی"_qs, u"weight"_qs, u"kg"_qs, u"195,000"_qs, u"1"_qs);
        form.insert(QStringLiteral("buy_price"), QStringLiteral("170,000"));
        const QJsonObject updated = dataOf(await(client().put(path, form)));
        QCOMPARE(updated.value("sell_price").toDouble(), 195.0);
        QCOMPARE(updated.value("buy_price").toDouble(), 170.0);
        QCOMPARE(updated.value("current_stock").toDouble(), 120000.0);
        QVERIFY(updated.value("has_unit_history").toBool());

        // A request that names no price keeps the stored ones as they are.
        const QJsonObject renamed = dataOf(await(client().put(path, QJsonObject{{"name", u"برنج طارم اعلا"_qs}})));
        // The stored price is already per gram. Converting it once more on a rename would turn 195
        // into 0.195.
        QCOMPARE(renamed.value("sell_price").toDouble(), 195.0);
        QCOMPARE(renamed.value("buy_price").toDouble(), 170.0);
        form.insert(QStringLiteral("name"), QStringLiteral("برنج طارم هاشمی"));

        // Gram belongs to the weight group as well, so it would be a fitting base unit; the
        // refusal comes from changing the unit of a product that has history.
        form.insert(QStringLiteral("base_unit_key"), QStringLiteral("gram"));
        auto error = awaitError(client().put(path, form));
        QVERIFY(error);
        QCOMPARE(error->status.value_or(0), 422);
        // Volume and liter fit each other, so the error must fall on the group itself and not on a
        // mismatched base unit.
        form = productForm(u"برنج طارم هاشمی"_qs, u"volume"_qs, u"liter"_qs, u"195000"_qs);
        error = awaitError(client().put(path, form));
        QVERIFY(error);
        QVERIFY(error->responseBody().toObject().value("errors").toObject().contains("unit_group"));
    }

    void brandAndCategoryRefusals_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        // The spaces around the name are dropped before it is compared with the names already
        // held.
        QTest::newRow("brand taken") << "/brand" << QJsonObject{{"name", u" دشت طلایی "_qs}} << 422 << u"این برند قبلاً ثبت شده است"_qs;
        QTest::newRow("brand too short") << "/brand" << QJsonObject{{"name", u"ab"_qs}} << 422 << u"نام برند باید حداقل ۳ کاراکتر باشد"_qs;
        QTest::newRow("brand new") << "/brand" << QJsonObject{{"name", u"گل‌نار"_qs}} << 201 << QString();
        QTest::newRow("category taken") << "/category" << QJsonObject{{"name", u"لبنیات"_qs}, {"description", ""}} << 422
                                        << u"این دسته بندی قبلاً ثبت شده است"_qs;
        // The description has four letters, one below the minimum of five. The next row shows that
        // an empty one is accepted, so the minimum applies only to a description that was filled
        // in.
        QTest::newRow("category short description") << "/category" << QJsonObject{{"name", u"کاغذی"_qs}, {"description", u"کاغذ"_qs}}
                                                    << 422 << u"توضیحات باید حداقل ۵ کاراکتر باشد"_qs;
        QTest::newRow("category empty description") << "/category" << QJsonObject{{"name", u"کاغذی"_qs}, {"description", ""}}
                                                    << 201 << QString();
    }
    void brandAndCategoryRefusals()
    {
        QFETCH(QString, path);
        QFETCH(QJsonObject, body);
        QFETCH(int, status);
        QFETCH(QString, message);
        // Accepted rows are read with await() and end here, because the rest of the function
        // expects the request to fail.
        if (status == 201) {
            const ApiResponse response = await(client().post(path, body));
            QCOMPARE(response.status, 201);
            QVERIFY(!dataOf(response).contains("description"));
            return;
        }
        const auto error = awaitError(client().post(path, body));
        QVERIFY(error);
        QCOMPARE(error->status.value_or(0), status);
        // Each row expects one message, under either the name or the description. A missing field
        // reads as empty text, so joining the two gives that message alone, and a second
        // unexpected error would make the texts differ.
        QCOMPARE(error->responseBody().toObject().value("errors").toObject().value("name").toString()
                     + error->responseBody().toObject().value("errors").toObject().value("description").toString(),
                 message);
    }

    // The form's choices come unpaged; the lists stay paged.
    void choicesAreUnpaged()
    {
        const ApiResponse all = await(client().get(QStringLiteral("/brand")));
        QCOMPARE(all.object().value("data").toArray().size(), StandinCatalog::seedBrands().size());
        // With page and limit the same path gives one slice, but the total in "meta" must still
        // count every brand and not just the five sent.
        const ApiResponse page = await(client().get(QStringLiteral("/brand"), {{u"page"_qs, u"1"_qs}, {u"limit"_qs, u"5"_qs}}));
        QCOMPARE(page.object().value("data").toArray().size(), 5);
        QCOMPARE(page.object().value("meta").toObject().value("total").toInt(), StandinCatalog::seedBrands().size());
    }

    void searchAndStockFilter()
    {
        const ApiResponse rice = await(client().get(QStringLiteral("/product"),
                                                    {{u"page"_qs, u"1"_qs}, {u"limit"_qs, u"20"_qs}, {u"search"_qs, u"برنج"_qs}}));
        QCOMPARE(rice.object().value("data").toArray().size(), 3);
        // The limit of 100 is above the 70 products the seed may hold, so one page has every
        // match. A list shorter than the collection is then due to the filter and not to paging.
        const ApiResponse inStock = await(client().get(
            QStringLiteral("/product"), {{u"page"_qs, u"1"_qs}, {u"limit"_qs, u"100"_qs}, {u"current_stock"_qs, u">0"_qs}}));
        for (const QJsonValue& product : inStock.object().value("data").toArray())
            QVERIFY(product.toObject().value("current_stock").toDouble() > 0);
        QVERIFY(inStock.object().value("data").toArray().size() < products().size());
    }
};

// A Q_OBJECT class defined in a source file needs its moc output included in that same file, which
// the line below does.
ZORVEL_TEST_MAIN(StandinCatalogTest)
#include "tst_standin_catalog.moc"
