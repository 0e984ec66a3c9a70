/*
 * Opens or creates the stock, variant and attribute screens so that the product lists need not
 * know their classes.
 */
#include "products/product_actions.h"

#include "core/async/detached.h"
#include "products/attributes_page.h"
#include "products/product_record.h"
#include "products/product_texts.h"
#include "products/stock_adjustment.h"
#include "products/stock_history.h"
#include "products/variants_browser.h"

void openStockAdjustment(QWidget* context, AppContainer& container, const ProductRecord& product,
                         std::function<void()> onAdjusted)
{
    // The dialog lives on the heap because open() returns at once; WA_DeleteOnClose then frees it.
    auto* dialog = new StockAdjustmentDialog(container, product, std::move(onAdjusted), std::nullopt, context);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void openStockHistory(QWidget* context, AppContainer& container, const ProductRecord& product)
{
    // The sheet is a coroutine that nobody awaits here, so it is run detached under a label.
    runDetached(openStockHistorySheet(context, container, product), "[openStockHistory]");
}

QWidget* createProductVariantsBrowser(AppContainer& container, const ProductRecord& product, QWidget* parent)
{
    // With a null parent the caller owns the widget until it is placed in a frame or dialog.
    return new ProductVariantsBrowser(container, product, parent);
}

QWidget* createProductAttributesPage(AppContainer& container, QWidget* parent)
{
    return new ProductAttributesPage(container, parent);
}
