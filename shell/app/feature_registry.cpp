#include "shell/app/feature_registry.h"

#include <QDebug>

#include <algorithm>

namespace {

template <std::size_t N>
bool listed(const std::array<QLatin1String, N>& names, QLatin1String name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

FeatureRegistry& FeatureRegistry::instance()
{
    static FeatureRegistry registry;
    return registry;
}

bool FeatureRegistry::setRoute(QLatin1String name, RouteTable::PageFactory page, bool keepSettings)
{
    if (!listed(RouteName::all, name)) {
        qWarning("FeatureRegistry: no route is named \"%s\"", qPrintable(QString(name)));
        return false;
    }
    m_routes.append({QString(name), std::move(page), keepSettings});
    return true;
}

bool FeatureRegistry::setWorkspacePanel(QLatin1String menuId, WorkspaceTab::PageFactory page)
{
    if (!listed(MenuId::all, menuId)) {
        qWarning("FeatureRegistry: no side-menu group is named \"%s\"", qPrintable(QString(menuId)));
        return false;
    }
    m_panels.insert(QString(menuId), std::move(page));
    return true;
}

void FeatureRegistry::addStartupStep(StartupStep step)
{
    m_startupSteps.append(std::move(step));
}

void FeatureRegistry::addContainerHook(ContainerHook hook)
{
    m_containerHooks.append(std::move(hook));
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

void FeatureRegistry::runContainerHooks(AppContainer& container) const
{
    for (const ContainerHook& hook : m_containerHooks)
        hook(container);
}

void FeatureRegistry::clear()
{
    m_routes.clear();
    m_panels.clear();
    m_startupSteps.clear();
    m_containerHooks.clear();
}
