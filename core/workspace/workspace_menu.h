#pragma once

#include "core/workspace/line_icons.h"
#include "core/workspace/workspace_tab.h"

#include <QList>
#include <QString>

struct CurrentUser;

// The fixed content of the workspace's side menu: fourteen groups in order,
// each with who may see it, an icon, a label and one item that opens a tab.
struct WorkspaceMenuGroup {
    enum class Visibility { Owner, Permission, Always };

    Visibility visibility;
    QString permission;   // the key, for Visibility::Permission
    LineIcon icon;
    QString label;
    QString itemLabel;
    QString tabTitle;
    WorkspaceTab::PageFactory page;

    // A new tab of the item: its title and a new instance of its page.
    WorkspaceTab tab() const { return WorkspaceTab(tabTitle, page); }
    bool isVisibleTo(const CurrentUser& user) const;
};

namespace WorkspaceMenu {
const QList<WorkspaceMenuGroup>& groups();
// Positions in groups() of the groups `user` sees, in menu order.
QList<int> visibleGroups(const CurrentUser& user);
} // namespace WorkspaceMenu
