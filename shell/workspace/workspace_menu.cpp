#include "shell/workspace/workspace_menu.h"

#include "core/session/current_user.h"
#include "shell/workspace/placeholders.h"
#include "shell/app/feature_registry.h"

WorkspaceTab WorkspaceMenuGroup::tab() const
{
    WorkspaceTab::PageFactory registered = FeatureRegistry::instance().workspacePanel(id);
    return WorkspaceTab(tabTitle, registered ? registered : page);
}

bool WorkspaceMenuGroup::isVisibleTo(const CurrentUser& user) const
{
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
    static const QList<WorkspaceMenuGroup> table{
        {QStringLiteral("dashboard"), V::Owner, {}, LineIcon::Dashboard, QStringLiteral("داشبورد"), QStringLiteral("نمای کلی"),
         QStringLiteral("داشبورد"), [] { return new DashboardPanelPlaceholder; }},
        {QStringLiteral("invoices"), V::Permission, QStringLiteral("invoice.browse"), LineIcon::Invoice, QStringLiteral("فاکتورها"),
         QStringLiteral("لیست فاکتورها"), QStringLiteral("فاکتورها"), [] { return new InvoiceListPanelPlaceholder; }},
        {QStringLiteral("customers"), V::Permission, QStringLiteral("customer.browse"), LineIcon::People, QStringLiteral("مشتریان"),
         QStringLiteral("لیست مشتریان"), QStringLiteral("مشتریان"), [] { return new CustomersPanelPlaceholder; }},
        {QStringLiteral("products"), V::Permission, QStringLiteral("product.browse"), LineIcon::Product, QStringLiteral("محصولات"),
         QStringLiteral("لیست محصولات"), QStringLiteral("محصولات"), [] { return new PlaceholderPage(QStringLiteral("محصولات"), PlaceholderPage::Kind::Panel); }},
        {QStringLiteral("cash_boxes"), V::Owner, {}, LineIcon::CashBox, QStringLiteral("صندوق‌ها"), QStringLiteral("لیست صندوق‌ها"),
         QStringLiteral("صندوق‌ها"), [] { return new CashBoxesPanelPlaceholder; }},
        {QStringLiteral("banks"), V::Owner, {}, LineIcon::Bank, QStringLiteral("بانک ها"), QStringLiteral("لیست بانک ها"),
         QStringLiteral("بانک ها"), [] { return new BanksPanelPlaceholder; }},
        {QStringLiteral("expenses"), V::Owner, {}, LineIcon::Expense, QStringLiteral("خرج ها"), QStringLiteral("لیست خرج ها"),
         QStringLiteral("خرج ها"), [] { return new ExpensesPanelPlaceholder; }},
        {QStringLiteral("cheques"), V::Owner, {}, LineIcon::Cheque, QStringLiteral("چک ها"), QStringLiteral("لیست چک ها"),
         QStringLiteral("چک ها"), [] { return new ChequesPanelPlaceholder; }},
        {QStringLiteral("reports"), V::Owner, {}, LineIcon::Reports, QStringLiteral("گزارشات"), QStringLiteral("لیست گزارشات"),
         QStringLiteral("گزارشات"), [] { return new ReportsPanelPlaceholder; }},
        {QStringLiteral("purchase_invoices"), V::Owner, {}, LineIcon::Invoice, QStringLiteral("فاکتور خرید"), QStringLiteral("لیست فاکتور خرید"),
         QStringLiteral("فاکتور خرید"), [] { return new PurchaseInvoiceListPanelPlaceholder; }},
        {QStringLiteral("appointments"), V::Permission, QStringLiteral("appointment.browse"), LineIcon::Calendar, QStringLiteral("نوبت ها"),
         QStringLiteral("لیست نوبت ها"), QStringLiteral("نوبت ها"), [] { return new AppointmentsPanelPlaceholder(false); }},
        {QStringLiteral("calendar"), V::Permission, QStringLiteral("callender.browse"), LineIcon::Calendar, QStringLiteral("تقویم"),
         QStringLiteral("تقویم"), QStringLiteral("تقویم"), [] { return new WorkCalendarScreenPlaceholder; }},
        {QStringLiteral("staff"), V::Permission, QStringLiteral("staff.browse"), LineIcon::People, QStringLiteral("کارمندان"),
         QStringLiteral("لیست کارمندان"), QStringLiteral("کارمندان"), [] { return new StaffScreenPlaceholder; }},
        {QStringLiteral("settings"), V::Always, {}, LineIcon::Settings, QStringLiteral("تنظیمات"), QStringLiteral("تنظیمات"),
         QStringLiteral("تنظیمات"), [] { return new SettingsHubScreenPlaceholder; }},
    };
    return table;
}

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
