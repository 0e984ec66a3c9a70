/*
 * Runs the workspace page: the side menu, the tab strip and the area that shows the selected tab's
 * page. Menu choices, strip clicks, shortcuts and the callback offered to other panels end in
 * openTab(), selectTab() or closeTab(), which change the tab list and the selected index and then
 * call render(). render() brings the strip and the page area in line with that state, so a new way
 * of changing tabs has to call it too. The first tab is opened by a detached coroutine once the
 * user's profile has loaded or failed to load.
 */
#include "shell/workspace/workspace_shell.h"

#include "core/async/detached.h"
#include "core/session/current_user.h"
#include "core/prefs/shortcut_table.h"
#include "core/state/app_container.h"
#include "widgets/nav/navigator.h"
#include "widgets/theme/theme.h"
#include "widgets/common/line_icons.h"
#include "shell/workspace/go_to_page.h"
#include "widgets/common/shortcut_keys.h"
#include "shell/app/app_slots.h"
#include "shell/workspace/tab_strip.h"
#include "shell/workspace/workspace_menu.h"
#include "shell/workspace/workspace_side_menu.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPushButton>
#include <QLabel>
#include <QPainter>
#include <QRadialGradient>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QWidget* emptyView(QWidget* parent)
{
    const auto& c = Theme::colors();
    auto* view = new QWidget(parent);
    view->setObjectName(QStringLiteral("workspaceEmpty"));
    auto* layout = new QVBoxLayout(view);
    // Equal stretches above and below keep the icon and the text centred vertically.
    layout->addStretch();
    auto* icon = new QLabel(view);
    icon->setAlignment(Qt::AlignCenter);
    QColor faint = c.outline;
    faint.setAlpha(150);
    LineIconStyle style{faint};
    style.strokeWidth = 1.3;
    icon->setPixmap(lineIconPixmap(LineIcon::EmptyTabs, 72, style));
    layout->addWidget(icon);
    auto* text = new QLabel(WorkspaceShell::emptyText, view);
    text->setObjectName(QStringLiteral("workspaceEmptyText"));
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    layout->addStretch();
    return view;
}

} // namespace

WorkspaceShell::WorkspaceShell(QWidget* parent)
    : QWidget(parent),
      m_menu(new WorkspaceSideMenu([this](const WorkspaceTab& tab) { openTab(tab); }, this)),
      m_strip(new TabStrip([this](int position) { selectTab(position); },
                           [this](int position) { closeTab(position); }, this)),
      m_goToPageAction(new QAction(GoToPage::title, this)), m_goToPageButton(new QPushButton(GoToPage::title)),
      m_pageArea(new QWidget(this)), m_pageLayout(new QVBoxLayout(m_pageArea)), m_empty(emptyView(m_pageArea))
{
    setObjectName(QStringLiteral("WorkspaceShell"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_menu);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_strip);
    m_pageArea->setObjectName(QStringLiteral("workspacePageArea"));
    m_pageArea->setAttribute(Qt::WA_StyledBackground);
    m_pageLayout->setContentsMargins(0, 0, 0, 0);
    m_pageLayout->addWidget(m_empty);
    column->addWidget(m_pageArea, 1);
    row->addLayout(column, 1);

    // "رفتن به صفحه": Ctrl+K anywhere in the workspace's window, and the button beside the tabs.
    m_goToPageAction->setObjectName(QStringLiteral("goToPageAction"));
    m_goToPageAction->setShortcut(QKeySequence(GoToPage::shortcutText));
    m_goToPageAction->setShortcutContext(Qt::WindowShortcut);
    // A shortcut works only once its action has been added to a widget; having the shell as the
    // action's parent is not enough.
    addAction(m_goToPageAction);
    connect(m_goToPageAction, &QAction::triggered, this, &WorkspaceShell::openGoToPage);
    m_goToPageButton->setObjectName(QStringLiteral("goToPageButton"));
    m_goToPageButton->setAccessibleName(GoToPage::title);
    m_goToPageButton->setToolTip(GoToPage::title + QStringLiteral(" (") + GoToPage::shortcutText + QStringLiteral(")"));
    m_goToPageButton->setCursor(Qt::PointingHandCursor);
    m_goToPageButton->setIcon(lineIconIcon(LineIcon::Search, 18, {Theme::colors().primary}));
    // The button triggers the action instead of opening the list itself, so the click and the
    // shortcut share one path.
    connect(m_goToPageButton, &QPushButton::clicked, m_goToPageAction, &QAction::trigger);
    // The button was created without a parent, and this call gives it one.
    m_strip->setEndWidget(m_goToPageButton);
    // There are no tabs yet, so this leaves the empty view showing until the first one opens.
    render();
    installShortcuts();

    // After the first frame: offer openTab to the other panels.
    QTimer::singleShot(0, this, [this] { registerOpenTab(); });
    runDetached(openFirstWorkspaceTab(QPointer<WorkspaceShell>(this)), "[WorkspaceShell] openFirstWorkspaceTab");
}

