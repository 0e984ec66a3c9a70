#include "shell/workspace/workspace_menu.h"

#include "core/session/current_user.h"
#include "shell/workspace/placeholders.h"
#include "shell/app/app_slots.h"
#include "shell/app/feature_registry.h"

WorkspaceTab WorkspaceMenuGroup::tab() const
{
    // The registry is asked whenever a tab is made, so a panel registered later is picked up by
    // the next tab of the group.
    if (WorkspaceTab::PageFactory registered = FeatureRegistry::instance().workspacePanel(id))
        return WorkspaceTab(tabTitle, std::move(registered));
    // The id is copied into the factory because the page is created later, independently of this
    // group object. The Latin-1 bytes are a temporary that lives just until forPanel() returns, so
    // forPanel() must not keep the view it is given.
    return WorkspaceTab(tabTitle, [menuId = id]() -> QWidget* {
        return Placeholders::forPanel(QLatin1String(menuId.toLatin1()));
    });
}

bool WorkspaceMenuGroup::isVisibleTo(const CurrentUser& user) const
{
    // Without a default branch the compiler can warn when a new enumerator has no case. A value
    // that matches none ends in the final return and hides the group.
    switch (visibility) {
    case Visibility::Owner: return !user.isStaff;
    case Visibility::Permission: return hasPermission(user, permission);
    case Visibility::Always: return true;
    }
    return false;
}

namespace WorkspaceMenu {

const QList<WorkspaceMenuGroup>& groups()
{
    using V = WorkspaceMenuGroup::Visibility;
    // The permission stays empty in Owner and Always rows, where isVisibleTo() does not read it.
    static const QList<WorkspaceMenuGroup> table{
        {QString(MenuId::Dashboard), V::Owner, {}, LineIcon::Dashboard, QStringLiteral("داشبورد"), QStringLiteral("نمای کلی"),
         QStringLiteral("داشبورد")},
        {QString(MenuId::Invoices), V::Permission, QStringLiteral("invoice.browse"), LineIcon::Invoice, QStringLiteral("فاکتورها"),
         QStringLiteral("لیست فاکتورها"), QStringLiteral("فاکتورها")},
        {QString(MenuId::Customers), V::Permission, QStringLiteral("customer.browse"), LineIcon::People, QStringLiteral("مشتریان"),
         QStringLiteral("لیست مشتریان"), QStringLiteral("مشتریان")},
        {QString(MenuId::Products), V::Permission, QStringLiteral("product.browse"), LineIcon::Product, QStringLiteral("محصولات"),
         QStringLiteral("لیست محصولات"), QStringLiteral("محصولات")},
        {QString(MenuId::CashBoxes), V::Owner, {}, LineIcon::CashBox, QStringLiteral("صندوق‌ها"), QStringLiteral("لیست صندوق‌ها"),
         QStringLiteral("صندوق‌ها")},
        {QString(MenuId::Banks), V::Owner, {}, LineIcon::Bank, QStringLiteral("بانک ها"), QStringLiteral("لیست بانک ها"),
         QStringLiteral("بانک ها")},
        {QString(MenuId::Expenses), V::Owner, {}, LineIcon::Expense, QStringLiteral("خرج ها"), QStringLiteral("لیست خرج ها"),
         QStringLiteral("خرج ها")},
        {QString(MenuId::Cheques), V::Owner, {}, LineIcon::Cheque, QStringLiteral("چک ها"), QStringLiteral("لیست چک ها"),
         QStringLiteral("چک ها")},
        {QString(MenuId::Reports), V::Owner, {}, LineIcon::Reports, QStringLiteral("گزارشات"), QStringLiteral("لیست گزارشات"),
         QStringLiteral("گزارشات")},
        {QString(MenuId::PurchaseInvoices), V::Owner, {}, LineIcon::Invoice, QStringLiteral("فاکتور خرید"), QStringLiteral("لیست فاکتور خرید"),
         QStringLiteral("فاکتور خرید")},
        {QString(MenuId::Appointments), V::Permission, QStringLiteral("appointment.browse"), LineIcon::Calendar, QStringLiteral("نوبت ها"),
         QStringLiteral("لیست نوبت ها"), QStringLiteral("نوبت ها")},
        {QString(MenuId::Calendar), V::Permission, QStringLiteral("callender.browse"), LineIcon::Calendar, QStringLiteral("تقویم"),
         QStringLiteral("تقویم"), QStringLiteral("تقویم")},
        {QString(MenuId::Staff), V::Permission, QStringLiteral("staff.browse"), LineIcon::People, QStringLiteral("کارمندان"),
         QStringLiteral("لیست کارمندان"), QStringLiteral("کارمندان")},
        {QString(MenuId::Settings), V::Always, {}, LineIcon::Settings, QStringLiteral("تنظیمات"), QStringLiteral("تنظیمات"),
         QStringLiteral("تنظیمات")},
    };
    return table;
}

// The result indexes groups(), not the visible rows. A staff user for whom hasPermission() accepts
// invoice.browse alone gets {1, 13}: the invoices, and the settings that everyone sees.
QList<int> visibleGroups(const CurrentUser& user)
{
    QList<int> visible;
    const auto& all = groups();
    for (int i = 0; i < all.size(); ++i)
        if (all[i].isVisibleTo(user))
            visible << i;
    return visible;
}

} // namespace WorkspaceMenu
