/*
 * Builds a column of group tiles between a toggle button and an account area, and keeps it in step
 * with two inputs: the user's permissions and the narrow flag. Permissions decide which tiles are
 * visible, in render; m_open and m_collapsed decide the state handed to each tile, in toggleGroup
 * and applyState. A tile exists for every entry of WorkspaceMenu::groups(), shown or not, so one
 * index serves the groups, m_tiles and m_open alike. An item tap leaves the class through the
 * callback given to the constructor.
 */
#include "shell/workspace/workspace_side_menu.h"
#include "widgets/common/icon_button.h"

#include "core/session/current_user.h"
#include "core/state/app_container.h"
#include "widgets/theme/theme.h"
#include "widgets/common/line_icons.h"
#include "shell/workspace/account_area.h"
#include "shell/workspace/menu_group_tile.h"
#include "shell/workspace/workspace_menu.h"

#include <QStyle>
#include <QScrollBar>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

WorkspaceSideMenu::WorkspaceSideMenu(OpenTabCallback onOpenTab, QWidget* parent)
    : QWidget(parent), m_onOpenTab(std::move(onOpenTab)), m_toggle(new QToolButton), m_header(new QWidget(this))
{
    setObjectName(QStringLiteral("workspaceSideMenu"));
    setFixedWidth(wideWidth);
    // m_open has a fixed length, and toggleGroup and applyState use one index for it and for
    // m_tiles. A group added to WorkspaceMenu therefore needs the array in the header enlarged
    // too.
    Q_ASSERT(WorkspaceMenu::groups().size() == static_cast<qsizetype>(m_open.size()));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The toggle, in a header as tall as the tab strip beside it.
    m_header->setFixedHeight(56);
    auto* headerLayout = new QHBoxLayout(m_header);
    headerLayout->setContentsMargins(15, 8, 15, 8);
    headerLayout->setSpacing(0);
    // This stretch has to stay item 0 of the layout: updateToggle changes its factor by that index
    // to centre the toggle.
    headerLayout->addStretch(0);
    m_toggle->setParent(m_header);
    m_toggle->setObjectName(QStringLiteral("sideMenuToggle"));
    m_toggle->setAutoRaise(true);
    m_toggle->setCursor(Qt::PointingHandCursor);
    m_toggle->setFixedSize(40, 40);
    m_toggle->setIconSize(QSize(24, 24));
    headerLayout->addWidget(m_toggle, 0, Qt::AlignVCenter);
    headerLayout->addStretch(1);
    layout->addWidget(m_header);
    connect(m_toggle, &QToolButton::clicked, this, &WorkspaceSideMenu::toggleCollapsed);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("sideMenuScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // An unfilled viewport and list let the translucent background of paintEvent show through.
    scroll->viewport()->setAutoFillBackground(false);
    // The bars were styled before the area had its name: style them again.
    for (QScrollBar* bar : {scroll->verticalScrollBar(), scroll->horizontalScrollBar()}) {
        bar->style()->unpolish(bar);
        bar->style()->polish(bar);
    }
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("sideMenuList"));
    list->setAutoFillBackground(false);
    auto* listLayout = new QVBoxLayout(list);
    listLayout->setContentsMargins(0, 6, 0, 12);
    listLayout->setSpacing(2);
    const auto& groups = WorkspaceMenu::groups();
    for (int group = 0; group < groups.size(); ++group) {
        auto* tile = new MenuGroupTile(groups[group].icon, groups[group].label, groups[group].itemLabel, list);
        // Hidden tiles take no room in the layout; render shows those the user may see.
        tile->hide();
        connect(tile, &MenuGroupTile::headerTapped, this, [this, group] { toggleGroup(group); });
        connect(tile, &MenuGroupTile::itemTapped, this, [this, group] { openItem(group); });
        listLayout->addWidget(tile);
        m_tiles << tile;
    }
    listLayout->addStretch();
    scroll->setWidget(list);
    layout->addWidget(scroll, 1);
    // Must exist before applyState runs at the end of the constructor, which calls setNarrow on
    // it.
    m_account = new AccountArea(this);
    layout->addWidget(m_account);

    m_widthAnimation.setDuration(widthAnimationMs);
    m_widthAnimation.setEasingCurve(QEasingCurve::InOutCubic);
    // A fixed width at each step makes the surrounding layout follow the animation instead of
    // jumping at its end.
    connect(&m_widthAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setFixedWidth(value.toInt()); });

    auto& user = AppContainer::instance().read(currentPermissionsProvider);
    watch(&user, this, [this, &user] { render(user.state()); });
    // The width is already wideWidth here, so this first call sets the state without starting the
    // width animation.
    applyState();
}

