/*
 * Builds the placeholder pages, which differ in little more than what they hand to
 * PlaceholderPage: a Persian title and whether the page is a panel or a full screen. A few then
 * change one thing in the constructor body, once the base part exists: the dashboard adds a
 * banner, some screens choose a bottom bar, and the pages of one record pass that record on with
 * setArgument.
 */
#include "core/workspace/placeholders.h"

#include "core/update/update_banner.h"

#include <QVBoxLayout>

// The base constructor has already run here, so layout() returns what it installed. The cast is
// unchecked and relies on that being a QVBoxLayout; a base page with another layout type would
// make this call undefined. Index 1 puts the banner after the first item, and the page, as its
// parent, deletes it.
DashboardPanel::DashboardPanel(QWidget* parent) : PlaceholderPage(QStringLiteral("داشبورد"), Kind::Panel, parent)
{
    // The announcement of a newer version sits under the title.
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, new UpdateBanner(this));
}
// The titles are repeated as tab titles in the menu table of workspace_menu.cpp, so a changed
// wording has to be changed in both places.
InvoiceListPanel::InvoiceListPanel(QWidget* parent) : PlaceholderPage(QStringLiteral("فاکتورها"), Kind::Panel, parent) {}
CustomersPanel::CustomersPanel(QWidget* parent) : PlaceholderPage(QStringLiteral("مشتریان"), Kind::Panel, parent) {}
CashBoxesPanel::CashBoxesPanel(QWidget* parent) : PlaceholderPage(QStringLiteral("صندوق‌ها"), Kind::Panel, parent) {}
BanksPanel::BanksPanel(QWidget* parent) : PlaceholderPage(QStringLiteral("بانک ها"), Kind::Panel, parent) {}
ExpensesPanel::ExpensesPanel(QWidget* parent) : PlaceholderPage(QStringLiteral("خرج ها"), Kind::Panel, parent) {}
ChequesPanel::ChequesPanel(QWidget* parent) : PlaceholderPage(QStringLiteral("چک ها"), Kind::Panel, parent) {}
ReportsPanel::ReportsPanel(QWidget* parent) : PlaceholderPage(QStringLiteral("گزارشات"), Kind::Panel, parent) {}
PurchaseInvoiceListPanel::PurchaseInvoiceListPanel(QWidget* parent) : PlaceholderPage(QStringLiteral("فاکتور خرید"), Kind::Panel, parent) {}
// A panel in spite of its name: the side menu opens it as the settings tab, while SettingsPage
// below is the full-screen page with the same title.
SettingsHubScreen::SettingsHubScreen(QWidget* parent) : PlaceholderPage(QStringLiteral("تنظیمات"), Kind::Panel, parent) {}

// The flag is only stored and handed back by flag(); title and kind do not depend on it.
AppointmentsPanel::AppointmentsPanel(bool flag, QWidget* parent)
    : PlaceholderPage(QStringLiteral("نوبت ها"), Kind::Panel, parent), m_flag(flag)
{
}

// This title joins its plural ending with a zero-width non-joiner, where BanksPanel uses a plain
// space, so the two texts do not compare equal.
BanksScreen::BanksScreen(QWidget* parent) : PlaceholderPage(QStringLiteral("بانک‌ها"), Kind::Screen, parent) {}
CashBoxesScreen::CashBoxesScreen(QWidget* parent) : PlaceholderPage(QStringLiteral("صندوق‌ها"), Kind::Screen, parent) {}
AppointmentsScreen::AppointmentsScreen(QWidget* parent) : PlaceholderPage(QStringLiteral("نوبت‌ها"), Kind::Screen, parent)
{
    // The expense and cheque screens choose MainMenu instead; screens that make no such call keep
    // whatever PlaceholderPage sets by default.
    setBottomBar(BottomBar::BottomNavTab);
}

// Built as a screen, yet the side menu also opens this class and StaffScreen as workspace tabs; a
// change of kind here affects that use too.
WorkCalendarScreen::WorkCalendarScreen(QWidget* parent) : PlaceholderPage(QStringLiteral("تقویم"), Kind::Screen, parent) {}
CustomersScreen::CustomersScreen(QWidget* parent) : PlaceholderPage(QStringLiteral("مشتریان"), Kind::Screen, parent) {}
ExpensesScreen::ExpensesScreen(QWidget* parent) : PlaceholderPage(QStringLiteral("هزینه‌ها"), Kind::Screen, parent)
{
    setBottomBar(BottomBar::MainMenu);
}

