#include "products/product_actions.h"

#include "products/product_pending_view.h"
#include "products/product_record.h"
#include "products/product_texts.h"

void openStockAdjustment(QWidget* context, AppContainer&, const ProductRecord& product, std::function<void()>)
{
    // Nothing is adjusted here, so `onAdjusted` never runs.
    auto* dialog = new ProductPendingDialog(ProductTexts::adjustStockAction, product, context);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void openStockHistory(QWidget* context, AppContainer&, const ProductRecord& product)
{
    auto* dialog = new ProductPendingDialog(ProductTexts::stockHistoryAction, product, context);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

QWidget* createProductVariantsBrowser(AppContainer&, const ProductRecord& product, QWidget* parent)
{
    return new ProductPendingView(ProductTexts::variantsAction, product, parent);
}

QWidget* createProductAttributesPage(AppContainer&, QWidget* parent)
{
    return new ProductPendingView(ProductTexts::attributesEntry, std::nullopt, parent);
}
