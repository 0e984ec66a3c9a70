#pragma once

#include "core/session/current_user.h"
#include "invoices/invoice_list_logic.h"
#include "invoices/invoice_list_screen_kit.h"
#include "money/money_records.h"
#include "sales/sales_invoice.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

class AppContainer;
class DateRangeFilterBar;
class InvoicesNotifier;
class MoneyChoice;
class NumberedPager;
class PageAppBar;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedLayout;
class QTimer;
class QToolButton;
class QVBoxLayout;
class SalesInvoiceTile;
struct InvoiceListState;
template <typename Row>
class PreloadWatch;

// The filters counted by the filter panel's badge: "payment_status",
// "date_range", "shipping_status" and "created_by" when set, and the month.
// The dates alone ("from_date", "to_date") are not counted.
int activeFilterCount(const InvoiceListState& state);

// The page "/invoice": the shared invoice list (search, filters and page
// live in InvoicesProvider, as on the workspace tab) as one card per
// invoice. The search goes 500 ms after the last keystroke; filters sit in
// a folding panel with a count of those in force; numbered pages; the app
// bar's "خروجی" menu saves the server's Excel or CSV file. Reloads, page
// changes, searches and every action on an invoice check the connection
// first (offline, the notice runs them once the connection is back).
class SalesInvoiceListScreen : public QWidget {
    Q_OBJECT
public:
    enum class Shown { loading, error, empty, list };
    static constexpr int searchDelayMs = 500;

    explicit SalesInvoiceListScreen(QWidget* parent = nullptr);   // the program's container
    explicit SalesInvoiceListScreen(AppContainer& container, QWidget* parent = nullptr);
    ~SalesInvoiceListScreen() override;

    Shown shown() const { return m_shown; }
    PageAppBar* appBar() const { return m_bar; }
    QToolButton* exportButton() const { return m_export; }
    QToolButton* reloadButton() const { return m_reload; }
    QLineEdit* searchField() const { return m_search; }
    QToolButton* clearButton() const { return m_clear; }
    QToolButton* filterToggle() const { return m_filterToggle; }
    QLabel* filterBadge() const { return m_badge; }
    QWidget* filterBody() const { return m_filterBody; }
    MoneyChoice* paymentStatusFilter() const { return m_paymentStatus; }
    MoneyChoice* monthFilter() const { return m_month; }
    MoneyChoice* dateRangeFilter() const { return m_dateRange; }
    DateRangeFilterBar* dateRangeBar() const { return m_rangeBar; }
    MoneyChoice* shippingStatusFilter() const { return m_shippingStatus; }
    MoneyChoice* issuerFilter() const { return m_issuer; }
    QLabel* errorLabel() const { return m_error; }
    QPushButton* retryButton() const { return m_retry; }
    QLabel* emptyLabel() const { return m_empty; }
    const QList<SalesInvoiceTile*>& tiles() const { return m_tiles; }
    NumberedPager* pager() const { return m_pager; }
    QPushButton* addButton() const { return m_add; }
    bool canPay() const { return m_canPay; }
    // A typed search waits for its time.
    bool searchPending() const;

    // The app bar's export, for `format` ("excel" or "csv").
    QCoro::Task<void> exportInvoices(QString format);
    // Runs `action` when the computer is online; offline, the no-internet
    // notice runs it once the connection is back.
    void runWhenConnected(std::function<QCoro::Task<void>()> action);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    QWidget* buildFilterPanel();
    void follow();
    void userChanged();
    void watchBanks();
    void render();
    void renderFilters(const InvoiceListState& state);
    void renderList(const InvoiceListState& state);
    void placeAddButton();
    void searchNow(const QString& text);
    InvoicesNotifier& notifier() const;

    static QCoro::Task<void> editInvoice(QPointer<SalesInvoiceListScreen> self, AppContainer* container,
                                         SalesInvoice invoice);
    static QCoro::Task<void> payInvoice(QPointer<SalesInvoiceListScreen> self, AppContainer* container, QString id);
    static QCoro::Task<void> deleteInvoice(QPointer<SalesInvoiceListScreen> self, AppContainer* container,
                                           QString id);
    static QCoro::Task<void> confirmDelete(QPointer<SalesInvoiceListScreen> self, AppContainer* container,
                                           QString id);
    static QCoro::Task<void> newInvoice(QPointer<SalesInvoiceListScreen> self, AppContainer* container);

    AppContainer& m_container;
    QPointer<InvoicesNotifier> m_notifier;
    CurrentUser m_user;
    QList<IssuerStaff> m_staff;
    bool m_canPay = false;
    bool m_issuerShown = false;
    bool m_firstShown = false;
    bool m_requested = false;
    bool m_watchingStaff = false;
    Shown m_shown = Shown::loading;
    std::unique_ptr<PreloadWatch<BankAccountRecord>> m_banks;
    // What the tiles were built from, so that an unchanged page keeps them.
    QList<SalesInvoice> m_tileRows;
    quint64 m_tileStamp = 0;
    quint64 m_stamp = 1;

    PageAppBar* m_bar = nullptr;
    QToolButton* m_export = nullptr;
    QToolButton* m_reload = nullptr;
    QLineEdit* m_search = nullptr;
    QToolButton* m_clear = nullptr;
    QTimer* m_searchDebounce = nullptr;
    QToolButton* m_filterToggle = nullptr;
    QLabel* m_badge = nullptr;
    QWidget* m_filterBody = nullptr;
    MoneyChoice* m_paymentStatus = nullptr;
    MoneyChoice* m_month = nullptr;
    MoneyChoice* m_dateRange = nullptr;
    DateRangeFilterBar* m_rangeBar = nullptr;
    MoneyChoice* m_shippingStatus = nullptr;
    MoneyChoice* m_issuer = nullptr;
    QStackedLayout* m_area = nullptr;
    QWidget* m_areaHolder = nullptr;
    QLabel* m_error = nullptr;
    QPushButton* m_retry = nullptr;
    QLabel* m_empty = nullptr;
    QLabel* m_emptyIcon = nullptr;
    QVBoxLayout* m_tileColumn = nullptr;
    QList<SalesInvoiceTile*> m_tiles;
    NumberedPager* m_pager = nullptr;
    QPushButton* m_add = nullptr;
};
