#include "calendar/calendar_feature.h"

#include "shell/app/feature_registry.h"

void registerCalendarFeature(FeatureRegistry& registry)
{
    Q_UNUSED(registry);
}
