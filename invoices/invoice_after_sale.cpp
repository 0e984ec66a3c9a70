/*
 * Customer figures go through the shared money helper; the products provider is invalidated here
 * directly.
 */
#include "invoices/invoice_after_sale.h"

#include "money/money_form_kit.h"
#include "products/products_resource.h"
#include "core/state/app_container.h"

void refreshAfterSale(AppContainer& container)
{
    refreshAfterMoneyMoved(container, MoneyPlace::customers);
    container.invalidate(productsProvider);
}
