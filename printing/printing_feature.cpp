#include "printing/printing_feature.h"

#include "core/state/app_container.h"
#include "printing/reminder_scheduler.h"
#include "printing/reminder_setup.h"
#include "shell/app/feature_registry.h"

#include <QTimer>

void registerPrintingFeature(FeatureRegistry& registry)
{
    registry.addStartupStep([]() -> QCoro::Task<void> {
        co_await initNotifications();
        // The start-up creates the app container right after its steps: set
        // up the notification client once it is there.
        QTimer::singleShot(0, [] {
            if (AppContainer::hasInstance())
                installReminders(AppContainer::instance());
        });
    });
}
