#pragma once

#include "money/money_records.h"
#include "purchases/purchase_invoice.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

class AppContainer;
class DateRangeFilterBar;
class MoneyChoice;
class NumberedPager;
class PageAppBar;
class PurchaseInvoiceTile;
class PurchaseInvoicesNotifier;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedLayout;
class QTimer;
class QToolButton;
class QVBoxLayout;
struct PurchaseInvoiceListState;
template <typename Row>
class PreloadWatch;

// The filters counted by the filter card's badge: "payment_status" and
// "date_range" when set, the month, and "min_total" and "max_total" when not
// empty. The dates alone ("from_date", "to_date") and the search are not
// counted.
int activePurchaseFilterCount(const PurchaseInvoiceListState& state);
// The list offers delete on a card only for an open purchase ("paid",
// "overpaid", "canceled" and "partial" are not) with nothing paid.
bool purchaseDeleteOffered(const PurchaseInvoice& invoice);

// The page "/purchase-invoices": the shared purchase list (search, filters
// and page live in PurchaseInvoicesProvider, as on the workspace tab) as one
// card per purchase, with numbered pages. The search goes 500 ms after the
// last keystroke; the filters (payment status, month, date range, custom
// range, minimum and maximum total) sit in a folding card with a count of
// those in force; the app bar's "خروجی" menu saves the server's Excel or CSV
// file. Reloads, page changes, searches and every action on a purchase check
// the connection first (offline, the notice runs them once it is back).
class PurchaseInvoiceListScreen : public QWidget {
    Q_OBJECT
public:
    enum class Shown { loading, error, empty, list };
    static constexpr int searchDelayMs = 500;

    explicit PurchaseInvoiceListScreen(QWidget* parent = nullptr);   // the program's container
    explicit PurchaseInvoiceListScreen(AppContainer& container, QWidget* parent = nullptr);
    ~PurchaseInvoiceListScreen() override;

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
    QLineEdit* minTotalField() const { return m_minTotal; }
    QLineEdit* maxTotalField() const { return m_maxTotal; }
    QLabel* errorLabel() const { return m_error; }
    QPushButton* retryButton() const { return m_retry; }
    QLabel* emptyLabel() const { return m_empty; }
    const QList<PurchaseInvoiceTile*>& tiles() const { return m_tiles; }
    NumberedPager* pager() const { return m_pager; }
    QPushButton* addButton() const { return m_add; }
    bool canPay() const { return m_canPay; }
    // A typed search waits for its time.
    bool searchPending() const;

    // The app bar's export, for `format` ("excel" or "csv").
    QCoro::Task<void> exportPurchaseInvoices(QString format);
    // Runs `action` when the computer is online; offline, the no-internet
    // notice runs it once the connection is back.
    void runWhenConnected(std::function<QCoro::Task<void>()> action);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    QWidget* buildFilterCard();
    void follow();
    void render();
    void renderList(const PurchaseInvoiceListState& state);
    void searchNow(const QString& text);
    PurchaseInvoicesNotifier& notifier() const;

    static QCoro::Task<void> viewInvoice(QPointer<PurchaseInvoiceTile> tile, AppContainer* container, QString id);
    static QCoro::Task<void> editInvoice(QPointer<PurchaseInvoiceListScreen> self, AppContainer* container,
                                         PurchaseInvoice invoice);
    static QCoro::Task<void> payInvoice(QPointer<PurchaseInvoiceTile> tile, AppContainer* container, QString id);
    static QCoro::Task<void> confirmDelete(QPointer<PurchaseInvoiceListScreen> self,
                                           QPointer<PurchaseInvoiceTile> tile, AppContainer* container, QString id);
    static QCoro::Task<void> deleteInvoice(QPointer<PurchaseInvoiceTile> tile, AppContainer* container, QString id);
    static QCoro::Task<void> newInvoice(QPointer<PurchaseInvoiceListScreen> self, AppContainer* container);

    AppContainer& m_container;
    QPointer<PurchaseInvoicesNotifier> m_notifier;
    bool m_canPay = false;
    bool m_firstShown = false;
    bool m_requested = false;
    Shown m_shown = Shown::loading;
    std::unique_ptr<PreloadWatch<BankAccountRecord>> m_banks;
    std::unique_ptr<PreloadWatch<CashBoxRecord>> m_cashBoxes;
    // What the cards were built from, so that an unchanged page keeps them.
    QList<PurchaseInvoice> m_tileRows;
    bool m_tilesPay = false;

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
    QLineEdit* m_minTotal = nullptr;
    QLineEdit* m_maxTotal = nullptr;
    QStackedLayout* m_area = nullptr;
    QWidget* m_areaHolder = nullptr;
    QLabel* m_error = nullptr;
    QPushButton* m_retry = nullptr;
    QLabel* m_empty = nullptr;
    QLabel* m_emptyIcon = nullptr;
    QVBoxLayout* m_tileColumn = nullptr;
    QList<PurchaseInvoiceTile*> m_tiles;
    NumberedPager* m_pager = nullptr;
    QPushButton* m_add = nullptr;
};
