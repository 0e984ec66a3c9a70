/*
 * Holds the side menu as one table and decides which of its rows a user sees. Each row carries its
 * visibility rule, its texts and a factory for its page, so a new menu entry needs only a new row.
 * visibleGroups tests the rows one by one and returns their positions instead of copies; a caller
 * looks these up in groups() again.
 */
#include "core/workspace/workspace_menu.h"

#include "core/session/current_user.h"
#include "core/workspace/placeholders.h"
#include "products/products_panel.h"

// Owner means any user who is not staff, and no permission key is consulted for it. The permission
// text matters only for Visibility::Permission, which is why the other rows leave it empty.
bool WorkspaceMenuGroup::isVisibleTo(const CurrentUser& user) const
{
    switch (visibility) {
    case Visibility::Owner: return !user.isStaff;
    case Visibility::Permission: return hasPermission(user, permission);
    case Visibility::Always: return true;
    }
    // Reached only with a value outside the enum; such a group stays hidden.
    return false;
}

namespace WorkspaceMenu {

// The table is built on the first call and lives until the program ends, so the returned reference
// and positions in it stay valid.
const QList<WorkspaceMenuGroup>& groups()
{
    using V = WorkspaceMenuGroup::Visibility;
    // Row order is menu order, and inserting a row shifts the positions of those after it. The
    // page member is a function, not a widget: nothing is constructed until it is called, and each
    // call makes a new page without a parent. Icons repeat between rows, so they cannot identify a
    // group.
    static const QList<WorkspaceMenuGroup> table{
        {V::Owner, {}, LineIcon::Dashboard, QStringLiteral("داشبورد"), QStringLiteral("نمای کلی"),
         QStringLiteral("داشبورد"), [] { return new DashboardPanel; }},
        {V::Permission, QStringLiteral("invoice.browse"), LineIcon::Invoice, QStringLiteral("فاکتورها"),
         QStringLiteral("لیست فاکتورها"), QStringLiteral("فاکتورها"), [] { return new InvoiceListPanel; }},
        {V::Permission, QStringLiteral("customer.browse"), LineIcon::People, QStringLiteral("مشتریان"),
         QStringLiteral("لیست مشتریان"), QStringLiteral("مشتریان"), [] { return new CustomersPanel; }},
        {V::Permission, QStringLiteral("product.browse"), LineIcon::Product, QStringLiteral("محصولات"),
         QStringLiteral("لیست محصولات"), QStringLiteral("محصولات"), [] { return new ProductsPanel; }},
        {V::Owner, {}, LineIcon::CashBox, QStringLiteral("صندوق‌ها"), QStringLiteral("لیست صندوق‌ها"),
         QStringLiteral("صندوق‌ها"), [] { return new CashBoxesPanel; }},
        {V::Owner, {}, LineIcon::Bank, QStringLiteral("بانک ها"), QStringLiteral("لیست بانک ها"),
         QStringLiteral("بانک ها"), [] { return new BanksPanel; }},
        {V::Owner, {}, LineIcon::Expense, QStringLiteral("خرج ها"), QStringLiteral("لیست خرج ها"),
         QStringLiteral("خرج ها"), [] { return new ExpensesPanel; }},
        {V::Owner, {}, LineIcon::Cheque, QStringLiteral("چک ها"), QStringLiteral("لیست چک ها"),
         QStringLiteral("چک ها"), [] { return new ChequesPanel; }},
        {V::Owner, {}, LineIcon::Reports, QStringLiteral("گزارشات"), QStringLiteral("لیست گزارشات"),
         QStringLiteral("گزارشات"), [] { return new ReportsPanel; }},
        {V::Owner, {}, LineIcon::Invoice, QStringLiteral("فاکتور خرید"), QStringLiteral("لیست فاکتور خرید"),
         QStringLiteral("فاکتور خرید"), [] { return new PurchaseInvoiceListPanel; }},
        {V::Permission, QStringLiteral("appointment.browse"), LineIcon::Calendar, QStringLiteral("نوبت ها"),
         QStringLiteral("لیست نوبت ها"), QStringLiteral("نوبت ها"), [] { return new AppointmentsPanel(false); }},
        {V::Permission, QStringLiteral("callender.browse"), LineIcon::Calendar, QStringLiteral("تقویم"),
         QStringLiteral("تقویم"), QStringLiteral("تقویم"), [] { return new WorkCalendarScreen; }},
        {V::Permission, QStringLiteral("staff.browse"), LineIcon::People, QStringLiteral("کارمندان"),
         QStringLiteral("لیست کارمندان"), QStringLiteral("کارمندان"), [] { return new StaffScreen; }},
        {V::Always, {}, LineIcon::Settings, QStringLiteral("تنظیمات"), QStringLiteral("تنظیمات"),
         QStringLiteral("تنظیمات"), [] { return new SettingsHubScreen; }},
    };
    return table;
}

// A staff user whose only permission is "customer.browse" gets positions 2 and 13, customers and
// settings. Since settings is shown to everyone, the list is never empty.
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
