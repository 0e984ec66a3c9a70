/*
 * Hooks the reports page and two workspace panels into the shell's registry, each as a factory
 * that builds a new widget when called, so registration itself creates no widgets.
 */
#include "reports/reports_feature.h"

#include "reports/dashboard_panel.h"
#include "reports/reports_panel.h"
#include "reports/reports_screen.h"
#include "reports/reports_texts.h"
#include "shell/app/app_slots.h"
#include "shell/app/feature_registry.h"

void registerReportsFeature(FeatureRegistry& registry)
{
    registry.setRoute(RouteName::Reports, [](const QVariant&) { return new ReportsScreen; },
                      RouteDoor::forOwner(QString::fromUtf16(ReportsText::screenTitle)));
    registry.setWorkspacePanel(MenuId::Reports, [] { return new ReportsPanel; });
    registry.setWorkspacePanel(MenuId::Dashboard, [] { return new DashboardPanel; });
}
