/*
 * Hooks the reminders into the program's start: a notification set-up step, then installReminders
 * for the container.
 */
#include "calendar/calendar_feature.h"

#include "calendar/reminder_scheduler.h"
#include "calendar/reminder_setup.h"
#include "shell/app/feature_registry.h"

void registerCalendarFeature(FeatureRegistry& registry)
{
    registry.addStartupStep([]() -> QCoro::Task<void> { co_await initNotifications(); });
    registry.addContainerHook(installReminders);
}
