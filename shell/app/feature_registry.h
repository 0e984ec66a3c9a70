#pragma once

#include "shell/app/app_slots.h"
#include "shell/app/route_door.h"
#include "shell/workspace/workspace_tab.h"
#include "widgets/nav/route_table.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class AppContainer;

// What the features add to the shell. The composition root (app/) calls each
// feature's registration function once, before the application starts; the
// shell reads the registry when it builds the route table, the side menu and
// the start-up. The shell itself names no feature: a route or a menu group
// that no feature has claimed shows its stand-in page.
//
// The start has two phases: the start-up steps run first, before anything is
// shown; the container hooks run once the application's one AppContainer
// exists, before the first screen is built.
class FeatureRegistry {
public:
    using StartupStep = std::function<QCoro::Task<void>()>;
    using ContainerHook = std::function<void(AppContainer&)>;

    static FeatureRegistry& instance();

    // The page of route `name`, one of the constants of RouteName. A name
    // that is not one of them is refused (false, with a warning) and the
    // route table stays as it was.
    bool setRoute(QLatin1String name, RouteTable::PageFactory page, bool keepSettings = false);
    // As above, with the door by which the desktop reaches the page (its
    // title and who may open it, or the page whose rows open it): the page
    // then appears in "رفتن به صفحه" by itself.
    bool setRoute(QLatin1String name, RouteTable::PageFactory page, RouteDoor door, bool keepSettings = false);
    // The page that the side-menu group `menuId` (one of MenuId) opens as a
    // workspace tab; an unknown id is refused as above.
    bool setWorkspacePanel(QLatin1String menuId, WorkspaceTab::PageFactory page);
    // Awaited once at start, in order, before the first screen; a failure
    // stops the start-up with its message.
    void addStartupStep(StartupStep step);
    // Called once at start, in order, as soon as the container exists.
    void addContainerHook(ContainerHook hook);

    // Puts the registered pages into `table`, in place of the stand-ins.
    void applyRoutes(RouteTable& table) const;
    // Whether a feature registered the page of route `name`.
    bool hasRoute(QLatin1String name) const;
    // The door registered with route `name`, if any.
    std::optional<RouteDoor> routeDoor(QLatin1String name) const;
    // The registered panel of `menuId`, or an empty factory.
    WorkspaceTab::PageFactory workspacePanel(const QString& menuId) const;
    const QList<StartupStep>& startupSteps() const { return m_startupSteps; }
    // Runs the container hooks on `container` (the start-up does, once).
    void runContainerHooks(AppContainer& container) const;

    // Forgets every registration (tests that register their own).
    void clear();

private:
    struct Route {
        QString name;
        RouteTable::PageFactory page;
        bool keepSettings = false;
        std::optional<RouteDoor> door;
    };
    QList<Route> m_routes;
    QHash<QString, WorkspaceTab::PageFactory> m_panels;
    QList<StartupStep> m_startupSteps;
    QList<ContainerHook> m_containerHooks;
};
