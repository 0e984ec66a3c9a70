#include "purchases/purchases_feature.h"

#include "purchases/purchase_list_panel.h"
#include "shell/app/app_slots.h"
#include "shell/app/feature_registry.h"

void registerPurchasesFeature(FeatureRegistry& registry)
{
    registry.setWorkspacePanel(MenuId::PurchaseInvoices, [] { return new PurchaseInvoiceListPanel; });
}
