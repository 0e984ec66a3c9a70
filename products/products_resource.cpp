/*
 * Builds the one description that drives the product list and form: columns, fields, filters and
 * row actions, wired to lambdas and to the functions defined here. The option loaders fetch
 * brands, categories and unit groups and turn a failure into a logged warning plus a fallback
 * list, so the form can still be used. The unit group and base unit fields are tied through the
 * form's current values: the group decides the base unit choices, whether that field shows and
 * whether its value passes the cross check. Both lock for an edited product with unit history.
 */
#include "products/products_resource.h"

#include "core/net/api_client.h"
#include "core/state/app_container.h"
#include "products/catalog_icons.h"
#include "products/product_list_hooks.h"
#include "products/product_texts.h"
#include "products/product_unit_table.h"

#include <QJsonArray>

namespace {

// The items of an option list answer: the body itself when it is a list,
// else its "data" (absent: none).
QJsonArray optionItems(const QJsonValue& body, bool acceptList)
{
    // A bare list counts only when the caller accepts one. Otherwise toObject() turns it into an
    // empty object, which then ends as "no data" and not as an error.
    if (acceptList && body.isArray())
        return body.toArray();
    const QJsonValue data = body.toObject().value(QLatin1String("data"));
    if (data.isUndefined() || data.isNull())
        return {};
    // Data of the wrong type, such as a string, throws, so it reaches the loaders' catch and is
    // logged instead of passing for an empty list.
    if (!data.isArray())
        throw JsonFormatError("options: \"data\" is not a list");
    return data.toArray();
}

// Throws for an item that is not an object as well as for a missing or non-text value, so one
// malformed entry fails the whole list instead of being skipped. An empty text passes.
QString itemText(const QJsonValue& item, const char* key)
{
    const QJsonValue value = item.toObject().value(QLatin1String(key));
    if (!item.isObject() || !value.isString())
        throw JsonFormatError(std::string("options: \"") + key + "\" is missing or not a text");
    return value.toString();
}

// The path is taken by value so that it lives in the coroutine's frame: it is still read after the
// co_await, when a reference to the caller's temporary string would dangle. The container must
// outlive the request.
QCoro::Task<FieldOptions> namedOptions(AppContainer* container, QString path)
{
    try {
        const ApiResponse response = co_await container->read(apiClientProvider).get(path);
        FieldOptions options;
        // If an item throws midway, the options gathered so far are dropped, because the catch
        // returns a fresh empty list.
        for (const QJsonValue& item : optionItems(response.body, true))
            options.append({itemText(item, "_id"), itemText(item, "name")});
        co_return options;
    } catch (...) {
        qWarning().noquote() << "[productFormLookups]" << path << "failed:" << currentExceptionText();
        co_return FieldOptions{};
    }
}

// Builds a validator that tells an empty text from one shorter than three characters: "ab" gets
// the short message, "abc" passes. It does not trim, so it relies on being given trimmed text. The
// messages are captured by value because the validator outlives this call.
FieldValidator minLength(const QString& emptyMessage, const QString& shortMessage)
{
    return [emptyMessage, shortMessage](const QString& trimmed) -> std::optional<QString> {
        if (trimmed.isEmpty())
            return emptyMessage;
        if (trimmed.size() < 3)
            return shortMessage;
        return std::nullopt;
    };
}

FormValue valueOf(const FormValues& values, const char* key)
{
    return values.value(QLatin1String(key));
}

// An unset value and an empty text both mean "no group", because the no-group choice of the form
// carries the empty text as its value.
bool hasUnitGroup(const FormValues& values)
{
    const FormValue group = valueOf(values, "unit_group");
    return group && !group->isEmpty();
}

} // namespace

