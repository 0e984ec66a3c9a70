#pragma once

#include "widgets/nav/route_table.h"
#include "shell/workspace/workspace_tab.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>

// What the features add to the shell. The composition root (app/) calls each
// feature's registration function once, before the application starts; the
// shell reads the registry when it builds the route table, the side menu and
// the start-up. The shell itself names no feature: a route or a menu group
// that no feature has claimed shows its stand-in page.
class FeatureRegistry {
public:
    using StartupStep = std::function<QCoro::Task<void>()>;

    static FeatureRegistry& instance();

    // The page of route `name`, one of the route table's fixed names.
    void setRoute(const QString& name, RouteTable::PageFactory page, bool keepSettings = false);
    // The page that the side-menu group `menuId` opens as a workspace tab
    // (the ids are listed in shell/workspace/workspace_menu.cpp).
    void setWorkspacePanel(const QString& menuId, WorkspaceTab::PageFactory page);
    // Awaited once at start, in order, before the first screen; a failure
    // stops the start-up with its message.
    void addStartupStep(StartupStep step);

    // Puts the registered pages into `table`, in place of the stand-ins.
    void applyRoutes(RouteTable& table) const;
    // The registered panel of `menuId`, or an empty factory.
    WorkspaceTab::PageFactory workspacePanel(const QString& menuId) const;
    const QList<StartupStep>& startupSteps() const { return m_startupSteps; }

    // Forgets every registration (tests that register their own).
    void clear();

private:
    struct Route {
        QString name;
        RouteTable::PageFactory page;
        bool keepSettings = false;
    };
    QList<Route> m_routes;
    QHash<QString, WorkspaceTab::PageFactory> m_panels;
    QList<StartupStep> m_startupSteps;
};
