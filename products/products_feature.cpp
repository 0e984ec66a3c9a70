/*
 * Connects the product screens to the shell by handing the registry factories for three pages and
 * one panel, plus a hook for barcode fields. No screen is created here; each factory makes a new
 * one whenever it is called.
 */
#include "products/products_feature.h"

#include "products/barcode_scan.h"
#include "products/brands_screen.h"
#include "products/categories_screen.h"
#include "products/products_panel.h"
#include "products/product_texts.h"
#include "products/products_screen.h"
#include "shell/app/feature_registry.h"

void registerProductsFeature(FeatureRegistry& registry)
{
    using Arg = const QVariant&;
    // The route's argument is ignored by all three pages. The screen is created without a parent,
    // so whoever calls the factory must take ownership.
    registry.setRoute(RouteName::Products, [](Arg) { return new ProductsScreen; },
                      RouteDoor::forPermission(ProductTexts::productsTabTitle, QStringLiteral("product.browse")));
    registry.setRoute(RouteName::Brand, [](Arg) { return new BrandsScreen; },
                      RouteDoor::forPermission(ProductTexts::brandsTitle, QStringLiteral("brand.browse")));
    registry.setRoute(RouteName::Category, [](Arg) { return new CategoriesScreen; },
                      RouteDoor::forPermission(ProductTexts::categoriesPageTitle, QStringLiteral("category.browse")));
    // Registered under a menu id and not a route name. The panel is a separate widget class from
    // the products page, so changes to one do not carry over to the other.
    registry.setWorkspacePanel(MenuId::Products, [] { return new ProductsPanel; });
    // Barcode fields of the forms scan with the camera.
    registry.addContainerHook(installBarcodeScanButton);
}
