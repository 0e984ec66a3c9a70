#pragma once

#include "core/state/notifier.h"
#include "core/state/provider.h"

#include <QString>

#include <functional>

class AppContainer;
class QWidget;

// One tab of the desktop workspace: the title shown in the tab strip and the
// page shown while the tab is selected. The page is a factory: only the
// selected tab's page exists, and a tab that is shown again gets a new page.
// Tabs carry no id; two tabs may be equal in every respect.
class WorkspaceTab {
public:
    using PageFactory = std::function<QWidget*()>;

    WorkspaceTab(QString title, PageFactory page) : m_title(std::move(title)), m_page(std::move(page)) {}

    const QString& title() const { return m_title; }
    const PageFactory& page() const { return m_page; }
    // A new instance of the tab's page (no parent).
    QWidget* createPage() const { return m_page ? m_page() : nullptr; }

private:
    QString m_title;
    PageFactory m_page;
};

using OpenTabCallback = std::function<void(const WorkspaceTab&)>;

// Holds the open-tab callback of the workspace that registered last (none
// until a workspace has registered). Nobody clears it: the callback itself
// must tolerate a workspace that has gone.
class OpenWorkspaceTabNotifier : public StateNotifier<OpenTabCallback> {
    Q_OBJECT
public:
    using StateNotifier::StateNotifier;

    void set(OpenTabCallback callback) { setState(std::move(callback)); }
    bool hasCallback() const { return bool(state()); }
    // Calls the held callback with `tab`; false (nothing happens) when none is held.
    bool open(const WorkspaceTab& tab) const;
};

extern const Provider<OpenWorkspaceTabNotifier> openWorkspaceTabProvider;

// Opens a new workspace tab of the side-menu group `menuId` (a MenuId
// constant): the group's tab title and its registered panel, through the
// open-tab callback above. A panel that links other tabs (the dashboard's
// cards) opens them so, without linking their features. False, and nothing
// happens, when the id names no group or no workspace has registered.
bool openGroupTab(AppContainer& container, const QString& menuId);
