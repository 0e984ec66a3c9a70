// The application library's entry point, called by the host with its view.
#include "app/app_features.h"
#include "platform/host_context.h"
#include "shell/app/app_main.h"
#include "shell/app/feature_registry.h"

extern "C" __attribute__((visibility("default"))) bool zorvel_app_main(HostContext* context)
{
    static const bool registered = [] {
        registerFeatures(FeatureRegistry::instance());
        return true;
    }();
    Q_UNUSED(registered);
    return startApplication(context);
}
