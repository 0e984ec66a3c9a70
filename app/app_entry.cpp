// The application library's entry point, called by the host with its view.
#include "core/app/app_main.h"
#include "platform/host_context.h"

extern "C" __attribute__((visibility("default"))) bool zorvel_app_main(HostContext* context)
{
    return startApplication(context);
}
