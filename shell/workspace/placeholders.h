#pragma once

#include "shell/workspace/placeholder_page.h"

// Stand-ins for the screens and panels of sections that have not been built
// yet, named after the page they stand for. The route table
// (shell/app/app_routes.cpp) and the side menu (workspace_menu.cpp) show them
// until a feature registers its own page for the route or the menu group
// (shell/app/feature_registry.h). Pages of a record (customer, bank account,
// cash box) take it as a QVariant holding the record's JSON object.

// --- Workspace panels (tabs of the side menu) ---
class DashboardPanelPlaceholder : public PlaceholderPage {
    Q_OBJECT
public:
    explicit DashboardPanelPlaceholder(QWidget* parent = nullptr);
};

class InvoiceListPanelPlaceholder : public PlaceholderPage {
    Q_OBJECT
public:
    explicit InvoiceListPanelPlaceholder(QWidget* parent = nullptr);
};

class CustomersPanelPlaceholder : public PlaceholderPage {
    Q_OBJECT
public:
    explicit CustomersPanelPlaceholder(QWidget* parent = nullptr);
};

class CashBoxesPanelPlaceholder : public PlaceholderPage {
    Q_OBJECT
public:
    explicit CashBoxesPanelPlaceholder(QWidget* parent = nullptr);
};

class BanksPanelPlaceholder : public PlaceholderPage {
    Q_OBJECT
public:
    explicit BanksPanelPlaceholder(QWidget* parent = nullptr);
};

class ExpensesPanelPlaceholder : public PlaceholderPage {
    Q_OBJECT
public:
    explicit ExpensesPanelPlaceholder(QWidget* parent = nullptr);
};

class ChequesPanelPlaceholder : public PlaceholderPage {
    Q_OBJECT
public:
    explicit ChequesPanelPlaceholder(QWidget* parent = nullptr);
};

class ReportsPanelPlaceholder : public PlaceholderPage {
    Q_OBJECT
public:
    explicit ReportsPanelPlaceholder(QWidget* parent = nullptr);
};

class PurchaseInvoiceListPanelPlaceholder : public PlaceholderPage {
    Q_OBJECT
public:
    explicit PurchaseInvoiceListPanelPlaceholder(QWidget* parent = nullptr);
};

class SettingsHubScreenPlaceholder : public PlaceholderPage {
    Q_OBJECT
public:
    explicit SettingsHubScreenPlaceholder(QWidget* parent = nullptr);
};

// Workspace tab of the appointments; `flag` is the panel's single setting
// (the side menu passes false).
class AppointmentsPanelPlaceholder : public PlaceholderPage {
    Q_OBJECT
public:
    explicit AppointmentsPanelPlaceholder(bool flag, QWidget* parent = nullptr);
    bool flag() const { return m_flag; }

private:
    bool m_flag;
};

// --- Full-screen pages of the route table ---
class BanksScreenPlaceholder : public PlaceholderPage {
    Q_OBJECT
public:
    explicit BanksScreenPlaceholder(QWidget* parent = nullptr);
};

class CashBoxesScreenPlaceholder : public PlaceholderPage {
    Q_OBJECT
public:
    explicit CashBoxesScreenPlaceholder(QWidget* parent = nullptr);
};

class AppointmentsScreenPlaceholder : public PlaceholderPage {
    Q_OBJECT
public:
    explicit AppointmentsScreenPlaceholder(QWidget* parent = nullptr);
};

class WorkCalendarScreenPlaceholder : public PlaceholderPage {
    Q_OBJECT
public:
    explicit WorkCalendarScreenPlaceholder(QWidget* parent = nullptr);
};

class CustomersScreenPlaceholder : public PlaceholderPage {
    Q_OBJECT
public:
    explicit CustomersScreenPlaceholder(QWidget* parent = nullptr);
};

class ExpensesScreenPlaceholder : public PlaceholderPage {
    Q_OBJECT
public:
    explicit ExpensesScreenPlaceholder(QWidget* parent = nullptr);
};

class StaffScreenPlaceholder : public PlaceholderPage {
    Q_OBJECT
public:
    explicit StaffScreenPlaceholder(QWidget* parent = nullptr);
};

class SalesInvoiceListScreenPlaceholder : public PlaceholderPage {
    Q_OBJECT
public:
    explicit SalesInvoiceListScreenPlaceholder(QWidget* parent = nullptr);
};

class PurchaseInvoiceListScreenPlaceholder : public PlaceholderPage {
    Q_OBJECT
public:
    explicit PurchaseInvoiceListScreenPlaceholder(QWidget* parent = nullptr);
};

class ReportsScreenPlaceholder : public PlaceholderPage {
    Q_OBJECT
public:
    explicit ReportsScreenPlaceholder(QWidget* parent = nullptr);
};

class NewInvoicePagePlaceholder : public PlaceholderPage {
    Q_OBJECT
public:
    explicit NewInvoicePagePlaceholder(QWidget* parent = nullptr);
};

class SettingsPagePlaceholder : public PlaceholderPage {
    Q_OBJECT
public:
    explicit SettingsPagePlaceholder(QWidget* parent = nullptr);
};

class ChequesScreenPlaceholder : public PlaceholderPage {
    Q_OBJECT
public:
    explicit ChequesScreenPlaceholder(QWidget* parent = nullptr);
};


// --- Full-screen pages of one record (the route's argument) ---
class ReceiveFromCustomerScreenPlaceholder : public PlaceholderPage {
    Q_OBJECT
public:
    explicit ReceiveFromCustomerScreenPlaceholder(const QVariant& customer, QWidget* parent = nullptr);
};

class PayToCustomerScreenPlaceholder : public PlaceholderPage {
    Q_OBJECT
public:
    explicit PayToCustomerScreenPlaceholder(const QVariant& customer, QWidget* parent = nullptr);
};

class CustomerPaymentsScreenPlaceholder : public PlaceholderPage {
    Q_OBJECT
public:
    explicit CustomerPaymentsScreenPlaceholder(const QVariant& customer, QWidget* parent = nullptr);
};

class CustomerHistoryScreenPlaceholder : public PlaceholderPage {
    Q_OBJECT
public:
    explicit CustomerHistoryScreenPlaceholder(const QVariant& customer, QWidget* parent = nullptr);
};

class BankWithdrawScreenPlaceholder : public PlaceholderPage {
    Q_OBJECT
public:
    explicit BankWithdrawScreenPlaceholder(const QVariant& account, QWidget* parent = nullptr);
};

class BankTransferScreenPlaceholder : public PlaceholderPage {
    Q_OBJECT
public:
    explicit BankTransferScreenPlaceholder(const QVariant& account, QWidget* parent = nullptr);
};

class BankHistoryScreenPlaceholder : public PlaceholderPage {
    Q_OBJECT
public:
    explicit BankHistoryScreenPlaceholder(const QVariant& account, QWidget* parent = nullptr);
};

class CashWithdrawScreenPlaceholder : public PlaceholderPage {
    Q_OBJECT
public:
    explicit CashWithdrawScreenPlaceholder(const QVariant& cashBox, QWidget* parent = nullptr);
};

class CashToBankScreenPlaceholder : public PlaceholderPage {
    Q_OBJECT
public:
    explicit CashToBankScreenPlaceholder(const QVariant& cashBox, QWidget* parent = nullptr);
};

class CashHistoryScreenPlaceholder : public PlaceholderPage {
    Q_OBJECT
public:
    explicit CashHistoryScreenPlaceholder(const QVariant& cashBox, QWidget* parent = nullptr);
};

