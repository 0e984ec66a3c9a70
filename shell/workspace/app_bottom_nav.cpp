/*
 * Builds the bottom bar and turns a tap on it into navigation. One item list, made from the
 * current user, gives both the buttons and the routes, so a position means the same item on both
 * sides. The bar watches the user provider and rebuilds its buttons when the labels change. A tap
 * leaves the bar as a position through the callback, and openBottomNavTab reads the user again to
 * turn that position into a route. The install function registers the bar and its default tap
 * handler with MainMenuBar.
 */
#include "shell/workspace/app_bottom_nav.h"

#include "widgets/common/main_menu_bar.h"

#include "widgets/nav/navigator.h"
#include "core/session/current_user.h"
#include "core/state/app_container.h"
#include "widgets/theme/theme.h"
#include "shell/app/app_slots.h"
#include "shell/workspace/workspace_shell.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVariantAnimation>

namespace {

struct NavItem {
    QString label;
    LineIcon icon;
    QString route;
};

// Position is the only link between a button, its callback and its route, so the order here
// matters. Staff get no settings item, which moves support from position 3 to position 2.
QList<NavItem> itemsFor(const CurrentUser& user)
{
    QList<NavItem> items{{AppBottomNav::homeLabel, LineIcon::Home, QString(RouteName::Dashboard)},
                         {AppBottomNav::newInvoiceLabel, LineIcon::Invoice, QString(RouteName::AddInvoice)}};
    if (!user.isStaff)
        items.append({AppBottomNav::settingsLabel, LineIcon::Settings, QString(RouteName::Settings)});
    items.append({AppBottomNav::supportLabel, LineIcon::Support, QString(RouteName::Support)});
    return items;
}

// One item: its icon over its label. `emphasis` goes from 0 (plain) to 1
// (selected: enlarged and raised).
class NavItemButton : public QAbstractButton {
public:
    NavItemButton(const NavItem& item, bool selected, QWidget* parent)
        : QAbstractButton(parent), m_icon(item.icon), m_selected(selected), m_emphasis(selected ? 1.0 : 0.0)
    {
        setText(item.label);
        setObjectName(QStringLiteral("bottomNavItem"));
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(item.label);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        m_animation.setDuration(AppBottomNav::emphasisDurationMs);
        m_animation.setEasingCurve(QEasingCurve::OutCubic);
        // The animation only drives m_emphasis; each step stores the value and asks for a repaint,
        // and paintEvent works out the geometry from it.
        connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_emphasis = value.toReal();
            update();
        });
    }

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected)
    {
        if (selected == m_selected)
            return;
        m_selected = selected;
        m_animation.stop();
        // Starts from the emphasis reached so far, not from 0 or 1, so a change in the middle of a
        // running animation turns back without a jump.
        m_animation.setStartValue(m_emphasis);
        m_animation.setEndValue(selected ? 1.0 : 0.0);
        m_animation.start();
        // Colours, label weight and the filled icon follow m_selected at once; only size and
        // height are animated.
        update();
    }

    QSize sizeHint() const override { return {96, 60}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const auto& c = Theme::colors();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (underMouse()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(c.primaryContainer.red(), c.primaryContainer.green(), c.primaryContainer.blue(), 70));
            painter.drawRoundedRect(rect().adjusted(6, 4, -6, -4), 14, 14);
        }
        // At emphasis 1 the icon is 24 * 1.15 = 27.6 wide and its box starts at y = 10 - 3 - 1.8 =
        // 5.2. Taking off half of the growth keeps the scaling centred, so the icon's centre moves
        // by the raise alone, from y = 22 to 19.
        const qreal size = 24.0 * (1.0 + 0.15 * m_emphasis);
        const qreal raise = 3.0 * m_emphasis;
        const QRectF iconBox((width() - size) / 2.0, 10.0 - raise - (size - 24.0) / 2.0, size, size);
        LineIconStyle style{m_selected ? c.primary : c.onSurfaceVariant};
        style.filled = m_selected;
        paintLineIcon(painter, iconBox, m_icon, style);

        QFont font = painter.font();
        font.setPointSizeF(8.8);
        font.setWeight(m_selected ? QFont::DemiBold : QFont::Normal);
        painter.setFont(font);
        QColor label = m_selected ? c.primary : c.onSurfaceVariant;
        if (!m_selected)
            label.setAlphaF(0.65f);
        painter.setPen(label);
        painter.drawText(QRectF(0, 38, width(), height() - 40), Qt::AlignHCenter | Qt::AlignTop, text());
    }
    // paintEvent asks underMouse() for the hover background, so entering and leaving must each
    // request a repaint.
    void enterEvent(QEnterEvent* event) override
    {
        QAbstractButton::enterEvent(event);
        update();
    }
    void leaveEvent(QEvent* event) override
    {
        QAbstractButton::leaveEvent(event);
        update();
    }

