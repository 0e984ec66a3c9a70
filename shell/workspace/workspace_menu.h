#pragma once

#include "widgets/common/line_icons.h"
#include "shell/workspace/workspace_tab.h"

#include <QList>
#include <QString>

struct CurrentUser;

// The fixed content of the workspace's side menu: fourteen groups in order,
// each with who may see it, an icon, a label and one item that opens a tab.
// A feature puts its panel in place of a group's stand-in page through
// FeatureRegistry::setWorkspacePanel(id, ...).
struct WorkspaceMenuGroup {
    enum class Visibility { Owner, Permission, Always };

    QString id; // stable: "dashboard", "invoices", "customers", "products", ...
    Visibility visibility;
    QString permission;   // the key, for Visibility::Permission
    LineIcon icon;
    QString label;
    QString itemLabel;
    QString tabTitle;

    // A new tab of the item: its title and a new instance of its page (the
    // registered feature panel, else its stand-in of shell/workspace/placeholders.h).
    WorkspaceTab tab() const;
    bool isVisibleTo(const CurrentUser& user) const;
};

namespace WorkspaceMenu {
const QList<WorkspaceMenuGroup>& groups();
// Positions in groups() of the groups `user` sees, in menu order.
QList<int> visibleGroups(const CurrentUser& user);
} // namespace WorkspaceMenu
