#include "shell/app/feature_registry.h"

FeatureRegistry& FeatureRegistry::instance()
{
    static FeatureRegistry registry;
    return registry;
}

void FeatureRegistry::setRoute(const QString& name, RouteTable::PageFactory page, bool keepSettings)
{
    m_routes.append({name, std::move(page), keepSettings});
}

void FeatureRegistry::setWorkspacePanel(const QString& menuId, WorkspaceTab::PageFactory page)
{
    m_panels.insert(menuId, std::move(page));
}

void FeatureRegistry::addStartupStep(StartupStep step)
{
    m_startupSteps.append(std::move(step));
}

void FeatureRegistry::applyRoutes(RouteTable& table) const
{
    for (const Route& route : m_routes)
        table.set(route.name, route.page, route.keepSettings);
}

WorkspaceTab::PageFactory FeatureRegistry::workspacePanel(const QString& menuId) const
{
    return m_panels.value(menuId);
}

void FeatureRegistry::clear()
{
    m_routes.clear();
    m_panels.clear();
    m_startupSteps.clear();
}
