#include "products/products_feature.h"

#include "products/brands_screen.h"
#include "products/categories_screen.h"
#include "products/products_panel.h"
#include "products/products_screen.h"
#include "shell/app/feature_registry.h"

void registerProductsFeature(FeatureRegistry& registry)
{
    using Arg = const QVariant&;
    registry.setRoute(QStringLiteral("/products"), [](Arg) { return new ProductsScreen; });
    registry.setRoute(QStringLiteral("/brand"), [](Arg) { return new BrandsScreen; });
    registry.setRoute(QStringLiteral("/category"), [](Arg) { return new CategoriesScreen; });
    registry.setWorkspacePanel(QStringLiteral("products"), [] { return new ProductsPanel; });
}
