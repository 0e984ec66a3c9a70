#pragma once

#include "invoices/invoice_list_logic.h"
#include "purchases/purchase_invoice.h"
#include "purchases/purchase_list_logic.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroTask>

class AppContainer;
class DataGridTable;
class DateRangeFilterBar;
class ListPager;
class MoneyChoice;
class PurchaseInvoiceViewDialog;
class PurchaseInvoicesNotifier;
class QLabel;
class QLineEdit;
class QStackedLayout;
class QToolButton;
struct PurchaseInvoiceListState;

// The workspace tab "فاکتور خرید": one page of the shared purchase list (the
// search, filters and page live in PurchaseInvoicesProvider, so they outlast
// the tab) as a sortable grid with its row actions and the pager, the date
// presets and a custom date range. The panel re-renders from the shared state.
class PurchaseInvoiceListPanel : public QWidget {
    Q_OBJECT
public:
    enum class Shown { loading, error, empty, grid };

    explicit PurchaseInvoiceListPanel(QWidget* parent = nullptr);   // the program's container
    explicit PurchaseInvoiceListPanel(AppContainer& container, QWidget* parent = nullptr);
    ~PurchaseInvoiceListPanel() override;

    Shown shown() const { return m_shown; }
    QLineEdit* searchField() const { return m_search; }
    QToolButton* searchButton() const { return m_searchButton; }
    MoneyChoice* dateRangeFilter() const { return m_dateRange; }
    DateRangeFilterBar* dateRangeBar() const { return m_rangeBar; }
    DataGridTable* grid() const { return m_grid; }
    ListPager* pager() const { return m_pager; }
    QLabel* errorLabel() const { return m_error; }
    const InvoiceSort& sort() const { return m_sort; }
    // The rows as the grid shows them (the page in the panel's sort).
    const QList<PurchaseInvoice>& shownRows() const { return m_rows; }
    // The view dialog while one is open.
    PurchaseInvoiceViewDialog* viewDialog() const { return m_view.data(); }

    void toggleSortColumn(const QString& key);

    // What the row actions run, for the purchase of their row.
    QCoro::Task<void> openView(PurchaseInvoice invoice);
    QCoro::Task<void> receiveGoods(PurchaseInvoice invoice);
    QCoro::Task<void> undoReceipt(PurchaseInvoice invoice);
    QCoro::Task<void> deletePurchase(PurchaseInvoice invoice);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void follow();
    void render();
    void renderGrid(const PurchaseInvoiceListState& state);
    PurchaseInvoicesNotifier& notifier() const;

    static QCoro::Task<void> runView(QPointer<PurchaseInvoiceListPanel> self, AppContainer* container,
                                     PurchaseInvoice invoice);
    static QCoro::Task<void> runReceipt(QPointer<PurchaseInvoiceListPanel> self, AppContainer* container,
                                        PurchaseInvoice invoice, bool receive);
    static QCoro::Task<void> runDelete(QPointer<PurchaseInvoiceListPanel> self, AppContainer* container,
                                       PurchaseInvoice invoice);

    AppContainer& m_container;
    QPointer<PurchaseInvoicesNotifier> m_notifier;
    bool m_firstShown = false;
    bool m_requested = false;   // the first load has been asked for
    InvoiceSort m_sort;
    QList<PurchaseInvoice> m_rows;
    Shown m_shown = Shown::loading;
    QPointer<PurchaseInvoiceViewDialog> m_view;

    QLineEdit* m_search = nullptr;
    QToolButton* m_searchButton = nullptr;
    MoneyChoice* m_dateRange = nullptr;
    DateRangeFilterBar* m_rangeBar = nullptr;
    QStackedLayout* m_area = nullptr;
    QLabel* m_error = nullptr;
    DataGridTable* m_grid = nullptr;
    ListPager* m_pager = nullptr;
};
