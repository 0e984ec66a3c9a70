#pragma once

#include "products/product_record.h"
#include "resources/resource_definition.h"
#include "resources/resource_list_provider.h"

#include <QCoro/QCoroTask>

class AppContainer;

inline const QString kProductsPath = QStringLiteral("/product");

// The products' list pages (GET "/product" with the query), one cached entry
// per query until invalidated: after a stock adjustment made from the list,
// when the workspace's variants dialog closes, and by the variants browser.
inline const ResourceListProvider<ProductRecord> productsProvider =
    makeResourceListProvider<ProductRecord>(resourcePageLoader<ProductRecord>(kProductsPath));

// The products as the resource engine presents them: title "محصول", path
// "/product", columns name / sell price per base unit / stock, the form, three
// toggle filters, the three row actions (ids in ProductActionId, handlers in
// productRowActions, each told the list it runs in), the engine's edit and
// delete, export.
const ResourceDefinition<ProductRecord>& productsResource();

// The product form's option loaders; each runs once per opened form and never
// fails (a failure offers no brands or categories, and the unit group only
// "بدون واحد (پیش‌فرض فعلی)").
namespace ProductFormLookups {
// GET "/brand": the body when it is a list, else its "data"; "_id" → value, "name" → label.
QCoro::Task<FieldOptions> brands(AppContainer& container);
// GET "/category", read the same way.
QCoro::Task<FieldOptions> categories(AppContainer& container);
// GET "/product/unit-groups": "بدون واحد (پیش‌فرض فعلی)" with the empty value,
// then each group of "data" with its key, labelled "وزنی" / "حجمی" / "شمارشی"
// or the server's own label.
QCoro::Task<FieldOptions> unitGroups(AppContainer& container);
} // namespace ProductFormLookups

// The base unit choices for a unit group (ProductUnitTable); none for a group
// outside the table.
FieldOptions baseUnitOptions(const QString& groupKey);

// The form's check of "base_unit_key": with a non-empty group, the base unit
// must be one of that group's table units.
std::optional<QString> checkBaseUnit(const QString& baseUnitKey, const FormValues& values);

// The group and base unit are fixed while a product with unit history is edited.
bool unitChoiceLocked(const FormRow& row);
