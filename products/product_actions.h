#pragma once

#include <functional>

class AppContainer;
class QDialog;
class QWidget;
struct ProductRecord;

// Where the product lists hand over to the stock, variant and attribute
// screens: one function per screen.

// "اصلاح موجودی": the stock adjustment dialog of a product (no variant),
// shown and not awaited; `onAdjusted` runs after an adjustment was saved.
void openStockAdjustment(QWidget* context, AppContainer& container, const ProductRecord& product,
                         std::function<void()> onAdjusted);

// "سابقه اصلاح موجودی": the stock movement history of a product (no variant).
void openStockHistory(QWidget* context, AppContainer& container, const ProductRecord& product);

// "تنوع‌ها": the variants browser of a product: the content that the list page
// pushes in a page frame and the workspace shows in its large dialog.
QWidget* createProductVariantsBrowser(AppContainer& container, const ProductRecord& product, QWidget* parent);

// "ویژگی‌های محصول": the attributes page's content, likewise.
QWidget* createProductAttributesPage(AppContainer& container, QWidget* parent);
