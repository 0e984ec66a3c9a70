#pragma once

#include "core/state/notifier.h"
#include "core/state/provider.h"
#include "resources/latest_load.h"
#include "sales/invoice_repository.h"
#include "sales/sales_invoice.h"

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class AppContainer;

// The shared list of sales invoices: the current page with its search,
// filters, Jalali month and paging, as both invoice lists show it.
struct InvoiceListState {
    QList<SalesInvoice> items;          // the page in the server's order, plus invoices created since
    bool loading = false;
    std::optional<QString> error;       // text of the last failure
    QString search;
    InvoiceFilters filters;             // extra query parameters, in order
    std::optional<int> selectedMonth;   // Jalali month 1..12 of the month filter
    int page = 1;
    int pages = 1;
    int limit = 10;
    int total = 0;

    friend bool operator==(const InvoiceListState&, const InvoiceListState&) = default;
};

// The filters with "date_range" and "month" removed and "from_date"/"to_date"
// set to the two dates (one date alone counts for both); with neither date,
// "from_date" and "to_date" are removed too. Dates are "yyyy-MM-dd".
InvoiceFilters applyDateRangeFilter(InvoiceFilters filters, const std::optional<QString>& from,
                                    const std::optional<QString>& to);
// The filters with `key` set to `value`, or removed for none or ""; a
// "date_range" preset also removes "from_date" and "to_date".
InvoiceFilters applyFilterChange(InvoiceFilters filters, const QString& key, const std::optional<QString>& value);
// The filters of Jalali month `month` (1..12) of `jalaliYear`: "date_range"
// and "month" removed, "from_date"/"to_date" its first and last day; with no
// month (or one outside 1..12) the dates are removed too.
InvoiceFilters applyMonthFilter(InvoiceFilters filters, std::optional<int> month, int jalaliYear);
// The first and last Gregorian days ("yyyy-MM-dd") of Jalali month `month`
// of `jalaliYear` (the engine's jalaliMonthRange as texts); "" outside 1..12.
std::pair<QString, QString> jalaliMonthDateTexts(int jalaliYear, int month);

// The changes of a shared invoice list's state that the sales and purchase
// lists make alike (`State` has their fields: items, error, search,
// filters, selectedMonth and the paging). A new search or filter returns to
// page 1 and clears the error.
namespace InvoiceListSteps {
template <typename State>
State toFirstPage(State next)
{
    next.page = 1;
    next.error.reset();
    return next;
}
template <typename State>
State withFilter(State next, const QString& key, const std::optional<QString>& value)
{
    next.filters = applyFilterChange(next.filters, key, value);
    return toFirstPage(std::move(next));
}
template <typename State>
State withDateRange(State next, const std::optional<QString>& from, const std::optional<QString>& to)
{
    next.filters = applyDateRangeFilter(next.filters, from, to);
    return toFirstPage(std::move(next));
}
// `month` outside 1..12 removes the month.
template <typename State>
State withMonth(State next, std::optional<int> month, int jalaliYear)
{
    const bool valid = month && *month >= 1 && *month <= 12;
    next.filters = applyMonthFilter(next.filters, month, jalaliYear);
    next.selectedMonth = valid ? month : std::nullopt;
    return toFirstPage(std::move(next));
}
template <typename State>
State withSearch(State next, const QString& text)
{
    next.search = text;
    return toFirstPage(std::move(next));
}
// A load's end: the page it answered, or its failure's text.
template <typename State, typename Page>
State withLoadAnswer(State next, const std::optional<Page>& answer, const QString& failure)
{
    next.loading = false;
    if (answer) {
        next.items = answer->items;
        next.page = answer->page;
        next.pages = answer->pages;
        next.limit = answer->limit;
        next.total = answer->total;
        next.error.reset();
    } else {
        next.error = failure;
    }
    return next;
}
// The record of the same id, where the page holds it, replaced.
template <typename State, typename Record>
State withReplaced(State next, const Record& record)
{
    for (Record& held : next.items) {
        if (held.id == record.id)
            held = record;
    }
    next.error.reset();
    return next;
}
} // namespace InvoiceListSteps

