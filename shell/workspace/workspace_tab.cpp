/*
 * Hands a tab to the callback held by openWorkspaceTabProvider, so that code with only a container
 * can open one.
 */
#include "shell/workspace/workspace_tab.h"

#include "core/state/app_container.h"
#include "shell/workspace/workspace_menu.h"

bool OpenWorkspaceTabNotifier::open(const WorkspaceTab& tab) const
{
    // A copy: the callback may register a new one while it runs.
    const OpenTabCallback callback = state();
    if (!callback)
        return false;
    callback(tab);
    return true;
}

const Provider<OpenWorkspaceTabNotifier> openWorkspaceTabProvider{
    [](AppContainer&) { return makeShared<OpenWorkspaceTabNotifier>(); }};

bool openGroupTab(AppContainer& container, const QString& menuId)
{
    for (const WorkspaceMenuGroup& group : WorkspaceMenu::groups()) {
        // The first group with this id decides. True means that a callback was called, not that a
        // tab appeared.
        if (group.id == menuId)
            return container.read(openWorkspaceTabProvider).open(group.tab());
    }
    return false;
}
