/*
 * Registers appointments and the work calendar with the shell, each as a workspace panel and as a
 * route behind a permission door. Appointments use a different widget for each place, while the
 * calendar uses the same screen in both.
 */
#include "appointments/appointments_feature.h"

#include "appointments/appointments_panel.h"
#include "appointments/appointments_screen.h"
#include "appointments/appointments_texts.h"
#include "appointments/work_calendar_screen.h"
#include "appointments/work_calendar_texts.h"
#include "shell/app/app_slots.h"
#include "shell/app/feature_registry.h"
#include "shell/app/route_door.h"

void registerAppointmentsFeature(FeatureRegistry& registry)
{
    registry.setWorkspacePanel(MenuId::Appointments, [] { return new AppointmentsPanel; });
    // The route's argument is ignored. The door gets the page title and the permission key.
    registry.setRoute(RouteName::Appointments, [](const QVariant&) { return new AppointmentsScreen; },
                      RouteDoor::forPermission(AppointmentTexts::weekPageTitle, QStringLiteral("appointment.browse")));
    registry.setWorkspacePanel(MenuId::Calendar, [] { return new WorkCalendarScreen; });
    registry.setRoute(RouteName::Calendar, [](const QVariant&) { return new WorkCalendarScreen; },
                      RouteDoor::forPermission(WorkCalendarTexts::tabTitle, QStringLiteral("callender.browse")));
}
