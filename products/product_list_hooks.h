#pragma once

#include "products/product_record.h"
#include "resources/resource_list_view.h"
#include "resources/resource_definition.h"

#include <QCoro/QCoroTask>

class AppContainer;
class QDialog;

// What the product panel and the product page add to the engine's lists.
enum class ProductListPresentation { panel, page };

// The permission that shows the entry to the attributes page.
inline const QString kProductAttributesPermission = QStringLiteral("product_attribute.browse");

// The handlers of the product lists' own row actions (the definition's `run`),
// each opened in the list it was tapped in and not awaited.
namespace ProductRowActions {
// "اصلاح موجودی": the stock adjustment; a saved adjustment drops every cached page of productsProvider.
QCoro::Task<void> adjustStock(const RowActionContext& context, const ProductRecord& product);
// "تنوع‌ها": the variants browser, in the panel inside the large dialog
// (invalidating productsProvider when the dialog closes), on the page pushed as a page.
QCoro::Task<void> showVariants(const RowActionContext& context, const ProductRecord& product);
// "سابقه اصلاح موجودی": the stock history.
QCoro::Task<void> showStockHistory(const RowActionContext& context, const ProductRecord& product);
} // namespace ProductRowActions

// The stable ids of the product lists' own row actions.
namespace ProductActionId {
inline const QString adjustStock = QStringLiteral("stock_adjust");
inline const QString variants = QStringLiteral("variants");
inline const QString stockHistory = QStringLiteral("stock_history");
} // namespace ProductActionId

// The panel: opens the variants browser of `product` in the large dialog,
// which invalidates every page of productsProvider when it closes. The
// dialog, opened (not awaited).
QDialog* openVariantsDialog(QWidget* context, AppContainer& container, const ProductRecord& product);

// The entry to the attributes page, shown only while the user holds
// "product_attribute.browse": in the panel's toolbar a button with an icon and
// "ویژگی‌های محصول" that opens the page in the large dialog; in the page's
// app bar an icon button with that tooltip that pushes the page.
ListControlFactory productAttributesEntry(AppContainer& container, ProductListPresentation presentation);
