#pragma once

#include "core/workspace/placeholder_page.h"

// Stand-ins for the screens and panels of sections that have not been built
// yet. Each carries the class name that the route table (core/app/app_routes.cpp)
// and the side menu (core/workspace/workspace_menu.cpp) construct, so a
// section lands by deleting its class here (and its lines in placeholders.cpp)
// and including its own header in those two files; the rows stay as they are.
// Pages of a record (customer, bank account, cash box) take it as a QVariant
// holding the record's JSON object until the record types exist; the rows
// that open them then convert the argument.

// --- Workspace panels (tabs of the side menu) ---
class DashboardPanel : public PlaceholderPage {
    Q_OBJECT
public:
    explicit DashboardPanel(QWidget* parent = nullptr);
};

class InvoiceListPanel : public PlaceholderPage {
    Q_OBJECT
public:
    explicit InvoiceListPanel(QWidget* parent = nullptr);
};

class CustomersPanel : public PlaceholderPage {
    Q_OBJECT
public:
    explicit CustomersPanel(QWidget* parent = nullptr);
};

class CashBoxesPanel : public PlaceholderPage {
    Q_OBJECT
public:
    explicit CashBoxesPanel(QWidget* parent = nullptr);
};

class BanksPanel : public PlaceholderPage {
    Q_OBJECT
public:
    explicit BanksPanel(QWidget* parent = nullptr);
};

class ExpensesPanel : public PlaceholderPage {
    Q_OBJECT
public:
    explicit ExpensesPanel(QWidget* parent = nullptr);
};

class ChequesPanel : public PlaceholderPage {
    Q_OBJECT
public:
    explicit ChequesPanel(QWidget* parent = nullptr);
};

class ReportsPanel : public PlaceholderPage {
    Q_OBJECT
public:
    explicit ReportsPanel(QWidget* parent = nullptr);
};

class PurchaseInvoiceListPanel : public PlaceholderPage {
    Q_OBJECT
public:
    explicit PurchaseInvoiceListPanel(QWidget* parent = nullptr);
};

class SettingsHubScreen : public PlaceholderPage {
    Q_OBJECT
public:
    explicit SettingsHubScreen(QWidget* parent = nullptr);
};

// Workspace tab of the appointments; `flag` is the panel's single setting
// (the side menu passes false).
class AppointmentsPanel : public PlaceholderPage {
    Q_OBJECT
public:
    explicit AppointmentsPanel(bool flag, QWidget* parent = nullptr);
    bool flag() const { return m_flag; }

private:
    bool m_flag;
};

// --- Full-screen pages of the route table ---
class BanksScreen : public PlaceholderPage {
    Q_OBJECT
public:
    explicit BanksScreen(QWidget* parent = nullptr);
};

class CashBoxesScreen : public PlaceholderPage {
    Q_OBJECT
public:
    explicit CashBoxesScreen(QWidget* parent = nullptr);
};

class AppointmentsScreen : public PlaceholderPage {
    Q_OBJECT
public:
    explicit AppointmentsScreen(QWidget* parent = nullptr);
};

class WorkCalendarScreen : public PlaceholderPage {
    Q_OBJECT
public:
    explicit WorkCalendarScreen(QWidget* parent = nullptr);
};

class CustomersScreen : public PlaceholderPage {
    Q_OBJECT
public:
    explicit CustomersScreen(QWidget* parent = nullptr);
};

class ExpensesScreen : public PlaceholderPage {
    Q_OBJECT
public:
    explicit ExpensesScreen(QWidget* parent = nullptr);
};

class StaffScreen : public PlaceholderPage {
    Q_OBJECT
public:
    explicit StaffScreen(QWidget* parent = nullptr);
};

class SalesInvoiceListScreen : public PlaceholderPage {
    Q_OBJECT
public:
    explicit SalesInvoiceListScreen(QWidget* parent = nullptr);
};

class PurchaseInvoiceListScreen : public PlaceholderPage {
    Q_OBJECT
public:
    explicit PurchaseInvoiceListScreen(QWidget* parent = nullptr);
};

class ReportsScreen : public PlaceholderPage {
    Q_OBJECT
public:
    explicit ReportsScreen(QWidget* parent = nullptr);
};

class NewInvoicePage : public PlaceholderPage {
    Q_OBJECT
public:
    explicit NewInvoicePage(QWidget* parent = nullptr);
};

class SettingsPage : public PlaceholderPage {
    Q_OBJECT
public:
    explicit SettingsPage(QWidget* parent = nullptr);
};

class ChequesScreen : public PlaceholderPage {
    Q_OBJECT
public:
    explicit ChequesScreen(QWidget* parent = nullptr);
};


// --- Full-screen pages of one record (the route's argument) ---
class ReceiveFromCustomerScreen : public PlaceholderPage {
    Q_OBJECT
public:
    explicit ReceiveFromCustomerScreen(const QVariant& customer, QWidget* parent = nullptr);
};

class PayToCustomerScreen : public PlaceholderPage {
    Q_OBJECT
public:
    explicit PayToCustomerScreen(const QVariant& customer, QWidget* parent = nullptr);
};

class CustomerPaymentsScreen : public PlaceholderPage {
    Q_OBJECT
public:
    explicit CustomerPaymentsScreen(const QVariant& customer, QWidget* parent = nullptr);
};

class CustomerHistoryScreen : public PlaceholderPage {
    Q_OBJECT
public:
    explicit CustomerHistoryScreen(const QVariant& customer, QWidget* parent = nullptr);
};

class BankWithdrawScreen : public PlaceholderPage {
    Q_OBJECT
public:
    explicit BankWithdrawScreen(const QVariant& account, QWidget* parent = nullptr);
};

class BankTransferScreen : public PlaceholderPage {
    Q_OBJECT
public:
    explicit BankTransferScreen(const QVariant& account, QWidget* parent = nullptr);
};

class BankHistoryScreen : public PlaceholderPage {
    Q_OBJECT
public:
    explicit BankHistoryScreen(const QVariant& account, QWidget* parent = nullptr);
};

class CashWithdrawScreen : public PlaceholderPage {
    Q_OBJECT
public:
    explicit CashWithdrawScreen(const QVariant& cashBox, QWidget* parent = nullptr);
};

class CashToBankScreen : public PlaceholderPage {
    Q_OBJECT
public:
    explicit CashToBankScreen(const QVariant& cashBox, QWidget* parent = nullptr);
};

class CashHistoryScreen : public PlaceholderPage {
    Q_OBJECT
public:
    explicit CashHistoryScreen(const QVariant& cashBox, QWidget* parent = nullptr);
};

