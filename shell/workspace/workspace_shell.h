#pragma once

#include "shell/workspace/workspace_tab.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <vector>

class QAction;
class QLabel;
class QPushButton;
class QVBoxLayout;
class TabStrip;
class WorkspaceSideMenu;
struct CurrentUser;

// The desktop home of a signed-in user (route "/dashboard"): the side menu
// beside a tab strip over the page of the selected tab. The shell alone owns
// the tab list. Only the selected tab's page exists: switching tabs builds the
// other tab's page anew. Opening never looks for an equal tab already open.
//
// After its first frame the shell registers its openTab in
// openWorkspaceTabProvider (for panels other than the side menu); the
// registered callback does nothing once the shell has gone. It then opens
// the first tab for the user's role as soon as the profile has loaded.
class WorkspaceShell : public QWidget {
    Q_OBJECT
public:
    static inline const QString emptyText = QStringLiteral("هیچ صفحه‌ای باز نشده");

    explicit WorkspaceShell(QWidget* parent = nullptr);
    ~WorkspaceShell() override;

    // Appends the tab and selects it.
    void openTab(const WorkspaceTab& tab);
    void selectTab(int position);
    // Removes the tab and selects the one before it (the new first tab when
    // the first was closed), whichever tab was selected before.
    void closeTab(int position);

    int count() const { return static_cast<int>(m_tabs.size()); }
    QStringList tabTitles() const;
    int selectedIndex() const { return m_selected; }
    // The selected tab's page, or null while no tab is open.
    QWidget* currentPage() const { return m_page; }
    bool isShowingEmptyText() const;

    WorkspaceSideMenu* sideMenu() const { return m_menu; }
    TabStrip* tabStrip() const { return m_strip; }

    // "رفتن به صفحه": the list of every page the user may open, over the
    // workspace; the chosen page opens full-screen on top of it (its
    // "خانه" comes back here with the tabs as they were). The action holds
    // the keyboard shortcut (Ctrl+K) and drives the button beside the tabs.
    void openGoToPage();
    QAction* goToPageAction() const { return m_goToPageAction; }
    QPushButton* goToPageButton() const { return m_goToPageButton; }

    // Selects the open settings tab, or opens one (the "open settings" shortcut).
    void openSettingsTab();

    // The first tab for `user`: the dashboard for the owner; the sales
    // invoices for a staff member (and for the deny-all user of a failed load).
    static WorkspaceTab firstTabFor(const CurrentUser& user);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Entry {
        WorkspaceTab tab;
        quint64 serial;   // tells the open tabs apart; not part of the tab
    };

    void render();
    void registerOpenTab();
    void installShortcuts();
    static QCoro::Task<void> openFirstWorkspaceTab(QPointer<WorkspaceShell> shell);

    std::vector<Entry> m_tabs;
    int m_selected = 0;
    quint64 m_nextSerial = 1;
    quint64 m_pageSerial = 0;
    QPointer<QWidget> m_page;

    WorkspaceSideMenu* m_menu;
    TabStrip* m_strip;
    QAction* m_goToPageAction;
    QPushButton* m_goToPageButton;
    QWidget* m_pageArea;
    QVBoxLayout* m_pageLayout;
    QWidget* m_empty;
};