WorkspaceShell::~WorkspaceShell() = default;

void WorkspaceShell::registerOpenTab()
{
    // The callback outlives the shell: it holds only a guarded pointer.
    AppContainer::instance().read(openWorkspaceTabProvider).set(
        [shell = QPointer<WorkspaceShell>(this)](const WorkspaceTab& tab) {
            if (shell)
                shell->openTab(tab);
        });
}

// The guarded pointer is taken by value, so it lives in the coroutine's frame and can be tested
// after the wait, when the shell may already be gone. Nothing here may touch the shell before that
// test. Tabs opened during the wait stay; the first tab is added after them and becomes the
// selected one.
QCoro::Task<void> WorkspaceShell::openFirstWorkspaceTab(QPointer<WorkspaceShell> shell)
{
    CurrentUser user = denyAllUser();
    try {
        // The task is held in a local so that it stays alive for the whole wait.
        const SharedTask<CurrentUser> pending = AppContainer::instance().read(currentUserProvider).pending();
        user = co_await pending;
    } catch (...) {
        user = denyAllUser();   // a failed profile load never blocks the workspace
    }
    if (!shell)
        co_return;
    shell->openTab(firstTabFor(user));
}

void WorkspaceShell::openGoToPage()
{
    // One list at a time.
    for (const GoToPageDialog* open : findChildren<GoToPageDialog*>(QString(), Qt::FindDirectChildrenOnly))
        if (open->isVisible())
            return;
    // The entries are computed from the permissions at this moment, so each opening reflects the
    // current ones. The dialog must be a direct child of the shell, because the search above looks
    // no deeper. A closed dialog still waiting for deletion is not visible and does not block a
    // new one.
    auto* dialog = new GoToPageDialog(GoToPage::entriesFor(currentPermissions()), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &GoToPageDialog::pageChosen, this, [this](const QString& route) {
        if (auto* navigator = Navigator::of(this))
            navigator->pushNamed(route);
    });
    // open() returns at once; the choice arrives later through pageChosen, and it is dropped when
    // no navigator is found.
    dialog->open();
}

WorkspaceTab WorkspaceShell::firstTabFor(const CurrentUser& user)
{
    // The dashboard and sales invoice entries of the side menu.
    const auto& groups = WorkspaceMenu::groups();
    // The positions are fixed: 0 is the dashboard and 1 the invoices in WorkspaceMenu::groups().
    // Moving those rows means changing this line.
    return user.isStaff ? groups[1].tab() : groups[0].tab();
}

void WorkspaceShell::openTab(const WorkspaceTab& tab)
{
    // The serial tells tabs apart even when their titles are equal, and it stays with a tab whose
    // position shifts. render() uses 0 for "no tab", so real serials have to start above it.
    m_tabs.push_back({tab, m_nextSerial++});
    m_selected = count() - 1;
    render();
}

void WorkspaceShell::selectTab(int position)
{
    // Out-of-range positions are ignored. Selecting the current tab again rebuilds the strip but
    // keeps its page.
    if (position < 0 || position >= count())
        return;
    m_selected = position;
    render();
}

void WorkspaceShell::closeTab(int position)
{
    if (position < 0 || position >= count())
        return;
    m_tabs.erase(m_tabs.begin() + position);
    // The selection moves to the tab before the closed one, even if another tab was selected. With
    // A, B, C, D open and D selected, closing B selects A; closing the first tab selects the new
    // first one.
    m_selected = m_tabs.empty() ? 0 : qMax(position - 1, 0);
    render();
}

QStringList WorkspaceShell::tabTitles() const
{
    QStringList titles;
    for (const auto& entry : m_tabs)
        titles << entry.tab.title();
    return titles;
}

bool WorkspaceShell::isShowingEmptyText() const
{
    // isHidden() reports an explicit hide, so the answer is right even while the shell itself is
    // not on screen; isVisible() would be false then.
    return !m_empty->isHidden();
}

