#include "app/app_features.h"

#include "printing/printing_feature.h"
#include "products/products_feature.h"
#include "sales/sales_feature.h"

void registerFeatures(FeatureRegistry& registry)
{
    registerProductsFeature(registry);
    registerPrintingFeature(registry);
    registerSalesFeature(registry);
}