StaffScreen::StaffScreen(QWidget* parent) : PlaceholderPage(QStringLiteral("کارمندان"), Kind::Screen, parent) {}
SalesInvoiceListScreen::SalesInvoiceListScreen(QWidget* parent) : PlaceholderPage(QStringLiteral("لیست فاکتورها"), Kind::Screen, parent) {}
PurchaseInvoiceListScreen::PurchaseInvoiceListScreen(QWidget* parent) : PlaceholderPage(QStringLiteral("فاکتورهای خرید"), Kind::Screen, parent) {}
ReportsScreen::ReportsScreen(QWidget* parent) : PlaceholderPage(QStringLiteral("گزارش‌ها"), Kind::Screen, parent) {}
NewInvoicePage::NewInvoicePage(QWidget* parent) : PlaceholderPage(QStringLiteral("ایجاد فاکتور"), Kind::Screen, parent) {}
SettingsPage::SettingsPage(QWidget* parent) : PlaceholderPage(QStringLiteral("تنظیمات"), Kind::Screen, parent) {}
ChequesScreen::ChequesScreen(QWidget* parent) : PlaceholderPage(QStringLiteral("چک‌ها"), Kind::Screen, parent)
{
    setBottomBar(BottomBar::MainMenu);
}

// The four customer pages take the record untyped and forward it unchanged, without looking
// inside, so a wrong or empty QVariant is not noticed in these constructors.
ReceiveFromCustomerScreen::ReceiveFromCustomerScreen(const QVariant& customer, QWidget* parent)
    : PlaceholderPage(QStringLiteral("دریافت از مشتری"), Kind::Screen, parent)
{
    setArgument(customer);
}

PayToCustomerScreen::PayToCustomerScreen(const QVariant& customer, QWidget* parent)
    : PlaceholderPage(QStringLiteral("پرداخت به مشتری"), Kind::Screen, parent)
{
    setArgument(customer);
}

CustomerPaymentsScreen::CustomerPaymentsScreen(const QVariant& customer, QWidget* parent)
    : PlaceholderPage(QStringLiteral("پرداخت‌های مشتری"), Kind::Screen, parent)
{
    setArgument(customer);
}

CustomerHistoryScreen::CustomerHistoryScreen(const QVariant& customer, QWidget* parent)
    : PlaceholderPage(QStringLiteral("تاریخچه مشتری"), Kind::Screen, parent)
{
    setArgument(customer);
}

// The three bank pages forward an account in the same way; for the transfer page it is a single
// account, not a pair.
BankWithdrawScreen::BankWithdrawScreen(const QVariant& account, QWidget* parent)
    : PlaceholderPage(QStringLiteral("برداشت وجه از بانک"), Kind::Screen, parent)
{
    setArgument(account);
}

BankTransferScreen::BankTransferScreen(const QVariant& account, QWidget* parent)
    : PlaceholderPage(QStringLiteral("انتقال بین بانک‌ها"), Kind::Screen, parent)
{
    setArgument(account);
}

BankHistoryScreen::BankHistoryScreen(const QVariant& account, QWidget* parent)
    : PlaceholderPage(QStringLiteral("تراکنش‌های بانک"), Kind::Screen, parent)
{
    setArgument(account);
}

// The three cash pages forward the cash box, including the transfer to a bank, which receives no
// bank account here.
CashWithdrawScreen::CashWithdrawScreen(const QVariant& cashBox, QWidget* parent)
    : PlaceholderPage(QStringLiteral("برداشت از صندوق"), Kind::Screen, parent)
{
    setArgument(cashBox);
}

CashToBankScreen::CashToBankScreen(const QVariant& cashBox, QWidget* parent)
    : PlaceholderPage(QStringLiteral("انتقال صندوق به بانک"), Kind::Screen, parent)
{
    setArgument(cashBox);
}

CashHistoryScreen::CashHistoryScreen(const QVariant& cashBox, QWidget* parent)
    : PlaceholderPage(QStringLiteral("تراکنش‌های صندوق"), Kind::Screen, parent)
{
    setArgument(cashBox);
}
