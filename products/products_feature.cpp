#include "products/products_feature.h"

#include "products/barcode_scan.h"
#include "products/brands_screen.h"
#include "products/categories_screen.h"
#include "products/products_panel.h"
#include "products/products_screen.h"
#include "core/state/app_container.h"
#include "shell/app/feature_registry.h"

#include <QTimer>

void registerProductsFeature(FeatureRegistry& registry)
{
    using Arg = const QVariant&;
    registry.setRoute(QStringLiteral("/products"), [](Arg) { return new ProductsScreen; });
    registry.setRoute(QStringLiteral("/brand"), [](Arg) { return new BrandsScreen; });
    registry.setRoute(QStringLiteral("/category"), [](Arg) { return new CategoriesScreen; });
    registry.setWorkspacePanel(QStringLiteral("products"), [] { return new ProductsPanel; });
    // Barcode fields of the forms scan with the camera. The container is
    // created right after the start-up steps.
    registry.addStartupStep([]() -> QCoro::Task<void> {
        QTimer::singleShot(0, [] {
            if (AppContainer::hasInstance())
                installBarcodeScanButton(AppContainer::instance());
        });
        co_return;
    });
}
