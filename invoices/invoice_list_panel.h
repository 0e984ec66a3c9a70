#pragma once

#include "core/session/current_user.h"
#include "invoices/invoice_list_logic.h"
#include "money/money_records.h"
#include "sales/sales_invoice.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <memory>

class AppContainer;
class DataGridTable;
class DateRangeFilterBar;
class InvoiceEditorPanel;
class InvoicePaymentPanelDialog;
class InvoicesNotifier;
class ListPager;
class MoneyChoice;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedLayout;
class QToolButton;
struct InvoiceListState;
template <typename Row>
class PreloadWatch;

// The workspace tab "فاکتورها": one page of the shared invoice list (the
// search, filters and page live in InvoicesProvider, so they outlast the
// tab) as a sortable grid with its row actions and the pager. Every search,
// filter and page change goes to the shared notifier; the panel re-renders
// from its state.
class InvoiceListPanel : public QWidget {
    Q_OBJECT
public:
    enum class Shown { loading, error, empty, grid };

    explicit InvoiceListPanel(QWidget* parent = nullptr);   // the program's container
    explicit InvoiceListPanel(AppContainer& container, QWidget* parent = nullptr);
    ~InvoiceListPanel() override;

    Shown shown() const { return m_shown; }
    QLineEdit* searchField() const { return m_search; }
    QToolButton* searchButton() const { return m_searchButton; }
    QPushButton* addButton() const { return m_add; }
    MoneyChoice* paymentStatusFilter() const { return m_paymentStatus; }
    MoneyChoice* monthFilter() const { return m_month; }
    MoneyChoice* dateRangeFilter() const { return m_dateRange; }
    DateRangeFilterBar* dateRangeBar() const { return m_rangeBar; }
    MoneyChoice* shippingStatusFilter() const { return m_shippingStatus; }
    MoneyChoice* issuerFilter() const { return m_issuer; }
    DataGridTable* grid() const { return m_grid; }
    ListPager* pager() const { return m_pager; }
    QLabel* errorLabel() const { return m_error; }

    const InvoiceSort& sort() const { return m_sort; }
    // The rows as the grid shows them (the page in the panel's sort).
    const QList<SalesInvoice>& shownRows() const { return m_rows; }
    // The actions the user gets and whether pay shows at all.
    const QList<InvoiceAction>& offeredActions() const { return m_actions; }
    bool canPay() const { return m_canPay; }
    bool issuerShown() const { return m_issuerShown; }
    // The payment dialog while one is open.
    InvoicePaymentPanelDialog* paymentDialog() const;

    // A header click: sorts the shown page by `key` (again: the other way).
    void toggleSortColumn(const QString& key);
    // The staff members the issuer filter and column name (empty: neither shows).
    void setIssuerStaff(QList<IssuerStaff> staff);

    // What the row actions run, for the invoice of their row.
    QCoro::Task<void> openInvoiceView(SalesInvoice invoice);
    QCoro::Task<void> printInvoiceReceipt(SalesInvoice invoice);
    QCoro::Task<void> payInvoice(SalesInvoice invoice);
    QCoro::Task<void> cancelInvoice(SalesInvoice invoice);
    QCoro::Task<void> deleteInvoice(SalesInvoice invoice);
    // "افزودن فاکتور" and "ویرایش": the editor in place of the list.
    void openEditor(const std::optional<SalesInvoice>& invoice);
    // The list again (the editor's input is dropped).
    void closeEditor();
    // The editor while it is shown.
    InvoiceEditorPanel* editor() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void follow();
    void userChanged();
    void render();
    void renderFilters(const InvoiceListState& state);
    void renderGrid(const InvoiceListState& state);
    void watchAccounts();
    InvoicesNotifier& notifier() const;

    static QCoro::Task<void> runView(QPointer<InvoiceListPanel> self, AppContainer* container, SalesInvoice invoice,
                                     bool edit = false);
    static QCoro::Task<void> runReceipt(QPointer<InvoiceListPanel> self, AppContainer* container, SalesInvoice invoice);
    static QCoro::Task<void> runPay(QPointer<InvoiceListPanel> self, AppContainer* container, SalesInvoice invoice);
    static QCoro::Task<void> submitPayment(QPointer<InvoiceListPanel> self, AppContainer* container,
                                           QPointer<InvoicePaymentPanelDialog> dialog, QString id, QJsonObject body,
                                           QString key);
    static QCoro::Task<void> runCancel(QPointer<InvoiceListPanel> self, AppContainer* container, SalesInvoice invoice);
    static QCoro::Task<void> sendCancel(QPointer<InvoiceListPanel> self, AppContainer* container, QString id);
    static QCoro::Task<void> runDelete(QPointer<InvoiceListPanel> self, AppContainer* container, SalesInvoice invoice);
    // The editor's save: create or update, then the list again, and the
    // receipt when asked. A failed request is shown and passed on.
    static QCoro::Task<void> submitInvoice(QPointer<InvoiceListPanel> self, AppContainer* container,
                                           std::optional<QString> editedId, QJsonObject body, bool print,
                                           QString idempotencyKey);

    AppContainer& m_container;
    QPointer<InvoicesNotifier> m_notifier;
    CurrentUser m_user;
    QList<IssuerStaff> m_staff;
    QList<InvoiceAction> m_actions;
    bool m_canPay = false;
    bool m_issuerShown = false;
    bool m_firstShown = false;
    bool m_requested = false;   // the first load has been asked for
    bool m_watchingStaff = false;
    InvoiceSort m_sort;
    QList<SalesInvoice> m_rows;
    Shown m_shown = Shown::loading;
    int m_gridColumns = -1;   // the column count the grid holds (-1: none yet)
    std::unique_ptr<PreloadWatch<BankAccountRecord>> m_banks;
    std::unique_ptr<PreloadWatch<CashBoxRecord>> m_cashBoxes;
    QPointer<InvoicePaymentPanelDialog> m_payment;
    QPointer<InvoiceEditorPanel> m_editor;
    QStackedLayout* m_pages = nullptr;   // the list, or the editor
    QWidget* m_listPage = nullptr;

    QLineEdit* m_search = nullptr;
    QToolButton* m_searchButton = nullptr;
    QPushButton* m_add = nullptr;
    MoneyChoice* m_paymentStatus = nullptr;
    MoneyChoice* m_month = nullptr;
    MoneyChoice* m_dateRange = nullptr;
    DateRangeFilterBar* m_rangeBar = nullptr;
    MoneyChoice* m_shippingStatus = nullptr;
    MoneyChoice* m_issuer = nullptr;
    QStackedLayout* m_area = nullptr;
    QLabel* m_error = nullptr;
    DataGridTable* m_grid = nullptr;
    ListPager* m_pager = nullptr;
};
