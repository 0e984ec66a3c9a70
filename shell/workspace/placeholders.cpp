/*
 * Builds the pages shown for routes and side-menu groups whose own screen does not exist yet. Two
 * fixed tables, one keyed by route name and one by menu id, supply the title, kind, bottom bar and
 * optional door, and the lookups scan them by slot. Each successful page lookup creates a fresh
 * page without a parent, so whoever receives it has to give it an owner. A slot without a row is a
 * normal outcome that callers must test for.
 */
#include "shell/workspace/placeholders.h"

#include "shell/app/app_slots.h"
#include "shell/update/update_banner.h"

#include <QVBoxLayout>

namespace {

using Kind = PlaceholderPage::Kind;
using Bar = PlaceholderPage::BottomBar;

// The door is built without a title; doorForRoute() fills it in from the row, so a page's title is
// written once.
RouteDoor permission(const char* key)
{
    return RouteDoor::forPermission({}, QString::fromLatin1(key));
}

// A linear search in which the first row with the slot wins, so a second row for the same slot
// would never be reached.
PlaceholderPage* make(const QList<PlaceholderSlot>& table, QLatin1String slot)
{
    for (const PlaceholderSlot& row : table)
        if (row.slot == slot) {
            auto* page = new PlaceholderPage(QString::fromUtf8(row.title), row.kind);
            page->setBottomBar(row.bottomBar);
            return page;
        }
    return nullptr;
}

} // namespace

namespace Placeholders {

// The table is built on the first call, doors included, and then shared by reference. Rows that
// stop after the kind take the struct's defaults, no bar and no door. A row with a door has to
// spell out the bar before it, because the fields are filled by position.
const QList<PlaceholderSlot>& routes()
{
    static const QList<PlaceholderSlot> table{
        // Sign-in and profile pages, which the shell builds itself.
        {RouteName::LoginWithPassword, "ورود با رمز عبور", Kind::Screen},
        {RouteName::Phone, "ثبت‌نام", Kind::Screen},
        {RouteName::Profile, "پروفایل", Kind::Screen},
        {RouteName::LoginOtp, "ورود با کد", Kind::Screen},
        {RouteName::VerifyLoginOtp, "تأیید کد", Kind::Screen},
        {RouteName::Verify, "تأیید کد", Kind::Screen},
        {RouteName::CompleteProfile, "اطلاعات کسب‌وکار", Kind::Screen},
        // The sections' pages; those still to be built say who "رفتن به صفحه" offers them to.
        {RouteName::Banks, "بانک‌ها", Kind::Screen},
        {RouteName::Brand, "برندها", Kind::Screen},
        {RouteName::Cash, "صندوق‌ها", Kind::Screen},
        {RouteName::Customers, "مشتریان", Kind::Screen},
        {RouteName::Expense, "هزینه‌ها", Kind::Screen, Bar::MainMenu},
        {RouteName::Staff, "کارمندان", Kind::Screen},
        {RouteName::Products, "محصولات", Kind::Screen},
        {RouteName::Invoice, "لیست فاکتورها", Kind::Screen, Bar::None, permission("invoice.browse")},
        {RouteName::PurchaseInvoices, "فاکتورهای خرید", Kind::Screen, Bar::None, RouteDoor::forOwner({})},
        {RouteName::Reports, "گزارش‌ها", Kind::Screen},
        {RouteName::AddInvoice, "ایجاد فاکتور", Kind::Screen, Bar::None, permission("invoice.add")},
        {RouteName::Settings, "تنظیمات", Kind::Screen, Bar::None, RouteDoor::forOwner({})},
        {RouteName::Category, "دسته‌بندی‌ها", Kind::Screen},
        {RouteName::Cheques, "چک‌ها", Kind::Screen, Bar::MainMenu},
        // Pages of one record, the route's argument.
        {RouteName::CustomerReceive, "دریافت از مشتری", Kind::Screen},
        {RouteName::CustomerPay, "پرداخت به مشتری", Kind::Screen},
        {RouteName::CustomerPayment, "پرداخت‌های مشتری", Kind::Screen},
        {RouteName::CustomerHistory, "تاریخچه مشتری", Kind::Screen},
        {RouteName::BankWithdraw, "برداشت وجه از بانک", Kind::Screen},
        {RouteName::BankTransfer, "انتقال بین بانک‌ها", Kind::Screen},
        {RouteName::BankTransactions, "تراکنش‌های بانک", Kind::Screen},
        {RouteName::CashWithdraw, "برداشت از صندوق", Kind::Screen},
        {RouteName::CashDepositToBank, "انتقال صندوق به بانک", Kind::Screen},
        {RouteName::CashTransactions, "تراکنش‌های صندوق", Kind::Screen},
    };
    return table;
}

const QList<PlaceholderSlot>& panels()
{
    static const QList<PlaceholderSlot> table{
        {MenuId::Dashboard, "داشبورد", Kind::Panel},
        {MenuId::Invoices, "فاکتورها", Kind::Panel},
        {MenuId::Customers, "مشتریان", Kind::Panel},
        {MenuId::Products, "محصولات", Kind::Panel},
        {MenuId::CashBoxes, "صندوق‌ها", Kind::Panel},
        {MenuId::Banks, "بانک ها", Kind::Panel},
        {MenuId::Expenses, "خرج ها", Kind::Panel},
        {MenuId::Cheques, "چک ها", Kind::Panel},
        {MenuId::Reports, "گزارشات", Kind::Panel},
        {MenuId::PurchaseInvoices, "فاکتور خرید", Kind::Panel},
        {MenuId::Appointments, "نوبت ها", Kind::Panel},
        // The work calendar and the staff open their full-screen page as a tab.
        {MenuId::Calendar, "تقویم", Kind::Screen},
        {MenuId::Staff, "کارمندان", Kind::Screen},
        {MenuId::Settings, "تنظیمات", Kind::Panel},
    };
    return table;
}

PlaceholderPage* forRoute(QLatin1String route, const QVariant& argument)
{
    PlaceholderPage* page = make(routes(), route);
    // An invalid QVariant, the default, means that there is no record, and the page is left
    // without an argument.
    if (page && argument.isValid())
        page->setArgument(argument);
    return page;
}

std::optional<RouteDoor> doorForRoute(QLatin1String route)
{
    // A row without a door is passed over like a missing row: Customers yields nothing, while
    // Invoice yields its invoice.browse door.
    for (const PlaceholderSlot& row : routes())
        if (row.slot == route && row.door) {
            // The title is set on a copy, since the table's rows are const and shared.
            RouteDoor door = *row.door;
            door.title = QString::fromUtf8(row.title);
            return door;
        }
    return std::nullopt;
}

PlaceholderPage* forPanel(QLatin1String menuId)
{
    // The banner goes in at index 1 of the page's layout. The cast is unchecked, so it relies on
    // PlaceholderPage using a QVBoxLayout with the title at index 0. The banner is a child of the
    // page and is deleted with it.
    PlaceholderPage* page = make(panels(), menuId);
    // The announcement of a newer version sits under the dashboard's title.
    if (page && menuId == MenuId::Dashboard)
        static_cast<QVBoxLayout*>(page->layout())->insertWidget(1, new UpdateBanner(page));
    return page;
}

} // namespace Placeholders
