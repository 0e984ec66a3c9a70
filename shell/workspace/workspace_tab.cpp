#include "shell/workspace/workspace_tab.h"

#include "core/state/app_container.h"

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
