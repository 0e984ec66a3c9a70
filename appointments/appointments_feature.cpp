#include "appointments/appointments_feature.h"

#include "appointments/appointments_panel.h"
#include "shell/app/app_slots.h"
#include "shell/app/feature_registry.h"

void registerAppointmentsFeature(FeatureRegistry& registry)
{
    registry.setWorkspacePanel(MenuId::Appointments, [] { return new AppointmentsPanel; });
}
