/*
 * Holds what features register until the start-up reads it. The setters check a name against the
 * slot arrays and store the entry; applyRoutes, workspacePanel and runContainerHooks hand the
 * entries on later. A route registered after applyRoutes has run does not reach the table already
 * built.
 */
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
    // A repeated name is appended, not replaced; applyRoutes goes through the list in order, so
    // the later page overrides the earlier one.
    m_routes.append({QString(name), std::move(page), keepSettings, std::nullopt});
    return true;
}

bool FeatureRegistry::setRoute(QLatin1String name, RouteTable::PageFactory page, RouteDoor door, bool keepSettings)
{
    if (!setRoute(name, std::move(page), keepSettings))
        return false;
    // The call above has just appended this route, so last() is the right entry; after a refusal
    // it would be another route, or none.
    m_routes.last().door = std::move(door);
    return true;
}

bool FeatureRegistry::hasRoute(QLatin1String name) const
{
    return std::any_of(m_routes.begin(), m_routes.end(), [name](const Route& route) { return route.name == name; });
}

// A later registration without a door hides the door of an earlier one: the search stops at the
// newest match and returns its empty door.
std::optional<RouteDoor> FeatureRegistry::routeDoor(QLatin1String name) const
{
    // The last registration of a name is the one the route table keeps.
    for (auto it = m_routes.crbegin(); it != m_routes.crend(); ++it)
        if (it->name == name)
            return it->door;
    return std::nullopt;
}

bool FeatureRegistry::setWorkspacePanel(QLatin1String menuId, WorkspaceTab::PageFactory page)
{
    if (!listed(MenuId::all, menuId)) {
        qWarning("FeatureRegistry: no side-menu group is named \"%s\"", qPrintable(QString(menuId)));
        return false;
    }
    // Unlike routes, a second panel for the same id overwrites the first at once.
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