WorkspaceSideMenu::~WorkspaceSideMenu() = default;

void WorkspaceSideMenu::render(const CurrentUser& user)
{
    // Only visibility changes with the user. A group that disappears keeps its tile and its open
    // flag, and comes back as it was left.
    m_shown = WorkspaceMenu::visibleGroups(user);
    for (int group = 0; group < m_tiles.size(); ++group)
        m_tiles[group]->setVisible(m_shown.contains(group));
}

MenuGroupTile* WorkspaceSideMenu::tile(int group) const
{
    return group >= 0 && group < m_tiles.size() ? m_tiles[group] : nullptr;
}

bool WorkspaceSideMenu::isGroupOpen(int group) const
{
    return group >= 0 && group < static_cast<int>(m_open.size()) && m_open[group];
}

void WorkspaceSideMenu::toggleGroup(int group)
{
    if (group < 0 || group >= static_cast<int>(m_open.size()))
        return;
    m_open[group] = !m_open[group];
    m_tiles[group]->setState(m_open[group], m_collapsed, m_animated);
}

void WorkspaceSideMenu::openItem(int group)
{
    const auto& groups = WorkspaceMenu::groups();
    // Without a callback the tap does nothing; calling an empty std::function would throw.
    if (group < 0 || group >= groups.size() || !m_onOpenTab)
        return;
    m_onOpenTab(groups[group].tab());
}

void WorkspaceSideMenu::toggleCollapsed()
{
    m_collapsed = !m_collapsed;
    applyState();
}

void WorkspaceSideMenu::applyState()
{
    for (int group = 0; group < m_tiles.size(); ++group)
        m_tiles[group]->setState(m_open[group], m_collapsed, m_animated);
    m_account->setNarrow(m_collapsed);
    updateToggle();
    // Stopped first, so that no later step of a running animation overwrites the width set below.
    // A toggle in mid-course continues from where the menu stands: pressed at 150 while narrowing
    // to 70, it runs from 150 back to 220.
    m_widthAnimation.stop();
    if (!m_animated || width() == targetWidth()) {
        setFixedWidth(targetWidth());
        return;
    }
    m_widthAnimation.setStartValue(width());
    m_widthAnimation.setEndValue(targetWidth());
    m_widthAnimation.start();
}

void WorkspaceSideMenu::updateToggle()
{
    LineIconStyle style{Theme::colors().onSurfaceVariant};
    style.mirrored = layoutDirection() == Qt::RightToLeft;
    style.strokeWidth = 1.9;
    m_toggle->setIcon(lineIconIcon(m_collapsed ? LineIcon::Menu : LineIcon::MenuOpen, 24, style));
    // The label names what the next press will do, not the present state.
    labelIconButton(m_toggle, m_collapsed ? QStringLiteral("باز کردن منو") : QStringLiteral("جمع کردن منو"));
    // Wide: the toggle at the start of the header; narrow: centred.
    auto* headerLayout = static_cast<QHBoxLayout*>(m_header->layout());
    // Narrow, the 40 pixel button between two equal stretches leaves 15 on each side of the 70
    // pixel column. That equals the wide margin, so the button rests at the same distance from the
    // edge in both states.
    headerLayout->setContentsMargins(m_collapsed ? 0 : 15, 8, m_collapsed ? 0 : 15, 8);
    headerLayout->setStretch(0, m_collapsed ? 1 : 0);
}

void WorkspaceSideMenu::paintEvent(QPaintEvent*)
{
    // Frosted glass: translucent white over the workspace's tinted backdrop,
    // a faint highlight at the top and a hairline on the inner edge.
    const auto& c = Theme::colors();
    QPainter painter(this);
    QLinearGradient glass(0, 0, 0, height());
    glass.setColorAt(0.0, QColor(255, 255, 255, 215));
    glass.setColorAt(1.0, QColor(255, 255, 255, 175));
    painter.fillRect(rect(), glass);
    QColor edge = c.outlineVariant;
    edge.setAlpha(150);
    // In a right-to-left layout the inner edge is the left one, at x = 0.
    const int x = layoutDirection() == Qt::RightToLeft ? 0 : width() - 1;
    painter.fillRect(QRect(x, 0, 1, height()), edge);
}
