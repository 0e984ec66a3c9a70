#pragma once

class FeatureRegistry;

// The calendar of the server's events. It adds no page of its own yet: the
// work calendar and the reminders read it through its client and providers.
void registerCalendarFeature(FeatureRegistry& registry);
