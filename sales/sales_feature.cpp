#include "sales/sales_feature.h"

#include "shell/app/feature_registry.h"

void registerSalesFeature(FeatureRegistry& registry)
{
    // The data layer has no page of its own; invoices/ registers the screens.
    Q_UNUSED(registry);
}
