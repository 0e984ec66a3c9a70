// The product, brand and category definitions: columns, validators, the unit
// group and base unit fields (options, visibility, cross-check, lock), the
// row actions' offering, and the product form's option loaders against the
// stand-in.
#include "core/net/api_client.h"
#include "core/session/current_user.h"
#include "products/brands_resource.h"
#include "products/categories_resource.h"
#include "products/product_texts.h"
#include "products/products_resource.h"
#include "products/stock_adjustment.h"
#include "resources/resource_field_slot.h"
#include "resources/resource_form.h"
#include "products/product_list_hooks.h"
#include "resources/resource_operations.h"
#include "tests/support/standin_fixture.h"
#include "tests/support/test_main.h"
#include "tools/standin/standin_auth.h"
#include "tools/standin/standin_server.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>

using OptionalText = std::optional<QString>;
// Makes the optional text known to the meta-type system, through which QTest's data columns store
// and fetch their values.
Q_DECLARE_METATYPE(OptionalText)

namespace {

// Text that does not parse gives a null document, whose object() is empty. A typo in a JSON
// literal therefore shows up as a record with missing fields, not as a parse error.
ProductRecord productFrom(const QByteArray& json)
{
    return ProductRecord::fromJson(QJsonDocument::fromJson(json).object());
}

// The result refers into the list passed in, so that list must outlive it. An unknown key ends the
// whole run through qFatal, which does not return; that is why nothing follows the loop.
const FieldSpec& fieldOf(const QList<FieldSpec>& fields, const QString& key)
{
    for (const FieldSpec& field : fields) {
        if (field.key == key)
            return field;
    }
    qFatal("no field %s", qPrintable(key));
}

// A form state holding only the unit group. A nullopt group still inserts the key, with no value,
// which is a different state from the empty text of the "no unit" choice.
FormValues groupValues(const OptionalText& group)
{
    FormValues values;
    values.insert(QStringLiteral("unit_group"), group);
    return values;
}

// Keeps the order of the options, so comparing the result checks their order as well as their
// content.
QStringList labelsOf(const FieldOptions& options)
{
    QStringList labels;
    for (const FieldOption& option : options)
        labels << option.label;
    return labels;
}

QStringList valuesOf(const FieldOptions& options)
{
    QStringList values;
    for (const FieldOption& option : options)
        values << option.value;
    return values;
}

// Wraps a UTF-8 literal so that QCOMPARE gets the same type on both sides. text("") is a present,
// empty text and not equal to nullopt.
OptionalText text(const char* t)
{
    return OptionalText(QString::fromUtf8(t));
}

} // namespace

class CatalogDefinitionsTest : public QObject {
    Q_OBJECT

private:
    StandinFixture m_standin;

    // Waits for the loader's asynchronous answer and hands it back as a plain value, so the tests
    // can compare it at once.
    FieldOptions load(const OptionsLoader& loader) { return await(loader(m_standin.container())); }

private Q_SLOTS:
    void init()
    {
        // The forms find the app's container by themselves.
        m_standin.start();
        // Qt Test calls init before every data row too, so a scripted reply that one row left
        // unused cannot answer a request of the next.
        m_standin.server().clearScripts();
    }
    // Qt Test runs this even when a check failed. A failed QCOMPARE returns from the test function
    // early, so cleaning up at the end of a test would be skipped.
    void cleanup()
    {
        m_standin.resetApp();
    }

    // A record id goes into a request path as one encoded segment.
    void adjustmentPathsEncodeTheIds()
    {
        // Without a variant id the path has no variants part. In the next case the slash and
        // question mark of "p/1?x" become %2F and %3F, so the id can neither add a segment nor
        // start a query.
        QCOMPARE(adjustmentPath(u"p1"_qs, std::nullopt), u"/product/p1/adjust-stock"_qs);
        QCOMPARE(adjustmentPath(u"p/1?x"_qs, std::nullopt), u"/product/p%2F1%3Fx/adjust-stock"_qs);
        // The dots stay as they are, but the slash before them is encoded, so ".." never stands as
        // a segment of its own.
        QCOMPARE(adjustmentPath(u"p 1"_qs, u"v#2/.."_qs), u"/product/p%201/variants/v%232%2F../adjust-stock"_qs);
    }