namespace ProductFormLookups {

QCoro::Task<FieldOptions> brands(AppContainer& container)
{
    return namedOptions(&container, QStringLiteral("/brand"));
}

QCoro::Task<FieldOptions> categories(AppContainer& container)
{
    return namedOptions(&container, QStringLiteral("/category"));
}

// The no-group choice is put in before the request, so it is offered whatever happens. The
// server's groups are gathered in a list of their own and appended only when all of them have been
// read, so a malformed entry leaves the no-group choice alone and never a partial list.
QCoro::Task<FieldOptions> unitGroups(AppContainer& container)
{
    AppContainer* c = &container;
    FieldOptions options{{QString(), ProductTexts::noUnitGroup}};
    try {
        const ApiResponse response = co_await c->read(apiClientProvider).get(QStringLiteral("/product/unit-groups"));
        FieldOptions groups;
        // Only an object body is read here. Any other type gives no groups, without an error or a
        // log line.
        if (response.body.isObject()) {
            for (const QJsonValue& item : optionItems(response.body, false)) {
                const QString key = itemText(item, "key");
                // The table's label wins for a key it knows. The server's label is read only for
                // other keys, so a known group that arrives without one still loads.
                const auto known = ProductUnitTable::groupLabel(key);
                groups.append({key, known ? *known : itemText(item, "label")});
            }
        }
        options.append(groups);
    } catch (...) {
        qWarning().noquote() << "[productFormLookups] unit groups failed:" << currentExceptionText();
    }
    co_return options;
}

} // namespace ProductFormLookups

// Keeps the order of the unit table; the unit's key becomes the option's value and its label the
// text shown.
FieldOptions baseUnitOptions(const QString& groupKey)
{
    FieldOptions options;
    for (const UnitOfMeasure& unit : ProductUnitTable::unitsOf(groupKey))
        options.append({unit.key, unit.label});
    return options;
}

// Without a group any base unit key passes, which matches the form hiding the field in that case.
// With a group, a key that belongs to another group gives the mismatch text.
std::optional<QString> checkBaseUnit(const QString& baseUnitKey, const FormValues& values)
{
    if (!hasUnitGroup(values))
        return std::nullopt;
    if (!ProductUnitTable::groupHasUnit(*valueOf(values, "unit_group"), baseUnitKey))
        return ProductTexts::baseUnitMismatch;
    return std::nullopt;
}

// When the row holds no product the choice stays open; otherwise the record's history flag
// decides.
bool unitChoiceLocked(const FormRow& row)
{
    const ProductRecord* product = formRowAs<ProductRecord>(row);
    return product && product->hasUnitHistory;
}

