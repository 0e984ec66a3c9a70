// The application body's entry point, called by the entry library (app.so)
// once the first frame is on screen, with the host's view.
#include "app/app_features.h"
#include "app/app_start.h"
#include "platform/host_context.h"
#include "shell/app/app_main.h"
#include "shell/app/feature_registry.h"

extern "C" __attribute__((visibility("default"))) bool zorvel_app_start(HostContext* context)
{
    static const bool registered = [] {
        registerFeatures(FeatureRegistry::instance());
        return true;
    }();
    Q_UNUSED(registered);
    return startApplication(context);
}
