/*
 * Registers the staff page as a permission-guarded route and as a workspace panel, and both build
 * a new StaffScreen whenever their factory runs.
 */
#include "staff/staff_feature.h"

#include "shell/app/app_slots.h"
#include "shell/app/feature_registry.h"
#include "staff/staff_screen.h"
#include "staff/staff_texts.h"

void registerStaffFeature(FeatureRegistry& registry)
{
    registry.setRoute(RouteName::Staff, [](const QVariant&) { return new StaffScreen; },
                      RouteDoor::forPermission(StaffTexts::title, QStringLiteral("staff.browse")));
    registry.setWorkspacePanel(MenuId::Staff, [] { return new StaffScreen; });
}
