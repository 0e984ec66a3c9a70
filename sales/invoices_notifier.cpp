/*
 * Keeps the shared invoice list in step with the server. A change of filter, period or search
 * first rewrites the state and then starts a detached load, which takes its query from that state.
 * Record operations work the other way round: they await the repository and touch the rows only
 * once the server has answered. Coroutines that resume here check that the notifier still exists
 * before using it, and the controller forwards to whichever notifier is current.
 */
#include "sales/invoices_notifier.h"

#include "resources/list_filters.h"

#include "core/async/detached.h"
#include "core/state/app_container.h"
#include "core/util/jalali_calendar.h"

#include <QPointer>

#include <algorithm>

namespace {

const QString kFromDate = QStringLiteral("from_date");
const QString kToDate = QStringLiteral("to_date");
const QString kDateRange = QStringLiteral("date_range");
const QString kMonth = QStringLiteral("month");

void removeFilter(InvoiceFilters& filters, const QString& key)
{
    // Removes every entry of the key; a key that is not there changes nothing.
    filters.removeIf([&key](const auto& entry) { return entry.first == key; });
}

// Replaces the value in place, or appends the entry.
void putFilter(InvoiceFilters& filters, const QString& key, const QString& value)
{
    // Replacing in place keeps the position, and so the order in which the parameters are sent.
    auto held = std::find_if(filters.begin(), filters.end(), [&key](const auto& entry) { return entry.first == key; });
    if (held != filters.end())
        held->second = value;
    else
        filters.append({key, value});
}

QString dayText(QDate day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

InvoiceFilters applyDateRangeFilter(InvoiceFilters filters, const std::optional<QString>& from,
                                    const std::optional<QString>& to)
{
    // Done before the early return, so a preset or month is dropped whether dates are set or
    // cleared.
    removeFilter(filters, kDateRange);
    removeFilter(filters, kMonth);
    if (!from && !to) {
        removeFilter(filters, kFromDate);
        removeFilter(filters, kToDate);
        return filters;
    }
    // Each side falls back to the other: from "2024-03-01" with no end date sets both to
    // "2024-03-01", a single day. The empty text is not reached, since the case without dates has
    // already returned.
    putFilter(filters, kFromDate, from.value_or(to.value_or(QString())));
    putFilter(filters, kToDate, to.value_or(from.value_or(QString())));
    return filters;
}

InvoiceFilters applyFilterChange(InvoiceFilters filters, const QString& key, const std::optional<QString>& value)
{
    // Returns before the preset handling below, so clearing "date_range" leaves "from_date" and
    // "to_date" as they are.
    if (!value || value->isEmpty()) {
        removeFilter(filters, key);
        return filters;
    }
    putFilter(filters, key, *value);
    // A preset and explicit days both describe the period, so choosing the preset drops the days.
    if (key == kDateRange) {
        removeFilter(filters, kFromDate);
        removeFilter(filters, kToDate);
    }
    return filters;
}

InvoiceFilters applyMonthFilter(InvoiceFilters filters, std::optional<int> month, int jalaliYear)
{
    removeFilter(filters, kDateRange);
    removeFilter(filters, kMonth);
    // The range is checked before the dates are computed; month 0 or 13 therefore acts like no
    // month and does not store empty dates.
    if (month && *month >= 1 && *month <= 12) {
        const auto [from, to] = jalaliMonthDateTexts(jalaliYear, *month);
        putFilter(filters, kFromDate, from);
        putFilter(filters, kToDate, to);
    } else {
        removeFilter(filters, kFromDate);
        removeFilter(filters, kToDate);
    }
    return filters;
}

std::pair<QString, QString> jalaliMonthDateTexts(int jalaliYear, int month)
{
    // For example, month 1 of 1403 gives "2024-03-20" and "2024-04-19". Without a range both texts
    // are empty.
    const auto range = jalaliMonthRange(jalaliYear, month);
    return range ? std::pair{dayText(range->first), dayText(range->second)} : std::pair<QString, QString>{};
}

// ---------------------------------------------------------------- notifier

const Provider<InvoicesNotifier> InvoicesProvider{[](AppContainer& c) {
    auto notifier = makeShared<InvoicesNotifier>(c.get(InvoiceRepositoryProvider));
    // Follow the repository: a new one (a new client) gives a new notifier.
    QObject::connect(&c, &AppContainer::invalidated, notifier.get(), [&c](const void* provider) {
        // A new client reaches this point through the repository's own handler, which invalidates
        // the repository provider. The notifier is the context object, so the connection ends with
        // it.
        if (provider == &InvoiceRepositoryProvider)
            c.invalidate(InvoicesProvider);
    });
    return notifier;
}};

InvoicesNotifier::InvoicesNotifier(std::shared_ptr<InvoiceRepository> repository, QObject* parent)
    : StateNotifier(InvoiceListState{}, parent)
    , m_repository(std::move(repository))
    , m_today([] { return QDate::currentDate(); })
{
}

QCoro::Task<void> InvoicesNotifier::load(std::optional<int> page)
{
    // The ticket is taken before the first suspension, so loads rank by when they were started,
    // not by when they are answered. An overtaken load returns without clearing `loading`, which
    // the newer one still needs.
    const LatestLoad::Ticket ticket = m_loads.start();
    // This snapshot also supplies the request's arguments. The old rows stay visible meanwhile,
    // and a requested page enters the state only with the answer.
    InvoiceListState started = state();
    started.loading = true;
    started.error.reset();
    setState(started);

    // Both are taken before the await, after which `this` may be gone: the pointer detects that,
    // and the copy keeps the repository alive for its running request.
    const QPointer<InvoicesNotifier> self(this);
    const std::shared_ptr<InvoiceRepository> repository = m_repository;
    std::optional<InvoicePage<SalesInvoice>> answer;
    QString failure;
    try {
        answer = co_await repository->listInvoices(started.filters, started.limit, page.value_or(started.page),
                                                   started.search);
    } catch (...) {
        // The answer stays empty here, and that is how withLoadAnswer tells a failure from a page.
        failure = currentExceptionText();
    }
    // A newer load owns the list now: this answer is out of date.
    if (!self || !self->m_loads.isLatest(ticket))
        co_return;
    // Merged into the state as it is now, not into `started`, so after a failure the rows keep
    // replacements made during the wait.
    self->setState(InvoiceListSteps::withLoadAnswer(self->state(), answer, failure));
}

void InvoicesNotifier::startLoad()
{
    // Nobody awaits this task; a request's failure shows up only as the state's error text.
    runDetached(load(), "[InvoicesNotifier] load");
}

void InvoicesNotifier::setFilter(const QString& key, const std::optional<QString>& value)
{
    // The state must change first, because load() reads the filters and the page, now 1, from it.
    // The other setters keep the same order.
    setState(InvoiceListSteps::withFilter(state(), key, value));
    startLoad();
}

void InvoicesNotifier::setDateRange(const std::optional<QString>& from, const std::optional<QString>& to)
{
    setState(InvoiceListSteps::withDateRange(state(), from, to));
    startLoad();
}

void InvoicesNotifier::setMonth(std::optional<int> month)
{
    // The year is worked out at each call: with today at 2024-05-10 it is 1403, so month 2 means
    // that year's second month.
    setState(InvoiceListSteps::withMonth(state(), month, gregorianToJalali(m_today()).year));
    startLoad();
}

void InvoicesNotifier::setSearch(const QString& text)
{
    setState(InvoiceListSteps::withSearch(state(), text));
    startLoad();
}

void InvoicesNotifier::fail(const QString& text)
{
    // Only the error changes; the rows stay, and `loading` is left to a load that may still be
    // running.
    InvoiceListState next = state();
    next.error = text;
    setState(std::move(next));
}

void InvoicesNotifier::replaceInvoice(const SalesInvoice& invoice)
{
    // An id that is not on the page adds no row, but the error is cleared all the same.
    setState(InvoiceListSteps::withReplaced(state(), invoice));
}

// The record operations: `self` guards every step after an await, since the
// notifier may be replaced (a new client) while a request runs.

QCoro::Task<SalesInvoice> InvoicesNotifier::getInvoiceById(QString id)
{
    const QPointer<InvoicesNotifier> self(this);
    const auto repository = m_repository;
    try {
        // The fetched invoice goes to the caller only; the list's row and an earlier error stay as
        // they are.
        SalesInvoice invoice = co_await repository->fetchInvoice(id);
        co_return invoice;
    } catch (...) {
        // The text has to be taken inside the handler, while the exception is current; the rethrow
        // then passes on the same exception.
        if (self)
            self->fail(currentExceptionText());
        throw;
    }
}

QCoro::Task<SalesInvoice> InvoicesNotifier::createInvoice(QJsonObject body, QString idempotencyKey)
{
    const QPointer<InvoicesNotifier> self(this);
    const auto repository = m_repository;
    // Declared outside the try block so that it outlives it. Past the handler it always holds a
    // value, since a failure rethrows.
    std::optional<SalesInvoice> created;
    try {
        created = co_await repository->createInvoiceRequest(body, idempotencyKey);
    } catch (...) {
        if (self)
            self->fail(currentExceptionText());
        throw;
    }
    if (self) {
        InvoiceListState next = self->state();
        // The new invoice goes to the end, so the page may hold more rows than `limit` until the
        // next load; `total` and the paging stay unchanged.
        next.items.append(*created);
        next.error.reset();
        self->setState(std::move(next));
    }
    // Returned even if the notifier has gone, because the server has already created the invoice.
    co_return *created;
}

// Awaits a request that answers with the changed invoice and puts the answer
// in place of its row; a failure is kept in the state and passed on. The
// repository is held until the answer comes, even if the notifier goes.
QCoro::Task<void> InvoicesNotifier::replaceWithAnswer([[maybe_unused]] std::shared_ptr<InvoiceRepository> repository,
                                                      QCoro::Task<SalesInvoice> request)
{
    const QPointer<InvoicesNotifier> self(this);
    std::optional<SalesInvoice> answer;
    try {
        // QCoro tasks start at once, so the request is already running when it arrives here. A
        // task can only be moved, hence the std::move.
        answer = co_await std::move(request);
    } catch (...) {
        if (self)
            self->fail(currentExceptionText());
        throw;
    }
    if (self)
        self->replaceInvoice(*answer);
}

QCoro::Task<void> InvoicesNotifier::updateInvoice(QString id, QJsonObject body, QString idempotencyKey)
{
    // Not a coroutine itself: it starts the request and hands over a shared pointer, which keeps
    // the repository alive until the answer.
    return replaceWithAnswer(m_repository, m_repository->updateInvoiceRequest(id, body, idempotencyKey));
}

QCoro::Task<void> InvoicesNotifier::deleteInvoice(QString id)
{
    const QPointer<InvoicesNotifier> self(this);
    const auto repository = m_repository;
    try {
        co_await repository->deleteInvoiceRequest(id);
    } catch (...) {
        if (self)
            self->fail(currentExceptionText());
        throw;
    }
    if (self) {
        InvoiceListState next = self->state();
        // The row goes only after the server has confirmed, and the id is matched against the rows
        // held now, which a load may have changed meanwhile.
        next.items.removeIf([&id](const SalesInvoice& invoice) { return invoice.id == id; });
        next.error.reset();
        self->setState(std::move(next));
    }
}

QCoro::Task<void> InvoicesNotifier::cancelInvoice(QString id)
{
    return replaceWithAnswer(m_repository, m_repository->cancelInvoiceRequest(id));
}

QCoro::Task<void> InvoicesNotifier::addInvoicePayment(QString id, QJsonObject body, QString idempotencyKey)
{
    // The answer carries the whole invoice, so the row is replaced completely instead of having a
    // payment added to it.
    return replaceWithAnswer(m_repository, m_repository->addPaymentRequest(id, body, idempotencyKey));
}

QCoro::Task<SalesInvoice> InvoicesNotifier::updateShipping(QString id, QJsonObject body)
{
    const QPointer<InvoicesNotifier> self(this);
    const auto repository = m_repository;
    // Without a handler a failure goes straight to the caller and leaves the error text alone;
    // success clears it through replaceInvoice.
    SalesInvoice updated = co_await repository->updateShippingRequest(id, body);
    if (self)
        self->replaceInvoice(updated);
    co_return updated;
}

// ---------------------------------------------------------------- controller

InvoicesNotifier& InvoiceListController::notifier() const
{
    // Looked up anew at each call, since a new client replaces the notifier; a reference kept
    // across an await could dangle.
    return m_container.read(InvoicesProvider);
}

QCoro::Task<void> InvoiceListController::refresh(std::optional<int> page)
{
    // Awaiting this does not reveal a failed request: load() keeps the failure in the state's
    // error.
    return notifier().load(page);
}

QCoro::Task<SalesInvoice> InvoiceListController::fetch(QString id)
{
    return notifier().getInvoiceById(std::move(id));
}

QCoro::Task<SalesInvoice> InvoiceListController::create(QJsonObject body, QString idempotencyKey)
{
    return notifier().createInvoice(std::move(body), std::move(idempotencyKey));
}

QCoro::Task<void> InvoiceListController::update(QString id, QJsonObject body, QString idempotencyKey)
{
    return notifier().updateInvoice(std::move(id), std::move(body), std::move(idempotencyKey));
}

QCoro::Task<void> InvoiceListController::del(QString id)
{
    return notifier().deleteInvoice(std::move(id));
}

QCoro::Task<void> InvoiceListController::cancel(QString id)
{
    return notifier().cancelInvoice(std::move(id));
}

QCoro::Task<void> InvoiceListController::pay(QString id, QJsonObject body, QString idempotencyKey)
{
    return notifier().addInvoicePayment(std::move(id), std::move(body), std::move(idempotencyKey));
}

void InvoiceListController::search(const QString& text)
{
    // Returns at once; the result arrives through the notifier's state.
    notifier().setSearch(text);
}

void InvoiceListController::setFilter(const QString& key, const std::optional<QString>& value)
{
    notifier().setFilter(key, value);
}

QCoro::Task<SalesInvoice> InvoiceListController::updateShipping(QString id, QJsonObject body)
{
    return notifier().updateShipping(std::move(id), std::move(body));
}

QCoro::Task<ShippingShareInfo> InvoiceListController::shippingShare(QString id)
{
    // Goes to the repository directly because the share data is not part of the list state; a
    // failure reaches the caller and is not stored as the list's error.
    return m_container.read(InvoiceRepositoryProvider).fetchShippingShare(std::move(id));
}
