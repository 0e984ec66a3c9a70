/*
 * Hooks the purchase invoice list into the shell, once as a workspace panel and once as a route
 * that carries an owner door.
 */
#include "purchases/purchases_feature.h"

#include "purchases/purchase_invoice_list_screen.h"
#include "purchases/purchase_list_panel.h"
#include "purchases/purchase_texts.h"
#include "shell/app/app_slots.h"
#include "shell/app/feature_registry.h"
#include "shell/app/route_door.h"

void registerPurchasesFeature(FeatureRegistry& registry)
{
    // Both entries hand over a lambda that builds a new widget per call.
    registry.setWorkspacePanel(MenuId::PurchaseInvoices, [] { return new PurchaseInvoiceListPanel; });
    // The owner's, as the side menu's purchase tab.
    registry.setRoute(RouteName::PurchaseInvoices, [](const QVariant&) { return new PurchaseInvoiceListScreen; },
                      RouteDoor::forOwner(PurchaseListTexts::title));
}
