#include "shell/workspace/placeholders.h"

#include "shell/update/update_banner.h"

#include <QVBoxLayout>

DashboardPanelPlaceholder::DashboardPanelPlaceholder(QWidget* parent) : PlaceholderPage(QStringLiteral("داشبورد"), Kind::Panel, parent)
{
    // The announcement of a newer version sits under the title.
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, new UpdateBanner(this));
}
InvoiceListPanelPlaceholder::InvoiceListPanelPlaceholder(QWidget* parent) : PlaceholderPage(QStringLiteral("فاکتورها"), Kind::Panel, parent) {}
CustomersPanelPlaceholder::CustomersPanelPlaceholder(QWidget* parent) : PlaceholderPage(QStringLiteral("مشتریان"), Kind::Panel, parent) {}
CashBoxesPanelPlaceholder::CashBoxesPanelPlaceholder(QWidget* parent) : PlaceholderPage(QStringLiteral("صندوق‌ها"), Kind::Panel, parent) {}
BanksPanelPlaceholder::BanksPanelPlaceholder(QWidget* parent) : PlaceholderPage(QStringLiteral("بانک ها"), Kind::Panel, parent) {}
ExpensesPanelPlaceholder::ExpensesPanelPlaceholder(QWidget* parent) : PlaceholderPage(QStringLiteral("خرج ها"), Kind::Panel, parent) {}
ChequesPanelPlaceholder::ChequesPanelPlaceholder(QWidget* parent) : PlaceholderPage(QStringLiteral("چک ها"), Kind::Panel, parent) {}
ReportsPanelPlaceholder::ReportsPanelPlaceholder(QWidget* parent) : PlaceholderPage(QStringLiteral("گزارشات"), Kind::Panel, parent) {}
PurchaseInvoiceListPanelPlaceholder::PurchaseInvoiceListPanelPlaceholder(QWidget* parent) : PlaceholderPage(QStringLiteral("فاکتور خرید"), Kind::Panel, parent) {}
SettingsHubScreenPlaceholder::SettingsHubScreenPlaceholder(QWidget* parent) : PlaceholderPage(QStringLiteral("تنظیمات"), Kind::Panel, parent) {}

AppointmentsPanelPlaceholder::AppointmentsPanelPlaceholder(bool flag, QWidget* parent)
    : PlaceholderPage(QStringLiteral("نوبت ها"), Kind::Panel, parent), m_flag(flag)
{
}

BanksScreenPlaceholder::BanksScreenPlaceholder(QWidget* parent) : PlaceholderPage(QStringLiteral("بانک‌ها"), Kind::Screen, parent) {}
CashBoxesScreenPlaceholder::CashBoxesScreenPlaceholder(QWidget* parent) : PlaceholderPage(QStringLiteral("صندوق‌ها"), Kind::Screen, parent) {}
AppointmentsScreenPlaceholder::AppointmentsScreenPlaceholder(QWidget* parent) : PlaceholderPage(QStringLiteral("نوبت‌ها"), Kind::Screen, parent)
{
    setBottomBar(BottomBar::BottomNavTab);
}

WorkCalendarScreenPlaceholder::WorkCalendarScreenPlaceholder(QWidget* parent) : PlaceholderPage(QStringLiteral("تقویم"), Kind::Screen, parent) {}
CustomersScreenPlaceholder::CustomersScreenPlaceholder(QWidget* parent) : PlaceholderPage(QStringLiteral("مشتریان"), Kind::Screen, parent) {}
ExpensesScreenPlaceholder::ExpensesScreenPlaceholder(QWidget* parent) : PlaceholderPage(QStringLiteral("هزینه‌ها"), Kind::Screen, parent)
{
    setBottomBar(BottomBar::MainMenu);
}

