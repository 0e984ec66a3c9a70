#pragma once

#include "shell/workspace/placeholder_page.h"

#include <QLatin1String>
#include <QVariant>

// Stand-ins for the screens and panels of sections that have not been built
// yet: one table of titles, by route name (RouteName) and by side-menu group
// (MenuId). The route table (shell/app/app_routes.cpp) and the side menu
// (workspace_menu.cpp) show them until a feature registers its own page for
// the route or the group (shell/app/feature_registry.h). Pages of a record
// (customer, bank account, cash box) keep it as their argument, a QVariant
// holding the record's JSON object.
struct PlaceholderSlot {
    QLatin1String slot;      // a RouteName or a MenuId
    const char* title;       // UTF-8
    PlaceholderPage::Kind kind;
    PlaceholderPage::BottomBar bottomBar = PlaceholderPage::BottomBar::None;
};

namespace Placeholders {
// The stand-ins of the full-screen routes and of the side-menu groups.
const QList<PlaceholderSlot>& routes();
const QList<PlaceholderSlot>& panels();

// The stand-in page of route `route`, holding `argument`; nullptr when the
// table has none.
PlaceholderPage* forRoute(QLatin1String route, const QVariant& argument = {});
// The stand-in panel of side-menu group `menuId`; nullptr when the table has none.
PlaceholderPage* forPanel(QLatin1String menuId);
} // namespace Placeholders
