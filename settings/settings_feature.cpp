/*
 * Registers two factories with the shell: the hub as the workspace panel of the settings menu
 * entry, and the page behind the settings route, whose argument is ignored.
 */
#include "settings/settings_feature.h"

#include "settings/module_settings_panel.h"
#include "settings/settings_hub_screen.h"
#include "settings/settings_texts.h"
#include "shell/app/app_slots.h"
#include "shell/app/feature_registry.h"

void registerSettingsFeature(FeatureRegistry& registry)
{
    registry.setWorkspacePanel(MenuId::Settings, [] { return new SettingsHubScreen; });
    registry.setRoute(RouteName::Settings, [](const QVariant&) { return new SettingsPage; },
                      RouteDoor::forOwner(SettingsText::settings));
}
