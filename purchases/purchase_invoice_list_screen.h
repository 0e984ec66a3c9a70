#pragma once

#include "invoices/invoice_list_screen_kit.h"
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
    PageAppBar* appBar() const { return m_frame.bar; }
    QToolButton* exportButton() const { return m_frame.exportButton; }
    QToolButton* reloadButton() const { return m_frame.reload; }
    QLineEdit* searchField() const { return m_frame.search.field; }
    QToolButton* clearButton() const { return m_frame.search.clear; }
    QToolButton* filterToggle() const { return m_card.toggle; }
    QLabel* filterBadge() const { return m_card.badge; }
    QWidget* filterBody() const { return m_card.body; }
    MoneyChoice* paymentStatusFilter() const { return m_period.paymentStatus; }
    MoneyChoice* monthFilter() const { return m_period.month; }
    MoneyChoice* dateRangeFilter() const { return m_period.dateRange; }
    DateRangeFilterBar* dateRangeBar() const { return m_period.rangeBar; }
    QLineEdit* minTotalField() const { return m_minTotal; }
    QLineEdit* maxTotalField() const { return m_maxTotal; }
    QLabel* errorLabel() const { return m_frame.area.error; }
    QPushButton* retryButton() const { return m_frame.area.retry; }
    QLabel* emptyLabel() const { return m_frame.area.empty; }
    const QList<PurchaseInvoiceTile*>& tiles() const { return m_tiles; }
    NumberedPager* pager() const { return m_frame.pager; }
    QPushButton* addButton() const { return m_frame.add; }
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

    // Fetches the purchase afresh, then (while its card is shown) pushes its
    // detail page, or its payment page (a payment reloads the list).
    static QCoro::Task<void> openFetched(QPointer<PurchaseInvoiceTile> tile, AppContainer* container, QString id,
                                         bool payment);
    static QCoro::Task<void> editInvoice(QPointer<PurchaseInvoiceListScreen> self, AppContainer* container,
                                         PurchaseInvoice invoice);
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

    ListFilterCard m_card;
    PeriodFilters m_period;
    QLineEdit* m_minTotal = nullptr;
    QLineEdit* m_maxTotal = nullptr;
    ListScreenFrame m_frame;
    QList<PurchaseInvoiceTile*> m_tiles;
};
