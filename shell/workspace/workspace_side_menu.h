#pragma once

#include "shell/workspace/workspace_tab.h"

#include <QVariantAnimation>
#include <QWidget>

#include <array>

class AccountArea;
class MenuGroupTile;
class QToolButton;
struct CurrentUser;

// The navigation column of the desktop workspace: the groups of WorkspaceMenu
// that the current user may see, in order; an item opens its panel as a new
// tab (every tap one more tab). The toggle at the top narrows the menu to its
// icons and widens it again, animating its width. Group open flags and the
// narrow state live as long as the menu and are never saved.
class WorkspaceSideMenu : public QWidget {
    Q_OBJECT
public:
    static constexpr int wideWidth = 220;
    static constexpr int narrowWidth = 70;
    static constexpr int widthAnimationMs = 250;

    explicit WorkspaceSideMenu(OpenTabCallback onOpenTab, QWidget* parent = nullptr);
    ~WorkspaceSideMenu() override;

    bool isCollapsed() const { return m_collapsed; }
    void toggleCollapsed();
    bool isGroupOpen(int group) const;
    // As a tap on the group's header.
    void toggleGroup(int group);
    // As a tap on the group's item.
    void openItem(int group);

    // Positions (in WorkspaceMenu::groups()) of the groups shown, in order.
    QList<int> shownGroups() const { return m_shown; }
    MenuGroupTile* tile(int group) const;
    QToolButton* toggleButton() const { return m_toggle; }
    // The user's name and the doors to the profile, support and version changes, at the foot.
    AccountArea* accountArea() const { return m_account; }
    // The width the menu shows or is animating to.
    int targetWidth() const { return m_collapsed ? narrowWidth : wideWidth; }

    // Tests switch the width animation and the items' cross-fade off.
    void setAnimated(bool animated) { m_animated = animated; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void render(const CurrentUser& user);
    void applyState();
    void updateToggle();

    OpenTabCallback m_onOpenTab;
    bool m_collapsed = false;
    std::array<bool, 14> m_open{};
    bool m_animated = true;
    QToolButton* m_toggle;
    QWidget* m_header;
    QList<MenuGroupTile*> m_tiles;
    AccountArea* m_account = nullptr;
    QList<int> m_shown;
    QVariantAnimation m_widthAnimation;
};
