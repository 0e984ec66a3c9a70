#pragma once

#include "shell/app/route_door.h"
#include "shell/workspace/placeholder_page.h"

#include <QLatin1String>
#include <QVariant>

#include <optional>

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
    // Who "رفتن به صفحه" offers a stand-in page to (its title is the row's);
    // none for the pages that are not offered.
    std::optional<RouteDoor> door = std::nullopt;
};

namespace Placeholders {
// The stand-ins of the full-screen routes and of the side-menu groups.
const QList<PlaceholderSlot>& routes();
const QList<PlaceholderSlot>& panels();

// The stand-in page of route `route`, holding `argument`; nullptr when the
// table has none.
PlaceholderPage* forRoute(QLatin1String route, const QVariant& argument = {});
// The door of route `route`'s stand-in, with the row's title; none when the
// table has no row for it or the row offers none.
std::optional<RouteDoor> doorForRoute(QLatin1String route);
// The stand-in panel of side-menu group `menuId`; nullptr when the table has none.
PlaceholderPage* forPanel(QLatin1String menuId);
} // namespace Placeholders
