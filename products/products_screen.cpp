/*
 * Binds the full-page list screen to the same products definition and list provider that the panel
 * uses, with the main menu switched off and an app bar entry built for the page presentation.
 */
#include "products/products_screen.h"

#include "products/product_list_hooks.h"
#include "products/products_resource.h"

namespace {

ResourceScreenOptions<ProductRecord> screenOptions(AppContainer& container)
{
    return {.openAddOnStart = false,
            .showMainMenu = false,
            .appBarActions = {productAttributesEntry(container, ProductListPresentation::page)}};
}

} // namespace

ProductsScreen::ProductsScreen(QWidget* parent) : ProductsScreen(AppContainer::instance(), parent)
{
}

ProductsScreen::ProductsScreen(AppContainer& container, QWidget* parent)
    : ResourceListScreen<ProductRecord>(container, productsResource(), productsProvider, screenOptions(container), parent)
{
}
