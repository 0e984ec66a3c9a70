#pragma once

#include "products/product_record.h"
#include "resources/resource_list_view.h"
#include "resources/resource_operations.h"

class AppContainer;

// What the product panel and the product page add to the engine's lists.
enum class ProductListPresentation { panel, page };

// The permission that shows the entry to the attributes page.
inline const QString kProductAttributesPermission = QStringLiteral("product_attribute.browse");

// The after-action callback of the product lists, by the tapped action's label:
// "اصلاح موجودی" opens the stock adjustment (which invalidates productsProvider
// when it saved); "تنوع‌ها" opens the variants browser: in the panel inside the
// large dialog, invalidating productsProvider when the dialog closes; on the
// page pushed as a page, invalidating nothing; "سابقه اصلاح موجودی" opens the
// stock history.
AfterActionCallback<ProductRecord> productAfterAction(ProductListPresentation presentation);

// The panel: opens the variants browser of `product` in the large dialog,
// which invalidates every page of productsProvider when it closes. The
// dialog, opened (not awaited).
QDialog* openVariantsDialog(QWidget* context, AppContainer& container, const ProductRecord& product);

// The entry to the attributes page, shown only while the user holds
// "product_attribute.browse": in the panel's toolbar a button with an icon and
// "ویژگی‌های محصول" that opens the page in the large dialog; in the page's
// app bar an icon button with that tooltip that pushes the page.
ListControlFactory productAttributesEntry(AppContainer& container, ProductListPresentation presentation);
