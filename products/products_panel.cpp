/*
 * Binds the generic resource panel to the products definition and the shared products list
 * provider, adding one toolbar entry built for the panel presentation; the parent-only constructor
 * delegates with the application's container instance.
 */
#include "products/products_panel.h"

#include "products/product_list_hooks.h"
#include "products/products_resource.h"

namespace {

ResourcePanelOptions<ProductRecord> panelOptions(AppContainer& container)
{
    return {.openAddOnStart = false,
            .toolbarExtras = {productAttributesEntry(container, ProductListPresentation::panel)}};
}

} // namespace

ProductsPanel::ProductsPanel(QWidget* parent) : ProductsPanel(AppContainer::instance(), parent)
{
}

ProductsPanel::ProductsPanel(AppContainer& container, QWidget* parent)
    : ResourcePanel<ProductRecord>(container, productsResource(), productsProvider, panelOptions(container), parent)
{
}
