#include "sales/sales_feature.h"

#include "shell/app/feature_registry.h"

void registerSalesFeature(FeatureRegistry& registry)
{
    // Nothing to show yet: "/invoice", "/add-invoice" and the "فاکتورها" tab
    // keep the shell's stand-in pages until the invoice screens exist.
    Q_UNUSED(registry);
}