private:
    LineIcon m_icon;
    bool m_selected;
    qreal m_emphasis;
    QVariantAnimation m_animation;
};

} // namespace

AppBottomNav::AppBottomNav(int selectedIndex, TapCallback onTap, QWidget* parent)
    : QWidget(parent), m_selected(selectedIndex), m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("appBottomNav"));
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(66);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(24, 2, 24, 4);
    layout->setSpacing(4);
    auto& user = AppContainer::instance().read(currentPermissionsProvider);
    // Comes after the layout is made, because render adds its buttons to layout(). The lambda
    // refers to the provider itself and reads its state on each call, so it sees the current user.
    watch(&user, this, [this, &user] { render(user.state()); });
}

void AppBottomNav::render(const CurrentUser& user)
{
    const auto items = itemsFor(user);
    QList<QString> shown;
    for (const auto& item : items)
        shown << item.label;
    // A user change that leaves the same labels keeps the existing buttons, along with any
    // animation running in them.
    if (shown == m_shown)
        return;
    m_shown = shown;
    auto* row = static_cast<QHBoxLayout*>(layout());
    // deleteLater keeps a button alive that may still be handling an event; hiding it and taking
    // it out of the row makes it disappear at once.
    for (auto* item : std::as_const(m_items)) {
        item->hide();
        row->removeWidget(item);
        item->deleteLater();
    }
    m_items.clear();
    for (int position = 0; position < items.size(); ++position) {
        auto* button = new NavItemButton(items[position], position == m_selected, this);
        connect(button, &QAbstractButton::clicked, this, [this, position] {
            // Calling an empty std::function would throw, so a bar without a callback ignores
            // taps.
            if (m_onTap)
                m_onTap(position);
        });
        row->addWidget(button);
        m_items << button;
    }
}

// An index that matches no item deselects them all; it is still stored and used by the next
// rebuild. The callback is not called. The cast holds because render puts only NavItemButton
// objects into m_items.
void AppBottomNav::setSelectedIndex(int index)
{
    m_selected = index;
    for (int position = 0; position < m_items.size(); ++position)
        static_cast<NavItemButton*>(m_items[position])->setSelected(position == index);
}

QStringList AppBottomNav::labels() const
{
    return m_shown;
}

// The pointer is good only until the next rebuild, which replaces the buttons.
QAbstractButton* AppBottomNav::itemAt(int position) const
{
    return position >= 0 && position < m_items.size() ? m_items[position] : nullptr;
}

void installAppBottomNav()
{
    // Neither lambda captures anything, so no widget is kept between calls; the screen and the
    // parent arrive as arguments.
    MainMenuBar::setFactory([](MainMenuBar::TapCallback onTap, QWidget* parent) -> QWidget* {
        return new AppBottomNav(0, std::move(onTap), parent);
    });
    MainMenuBar::setNavigation([](QWidget* screen, int position) { MainMenuNavigation{screen}(position); });
}

QStringList bottomNavRoutes(const CurrentUser& user)
{
    QStringList routes;
    for (const auto& item : itemsFor(user))
        routes << item.route;
    return routes;
}

void openBottomNavTab(QWidget* context, AppContainer& container, int position)
{
    // Routes are worked out at the time of the tap. Staff have three, so position 3 does nothing
    // for them.
    const QStringList routes = bottomNavRoutes(container.read(currentPermissionsProvider).state());
    if (position < 0 || position >= routes.size())
        return;
    auto* navigator = Navigator::of(context);
    if (!navigator)
        return;
    // "خانه" goes back to the workspace below, whose tabs are as they were;
    // only a page with no workspace under it opens a new one.
    const auto isWorkspace = [](QWidget* page) { return qobject_cast<WorkspaceShell*>(page) != nullptr; };
    // The && keeps popUntil from running for other routes, where it would close pages before the
    // push.
    if (routes[position] == RouteName::Dashboard && navigator->popUntil(isWorkspace))
        return;
    navigator->pushNamed(routes[position]);
}

void MainMenuNavigation::operator()(int position) const
{
    // The QPointer turns null when the screen is destroyed, so a late tap does nothing.
    if (m_screen)
        openBottomNavTab(m_screen, AppContainer::instance(), position);
}
