#include "printing/printing_feature.h"

#include "printing/reminder_setup.h"
#include "shell/app/feature_registry.h"

void registerPrintingFeature(FeatureRegistry& registry)
{
    registry.addStartupStep([] { return initNotifications(); });
}