void WorkspaceShell::render()
{
    // The strip is updated before the early return below, because titles or positions can change
    // while the page stays the same.
    m_strip->setTabs(tabTitles(), m_selected);
    const quint64 serial = m_tabs.empty() ? 0 : m_tabs[m_selected].serial;
    // The page is kept when the same tab is still selected. With serials 1, 2, 3 and the second
    // tab selected, closing the third selects position 1 again, serial 2, and its page survives.
    // If the last attempt gave no page, m_page is null and the creation is tried again.
    if (serial == m_pageSerial && (serial == 0 || m_page))
        return;
    // Only the selected tab's page lives; the old one goes after the current
    // event (this may run inside one of its own handlers).
    if (m_page) {
        m_page->hide();
        m_pageLayout->removeWidget(m_page);
        m_page->deleteLater();
        m_page = nullptr;
    }
    m_pageSerial = serial;
    if (m_tabs.empty()) {
        m_empty->show();
        return;
    }
    m_empty->hide();
    // A page is built anew whenever its tab becomes the selected one, so whatever it held just in
    // its widgets is lost on a switch. Without a page the area stays blank, as the empty view is
    // already hidden.
    QWidget* page = m_tabs[m_selected].tab.createPage();
    if (!page)
        return;
    page->setParent(m_pageArea);
    m_pageLayout->addWidget(page);
    // Changing the parent hides a widget, so it has to be shown explicitly.
    page->show();
    m_page = page;
}

void WorkspaceShell::paintEvent(QPaintEvent*)
{
    // A soft tinted backdrop that the side menu's frosted glass lets through.
    const auto& c = Theme::colors();
    QPainter painter(this);
    painter.fillRect(rect(), c.surface);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Both glows start from the side where the row layout puts the menu: the right edge in a
    // right-to-left layout, the left edge otherwise.
    const qreal x = rtl ? width() : 0;
    QColor seed = c.seed;
    seed.setAlpha(120);
    QRadialGradient glow(QPointF(x, 0), 420);
    glow.setColorAt(0.0, seed);
    // The last stop is the same colour at zero alpha. A gradient continues its last stop beyond
    // the radius, so filling the whole rectangle adds nothing past 420 px.
    glow.setColorAt(1.0, QColor(seed.red(), seed.green(), seed.blue(), 0));
    painter.fillRect(rect(), glow);
    QColor soft = c.primaryContainer;
    soft.setAlpha(150);
    QRadialGradient low(QPointF(x, height()), 380);
    low.setColorAt(0.0, soft);
    low.setColorAt(1.0, QColor(soft.red(), soft.green(), soft.blue(), 0));
    painter.fillRect(rect(), low);
}

void WorkspaceShell::installShortcuts()
{
    // The tab shortcuts of the keyboard shortcut table; a rebinding takes
    // effect at once. They act while the workspace is the shown page.
    AppContainer& container = AppContainer::instance();
    auto* close = new BoundShortcut(container, ShortcutId::closeTab, this);
    // With no tabs open, closeTab() rejects the position and the shortcut does nothing.
    connect(close, &QShortcut::activated, this, [this] { closeTab(m_selected); });
    auto* next = new BoundShortcut(container, ShortcutId::nextTab, this);
    connect(next, &QShortcut::activated, this, [this] {
        // The selection wraps around: with three tabs and the last one selected, (2 + 1) % 3 gives
        // 0. The count check also keeps the remainder from dividing by zero.
        if (count() > 1)
            selectTab((m_selected + 1) % count());
    });
    auto* settings = new BoundShortcut(container, ShortcutId::openSettings, this);
    connect(settings, &QShortcut::activated, this, [this] { openSettingsTab(); });
}

// No permission check is needed, since the settings group is Visibility::Always. An open tab is
// recognised by its title, so that title must stay unique among the menu's tabs.
void WorkspaceShell::openSettingsTab()
{
    for (const WorkspaceMenuGroup& group : WorkspaceMenu::groups()) {
        if (group.id != MenuId::Settings)
            continue;
        // The settings tab already open is selected, not opened twice.
        for (int i = 0; i < count(); ++i) {
            if (m_tabs[size_t(i)].tab.title() == group.tabTitle) {
                selectTab(i);
                return;
            }
        }
        openTab(group.tab());
        return;
    }
}