    // The list's three columns as both presentations read them.
    void productColumns_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("stock");
        // The record's amounts are per gram and the columns show them per base unit. With kg the
        // price is 500 × 1000 = 500000 and the stock is 2500 / 1000 = 2.5.
        QTest::newRow("kg") << QByteArray(R"({"_id":"p","name":"برنج","unit_group":"weight","base_unit_key":"kg","sell_price":500,"current_stock":2500})")
                            << "500000" << u"۲٫۵ کیلوگرم"_qs;
        // A weight product without a base unit falls back to grams: the factor is 1, so 0.75 stays
        // 0.75 and 1500 is only grouped and given its unit.
        QTest::newRow("gram by default") << QByteArray(R"({"_id":"p","name":"فلفل","unit_group":"weight","sell_price":0.75,"current_stock":1500})")
                                         << "0.75" << u"۱٬۵۰۰ گرم"_qs;
        // A missing price reads as a dash and not as zero; without a group the stock is a bare
        // number.
        QTest::newRow("no sell price") << QByteArray(R"({"_id":"p","name":"فندک","current_stock":7})") << "-" << u"۷"_qs;
        // A group the app has no units for is treated like no group: 12.5 and 3 come through
        // unscaled and without a unit name.
        QTest::newRow("unknown group") << QByteArray(R"({"_id":"p","name":"پارچه","unit_group":"length","sell_price":12.5,"current_stock":3})")
                                       << "12.5" << u"۳"_qs;
    }
    void productColumns()
    {
        QFETCH(QByteArray, json);
        const auto& columns = productsResource().columns;
        QCOMPARE(columns.size(), 3);
        QCOMPARE(columns[0].title, ProductTexts::nameColumn);
        QCOMPARE(columns[1].title, ProductTexts::sellPriceColumn);
        QCOMPARE(columns[1].type, ColumnType::currency);
        QCOMPARE(columns[2].title, ProductTexts::stockColumn);
        QCOMPARE(columns[0].sortKey, text("name"));
        QCOMPARE(columns[1].sortKey, text("sell_price"));
        QCOMPARE(columns[2].sortKey, text("current_stock"));
        const ProductRecord p = productFrom(json);
        QCOMPARE(columns[0].value(p).toString(), p.name);
        // The two values differ in kind: the price is a raw number in Latin digits with no
        // grouping, under a currency type, while the stock is finished Persian text that already
        // holds its unit.
        QTEST(columns[1].value(p).toString(), "price");
        QTEST(columns[2].value(p).toString(), "stock");
    }

    void productDefinition()
    {
        const auto& d = productsResource();
        QCOMPARE(d.title, u"محصول"_qs);
        QCOMPARE(d.apiPath, u"/product"_qs);
        QVERIFY(d.crudActions);
        QVERIFY(d.exportable);
        QVERIFY(!d.requestTransform);
        QStringList keys;
        for (const FieldSpec& field : d.formFields)
            keys << field.key;
        // Compared as an ordered list, so moving a field fails here just as adding or removing one
        // does.
        QCOMPARE(keys, (QStringList{"name", "buy_price", "sell_price", "current_stock", "barcode", "unit_group",
                                    "base_unit_key", "description", "status", "category", "brand"}));
        QCOMPARE(fieldOf(d.formFields, "category").label, u"دسته‌بندی"_qs);
        QCOMPARE(fieldOf(d.formFields, "status").defaultValue, text("active"));
        QVERIFY(fieldOf(d.formFields, "buy_price").grouped && !fieldOf(d.formFields, "buy_price").allowDecimal);
        QVERIFY(fieldOf(d.formFields, "sell_price").grouped && fieldOf(d.formFields, "sell_price").required);
        QVERIFY(!fieldOf(d.formFields, "current_stock").grouped && fieldOf(d.formFields, "current_stock").allowDecimal);
        QCOMPARE(fieldOf(d.formFields, "barcode").type, FieldType::barcode);
        QCOMPARE(fieldOf(d.formFields, "description").type, FieldType::textarea);

        QCOMPARE(d.filters.size(), 3);
        // The stock filter carries its comparison inside the value, ">0", while the two status
        // filters hold plain values to match.
        const QList<std::tuple<QString, QString, QString>> filters{
            {u"فعال"_qs, u"status"_qs, u"active"_qs},
            {u"غیرفعال"_qs, u"status"_qs, u"inactive"_qs},
            {u"دارای موجودی"_qs, u"current_stock"_qs, u">0"_qs}};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(d.filters[i].label, std::get<0>(filters[i]));
            QCOMPARE(d.filters[i].key, std::get<1>(filters[i]));
            QCOMPARE(d.filters[i].value, OptionalText(std::get<2>(filters[i])));
            QVERIFY(!d.filters[i].type);
        }
    }

    // The current stock is asked for only when adding.
    void stockOnlyWhenAdding()
    {
        const FieldSpec& stock = fieldOf(productsResource().formFields, "current_stock");
        // An empty FormRow stands for a create form, one made from a record for an edit form. The
        // form values are empty both times, so the row alone decides.
        QVERIFY(stock.visibleWhen({}, FormRow()));
        QVERIFY(!stock.visibleWhen({}, FormRow(productFrom(R"({"_id":"p","name":"برنج"})"))));
    }

    void nameValidators_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("text");   // as typed
        QTest::addColumn<OptionalText>("message");
        // Lays the same six cases over each resource; only the messages differ. Three spaces count
        // as empty and get the "required" message, not the "too short" one. The two letters in
        // spaces are six characters as typed but two after trimming, so they are too short.
        const auto rows = [](const char* which, const QString& empty, const QString& shortText) {
            QTest::addRow("%s empty", which) << which << "" << OptionalText(empty);
            QTest::addRow("%s spaces", which) << which << "   " << OptionalText(empty);
            QTest::addRow("%s two letters", which) << which << u"شی"_qs << OptionalText(shortText);
            QTest::addRow("%s two letters in spaces", which) << which << u"  شی  "_qs << OptionalText(shortText);
            QTest::addRow("%s three letters", which) << which << u"شیر"_qs << OptionalText();
            QTest::addRow("%s with a zwnj", which) << which << u"چای‌ها"_qs << OptionalText();
        };
        rows("product", ProductTexts::nameRequired, ProductTexts::nameTooShort);
        rows("brand", ProductTexts::brandNameRequired, ProductTexts::brandNameTooShort);
        rows("category", ProductTexts::categoryNameRequired, ProductTexts::categoryNameTooShort);
        // These rows spell the messages out. The rows above take them from ProductTexts and would
        // follow a changed constant without failing.
        QTest::newRow("brand message") << "brand" << "ab" << text("نام برند باید حداقل ۳ کاراکتر باشد");
        QTest::newRow("category message") << "category" << "" << text("نام دسته بندی الزامی است");
        QTest::newRow("product message") << "product" << "ab" << text("نام محصول باید حداقل ۳ کاراکتر باشد");
    }
    void nameValidators()
    {
        QFETCH(QString, which);
        // From here on this local hides the helper text(), so the expected optionals have to come
        // from the data table.
        QFETCH(QString, text);
        // Any name other than "product" or "brand" ends up at the categories, so a new resource
        // needs a branch of its own here.
        const QList<FieldSpec>& fields = which == QLatin1String("product") ? productsResource().formFields
            : which == QLatin1String("brand")                               ? brandsResource().formFields
                                                                            : categoriesResource().formFields;
        const FieldSpec& name = fieldOf(fields, QStringLiteral("name"));
        QVERIFY(name.required);
        // The engine hands validators the trimmed text.
        QTEST(name.validator(text.trimmed()), "message");
    }

    void otherValidators_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<OptionalText>("message");
        QTest::newRow("sell price empty") << "sell_price" << "" << text("قیمت فروش الزامی است");
        QTest::newRow("sell price") << "sell_price" << "125000" << OptionalText();
        // The description is optional, so empty text passes; the minimum length of five applies
        // only once something is typed, and the four letters of the next row are one short.
        QTest::newRow("description empty saves") << "description" << "" << OptionalText();
        QTest::newRow("description four letters") << "description" << u"شیرک"_qs << text("توضیحات باید حداقل ۵ کاراکتر باشد");
        QTest::newRow("description five letters") << "description" << u"لبنیا ت"_qs << OptionalText();
    }
    void otherValidators()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        // The description rows test the category's field. The product form has a field with the
        // same key, which is not looked at here.
        const QList<FieldSpec>& fields = field == QLatin1String("sell_price") ? productsResource().formFields
                                                                              : categoriesResource().formFields;
        QTEST(fieldOf(fields, field).validator(text.trimmed()), "message");
    }

    void brandsAndCategories()
    {
        const auto& brands = brandsResource();
        QCOMPARE(brands.title, u"برندها"_qs);
        QCOMPARE(brands.apiPath, u"/brand"_qs);
        QCOMPARE(brands.formFields.size(), 1);
        QCOMPARE(brands.formFields[0].hint, text("نام برند"));
        QVERIFY(brands.crudActions && !brands.exportable && brands.filters.isEmpty() && brands.rowActions.isEmpty());
        const auto& categories = categoriesResource();
        // A plain space in the list's title.
        QCOMPARE(categories.title, QStringLiteral("دسته") + QLatin1Char(' ') + QStringLiteral("بندی"));
        QCOMPARE(categories.apiPath, u"/category"_qs);
        QCOMPARE(categories.formFields.size(), 2);
        // The category's description is a single-line text field, unlike the product's, which is a
        // textarea.
        QCOMPARE(categories.formFields[1].type, FieldType::text);
        QVERIFY(!categories.formFields[1].required);
        QVERIFY(categories.crudActions && !categories.exportable && categories.filters.isEmpty());
        QCOMPARE(brands.columns.size(), 1);
        QCOMPARE(brands.columns[0].title, u"نام"_qs);
        QCOMPARE(brands.columns[0].sortKey, text("name"));
        QCOMPARE(categories.columns.size(), 1);
        QCOMPARE(categories.columns[0].sortKey, text("name"));
        QCOMPARE(categories.columns[0].value(CategoryRecord{u"c"_qs, u"لبنیات"_qs, {}}).toString(), u"لبنیات"_qs);
    }

    // The base unit field: its choices follow the group, it shows only with a
    // group, and it must belong to the group.
    void baseUnitField_data()
    {
        QTest::addColumn<OptionalText>("group");
        QTest::addColumn<QString>("baseUnit");
        QTest::addColumn<QStringList>("choices");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<OptionalText>("message");
        const QStringList weight{"gram", "kg", "sack_25kg"};
        const QStringList volume{"ml", "liter"};
        const QStringList count{"piece", "dozen", "box_6", "carton_30"};
        const OptionalText mismatch(ProductTexts::baseUnitMismatch);
        QTest::newRow("weight kg") << text("weight") << "kg" << weight << true << OptionalText();
        // What is left after the user changes the group: the choices are already those of volume,
        // but the stored kg is not one of them and is refused until a new unit is picked.
        QTest::newRow("kg after switching to volume") << text("volume") << "kg" << volume << true << mismatch;
        QTest::newRow("volume liter") << text("volume") << "liter" << volume << true << OptionalText();
        QTest::newRow("count carton") << text("count") << "carton_30" << count << true << OptionalText();
        // An empty base unit counts as a mismatch too, which makes the field compulsory as soon as
        // a group is chosen.
        QTest::newRow("a group without a base unit") << text("count") << "" << count << true << mismatch;
        // An unknown group has no choices, yet the field stays visible, because visibility depends
        // on there being a group and not on the choices.
        QTest::newRow("a group outside the table") << text("length") << "kg" << QStringList() << true << mismatch;
        // Empty text and a missing value both mean "no group". The leftover kg raises no message
        // then, as the field is hidden and the user could not see or correct it.
        QTest::newRow("no unit chosen") << text("") << "kg" << QStringList() << false << OptionalText();
        QTest::newRow("no group value") << OptionalText() << "" << QStringList() << false << OptionalText();
    }
    void baseUnitField()
    {
        QFETCH(OptionalText, group);
        QFETCH(QString, baseUnit);
        QFETCH(QStringList, choices);
        const FieldSpec& field = fieldOf(productsResource().formFields, "base_unit_key");
        const FormValues values = groupValues(group);
        // The three functions see the rest of the form only through the values passed in, so a
        // hand-made set replaces a real form.
        QCOMPARE(valuesOf(field.dependentOptions(values, FormRow())), choices);
        QTEST(field.visibleWhen(values, FormRow()), "shown");
        QTEST(field.crossValidator(baseUnit, values, FormRow()), "message");
    }

    void baseUnitLabels()
    {
        // The labels stand in the same order as the keys of the choices in baseUnitField_data:
        // gram, kg, sack_25kg.
        QCOMPARE(labelsOf(baseUnitOptions(u"weight"_qs)), (QStringList{u"گرم"_qs, u"کیلوگرم"_qs, u"گونی ۲۵ کیلویی"_qs}));
        QCOMPARE(labelsOf(baseUnitOptions(u"volume"_qs)), (QStringList{u"میلی‌لیتر"_qs, u"لیتر"_qs}));
        QCOMPARE(labelsOf(baseUnitOptions(u"count"_qs)),
                 (QStringList{u"عدد"_qs, u"دوجین"_qs, u"جعبه ۶تایی"_qs, u"کارتن ۳۰تایی"_qs}));
    }

    // The group and base unit are locked while editing a product with unit history.
    void unitLock_data()
    {
        QTest::addColumn<int>("row");   // 0 create, 1 edit without history, 2 edit with history
        QTest::addColumn<bool>("locked");
        QTest::newRow("new product") << 0 << false;
        QTest::newRow("no history") << 1 << false;
        QTest::newRow("with history") << 2 << true;
    }
    void unitLock()
    {
        QFETCH(int, row);
        QFETCH(bool, locked);
        // Row 0 leaves this empty, which is how a create form looks to the lock rule.
        FormRow formRow;
        if (row == 1)
            formRow = productFrom(R"({"_id":"p","name":"برنج","unit_group":"weight"})");
        if (row == 2)
            formRow = productFrom(R"({"_id":"p","name":"برنج","unit_group":"weight","has_unit_history":true})");
        const auto& fields = productsResource().formFields;
        const FormValues values = groupValues(text("weight"));
        // The form values are the same in all three cases, so the result can depend only on the
        // row and its has_unit_history flag. Both fields must agree, or one half of the unit could
        // still be changed.
        QCOMPARE(fieldOf(fields, "unit_group").disabledWhen(values, formRow), locked);
        QCOMPARE(fieldOf(fields, "base_unit_key").disabledWhen(values, formRow), locked);
    }

    // In the workspace form the two fields of a product with history show the
    // lock note; a new product's do not; "بدون واحد" hides the base unit.
    void panelFormShowsTheLock_data()
    {
        QTest::addColumn<bool>("history");
        QTest::newRow("with history") << true;
        QTest::newRow("without history") << false;
    }
    void panelFormShowsTheLock()
    {
        QFETCH(bool, history);
        const ProductRecord product = productFrom(
            QByteArray(R"({"_id":"p","name":"برنج","unit_group":"weight","base_unit_key":"kg","sell_price":185,"current_stock":120000,"has_unit_history":)")
            + (history ? "true" : "false") + "}");
        // The submit handler is a coroutine that finishes at once, since this test never saves.
        ResourceForm form(FormPresentation::panel, productsResource().formFields, product.toJson(), FormRow(product),
                          [](FormValues, SetErrors) -> QCoro::Task<void> { co_return; });
        // The form has to be shown: isVisible() of the note label is false for as long as its
        // window is hidden.
        form.show();
        auto* group = form.slot(u"unit_group"_qs);
        auto* base = form.slot(u"base_unit_key"_qs);
        QTRY_COMPARE(group->options(), ResourceFieldSlot::Options::ready);
        QCOMPARE(form.selectValue(u"unit_group"_qs), text("weight"));
        QCOMPARE(form.selectValue(u"base_unit_key"_qs), text("kg"));
        // The form shows the price per base unit, as the list does: 185 per gram × 1000 for kg
        // gives 185,000.
        QCOMPARE(form.fieldText(u"sell_price"_qs), u"185,000"_qs);
        // Hidden because the form was opened with a record, as stockOnlyWhenAdding checks on the
        // spec itself.
        QVERIFY(!form.slot(u"current_stock"_qs)->isShown());
        QCOMPARE(group->isLocked(), history);
        QCOMPARE(base->isLocked(), history);
        QCOMPARE(group->noteLabel()->isVisible(), history);
        QCOMPARE(group->noteLabel()->text(), u"بعد از اولین خرید یا ثبت موجودی قابل تغییر نیست"_qs);
        // The rest switches the group, which makes sense only for a product whose group is not
        // locked.
        if (history)
            return;
        // Choosing "بدون واحد (پیش‌فرض فعلی)" hides the base unit.
        form.optionChosen(u"unit_group"_qs, QString());
        // The empty value is that of the "no unit" option, so this is the "no unit chosen" case of
        // baseUnitField on a live form.
        QVERIFY(!base->isShown());
        form.optionChosen(u"unit_group"_qs, u"volume"_qs);
        QVERIFY(base->isShown());
        // The choices were rebuilt for the new group, so kg from the record is no longer among
        // them.
        QCOMPARE(base->shownOptions(), baseUnitOptions(u"volume"_qs));
    }

    // "اصلاح موجودی" only for products without variants; all three only with "product.update".
    void rowActionsOffered_data()
    {
        QTest::addColumn<bool>("variants");
        QTest::addColumn<QStringList>("permissions");   // "owner": the owner
        QTest::addColumn<QStringList>("labels");
        const QString adjust = ProductTexts::adjustStockAction;
        const QString variants = ProductTexts::variantsAction;
        const QString history = ProductTexts::stockHistoryAction;
        QTest::newRow("owner") << false << QStringList{"owner"} << QStringList{adjust, variants, history, u"ویرایش"_qs, u"حذف"_qs};
        // Only the adjust action depends on the record; the other four stay as they are for the
        // owner without variants.
        QTest::newRow("owner, with variants") << true << QStringList{"owner"} << QStringList{variants, history, u"ویرایش"_qs, u"حذف"_qs};
        // The update permission brings the edit action besides the definition's three. Delete
        // hangs on "product.delete" alone, as the last row shows, where browsing adds nothing.
        QTest::newRow("staff with update") << false << QStringList{"product.update"} << QStringList{adjust, variants, history, u"ویرایش"_qs};
        QTest::newRow("staff without update") << false << QStringList{"product.browse", "product.delete"} << QStringList{u"حذف"_qs};
    }
    void rowActionsOffered()
    {
        QFETCH(bool, variants);
        QFETCH(QStringList, permissions);
        CurrentUser user;
        // "owner" is a marker of the data table and not a permission: it makes isStaff false, and
        // the owner is then offered every action without holding any product permission.
        user.isStaff = permissions != QStringList{QStringLiteral("owner")};
        for (const QString& key : permissions)
            user.permissions.insert(key);
        const ProductRecord product = productFrom(variants ? R"({"_id":"p","name":"شامپو","has_variants":true})"
                                                           : R"({"_id":"p","name":"شامپو"})");
        QStringList labels;
        // Two filters in turn: offeredRowActions goes by the user, then visibleWhen by the record.
        // An action without a visibleWhen is shown for every record, and an empty function must
        // not be called, hence the check before it. The handlers are left empty because no action
        // is run.
        for (const auto& action : offeredRowActions(productsResource(), user, EngineActionHandlers<ProductRecord>{})) {
            if (!action.visibleWhen || action.visibleWhen(product))
                labels << action.label;
        }
        QTEST(labels, "labels");
        // The definition's own actions: each a handler of its own under a stable id, no request.
        QStringList ids;
        for (const auto& action : productsResource().rowActions) {
            QVERIFY(!action.pathBuilder);
            QVERIFY(action.run);
            QCOMPARE(action.permissionKey, text("product.update"));
            ids << action.id;
        }
        QCOMPARE(ids, (QStringList{ProductActionId::adjustStock, ProductActionId::variants, ProductActionId::stockHistory}));
    }

    // ---- option loaders against the stand-in

    void brandAndCategoryOptions()
    {
        const FieldOptions brands = load(ProductFormLookups::brands);
        QVERIFY(brands.size() >= 12);   // every brand, not a page of them
        QVERIFY(!brands.first().value.isEmpty() && !brands.first().label.isEmpty());
        const FieldOptions categories = load(ProductFormLookups::categories);
        QVERIFY(categories.size() >= 10);
        // The target is compared whole: no query string means the loader sent no paging or search
        // parameters.
        QCOMPARE(m_standin.server().requests(u"/brand"_qs).last().target, QByteArray("/api/v1/brand"));
    }

    void namedOptionAnswers_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("labels");
        // The loader takes the items either as the body itself or under "data"; the other rows
        // show that any shape it cannot use ends in an empty list.
        QTest::newRow("a bare list") << QByteArray(R"([{"_id":"1","name":"الف"},{"_id":"2","name":"ب"}])") << 200
                                     << QStringList{u"الف"_qs, u"ب"_qs};
        QTest::newRow("data of an object") << QByteArray(R"({"data":[{"_id":"1","name":"الف"}]})") << 200 << QStringList{u"الف"_qs};
        QTest::newRow("no data") << QByteArray(R"({"success":true})") << 200 << QStringList();
        QTest::newRow("an item without a name") << QByteArray(R"({"data":[{"_id":"1"}]})") << 200 << QStringList();
        // Ids are accepted only as text; the number 1 is not turned into "1".
        QTest::newRow("an id that is a number") << QByteArray(R"([{"_id":1,"name":"الف"}])") << 200 << QStringList();
        // A failed request gives the same empty list as an answer without data. The loader passes
        // no error on, so a caller cannot tell the two apart.
        QTest::newRow("server error") << QByteArray(R"({"message":"خطا"})") << 500 << QStringList();
    }
    void namedOptionAnswers()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        // The reply has to be in place before load() sends the request.
        m_standin.server().scriptNext(u"/category"_qs, 1, StandinReply::raw(status, body, "application/json"));
        QTEST(labelsOf(load(ProductFormLookups::categories)), "labels");
    }

    void unitGroupOptions_data()
    {
        QTest::addColumn<QByteArray>("body");   // empty: the stand-in's own answer
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QStringList>("labels");
        const QString none = ProductTexts::noUnitGroup;
        // The "no unit" option, with its empty value, comes first in every row, also when the
        // server's answer is unusable, so the form always has that choice.
        QTest::newRow("the server's groups") << QByteArray() << 200 << QStringList{"", "weight", "volume", "count"}
                                             << QStringList{none, u"وزنی"_qs, u"حجمی"_qs, u"شمارشی"_qs};
        // Known keys keep the app's own label: weight is sent as "وزن" but shown as "وزنی". A key
        // the app does not know, such as length, takes the server's label.
        QTest::newRow("a group of the server's own")
            << QByteArray(R"({"data":[{"key":"weight","label":"وزن"},{"key":"length","label":"طولی"}]})") << 200
            << QStringList{"", "weight", "length"} << QStringList{none, u"وزنی"_qs, u"طولی"_qs};
        QTest::newRow("no data") << QByteArray(R"({"success":true})") << 200 << QStringList{""} << QStringList{none};
        // Unlike the brand and category loaders, this one does not accept a bare list; the groups
        // must stand under "data".
        QTest::newRow("a list body") << QByteArray(R"([{"key":"weight","label":"وزنی"}])") << 200 << QStringList{""} << QStringList{none};
        QTest::newRow("a group without a key") << QByteArray(R"({"data":[{"label":"وزنی"}]})") << 200 << QStringList{""} << QStringList{none};
        QTest::newRow("server error") << QByteArray(R"({"message":"x"})") << 503 << QStringList{""} << QStringList{none};
    }
    void unitGroupOptions()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        if (!body.isEmpty())
            m_standin.server().scriptNext(u"/product/unit-groups"_qs, 1, StandinReply::raw(status, body, "application/json"));
        const FieldOptions options = load(ProductFormLookups::unitGroups);
        QTEST(valuesOf(options), "values");
        QTEST(labelsOf(options), "labels");
    }
};

// The moc output is included after the class because a Q_OBJECT class defined in a .cpp file needs
// its generated code in the same translation unit; without it the test would not link.
ZORVEL_TEST_MAIN(CatalogDefinitionsTest)
#include "tst_catalog_definitions.moc"
