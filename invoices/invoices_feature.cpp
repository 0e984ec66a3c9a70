/*
 * Hands the registry factories rather than widgets, so a panel or page is built when the registry
 * calls for it, and ties each route to a title and a permission.
 */
#include "invoices/invoices_feature.h"

#include "invoices/invoice_list_panel.h"
#include "invoices/invoice_page_texts.h"
#include "invoices/invoice_pages.h"
#include "invoices/sales_invoice_list_screen.h"
#include "shell/app/app_slots.h"
#include "shell/app/feature_registry.h"

void registerInvoicesFeature(FeatureRegistry& registry)
{
    registry.setWorkspacePanel(MenuId::Invoices, [] { return new InvoiceListPanel; });
    // The route's argument is ignored; the list takes nothing from it.
    registry.setRoute(RouteName::Invoice, [](const QVariant&) { return new SalesInvoiceListScreen; },
                      RouteDoor::forPermission(InvoicePageTexts::listTitle, QStringLiteral("invoice.browse")));
    registry.setRoute(RouteName::AddInvoice, [](const QVariant&) { return new NewInvoicePage; },
                      RouteDoor::forPermission(InvoicePageTexts::newTitle, QStringLiteral("invoice.add")));
}