// Built by the immediately called lambda on the first call and shared from then on; the
// initialisation of a local static is thread-safe. Because it is not built during program
// start-up, it does not depend on the order in which other files' globals are set up, as long as
// no global calls it.
const ResourceDefinition<ProductRecord>& productsResource()
{
    static const ResourceDefinition<ProductRecord> definition = [] {
        namespace txt = ProductTexts;
        // Shared by the unit group and base unit fields so that they lock together; with only one
        // locked, the pair could drift apart on a product that has history.
        const auto locked = [](const FormValues&, const FormRow& row) { return unitChoiceLocked(row); };
        // Designated initialisers must follow the declaration order of the members, so a new entry
        // has to go in at its proper place. The status values "active" and "inactive" stand both
        // in the form's options and in the filters and have to stay alike for a filter to find
        // what the form saves. Stock adjustment is offered only for products without variants; the
        // other two row actions carry no such condition, and all three use the same permission
        // key.
        ResourceDefinition<ProductRecord> d{
            .title = txt::productTitle,
            .apiPath = kProductsPath,
            .columns = {
                {.title = txt::nameColumn,
                 .type = ColumnType::text,
                 .value = [](const ProductRecord& p) { return QVariant(p.name); },
                 .sortKey = QStringLiteral("name")},
                {.title = txt::sellPriceColumn,
                 .type = ColumnType::currency,
                 .value = [](const ProductRecord& p) {
                     // The cell gets a text in both cases, the price's own text or the substitute
                     // for a missing price, although the column's type is currency.
                     const auto price = p.sellPriceInBaseUnit();
                     return QVariant(price ? price->toString() : txt::noPrice);
                 },
                 .sortKey = QStringLiteral("sell_price")},
                {.title = txt::stockColumn,
                 .type = ColumnType::text,
                 .value = [](const ProductRecord& p) { return QVariant(p.quantityText(p.currentStock.value_or(0))); },
                 .sortKey = QStringLiteral("current_stock")},
            },
            .formFields = {
                {.key = QStringLiteral("name"),
                 .label = txt::nameLabel,
                 .type = FieldType::text,
                 .required = true,
                 .hint = txt::nameHint,
                 .validator = minLength(txt::nameRequired, txt::nameTooShort)},
                {.key = QStringLiteral("buy_price"),
                 .label = txt::buyPriceLabel,
                 .type = FieldType::number,
                 .hint = txt::optionalHint,
                 .helpText = txt::buyPriceHelp,
                 .grouped = true},
                {.key = QStringLiteral("sell_price"),
                 .label = txt::sellPriceLabel,
                 .type = FieldType::number,
                 .required = true,
                 .hint = txt::sellPriceHint,
                 .validator = [](const QString& trimmed) -> std::optional<QString> {
                     // Only emptiness is tested here; this validator does not look at whether the
                     // text is a number.
                     if (trimmed.isEmpty())
                         return txt::sellPriceRequired;
                     return std::nullopt;
                 },
                 .helpText = txt::sellPriceHelp,
                 .grouped = true},
                {.key = QStringLiteral("current_stock"),
                 .label = txt::stockLabel,
                 .type = FieldType::number,
                 .hint = txt::optionalHint,
                 .visibleWhen = [](const FormValues&, const FormRow& row) { return isCreateForm(row); },
                 .helpText = txt::stockHelp,
                 .allowDecimal = true},
                {.key = QStringLiteral("barcode"),
                 .label = txt::barcodeLabel,
                 .type = FieldType::barcode,
                 .hint = txt::barcodeHint},
                {.key = QStringLiteral("unit_group"),
                 .label = txt::unitGroupLabel,
                 .type = FieldType::select,
                 .hint = txt::optionalHint,
                 .optionsLoader = ProductFormLookups::unitGroups,
                 .disabledWhen = locked,
                 .helpText = txt::unitGroupHelp},
                {.key = QStringLiteral("base_unit_key"),
                 .label = txt::baseUnitLabel,
                 .type = FieldType::select,
                 .hint = txt::baseUnitHint,
                 .dependentOptions = [](const FormValues& values, const FormRow&) {
                     // The choices come from the group currently held in the form, not from the
                     // saved row, so they follow a change of group. An unset group offers none.
                     const FormValue group = valueOf(values, "unit_group");
                     return group ? baseUnitOptions(*group) : FieldOptions{};
                 },
                 .visibleWhen = [](const FormValues& values, const FormRow&) { return hasUnitGroup(values); },
                 .disabledWhen = locked,
                 .crossValidator = [](const QString& value, const FormValues& values, const FormRow&) {
                     // The check needs the chosen group besides the field's own value, which is
                     // why it is a cross validator and not a plain one.
                     return checkBaseUnit(value, values);
                 },
                 .helpText = txt::baseUnitHelp},
                {.key = QStringLiteral("description"),
                 .label = txt::descriptionLabel,
                 .type = FieldType::textarea,
                 .hint = txt::optionalHint},
                {.key = QStringLiteral("status"),
                 .label = txt::statusLabel,
                 .type = FieldType::select,
                 .defaultValue = QStringLiteral("active"),
                 .options = FieldOptions{{QStringLiteral("active"), txt::statusActive},
                                         {QStringLiteral("inactive"), txt::statusInactive}}},
                {.key = QStringLiteral("category"),
                 .label = txt::categoryLabel,
                 .type = FieldType::select,
                 .optionsLoader = ProductFormLookups::categories},
                {.key = QStringLiteral("brand"),
                 .label = txt::brandLabel,
                 .type = FieldType::select,
                 .optionsLoader = ProductFormLookups::brands},
            },
            .filters = {
                {.label = txt::activeFilter, .key = QStringLiteral("status"), .value = QStringLiteral("active")},
                {.label = txt::inactiveFilter, .key = QStringLiteral("status"), .value = QStringLiteral("inactive")},
                {.label = txt::inStockFilter, .key = QStringLiteral("current_stock"), .value = QStringLiteral(">0")},
            },
            .rowActions = {
                {.id = ProductActionId::adjustStock,
                 .label = txt::adjustStockAction,
                 .icon = catalogIcon(CatalogIcon::AdjustStock),
                 .visibleWhen = [](const ProductRecord& p) { return !p.hasVariants; },
                 .run = ProductRowActions::adjustStock,
                 .permissionKey = QStringLiteral("product.update")},
                {.id = ProductActionId::variants,
                 .label = txt::variantsAction,
                 .icon = catalogIcon(CatalogIcon::Variants),
                 .run = ProductRowActions::showVariants,
                 .permissionKey = QStringLiteral("product.update")},
                {.id = ProductActionId::stockHistory,
                 .label = txt::stockHistoryAction,
                 .icon = catalogIcon(CatalogIcon::StockHistory),
                 .run = ProductRowActions::showStockHistory,
                 .permissionKey = QStringLiteral("product.update")},
            },
            .crudActions = true,
            .exportable = true,
        };
        return d;
    }();
    return definition;
}
