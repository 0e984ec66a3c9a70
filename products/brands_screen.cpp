#include "products/brands_screen.h"

#include "shell/workspace/app_bottom_nav.h"
#include "products/brands_resource.h"

BrandsScreen::BrandsScreen(QWidget* parent) : BrandsScreen(AppContainer::instance(), parent)
{
}

BrandsScreen::BrandsScreen(AppContainer& container, QWidget* parent)
    : ResourceListScreen<BrandRecord>(container, brandsResource(), brandsProvider,
                                      {.openAddOnStart = false,
                                       .showMainMenu = true,
                                       .onMainMenuTap = [this](int position) { MainMenuNavigation(this)(position); }},
                                      parent)
{
}
