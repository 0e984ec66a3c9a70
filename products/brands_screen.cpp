/*
 * Binds the generic list screen to the brand definition and provider; the shorter constructor
 * passes the global container on to the other one.
 */
#include "products/brands_screen.h"

#include "products/brands_resource.h"

BrandsScreen::BrandsScreen(QWidget* parent) : BrandsScreen(AppContainer::instance(), parent)
{
}

BrandsScreen::BrandsScreen(AppContainer& container, QWidget* parent)
    : ResourceListScreen<BrandRecord>(container, brandsResource(), brandsProvider,
                                      {.openAddOnStart = false,
                                       .showMainMenu = true},
                                      parent)
{
}