// Holds the shared list state and carries out every change of an invoice, so
// the lists show the server's new record at once. `setFilter`, `setDateRange`,
// `setMonth` and `setSearch` change the state at once and start a load; the
// record operations complete when the server has answered.
//
// Loads are numbered (LatestLoad): only the answer of the latest load is
// applied.
class InvoicesNotifier : public StateNotifier<InvoiceListState> {
    Q_OBJECT
public:
    explicit InvoicesNotifier(std::shared_ptr<InvoiceRepository> repository, QObject* parent = nullptr);

    // Today's date (for the Jalali year of the month filter); tests set their own.
    void setToday(std::function<QDate()> today) { m_today = std::move(today); }

    // Loads `page` (else the state's page) with the state's search, filters
    // and limit. A failure is stored as the error text, never passed on.
    QCoro::Task<void> load(std::optional<int> page = std::nullopt);
    // Sets (or, with none or "", removes) a filter and loads page 1; a
    // "date_range" preset also removes "from_date" and "to_date".
    void setFilter(const QString& key, const std::optional<QString>& value);
    void setDateRange(const std::optional<QString>& from, const std::optional<QString>& to);
    // The Jalali month of the current Jalali year as "from_date"/"to_date";
    // none removes the dates.
    void setMonth(std::optional<int> month);
    void setSearch(const QString& text);

    // These store a failure's text as the error and pass the failure on.
    QCoro::Task<SalesInvoice> getInvoiceById(QString id);
    // A key made once per press goes as "Idempotency-Key" (saves move stock).
    QCoro::Task<SalesInvoice> createInvoice(QJsonObject body, QString idempotencyKey = {});
    QCoro::Task<void> updateInvoice(QString id, QJsonObject body, QString idempotencyKey = {});
    QCoro::Task<void> deleteInvoice(QString id);
    QCoro::Task<void> cancelInvoice(QString id);
    QCoro::Task<void> addInvoicePayment(QString id, QJsonObject body, QString idempotencyKey = {});
    // Passes a failure on without touching the state.
    QCoro::Task<SalesInvoice> updateShipping(QString id, QJsonObject body);

    InvoiceRepository& repository() const { return *m_repository; }

private:
    void startLoad();
    void fail(const QString& text);
    void replaceInvoice(const SalesInvoice& invoice);
    QCoro::Task<void> replaceWithAnswer(std::shared_ptr<InvoiceRepository> repository,
                                        QCoro::Task<SalesInvoice> request);

    std::shared_ptr<InvoiceRepository> m_repository;
    std::function<QDate()> m_today;
    LatestLoad m_loads;
};

// The one notifier of the application, over the current repository (a new
// repository gives a new notifier at the initial state).
extern const Provider<InvoicesNotifier> InvoicesProvider;

// What a screen calls: each call reads the current notifier and forwards.
class InvoiceListController {
public:
    explicit InvoiceListController(AppContainer& container) : m_container(container) {}

    QCoro::Task<void> refresh(std::optional<int> page = std::nullopt);
    QCoro::Task<SalesInvoice> fetch(QString id);
    QCoro::Task<SalesInvoice> create(QJsonObject body, QString idempotencyKey = {});
    QCoro::Task<void> update(QString id, QJsonObject body, QString idempotencyKey = {});
    QCoro::Task<void> del(QString id);
    QCoro::Task<void> cancel(QString id);
    QCoro::Task<void> pay(QString id, QJsonObject body, QString idempotencyKey = {});
    void search(const QString& text);
    void setFilter(const QString& key, const std::optional<QString>& value);
    QCoro::Task<SalesInvoice> updateShipping(QString id, QJsonObject body);
    QCoro::Task<ShippingShareInfo> shippingShare(QString id);

private:
    InvoicesNotifier& notifier() const;

    AppContainer& m_container;
};