StaffScreenPlaceholder::StaffScreenPlaceholder(QWidget* parent) : PlaceholderPage(QStringLiteral("کارمندان"), Kind::Screen, parent) {}
SalesInvoiceListScreenPlaceholder::SalesInvoiceListScreenPlaceholder(QWidget* parent) : PlaceholderPage(QStringLiteral("لیست فاکتورها"), Kind::Screen, parent) {}
PurchaseInvoiceListScreenPlaceholder::PurchaseInvoiceListScreenPlaceholder(QWidget* parent) : PlaceholderPage(QStringLiteral("فاکتورهای خرید"), Kind::Screen, parent) {}
ReportsScreenPlaceholder::ReportsScreenPlaceholder(QWidget* parent) : PlaceholderPage(QStringLiteral("گزارش‌ها"), Kind::Screen, parent) {}
NewInvoicePagePlaceholder::NewInvoicePagePlaceholder(QWidget* parent) : PlaceholderPage(QStringLiteral("ایجاد فاکتور"), Kind::Screen, parent) {}
SettingsPagePlaceholder::SettingsPagePlaceholder(QWidget* parent) : PlaceholderPage(QStringLiteral("تنظیمات"), Kind::Screen, parent) {}
ChequesScreenPlaceholder::ChequesScreenPlaceholder(QWidget* parent) : PlaceholderPage(QStringLiteral("چک‌ها"), Kind::Screen, parent)
{
    setBottomBar(BottomBar::MainMenu);
}

ReceiveFromCustomerScreenPlaceholder::ReceiveFromCustomerScreenPlaceholder(const QVariant& customer, QWidget* parent)
    : PlaceholderPage(QStringLiteral("دریافت از مشتری"), Kind::Screen, parent)
{
    setArgument(customer);
}

PayToCustomerScreenPlaceholder::PayToCustomerScreenPlaceholder(const QVariant& customer, QWidget* parent)
    : PlaceholderPage(QStringLiteral("پرداخت به مشتری"), Kind::Screen, parent)
{
    setArgument(customer);
}

CustomerPaymentsScreenPlaceholder::CustomerPaymentsScreenPlaceholder(const QVariant& customer, QWidget* parent)
    : PlaceholderPage(QStringLiteral("پرداخت‌های مشتری"), Kind::Screen, parent)
{
    setArgument(customer);
}

CustomerHistoryScreenPlaceholder::CustomerHistoryScreenPlaceholder(const QVariant& customer, QWidget* parent)
    : PlaceholderPage(QStringLiteral("تاریخچه مشتری"), Kind::Screen, parent)
{
    setArgument(customer);
}

BankWithdrawScreenPlaceholder::BankWithdrawScreenPlaceholder(const QVariant& account, QWidget* parent)
    : PlaceholderPage(QStringLiteral("برداشت وجه از بانک"), Kind::Screen, parent)
{
    setArgument(account);
}

BankTransferScreenPlaceholder::BankTransferScreenPlaceholder(const QVariant& account, QWidget* parent)
    : PlaceholderPage(QStringLiteral("انتقال بین بانک‌ها"), Kind::Screen, parent)
{
    setArgument(account);
}

BankHistoryScreenPlaceholder::BankHistoryScreenPlaceholder(const QVariant& account, QWidget* parent)
    : PlaceholderPage(QStringLiteral("تراکنش‌های بانک"), Kind::Screen, parent)
{
    setArgument(account);
}

CashWithdrawScreenPlaceholder::CashWithdrawScreenPlaceholder(const QVariant& cashBox, QWidget* parent)
    : PlaceholderPage(QStringLiteral("برداشت از صندوق"), Kind::Screen, parent)
{
    setArgument(cashBox);
}

CashToBankScreenPlaceholder::CashToBankScreenPlaceholder(const QVariant& cashBox, QWidget* parent)
    : PlaceholderPage(QStringLiteral("انتقال صندوق به بانک"), Kind::Screen, parent)
{
    setArgument(cashBox);
}

CashHistoryScreenPlaceholder::CashHistoryScreenPlaceholder(const QVariant& cashBox, QWidget* parent)
    : PlaceholderPage(QStringLiteral("تراکنش‌های صندوق"), Kind::Screen, parent)
{
    setArgument(cashBox);
}
