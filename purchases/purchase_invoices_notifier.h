#pragma once

#include "core/state/notifier.h"
#include "core/state/provider.h"
#include "purchases/purchase_invoice.h"
#include "purchases/purchase_repository.h"
#include "resources/latest_load.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class AppContainer;

// The shared list of purchase invoices: the current page with its search,
// filters, Jalali month and paging, as every purchase screen shows it.
struct PurchaseInvoiceListState {
    QList<PurchaseInvoice> items;
    bool loading = false;
    std::optional<QString> error;       // text of the last failure
    QString search;
    InvoiceFilters filters;             // extra query parameters, in order
    std::optional<int> selectedMonth;   // Jalali month 1..12 of the month filter
    int page = 1;
    int pages = 1;
    int limit = 10;
    int total = 0;

    friend bool operator==(const PurchaseInvoiceListState&, const PurchaseInvoiceListState&) = default;
};

// What a goods-receipt change gives: the change stood on the server; the
// purchase as fetched again afterwards, or, when that fetch failed, its
// failure text (the list keeps the old record until the next load).
struct ReceiptChange {
    std::optional<PurchaseInvoice> invoice;
    QString refreshError;
};

// Holds the shared list state and carries out every change of a purchase.
// `setFilter`, `setDateRange`, `setMonth` and `setSearch` change the state at
// once and start a load. Loads are numbered (LatestLoad): only the answer of
// the latest load applies.
class PurchaseInvoicesNotifier : public StateNotifier<PurchaseInvoiceListState> {
    Q_OBJECT
public:
    explicit PurchaseInvoicesNotifier(std::shared_ptr<PurchaseInvoiceRepository> repository,
                                      QObject* parent = nullptr);

    // Today's date (for the Jalali year of the month filter); tests set their own.
    void setToday(std::function<QDate()> today) { m_today = std::move(today); }

    // A failure is stored as the error text, never passed on.
    QCoro::Task<void> load(std::optional<int> page = std::nullopt);
    void setFilter(const QString& key, const std::optional<QString>& value);
    void setDateRange(const std::optional<QString>& from, const std::optional<QString>& to);
    void setMonth(std::optional<int> month);
    void setSearch(const QString& text);

    // These store a failure's text as the error and pass the failure on.
    QCoro::Task<PurchaseInvoice> getById(QString id);
    QCoro::Task<PurchaseInvoice> create(QJsonObject body, QString idempotencyKey = {});
    QCoro::Task<void> update(QString id, QJsonObject body, QString idempotencyKey = {});
    QCoro::Task<void> remove(QString id);
    QCoro::Task<void> addPayment(QString id, QJsonObject body, QString idempotencyKey = {});
    QCoro::Task<void> cancel(QString id, QString idempotencyKey = {});

    // The goods receipt: the change, then the purchase fetched again and put
    // in place. A failed change is passed on and changes nothing; a failed
    // fetch after it is not the change's failure (it stands on the server):
    // it comes back in the ReceiptChange.
    QCoro::Task<ReceiptChange> setExpectedReceiptDate(QString id, QDateTime date);
    QCoro::Task<ReceiptChange> setReceived(QString id, bool received, std::optional<QDateTime> receivedAt,
                                           QString idempotencyKey = {});
    // Fetches one purchase and puts it in place; passes a failure on.
    QCoro::Task<PurchaseInvoice> refreshOne(QString id);

private:
    void startLoad();
    void fail(const QString& text);
    void replaceInvoice(const PurchaseInvoice& invoice);
    QCoro::Task<void> replaceWithAnswer(QCoro::Task<PurchaseInvoice> request);
    QCoro::Task<ReceiptChange> refreshAfterChange(QString id);

    std::shared_ptr<PurchaseInvoiceRepository> m_repository;
    std::function<QDate()> m_today;
    LatestLoad m_loads;
};

// The one notifier of the application, over the current repository.
extern const Provider<PurchaseInvoicesNotifier> PurchaseInvoicesProvider;

// What a screen calls: each call reads the current notifier and forwards.
class PurchaseInvoiceListController {
public:
    explicit PurchaseInvoiceListController(AppContainer& container) : m_container(container) {}

    QCoro::Task<void> load(std::optional<int> page = std::nullopt);
    void setFilter(const QString& key, const std::optional<QString>& value);
    void setSearch(const QString& text);
    void setMonth(std::optional<int> month);
    QCoro::Task<PurchaseInvoice> getById(QString id);
    QCoro::Task<PurchaseInvoice> create(QJsonObject body, QString idempotencyKey = {});
    QCoro::Task<void> update(QString id, QJsonObject body, QString idempotencyKey = {});
    QCoro::Task<void> remove(QString id);
    QCoro::Task<ReceiptChange> setExpectedReceiptDate(QString id, QDateTime date);
    QCoro::Task<ReceiptChange> setReceived(QString id, bool received, std::optional<QDateTime> receivedAt,
                                           QString idempotencyKey = {});
    QCoro::Task<void> addPayment(QString id, QJsonObject body, QString idempotencyKey = {});
    QCoro::Task<void> cancel(QString id, QString idempotencyKey = {});

private:
    PurchaseInvoicesNotifier& notifier() const;

    AppContainer& m_container;
};
