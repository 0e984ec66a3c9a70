/*
 * Leaves the registry it is given untouched; calling it registers nothing.
 */
#include "printing/printing_feature.h"

#include "shell/app/feature_registry.h"

void registerPrintingFeature(FeatureRegistry& registry)
{
    Q_UNUSED(registry);
}
