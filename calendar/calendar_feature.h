#pragma once

class FeatureRegistry;

// The calendar of the server's events and their reminders: the reminder
// service's one-time set-up at start, and its scheduler once the container
// exists. It adds no page of its own yet: the work calendar reads the events
// through its client and providers.
void registerCalendarFeature(FeatureRegistry& registry);
