#include "invoices/invoices_feature.h"

#include "invoices/invoice_list_panel.h"
#include "shell/app/app_slots.h"
#include "shell/app/feature_registry.h"

void registerInvoicesFeature(FeatureRegistry& registry)
{
    registry.setWorkspacePanel(MenuId::Invoices, [] { return new InvoiceListPanel; });
}
